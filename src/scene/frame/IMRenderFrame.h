#pragma once

#include <unordered_map>

#include "scene/frame/IMRenderTarget.h"

namespace Fennibar {

/// Would be told of a frame's changes; no frame of this system tells any.
class IMRenderFrameListener {
public:
    virtual ~IMRenderFrameListener() = default;
};

/// The render targets that together draw one frame of a viewport. It tells the scene manager when its targets come
/// and go, so that node renders are made for them. The concrete frame owns its targets. Main thread only.
class IMRenderFrame {
public:
    explicit IMRenderFrame(const MString& name) : mName(name) {}
    IMRenderFrame(const IMRenderFrame&) = delete;
    IMRenderFrame& operator=(const IMRenderFrame&) = delete;
    virtual ~IMRenderFrame() = default;

    virtual void BuildRenderFrame() = 0;
    virtual const MString& GetFrameName() const { return mName; }
    /// Has every node of the current scene make or drop its renders for each target, in order.
    virtual void CreateModelRenderForAllNodes();
    virtual void RemoveModelRenderForAllNodes();
    /// The same for one node.
    virtual void CreateModelRender(MModelNode* node);
    virtual void RemoveModelRender(MModelNode* node);
    virtual void RegisterFrameListener(const MRefCountWPtr<IMRenderFrameListener>&) {}
    virtual void UnRegisterFrameListener(const MRefCountWPtr<IMRenderFrameListener>&) {}
    virtual void Render() = 0;

    const MVector<IMRenderTarget*>& GetRenderTargets() const { return mRenderTargets; }

protected:
    MString mName;
    MVector<IMRenderTarget*> mRenderTargets;
};

using MRenderFramePtr = MRefCountPtr<IMRenderFrame>;

/// The render frames by name, with the one the scene render draws. Process-wide; main thread only.
class MRenderFrameManager {
public:
    static MRenderFrameManager* GetInstance();
    ~MRenderFrameManager();

    /// Empty for a name not registered.
    MRenderFramePtr GetRenderFrame(const MString& name) const;
    /// False for an empty frame or a name taken already, which keeps its first frame.
    bool RegisterRenderFrame(const MRenderFramePtr& frame);
    /// The current frame drops its node renders first. False for a name not registered.
    bool UnregisterRenderFrame(const MString& name);
    void UnregisterAllRenderFrame();
    /// The old frame drops its node renders, the new one makes them. False for a name not registered.
    bool SelectRenderFrame(const MString& name);

    const MRenderFramePtr& GetCurrentFrame() const { return mCurrent; }

private:
    MRenderFrameManager() = default;

    MRenderFramePtr mCurrent;
    std::unordered_map<MString, MRenderFramePtr> mFrames;
};

}  // namespace Fennibar
