#pragma once

#include "base/geometry/MBox.h"
#include "mesh/nodes/MSimpleMeshNode2.h"

namespace Fennibar {

/// Draws bounding boxes as white wireframes, for debugging. One hidden simple mesh node, added to the current scene
/// manager so that it has a render per target, holds a box whose eight corners are overwritten before each draw, so
/// one node serves every box of a frame. Render thread only.
class MBoundBoxRender {
public:
    static MBoundBoxRender* GetInstance();

    /// Builds the box node on first use (asserts without a scene manager), then draws the box with the node's render
    /// for the target; draws nothing when the node has none for it.
    void Render2(const MBox& box, IMRenderTarget* target);
    /// Takes the box node out of the scene manager (asserts without one) and drops it; the next Render2 builds another.
    void Release();

    const MSimpleMeshNode2Ptr& GetBoxNode() const { return mBoxNode; }

private:
    MBoundBoxRender() = default;
    void BuildBoxNode();

    RSIRasterizerStatePtr mRasterizerState;
    RSIVertexDeclarationPtr mDeclaration;
    RSISamplerStatePtr mSamplerState;
    MSimpleMeshNode2Ptr mBoxNode;
};

}  // namespace Fennibar
