/*
 * Flattens a shader's defines into one string, leaving out its flags and shader type: A=1 gives
 * "A1".
 */
#include "render/ShaderTypes.h"

#include "base/log/MAssert.h"

namespace Fennibar {

MString SShaderCompileEnv::ToString() const {
    MString text;
    for (const auto& [name, value] : mDefines) text.append(name).append(value);
    return text;
}

void SShaderCompilerOutputs::SetParameter() {
    MAssertFail();
}

}  // namespace Fennibar
