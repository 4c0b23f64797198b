#pragma once

#include <tuple>

#include "base/containers/MHashMap.h"
#include "base/math/MMatrix.h"
#include "base/math/MVector3.h"
#include "render/ShaderTypes.h"
#include "render/textures/IMTexture.h"

namespace Fennibar {

/// A run of constant registers, and where its values are read when they are uploaded. T is bool, MVector4 or MMatrix.
template <class T>
struct MNumShaderParameter {
    MCString mName;
    uint32_t mRegister = 0;
    uint32_t mCount = 0;
    const T* mData = nullptr;  ///< Not owned.
};

struct MTextureShaderParameter {
    MCString mName;
    uint32_t mStage = 0;
    MTexturePtr mTexture;
    RSISamplerStatePtr mSampler;
};

/// Named parameters for a device whose shaders read numbered registers; each kind has names of its own. OpenGL ES 2
/// has no registers, so there only the textures take effect. Render thread only.
class MShaderParameters {
public:
    /// False, with nothing changed, when the name is taken.
    template <class Parameter>
    bool AddParameter(const Parameter& parameter) {
        return std::get<Table<Parameter>>(mTables).Insert(parameter.mName, parameter);
    }

    /// Both are false when no parameter of that kind has the name.
    template <class T>
    bool BindNumParameter(const MCString& name, const T* data) {
        auto* parameter = Find<MNumShaderParameter<T>>(name);
        if (parameter) parameter->mData = data;
        return parameter != nullptr;
    }
    bool BindTexParameter(const MCString& name, const RSISamplerStatePtr& sampler, const MTexturePtr& texture);

    /// Uploads the bools, the matrices, the vectors and then the textures.
    template <EShaderType kStage>
    void SetParameter2DX() const {
        Upload(kStage);
    }

private:
    template <class Parameter>
    using Table = MHashMap<MCString, Parameter>;
    template <class T>
    using NumTable = Table<MNumShaderParameter<T>>;

    template <class Parameter>
    Parameter* Find(const MCString& name) {
        auto& table = std::get<Table<Parameter>>(mTables);
        const auto found = table.find(name);
        return found == table.end() ? nullptr : &found->second;
    }

    void Upload(EShaderType stage) const;

    std::tuple<NumTable<bool>, NumTable<MMatrix>, NumTable<MVector4>, Table<MTextureShaderParameter>> mTables;
};

}  // namespace Fennibar
