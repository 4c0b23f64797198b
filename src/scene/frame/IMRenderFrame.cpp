/*
 * Connects a frame's render targets with the nodes of the scene, and keeps the registry in which
 * one frame is current. Selecting or dropping a frame passes through the scene manager once per
 * target, which is how nodes gain and lose their renders. Without a scene manager those calls do
 * nothing, while the registry still changes.
 */
#include "scene/frame/IMRenderFrame.h"

#include "scene/manager/IMSceneManager.h"

namespace Fennibar {

void IMRenderFrame::CreateModelRenderForAllNodes() {
    IMSceneManager* const manager = IMSceneManager::spSceneManager;
    if (!manager) return;
    for (IMRenderTarget* target : mRenderTargets) manager->OnAddRenderTarget2(target);
}

void IMRenderFrame::RemoveModelRenderForAllNodes() {
    IMSceneManager* const manager = IMSceneManager::spSceneManager;
    if (!manager) return;
    for (IMRenderTarget* target : mRenderTargets) manager->OnRmvRenderTarget2(target);
}

void IMRenderFrame::CreateModelRender(MModelNode* node) {
    // The node is used unchecked, so it must not be null.
    for (IMRenderTarget* target : mRenderTargets) node->CreateNodeRender(target);
}

void IMRenderFrame::RemoveModelRender(MModelNode* node) {
    for (IMRenderTarget* target : mRenderTargets) node->RmvNodeRender(target);
}

MRenderFrameManager* MRenderFrameManager::GetInstance() {
    static MRenderFrameManager manager;
    return &manager;
}

MRenderFrameManager::~MRenderFrameManager() {
    UnregisterAllRenderFrame();
}

MRenderFramePtr MRenderFrameManager::GetRenderFrame(const MString& name) const {
    const auto found = mFrames.find(name);
    return found == mFrames.end() ? MRenderFramePtr() : found->second;
}

bool MRenderFrameManager::RegisterRenderFrame(const MRenderFramePtr& frame) {
    if (!frame) return false;
    // emplace leaves an existing entry alone and reports false in second, so a duplicate name
    // never replaces a frame.
    return mFrames.emplace(frame->GetFrameName(), frame).second;
}

bool MRenderFrameManager::UnregisterRenderFrame(const MString& name) {
    const auto found = mFrames.find(name);
    if (found == mFrames.end()) return false;
    // Only the current frame has renders to take back, and this must happen while mCurrent still
    // points to it.
    if (mCurrent == found->second) {
        mCurrent->RemoveModelRenderForAllNodes();
        mCurrent = nullptr;
    }
    mFrames.erase(found);
    return true;
}

void MRenderFrameManager::UnregisterAllRenderFrame() {
    if (mCurrent) {
        mCurrent->RemoveModelRenderForAllNodes();
        mCurrent = nullptr;
    }
    mFrames.clear();
}

bool MRenderFrameManager::SelectRenderFrame(const MString& name) {
    const auto found = mFrames.find(name);
    if (found == mFrames.end()) return false;
    // The lookup comes first, so an unknown name leaves the current frame working. Selecting the
    // current frame again drops its renders and makes them anew.
    if (mCurrent) mCurrent->RemoveModelRenderForAllNodes();
    mCurrent = found->second;
    mCurrent->CreateModelRenderForAllNodes();
    return true;
}

}  // namespace Fennibar
