#pragma once

#include <cstdint>

#include "base/containers/MHashMap.h"
#include "base/text/MString.h"

namespace Fennibar {

enum EShaderType : uint32_t { ST_Vertex, ST_Pixel };

/// What a shader is compiled with besides its source.
struct SShaderCompileEnv {
    MHashMap<MCString, MCString, MCStringHash> mDefines;  ///< Each becomes a "#define name value" line.
    uint32_t mFlags = 0;
    EShaderType mShaderType = ST_Vertex;

    /// Every name followed by its value, without separators.
    MString ToString() const;
};

/// The results of an offline compiler, which this system does not have.
struct SShaderCompilerOutputs {
    /// Always asserts.
    void SetParameter();
};

/// One active uniform of a linked program.
struct SShaderParameter {
    enum class Type : uint8_t { Other, Bool, Sampler, Int, Float, Vec2, Vec3, Vec4, Mat2, Mat3, Mat4 };

    MCString mName;       ///< An array's name comes without its "[0]".
    bool mValid = false;  ///< Whether a driver filled the record.
    Type mType = Type::Other;
    int32_t mLocation = 0;
    int32_t mCount = 0;         ///< Array length; 1 for a plain uniform.
    uint32_t mTextureUnit = 0;  ///< The stage a sampler reads.
};

}  // namespace Fennibar
