#pragma once

#include "base/log/MAssert.h"
#include "scene/animation/IMAnimationController.h"
#include "scene/nodes/MSceneNode.h"

namespace Fennibar {

/// Plays a key-framed datum into one kind of effect node: each advance writes what the datum gives at the
/// controller's time through Data::Apply. The datum and the node outlive the controller. Main thread only.
template <class Data, class Node, ESceneNodeType kNodeType, int kCtrlType>
class MKeyedNodeController final : public IMAnimationController {
public:
    /// Asserts without data, without a node, or for a node of another kind.
    MKeyedNodeController(Data* data, MSceneNode* node) : IMAnimationController(kCtrlType) {
        mNode = node && node->GetNodeType() == kNodeType ? dynamic_cast<Node*>(node) : nullptr;
        MAssert(data && mNode, "animation of type %d on a node that is not of type %d", kCtrlType, int(kNodeType));
        mData = data;
        mMaxAnimTime = data->GetMaxAnimTime();
    }

    /// Nothing unless playing: moves the clock, applies the datum, then wraps.
    void AdvanceTime(float elapsed) override {
        if (!IsPlaying()) return;
        mCurrentTime += elapsed * mPlaySpeed;
        Data::Apply(*mNode, mData->Update(mCurrentTime));
        HandleRepeatTime();
    }
    /// Sets the time only; the node changes on the next advance.
    void SeekToTime(float time) override { mCurrentTime = time; }
    IMAnimationData* GetAnimationData() override { return mData; }

private:
    Data* mData;
    Node* mNode;
};

}  // namespace Fennibar
