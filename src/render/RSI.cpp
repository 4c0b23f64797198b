/*
 * Starts, ends and restarts the one render system and manages the single slot of held-back draws.
 * RSIInit takes the driver from the settings and binds the calling thread, on which RSIExit must
 * later run. Held draws are submitted when other work has to follow them, but discarded when the
 * context or the render system goes.
 */
#include "render/RSI.h"

#include <utility>

#include "base/thread/MTimeSnapshot.h"
#include "base/thread/RenderThread.h"
#include "render/IMResource.h"
#include "render/gles2/MOGLES2RSI.h"

namespace Fennibar {
namespace {

/// Whether gRenderSystem is ours to delete. The settings may have changed since it was started.
bool sOwnsRenderSystem = false;

/// Draws held back for a context that is gone are dropped, not drawn into the next.
void DiscardHeldWork() {
    if (RSIHeldWork* held = gHeldWork.exchange(nullptr, std::memory_order_relaxed)) held->Discard();
}

}  // namespace

void RSISubmitHeldWork() {
    if (!IsRenderThread()) return;
    // The slot is emptied before Submit runs, so the RSI calls that Submit makes find nothing held
    // and do not come back here.
    if (RSIHeldWork* held = gHeldWork.exchange(nullptr, std::memory_order_relaxed)) held->Submit();
}

void RSIHold(RSIHeldWork& work) {
    if (gHeldWork.load(std::memory_order_relaxed) != &work) RSISubmitHeldWork();
    gHeldWork.store(&work, std::memory_order_relaxed);
}

void RSIRelease(const RSIHeldWork& work) {
    RSIHeldWork* held = &const_cast<RSIHeldWork&>(work);
    // Clears the slot only if it still holds this work; another caller's draws stay held.
    gHeldWork.compare_exchange_strong(held, nullptr, std::memory_order_relaxed);
}

bool RSIInit() {
    if (gRenderSystem) return false;
    gHRSIThread = pthread_self();
    MTimeSnapshot::SetReportSwitch([] { return gSAppSettings.mTimingReport; });

    const uint32_t type = gSAppSettings.mRenderSystemType;
    MAssert(type != RST_None);
    if (type == RST_OpenGLES2) {
        gRenderSystem = new MOGLES2RSI;
    } else if (type == RST_External) {
        MAssert(gSAppSettings.mExternalRenderSystem);
        gRenderSystem = gSAppSettings.mExternalRenderSystem;
    } else {
        return false;
    }
    sOwnsRenderSystem = type == RST_OpenGLES2;
    gRenderSystem->Initialize();
    return true;
}

void RSIExit() {
    // Comes before Release, so that no RSI call made during the shutdown can submit these draws.
    DiscardHeldWork();
    if (!gRenderSystem) return;
    MAssert(IsRenderThread());
    gRenderSystem->Release();
    if (sOwnsRenderSystem) delete gRenderSystem;
    gRenderSystem = nullptr;
}

void RSIAdoptNewContext() {
    DiscardHeldWork();
    gHRSIThread = pthread_self();
    GLObject::StartNewGeneration();
}

void RSIRestartDevice() {
    // Resources let go while the old render system still exists, and are rebuilt only once the new
    // one runs.
    MResourceManager::GetInstance()->ReleaseAllResource(false);
    RSIExit();
    RSIInit();
    MResourceManager::GetInstance()->InitAllResource(false);
}

}  // namespace Fennibar
