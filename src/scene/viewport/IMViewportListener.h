#pragma once

#include "base/containers/MVector.h"

namespace Fennibar {

class MViewport;

/// Told when a viewport changes or is resized. A listener registers itself with the listener manager while it lives,
/// so the manager must exist for as long as listeners do.
class IMViewportListener {
public:
    /// Registers with the listener manager; asserts when it does not exist.
    IMViewportListener();
    IMViewportListener(const IMViewportListener&) = delete;
    IMViewportListener& operator=(const IMViewportListener&) = delete;
    virtual ~IMViewportListener();

    virtual void OnViewportChange(MViewport*) {}
    virtual void OnViewportResize(MViewport*) {}
};

/// The listeners of every viewport, in registration order. Created and released explicitly by the 3D application;
/// main thread only.
class MViewportListenerManager {
public:
    /// Keeps the instance there is.
    static MViewportListenerManager* CreateInstance();
    static void ReleaseInstance();
    /// Null before CreateInstance.
    static MViewportListenerManager* GetInstance() { return sInstance; }

    /// False when registered already; asserts on null.
    bool RegisterListener(IMViewportListener* listener);
    /// Removes the first registration; false when there is none.
    bool UnregisterListener(IMViewportListener* listener);
    void OnViewportChange(MViewport* viewport);
    void OnViewportResize(MViewport* viewport);

    size_t GetListenerCount() const { return mListeners.size(); }

private:
    MViewportListenerManager() = default;

    static MViewportListenerManager* sInstance;
    MVector<IMViewportListener*> mListeners;
};

}  // namespace Fennibar
