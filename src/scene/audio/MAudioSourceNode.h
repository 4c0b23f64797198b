#pragma once

#include "base/containers/MHashMap.h"
#include "scene/audio/MAudioSource.h"
#include "scene/nodes/MModelNode.h"

namespace Fennibar {

class MAudioSourceNode;
class MAudioListenerNode;
using MAudioSourceNodePtr = MRefCountPtr<MAudioSourceNode>;
using MAudioListenerNodePtr = MRefCountPtr<MAudioListenerNode>;

/// A sound in the 3D scene: a model node (type 38) that starts and stops its source with its own play state and tells
/// it every frame where the owning 2D object stands and how fast it moves. The scene manager keeps audio source nodes
/// in a registry of their own, by audio type as well. Main thread only.
class MAudioSourceNode final : public MModelNode {
public:
    MAudioSourceNode(const MString& name, int audioType);

    /// Holds the source; one cycle of the node lasts as long as its sound.
    void AttachAudioSource(MAudioSourcePtr source);
    const MAudioSourcePtr& GetAudioSource() const { return mSource; }

    /// A node that starts playing starts its sound, unless it does not follow playback and the sound still plays.
    void Play() override;
    /// A node that stops playing stops its sound, unless it does not follow playback or lets the sound finish.
    void Stop() override;
    /// Stops the sound of a playing node unless the repeats are restored.
    void Reset(float time, bool restoreRepeats) override;
    void SetPlaySpeed(float speed) override;
    void SetRepeatTime(int count) override;
    /// The node's update, then the sound moves to (x, -y, 0) of the 2D position, facing the node's world z axis.
    void UpdateNodeByElapseTime(float dt, bool force) override;
    /// A render that draws nothing, so that the node takes part in the frame; true.
    bool CreateNodeRender(IMRenderTarget* target) override;

    void SetLetFinish(bool letFinish) { mLetFinish = letFinish; }
    bool GetLetFinish() const { return mLetFinish; }
    /// When clear, playing does not restart a sound that is playing and stopping does not stop it.
    void SetFollowPlayback(bool follow) { mFollowPlayback = follow; }
    bool GetFollowPlayback() const { return mFollowPlayback; }
    int GetAudioType() const { return mAudioType; }
    const MVector3& GetLastPosition() const { return mLastPosition; }

    /// Hands the scale to every source of that audio type in the current scene, and keeps it for sources that play
    /// later.
    static void SetVolumeScale(int audioType, float scale);
    /// The scale kept for an audio type; 1 when none is.
    static float GetVolumeScale(int audioType);

private:
    static MHashMap<int, float> mVolumeScales;

    MAudioSourcePtr mSource;
    MVector3 mLastPosition{0, 0, 0};
    bool mLetFinish = false;
    bool mFollowPlayback = true;
    int mAudioType;
};

/// The ear of the 3D scene (node type 39): it moves its listener with its world transform.
class MAudioListenerNode final : public MSceneNode {
public:
    explicit MAudioListenerNode(const MString& name);

    /// Replaces the listener and moves it to the node at once.
    void AttachAudioListener(MAudioListenerPtr listener);
    const MAudioListenerPtr& GetAudioListener() const { return mListener; }
    /// The node's advance, then the listener moves to the world translation, facing the world z axis with the world y
    /// axis up.
    void AdvanceTime(float elapsed) override;

    const MVector3& GetLastPosition() const { return mLastPosition; }

private:
    void MoveListener(float elapsed);

    MAudioListenerPtr mListener;
    MVector3 mLastPosition{0, 0, 0};
};

/// The one audio listener node of the 3D application, which the application makes sure exists at start-up and
/// releases at shutdown. Main thread only.
class MAudioSourceManager {
public:
    static MAudioSourceManager& GetInstance();

    MHashMap<MString, MAudioSourceNodePtr>& GetAudioSourceNodes() { return mSources; }
    const MAudioListenerNodePtr& GetListenerNode() const { return mListener; }
    void SetListenerNode(MAudioListenerNodePtr listener) { mListener = std::move(listener); }
    /// Lets go of every node.
    void Clear();

private:
    MAudioSourceManager() = default;

    MHashMap<MString, MAudioSourceNodePtr> mSources;
    MAudioListenerNodePtr mListener;
};

}  // namespace Fennibar
