/*
 * Gives the device an image to draw as its pointer, and keeps the surface and hot spot so that
 * InitRSIRes can hand them over again. Until a surface is kept, InitRSIRes does nothing. Positions
 * reach the render system only while IsEmulate says so, which is worked out afresh at each move.
 */
#include "render/MHardwareCursor.h"

#include "render/RSI.h"
#include "render/textures/MImageTextureManager.h"

namespace Fennibar {

MHardwareCursor* MHardwareCursor::GetInstance() {
    if (!mCursor) mCursor = new MHardwareCursor;
    return mCursor;
}

void MHardwareCursor::Release() {
    SAFE_DELETE(mCursor);
}

bool MHardwareCursor::SetCursorProperty(const MString& imagePath, uint32_t hotX, uint32_t hotY) {
    const ScopedSynchronousLoading synchronous;
    MImageTextureManager::GetInstance()->CreateOrRetrieve(imagePath, mImage);
    MAssert(mImage);
    SImageInfo info;
    mImage->GetInfo(info);
    MAssert(info.mFormat == EF_RGBA8, "image format is %d", static_cast<int>(info.mFormat));

    const RSISurfacePtr surface = RSICreateTargetableSurface(AsTexture2D(mImage->GetTextureRSIPtr()));
    const bool accepted = RSISetCursorProperty(hotX, hotY, surface);
    // Kept only now: a surface that the device asserts on would end every later device reset.
    mSurface = surface;
    mHotSpot = {hotX, hotY};
    return accepted;
}

bool MHardwareCursor::SetCursorPosition(uint32_t x, uint32_t y) {
    mPosition = {x, y};
    if (IsEmulate()) RSISetCursorPosition(mPosition.x, mPosition.y, true);
    return true;
}

void MHardwareCursor::ShowSursor(bool show) {
    RSIShowCursor(show);
}

namespace {
const bool* gApplicationSwitch = nullptr;
}  // namespace

void MHardwareCursor::SetApplicationSwitch(const bool* on) {
    // The flag is read through this pointer at each IsEmulate, so it must stay alive until another
    // pointer or null is set.
    gApplicationSwitch = on;
}

bool MHardwareCursor::IsEmulate() const {
    if (gApplicationSwitch && !*gApplicationSwitch) return false;
    constexpr uint32_t kDeviceCursorEdge = 32;
    SImageInfo info;
    if (mImage) mImage->GetInfo(info);
    // A 32 by 32 image on a device with non-zero cursor caps gives false; 64 by 32 gives true.
    return info.mWidth != kDeviceCursorEdge || info.mHeight != kDeviceCursorEdge || gSDeviceCaps.mCursorCaps == 0;
}

void MHardwareCursor::InitRSIRes() {
    if (mSurface) RSISetCursorProperty(mHotSpot.x, mHotSpot.y, mSurface);
}

}  // namespace Fennibar
