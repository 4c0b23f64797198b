// OpenGL ES 2 has no fixed pipeline and no cursor.

#include "render/gles2/MOGLES2RSI.h"

namespace Fennibar {

// Answers the fixed-pipeline and cursor calls of the render system, none of which reaches GL.
// Enabling a light and setting a texture stage state do nothing, and creating a texture stage
// state returns an empty handle, so callers may make these calls unconditionally. The other calls
// assert, so callers have to keep clear of them on this driver.
void MOGLES2RSI::LightEnable(uint32_t, bool) {}
RSITextureStageStatePtr MOGLES2RSI::CreateTextureStageState(const MVector<STextureStageState>&) {
    return {};
}
void MOGLES2RSI::SetTextureStageState(const RSITextureStageStatePtr&) {}

void MOGLES2RSI::SetTransform(uint32_t, const MMatrix&) {
    MAssertFail();
}
void MOGLES2RSI::SetLight(uint32_t, const SLightData&) {
    MAssertFail();
}
void MOGLES2RSI::SetMaterial(const SMaterialData&) {
    MAssertFail();
}
void MOGLES2RSI::SetGlobalAmbientLight(uint32_t) {
    MAssertFail();
}
void MOGLES2RSI::SpecularEnable(bool) {
    MAssertFail();
}
void MOGLES2RSI::SetTextureFactor(const MColor&) {
    MAssertFail();
}
void MOGLES2RSI::SetVertexBlend(int) {
    MAssertFail();
}
void MOGLES2RSI::SetFogData(const SFogData&) {
    MAssertFail();
}
bool MOGLES2RSI::SetCursorProperty(uint32_t, uint32_t, const RSISurfacePtr&) {
    MAssertFail();
}
void MOGLES2RSI::SetCursorPosition(uint32_t, uint32_t, bool) {
    MAssertFail();
}
void MOGLES2RSI::ShowCursor(bool) {
    MAssertFail();
}

}  // namespace Fennibar
