/*
 * Keeps one process-wide list of listeners and passes viewport changes and resizes on to them in
 * the order they registered. A listener adds itself in its constructor and leaves in its
 * destructor, so CreateInstance has to come before the first listener. The list holds plain
 * pointers and owns none of the listeners.
 */
#include "scene/viewport/IMViewportListener.h"

#include <algorithm>

#include "base/log/MAssert.h"

namespace Fennibar {

MViewportListenerManager* MViewportListenerManager::sInstance = nullptr;

namespace {

MViewportListenerManager& RequireManager() {
    MViewportListenerManager* manager = MViewportListenerManager::GetInstance();
    MAssert(manager, "MViewportListenerManager: no instance");
    return *manager;
}

}  // namespace

IMViewportListener::IMViewportListener() {
    // Only the pointer is stored: the derived part is not built yet, so no virtual call may be
    // made on the listener here.
    RequireManager().RegisterListener(this);
}

IMViewportListener::~IMViewportListener() {
    // A destructor cannot throw: without a manager there is nothing to leave.
    if (MViewportListenerManager* manager = MViewportListenerManager::GetInstance()) manager->UnregisterListener(this);
}

MViewportListenerManager* MViewportListenerManager::CreateInstance() {
    if (!sInstance) sInstance = new MViewportListenerManager();
    return sInstance;
}

void MViewportListenerManager::ReleaseInstance() {
    delete sInstance;
    sInstance = nullptr;
}

bool MViewportListenerManager::RegisterListener(IMViewportListener* listener) {
    MAssert(listener, "MViewportListenerManager::RegisterListener: no listener");
    if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end()) return false;
    mListeners.push_back(listener);
    return true;
}

bool MViewportListenerManager::UnregisterListener(IMViewportListener* listener) {
    const auto found = std::find(mListeners.begin(), mListeners.end(), listener);
    if (found == mListeners.end()) return false;
    mListeners.erase(found);
    return true;
}

void MViewportListenerManager::OnViewportChange(MViewport* viewport) {
    // The size is read again on each turn, so a listener that registers during a callback is told
    // in this same pass.
    for (size_t i = 0; i < mListeners.size(); ++i) mListeners[i]->OnViewportChange(viewport);
}

void MViewportListenerManager::OnViewportResize(MViewport* viewport) {
    for (size_t i = 0; i < mListeners.size(); ++i) mListeners[i]->OnViewportResize(viewport);
}

}  // namespace Fennibar
