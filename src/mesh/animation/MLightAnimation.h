#pragma once

#include "base/containers/MVector.h"
#include "scene/animation/IMAnimationData.h"

namespace Fennibar {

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
    /// The controller plays on light model nodes only, which are not built here: any node raises the engine
    /// assertion.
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

/// Enters the light on/off data into the animation-data factory.
void RegisterLightAnimationData();

}  // namespace Fennibar
