// The primary viewport, the area drawn to, and the scissor.

#include <algorithm>

#include "render/gles2/MOGLES2RSI.h"

namespace Fennibar {
namespace {

bool IsPrimary(const RSIViewportPtr& viewport) {
    // The first test matters when no primary exists: an empty handle would otherwise equal the
    // null sPrimary.
    return viewport && viewport.Get() == MOGLES2ViewportRSI::sPrimary;
}

}  // namespace

void MOGLES2RSI::SetDrawArea(uint32_t width, uint32_t height) {
    // The size is recorded as well as sent, because SetScissorRect needs the height and
    // GetCurViewport answers from here.
    mDrawArea[2] = static_cast<GLint>(width);
    mDrawArea[3] = static_cast<GLint>(height);
    glViewport(0, 0, mDrawArea[2], mDrawArea[3]);
}

RSIViewportPtr MOGLES2RSI::CreateViewport(uint32_t id, uint32_t width, uint32_t height, bool flag) {
    // One viewport at a time; a second request gets an empty handle until ReleaseViewport has
    // cleared the first.
    if (MOGLES2ViewportRSI::sPrimary) return {};
    auto viewport = MakeRefCounted<MOGLES2ViewportRSI>(id, width, height, flag);
    // A plain pointer that holds no reference, so the returned handle is what keeps the object
    // alive.
    MOGLES2ViewportRSI::sPrimary = viewport.Get();
    gSDeviceCaps.mViewportWidth = width;
    gSDeviceCaps.mViewportHeight = height;
    return viewport;
}

bool MOGLES2RSI::UpdateViewport(const RSIViewportPtr& viewport, uint32_t width, uint32_t height, bool flag) {
    if (!viewport) {
        // Without a viewport the call changes the area drawn to at once. With one it just records
        // the new size, and GL's viewport stays as it is.
        SetDrawArea(width, height);
        return true;
    }
    if (!IsPrimary(viewport)) return false;
    auto& primary = *MOGLES2ViewportRSI::sPrimary;
    primary.mWidth = width;
    primary.mHeight = height;
    primary.mFlag = flag;
    // Screen-sized targets made after a resize take this size.
    gSDeviceCaps.mViewportWidth = width;
    gSDeviceCaps.mViewportHeight = height;
    return true;
}

bool MOGLES2RSI::ReleaseViewport(const RSIViewportPtr& viewport) {
    if (!IsPrimary(viewport)) return false;
    MOGLES2ViewportRSI::sPrimary = nullptr;
    return true;
}

void MOGLES2RSI::GetCurViewport(int* rect) {
    MAssert(rect);
    // The caller's array needs room for all of mDrawArea, with width and height at indices 2 and
    // 3.
    std::copy(mDrawArea.begin(), mDrawArea.end(), rect);
}

void MOGLES2RSI::BeginScene() {
    MAssert(IsRenderThread());
}
void MOGLES2RSI::EndScene() {
    MAssert(IsRenderThread());
}

bool MOGLES2RSI::BeginDrawViewport2(const RSIViewportPtr& viewport) {
    MAssert(IsRenderThread());
    // An empty handle falls back on the primary viewport, yet the answer below is still false, so
    // false does not mean that none is current.
    mCurrentViewport = viewport ? viewport.Get() : MOGLES2ViewportRSI::sPrimary;
    return static_cast<bool>(viewport);
}

void MOGLES2RSI::EndDrawViewport2(const RSIViewportPtr& viewport) {
    // Begin and end have to name the same viewport; an empty handle ends whichever is current.
    MAssert(IsRenderThread() && (!viewport || viewport.Get() == mCurrentViewport));
    // Hands the queued commands to the GPU without waiting for them to finish.
    glFlush();
    mCurrentViewport = nullptr;
}

RSISurfacePtr MOGLES2RSI::CreateViewportDepthBuffer(EFormat format) {
    const MOGLES2ViewportRSI* primary = MOGLES2ViewportRSI::sPrimary;
    // A primary viewport has to exist, since the buffer takes its size from it.
    MAssert(IsRenderThread() && primary);
    return CreateDepthStencilBuffer(primary->mWidth, primary->mHeight, format);
}

bool MOGLES2RSI::GetBackbufferSize(int& width, int& height) {
    MAssert(IsRenderThread());
    const auto answer = [&](uint32_t across, uint32_t down) {
        width = static_cast<int>(across);
        height = static_cast<int>(down);
        return true;
    };
    // A bound render target comes first, then the viewport, then the back buffer.
    if (mRenderTarget) {
        const auto& target = ObjectOf<MOGLES2SurfaceRSI>(mRenderTarget);
        return answer(target.mWidth, target.mHeight);
    }
    const SDeviceCaps& caps = gSDeviceCaps;
    // A width of 0 stands for a viewport size that was not set.
    if (caps.mViewportWidth != 0) return answer(caps.mViewportWidth, caps.mViewportHeight);
    return answer(caps.mBackBufferWidth, caps.mBackBufferHeight);
}

void MOGLES2RSI::ResizeBackbuffer(uint32_t width, uint32_t height) {
    MAssert(IsRenderThread());
    gSDeviceCaps.mBackBufferWidth = width;
    gSDeviceCaps.mBackBufferHeight = height;
    // While a render target is bound the draw area belongs to it, so just the recorded size
    // changes.
    if (!mRenderTarget) SetDrawArea(width, height);
}

bool MOGLES2RSI::SetScissorRectEnable(bool enable) {
    MAssert(IsRenderThread());
    (enable ? glEnable : glDisable)(GL_SCISSOR_TEST);
    return true;
}

bool MOGLES2RSI::SetScissorRect(int left, int top, int right, int bottom) {
    MAssert(IsRenderThread());
    // GL counts rows from the bottom, and would answer a negative size by keeping the previous rectangle.
    const auto difference = [](int64_t a, int64_t b) {
        // The subtraction runs in 64 bits because two ints far apart can differ by more than an
        // int holds; the clamp brings the result back into range.
        return static_cast<GLint>(std::clamp<int64_t>(a - b, INT32_MIN, INT32_MAX));
    };
    // With an area 720 high, top 100 and bottom 300 give a lower edge of 720 - 300 = 420 and a
    // height of 200. The height is read now, so the draw area has to be set before the scissor. A
    // right edge left of the left one gives a width of 0, which lets nothing through.
    glScissor(left, difference(mDrawArea[3], bottom), std::max(difference(right, left), 0),
              std::max(difference(bottom, top), 0));
    return true;
}

void MOGLES2RSI::GetSupportedDisplayResolutions(MVector<SDisplayMode>&, bool) {
    MAssertFail();
}
void MOGLES2RSI::CheckFullScreenResolution(uint32_t, uint32_t) {
    MAssertFail();
}

}  // namespace Fennibar
