/*
 * Ties sounds to the scene graph: a source node starts, stops and moves its sound along with its
 * own playback, and a listener node passes on its place in the world. Each override runs the base
 * node's work and then acts on the attached source, if there is one. Volume scales are kept per
 * audio type in one table shared by all source nodes.
 */
#include "scene/audio/MAudioSourceNode.h"

#include "base/containers/MVector.h"
#include "scene/manager/IMSceneManager.h"

namespace Fennibar {
namespace {

/// Positions closer to the origin than this in every axis count as not yet known.
constexpr float kUnknownPosition = 1e-4f;
// Steps no longer than this are not divided by, which keeps a zero time step from giving an
// infinite velocity.
constexpr float kShortestStep = 1e-8f;
constexpr float kMillisecondsPerSecond = 1000;

/// The audio node takes part in the frame without drawing.
class MSilentNodeRender final : public IMNodeRender {
public:
    void Render() override {}
};

MVector3 Row(const MMatrix& m, int row) {
    return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

}  // namespace

// A type without an entry has scale 1, as GetVolumeScale answers.
MHashMap<int, float> MAudioSourceNode::mVolumeScales;

MAudioSourceNode::MAudioSourceNode(const MString& name, int audioType)
    : MModelNode(name, SNT_AudioSource), mAudioType(audioType) {}

void MAudioSourceNode::AttachAudioSource(MAudioSourcePtr source) {
    mSource = std::move(source);
    // The source gives milliseconds and the node counts in seconds: 2500 becomes 2.5. Detaching
    // the source sets the length to 0.
    mMaxAnimTime = mSource ? mSource->GetTotalTime() / kMillisecondsPerSecond : 0.0f;
}

void MAudioSourceNode::Play() {
    // Read before the base class call, so that the test below sees the state from before this
    // Play; a node that was already playing does not start its sound again.
    const bool wasPlaying = IsPlaying();
    MModelNode::Play();
    if (!mSource || wasPlaying) return;
    if (!mFollowPlayback && mSource->IsPlaying()) return;
    if (const auto found = mVolumeScales.find(mAudioType); found != mVolumeScales.end())
        mSource->SetVolumeScale(found->second);
    mSource->Play(false);
}

void MAudioSourceNode::Stop() {
    const bool wasPlaying = IsPlaying();
    MModelNode::Stop();
    // The sound is cut off only when it follows the node's playback and is not to be let finish;
    // otherwise it plays on after the node has stopped.
    if (wasPlaying && mSource && mFollowPlayback && !mLetFinish) mSource->Stop();
}

void MAudioSourceNode::Reset(float time, bool restoreRepeats) {
    const bool wasPlaying = IsPlaying();
    MModelNode::Reset(time, restoreRepeats);
    // A reset that restores the repeats leaves the sound running; other resets of a playing node
    // stop it.
    if (wasPlaying && mSource && !restoreRepeats) mSource->Stop();
}

void MAudioSourceNode::SetPlaySpeed(float speed) {
    MModelNode::SetPlaySpeed(speed);
    if (mSource) mSource->SetPlaySpeed(speed);
}

void MAudioSourceNode::SetRepeatTime(int count) {
    MModelNode::SetRepeatTime(count);
}

void MAudioSourceNode::UpdateNodeByElapseTime(float dt, bool force) {
    {
        // Within a pass of its own, the scene node's update does not come back here and move the sound twice.
        const UpdatePass pass;
        MModelNode::UpdateNodeByElapseTime(dt, force);
    }
    if (!mSource) return;
    // The sound is placed by the 2D position with y turned over and z at 0: (300, 200) becomes
    // (300, -200, 0). Only the forward direction comes from the world matrix.
    const MVector3 position(static_cast<float>(Get2DPosX()), -static_cast<float>(Get2DPosY()), 0);
    MVector3 velocity(0, 0, 0);
    // Without a known earlier position the velocity stays 0, or the first update would count the
    // jump from the origin as movement. Later, a move of 4 in a step of 0.5 gives 8.
    if (!mLastPosition.IsNearlyZero(kUnknownPosition)) {
        velocity = position - mLastPosition;
        if (!velocity.IsNearlyZero() && dt > kShortestStep) velocity *= 1 / dt;
    }
    mSource->Set3DMovement(position, velocity, Row(GetWorldMatrix(), 2));
    mLastPosition = position;
}

bool MAudioSourceNode::CreateNodeRender(IMRenderTarget* target) {
    AddNodeRender(target, MakeRefCounted<MSilentNodeRender>());
    return true;
}

void MAudioSourceNode::SetVolumeScale(int audioType, float scale) {
    if (IMSceneManager* scene = IMSceneManager::spSceneManager) {
        MVector<MAudioSourceNodePtr> nodes;
        scene->GetAudioSourceNodesByType(audioType, nodes);
        for (const MAudioSourceNodePtr& node : nodes) {
            if (node->mSource) node->mSource->SetVolumeScale(scale);
        }
    }
    // Kept even without a scene, because Play hands the stored scale to nodes that start later.
    mVolumeScales[audioType] = scale;
}

float MAudioSourceNode::GetVolumeScale(int audioType) {
    const auto found = mVolumeScales.find(audioType);
    return found == mVolumeScales.end() ? 1.0f : found->second;
}

MAudioListenerNode::MAudioListenerNode(const MString& name) : MSceneNode(name, SNT_AudioListener, SNMT_AudioListener) {}

void MAudioListenerNode::AttachAudioListener(MAudioListenerPtr listener) {
    mListener = std::move(listener);
    // An elapsed time of 0 gives zero velocity and records the starting position for the next
    // step.
    MoveListener(0);
}

void MAudioListenerNode::AdvanceTime(float elapsed) {
    MSceneNode::AdvanceTime(elapsed);
    MoveListener(elapsed);
}

// Row 3 of the world matrix is the position, and rows 2 and 1 are handed on as the directions. The
// last position is replaced only after the velocity has been worked out from it.
void MAudioListenerNode::MoveListener(float elapsed) {
    if (!mListener) return;
    const MMatrix& world = GetWorldMatrix();
    const MVector3 position = Row(world, 3);
    const MVector3 velocity = elapsed > kShortestStep ? (position - mLastPosition) * (1 / elapsed) : MVector3(0, 0, 0);
    mLastPosition = position;
    mListener->Set3DMovement(position, velocity, Row(world, 2), Row(world, 1));
}

MAudioSourceManager& MAudioSourceManager::GetInstance() {
    static MAudioSourceManager manager;
    return manager;
}

void MAudioSourceManager::Clear() {
    mSources.clear();
    mListener = {};
}

}  // namespace Fennibar
