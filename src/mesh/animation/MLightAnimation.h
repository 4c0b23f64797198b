#pragma once

#include "base/containers/MVector.h"
#include "scene/animation/IMAnimationController.h"
#include "scene/animation/IMAnimationData.h"

namespace Fennibar {

class MLightNode;

/// Switches the light of a light model node on during given time ranges and off outside them.
class MLightOnOffAnimationData final : public IMAnimationData {
public:
    struct SOnRange {
        float mStart = 0;
        float mEnd = 0;
    };

    MAnimationDataPtr Clone() const override;
    int GetType() const override { return kAnimLightOnOff; }
    /// u32 range count, then each range's start and end. Reading keeps only ranges that AddRange accepts, so the list
    /// stays sorted and without overlaps, which Update relies on.
    void Serialize(MStream& stream) override;
    /// The end of the last range; 0 without ranges.
    float GetMaxAnimTime() const override;
    /// An MAnimLightController; asserts unless the node is a light model node (type 35) and the module that makes
    /// those has entered its light access.
    MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) override;

    const MVector<SOnRange>& GetAllRanges() const { return mRanges; }
    /// False for a range that does not start before it ends or that overlaps one already present; otherwise enters it
    /// in start order.
    bool AddRange(const SOnRange& range);
    /// Whether start < time <= end for some range.
    bool Update(float time) const;

private:
    MVector<SOnRange> mRanges;
};

/// Switches the light of a light model node on inside the datum's ranges. It switches off only a light that it
/// switched on itself. Neither the datum nor the node is owned.
class MAnimLightController final : public IMAnimationController {
public:
    /// The light of a light model node.
    using LightAccess = MLightNode* (*)(MSceneNode& lightModel);
    /// Entered at start-up by the module that makes light model nodes, which live above this one; null takes it
    /// out. Answers the access it replaces.
    static LightAccess SetLightAccess(LightAccess access);
    static LightAccess GetLightAccess();

    /// Asserts without a datum, a node or the light access.
    MAnimLightController(MLightOnOffAnimationData* data, MSceneNode* node);

    /// Nothing unless playing: moves the clock, switches the light, then wraps.
    void AdvanceTime(float elapsed) override;
    /// Sets the time only.
    void SeekToTime(float time) override { mCurrentTime = time; }
    IMAnimationData* GetAnimationData() override { return mData; }

    bool IsSwitchedOn() const { return mSwitchedOn; }

private:
    MLightOnOffAnimationData* mData;
    MSceneNode* mNode;
    LightAccess mAccess;
    bool mSwitchedOn = false;
    int mSlot = 0;
};

/// Enters the light on/off data into the animation-data factory.
void RegisterLightAnimationData();

}  // namespace Fennibar
