/*
 * Holds the parts of Renderer that need no GPU state of their own, and the functions that make and
 * destroy one. End counts a frame, and GetFPS divides that count by the elapsed ticks. The picture
 * overloads only repackage their arguments for the virtual methods that do the work.
 */
#include "draw/Renderer.h"

#include "draw/MRenderer.h"
#include "engine/util/FileBuffer.h"

namespace Zandrel {

bool Renderer::End() {
    CountFrame();
    return true;
}

void Renderer::ResetFPSCounter() {
    ResetCounts();
}

float Renderer::GetFPS() const {
    constexpr float kAgainstZero = 1e-8f;
    // The addend matters only at zero ticks: no frames then give 0 rather than NaN. From 1 tick up
    // it is lost in float rounding.
    return static_cast<float>(GetFrameCount()) / (static_cast<float>(GetTickCount()) + kAgainstZero);
}

int Renderer::LoadPictureFromNativePath(const std::string& path) {
    const FileBuffer file(path.c_str());
    PictureInfo info;
    info.name = path;
    return LoadPictureFromMem(file.GetData(), static_cast<int>(file.GetSize()), info);
}

bool Renderer::DrawPicture(int handle, const FRECT& rect, QVCOLOR color) {
    // The parameter block points at this call's own arguments, so it is valid only until the draw
    // returns.
    return DrawPicture({.handle = handle, .pRect = &rect, .pColor = &color, .colorCount = 1});
}

int CreateRenderer(Renderer** out, const XDisplayMode& mode, FileIOManager* io, unsigned flags,
                   QVRENDERER_VERSION version, QVMULTISAMPLE_TYPE multiSample,
                   const ParticleManagerFactory& makeParticleManager) {
    if (!out) return QVCRR_NULL_POINTER;
    *out = nullptr;
    // The version is only checked for range; it does not affect which renderer is made.
    if (version < QVRV_DEFAULT || version > QVRV_GLES2) return QVCRR_NULL_POINTER;

    auto renderer = std::make_unique<MRenderer>(io, makeParticleManager);
    const int result = renderer->Create(mode, flags, multiSample);
    // Ownership passes to the caller only on success. Otherwise unique_ptr deletes the renderer
    // and `*out` stays null.
    if (result == QVCRR_OK) *out = renderer.release();
    return result;
}

void DestroyRenderer(Renderer* renderer) {
    if (!renderer) return;
    renderer->Destroy();
    delete renderer;
}

}  // namespace Zandrel
