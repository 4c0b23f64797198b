#pragma once

#include <map>

#include "base/containers/MVector.h"
#include "base/text/MString.h"
#include "render/RenderResource.h"
#include "render/VertexElement.h"

namespace Fennibar {

/// What the shaders of a render target read of a vertex.
enum EVertexInputMask : uint32_t {
    VIM_Position = 1,  ///< With skinning, and the first texture coordinates when alpha is clipped.
    VIM_Normal = 2,    ///< With the tangent frame, and the first texture coordinates when there is one.
    VIM_Surface = 4,   ///< Texture coordinates and colour.
    VIM_Extra = 16,    ///< Usages 10 to 13.
    VIM_Everything = 255,
};

class MVertexDeclarationSplitter {
public:
    MVertexDeclarationSplitter() = delete;

    /// The elements that shaders with this input mask read; the second set of texture coordinates is always among
    /// them. Appends to `defines` the preprocessor name that announces each to the shaders.
    static MVertexElementList GetDeclaration(uint32_t mask, bool alphaClip, const MVertexElementList& elements,
                                             MVector<MString>& defines);
    /// The names that GetDeclaration appended, as shader macro text: one "#define" line each.
    static MString GetMacroText(const MVector<MString>& defines);
};

/// Keeps one render-system declaration per distinct element list, also across device resets. Render thread only.
class MVertexDeclarationPool {
public:
    static MVertexDeclarationPool* GetInstance();

    /// Asserts when the render system cannot create it.
    RSIVertexDeclarationPtr GetRSIVertexDeclaration(const MVertexElementList& elements);

    void ReleaseRes() { mDeclarations.clear(); }

private:
    /// Orders lists by their bytes, those after the end marker included.
    struct SVDCompare {
        bool operator()(const MVertexElementList& left, const MVertexElementList& right) const;
    };

    std::map<MVertexElementList, RSIVertexDeclarationPtr, SVDCompare> mDeclarations;
};

}  // namespace Fennibar
