/*
 * Keeps two lists, every stage that was pushed and the enabled ones in the same order, and runs
 * the second. Enable and Disable finish with Rebuild, which links the stages by slot name.
 * PushBack does not, so a new stage keeps the input and output it came with until one of those two
 * changes the list.
 */
#include "render/postprocess/MPostProcessPipeline.h"

#include <algorithm>

#include "render/RSI.h"

namespace Fennibar {
namespace {

// The lambda holds the name by reference, so it must not outlive the caller's string.
auto Named(const MString& name) {
    return [&name](const MAbstractStreamPostProcessPipeline::SIDPostProcess& entry) {
        return entry.mStage->GetName() == name;
    };
}

}  // namespace

void MAbstractStreamPostProcessPipeline::PushBack(const MPostProcessPtr& stage) {
    MAssert(stage);
    // The id is the stage's position in mAll, which Enable sorts by.
    const SIDPostProcess entry{static_cast<uint32_t>(mAll.size()), stage};
    mAll.push_back(entry);
    mEnabled.push_back(entry);
}

void MAbstractStreamPostProcessPipeline::SetBackBuffer() {
    const auto target = MGlobalRenderTargetTextures::GetInstance()->GetRenderTargetByName(sBackBuffer);
    MAssert(target);
    RSISetRenderTarget(target->GetSurfaceRSI());
}

bool MAbstractStreamPostProcessPipeline::Render() {
    for (const SIDPostProcess& entry : mEnabled) entry.mStage->Process();
    return !mEnabled.empty();
}

void MAbstractStreamPostProcessPipeline::Disable(const MString& name) {
    const auto found = std::ranges::find_if(mEnabled, Named(name));
    if (found == mEnabled.end()) return;
    mEnabled.erase(found);
    Rebuild();
}

void MAbstractStreamPostProcessPipeline::Enable(const MString& name) {
    if (Usable(name)) return;
    const auto found = std::ranges::find_if(mAll, Named(name));
    if (found == mAll.end()) return;
    mEnabled.push_back(*found);
    // With stages 0 and 2 enabled, adding 1 gives 0, 2, 1, and the sort restores 0, 1, 2.
    std::ranges::sort(mEnabled, {}, &SIDPostProcess::mId);
    Rebuild();
}

bool MAbstractStreamPostProcessPipeline::Usable(const MString& name) const {
    return std::ranges::any_of(mEnabled, Named(name));
}

bool MAbstractStreamPostProcessPipeline::Usable() const {
    return MEngineSettings::GetInstance()->mPostProcess.Get() && !mEnabled.empty();
}

void MAbstractStreamPostProcessPipeline::PreProcess(const MModelNodeList& nodes) {
    for (const SIDPostProcess& entry : mEnabled) entry.mStage->PreProcess(nodes);
}

void MAbstractStreamPostProcessPipeline::Rebuild() {
    if (mEnabled.empty()) return;
    auto current = sBackBuffer;
    for (const SIDPostProcess& entry : mEnabled) {
        entry.mStage->SetInput(current);
        // Going back to the default matters for a stage that used to be last, as its output is
        // still the screen.
        entry.mStage->SetOutput(entry.mStage->GetDefaultOutputRTName());
        current = entry.mStage->GetOutputRTName();
    }
    mEnabled.back().mStage->SetOutput(MGlobalRenderTargetTextures::RT_BackBuffer);
}

}  // namespace Fennibar
