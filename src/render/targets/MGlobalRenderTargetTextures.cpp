/*
 * Creates render targets, cube targets and depth buffers by slot number and keeps them in three
 * vectors indexed by that number. A Get method fills an empty slot through the matching Create
 * method, which alone decides size and format. A viewport resize, or an anti-aliasing switch
 * reported by the listener, runs the Create methods again for slots in use, so a texture obtained
 * earlier may no longer be the one in the table.
 */
#include "render/targets/MGlobalRenderTargetTextures.h"

#include "render/Format.h"

namespace Fennibar {
namespace {

constexpr int kScreen = 0;  // a side of 0 follows the screen

/// The edges of the square families, largest first.
constexpr int kSquareEdges[] = {2048, 1024, 512, 256, 128, 64};

struct SColourSlot {
    int edge;  // kScreen or the side of a square
    EFormat format;
    int divisor;
};

// The tests must stay in ascending order, since each relies on the earlier ones having taken the
// lower names. The caller has already bounded the name and dealt with 0.
SColourSlot ColourSlotOf(int name) {
    if (name <= 4) return {kScreen, EF_RGBA8, 1};
    if (name <= 8) return {kScreen, EF_RGBA8, 2};
    if (name <= 10) return {512, EF_RGBA8, 1};
    // Name 11 is the first of its family, so 13 gives index 2, a side of 512.
    if (name <= 16) return {kSquareEdges[name - 11], EF_RGBA8, 1};
    if (name <= 20) return {kScreen, EF_RGBA8, 4};
    // Names 21, 22 and 23 get the divisors 1, 2 and 4.
    if (name <= 23) return {kScreen, EF_Reserved32, 1 << (name - 21)};
    if (name <= 27) return {kScreen, EF_AlphaHalfFloat, 1};
    if (name <= 34) return {kScreen, EF_RGBA8, 1};
    if (name <= 40) return {kSquareEdges[name - 35], EF_AlphaHalfFloat, 1};
    // Only 41 to 46 get here, which gives the indices 0 to 5.
    return {kSquareEdges[name - 41], EF_Reserved35, 1};
}

}  // namespace

void MGlobalRenderTargetTextures::MAASwitchListener::OnSwitch(bool) {
    GetInstance()->OnViewportResize();
}

MGlobalRenderTargetTextures* MGlobalRenderTargetTextures::GetInstance() {
    static MGlobalRenderTargetTextures table;
    // Done on every call and not just the first, because the settings object may have been
    // replaced since and would not know the listener.
    table.ListenToSettings();
    return &table;
}

void MGlobalRenderTargetTextures::ListenToSettings() {
    MBoolObserver& antiAliasing = MEngineSettings::GetInstance()->mAntiAliasing;
    // Only a weak pointer is handed over; mAASwitchListener is the reference by which the table
    // keeps the listener alive.
    const MRefCountWPtr<IMListener<bool>> listener(mAASwitchListener);
    if (!antiAliasing.IsRegistered(listener)) antiAliasing.Register(listener);
}

MGlobalRenderTargetTextures::MGlobalRenderTargetTextures()
    : mRenderTargets(RT_Count),
      mCubeRenderTargets(CT_Count),
      mDepthStencilBuffers(DSB_Count),
      mAASwitchListener(MakeRefCounted<MAASwitchListener>()) {}

// Has to agree with ColourSlotOf: a slot with the edge kScreen that is missing here would keep its
// old target after a resize.
bool MGlobalRenderTargetTextures::IsScreenSized(ETextureName name) {
    return (name >= 0 && name <= 8) || (name >= 17 && name <= 34);
}

MSafeRefCountPtr<MRenderTargetTexture> MGlobalRenderTargetTextures::GetRenderTargetByName(ETextureName name) {
    MAssert(name >= 0 && name < RT_Count);
    auto& slot = mRenderTargets[name];
    // A slot whose format is unsupported stays empty, so creation is tried again on each request
    // and the caller gets an empty pointer each time.
    if (!slot) slot = CreateRenderTargetByName(name);
    return slot;
}

MSafeRefCountPtr<MRenderTargetTexture> MGlobalRenderTargetTextures::CreateRenderTargetByName(ETextureName name) {
    MAssert(name >= 0 && name < RT_Count);
    if (name == RT_BackBuffer) return MakeSafeRefCounted<MBackBufferRenderTarget>(kScreen, kScreen, EF_RGBA8, 1);
    const SColourSlot slot = ColourSlotOf(name);
    if (!gRenderSystemFormats[slot.format].mSupported) return {};
    return MakeSafeRefCounted<MRenderTargetTexture>(slot.edge, slot.edge, slot.format, slot.divisor);
}

MSafeRefCountPtr<MDepthStencilBuffer> MGlobalRenderTargetTextures::GetDepthStencilBufferByName(
    EDepthStencilBufferName name) {
    MAssert(name >= 0 && name < DSB_Count);
    auto& slot = mDepthStencilBuffers[name];
    if (!slot) slot = CreateDepthStencilBufferByName(name);
    return slot;
}

MSafeRefCountPtr<MDepthStencilBuffer> MGlobalRenderTargetTextures::CreateDepthStencilBufferByName(
    EDepthStencilBufferName name) {
    MAssert(name >= 0 && name < DSB_Count);
    if (name == DSB_Screen) return MakeSafeRefCounted<MDepthStencilBuffer>(kScreen, kScreen, EF_Depth24Stencil8);
    if (name <= 6) {
        // Slot 0 is the screen's, so the squares start at 1: name 1 has a side of 2048 and name 6
        // one of 64.
        const int edge = kSquareEdges[name - 1];
        return MakeSafeRefCounted<MDepthStencilBuffer>(edge, edge, EF_Depth24Stencil8);
    }
    return MakeSafeRefCounted<MDepthStencilBuffer>(kScreen, kScreen, EF_Depth32);
}

MSafeRefCountPtr<MRenderTargetCubeTexture> MGlobalRenderTargetTextures::GetCubeRenderTargetByName(
    ECubeTextureName name) {
    MAssert(name >= 0 && name < CT_Count);
    auto& slot = mCubeRenderTargets[name];
    if (!slot) slot = CreateCubeRenderTargetByName(name);
    return slot;
}

MSafeRefCountPtr<MRenderTargetCubeTexture> MGlobalRenderTargetTextures::CreateCubeRenderTargetByName(
    ECubeTextureName name) {
    MAssert(name >= 0 && name < CT_Count);
    auto cube = MakeSafeRefCounted<MRenderTargetCubeTexture>(kSquareEdges[name], EF_RGBA8);
    cube->InitRSIRes();
    return cube;
}

void MGlobalRenderTargetTextures::OnViewportResize() {
    for (int name = 0; name < static_cast<int>(mRenderTargets.size()); ++name) {
        const auto slot = static_cast<ETextureName>(name);
        // Empty slots are skipped because their first request will use the new size anyway.
        if (mRenderTargets[name] && IsScreenSized(slot)) mRenderTargets[name] = CreateRenderTargetByName(slot);
    }
    for (int name = 0; name < static_cast<int>(mDepthStencilBuffers.size()); ++name) {
        if (mDepthStencilBuffers[name]) {
            mDepthStencilBuffers[name] = CreateDepthStencilBufferByName(static_cast<EDepthStencilBufferName>(name));
        }
    }
}

void MGlobalRenderTargetTextures::ReleaseAllRes() {
    // Assigning empty entries, where clear() would shrink the vectors, keeps the slot numbers
    // valid as indices.
    mRenderTargets.assign(RT_Count, {});
    mCubeRenderTargets.assign(CT_Count, {});
    mDepthStencilBuffers.assign(DSB_Count, {});
}

}  // namespace Fennibar
