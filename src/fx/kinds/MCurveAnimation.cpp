/*
 * Evaluates key-framed curves and plays them into scene nodes. A data object makes a controller
 * for a node; each advance moves the controller's clock, asks the data for the value at that time
 * and writes it to the node as a translation or a rotation. The two curve templates share the
 * segment search and the spline helper, and both expect keys in ascending time. Reading keeps the
 * stream's order; only adding a key by hand sorts.
 */
#include "fx/kinds/MCurveAnimation.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "base/memory/MRefCountPtr.h"
#include "base/stream/MStream.h"
#include "scene/animation/MAnimDataFactory.h"
#include "scene/nodes/MSceneNode.h"

namespace Fennibar {

namespace {

void SerializeValue(MStream& stream, MVector3& value) {
    stream << value;
}
void SerializeValue(MStream& stream, SVector2& value) {
    stream << value.x << value.y;
}

template <class T>
T CatmullRom(const T& p0, const T& p1, const T& p2, const T& p3, float s) {
    T out;
    out.CatmullRom(p0, p1, p2, p3, s);
    return out;
}

// The weights are used as given; callers pass two that add up to 1.
SVector2 Blend(const SVector2& a, float wa, const SVector2& b, float wb) {
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb};
}
MVector3 Blend(const MVector3& a, float wa, const MVector3& b, float wb) {
    return a * wa + b * wb;
}

/// The segment of sorted `keys` that holds `time`, as the index of its first key; -1 when no segment does.
template <class Keys>
int FindSegment(const Keys& keys, float time) {
    // Finds the first key later than the time, so the segment found satisfies first <= time <
    // second. With keys at 0, 1 and 2, time 1 gives index 1 and time 2 gives -1. Among sorted keys
    // of equal time the last one starts the segment, which keeps its length above zero for the
    // division in the callers.
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& key) { return t < key.mTime; });
    if (after == keys.begin() || after == keys.end()) return -1;
    return int(after - keys.begin()) - 1;
}

/// The spline through the keys around segment k, repeating the end keys where the curve runs out.
template <class Keys>
auto CatmullRomSegment(const Keys& keys, int k, float s) {
    // Segment k needs a key at k + 1, which the search guarantees. With just two keys the four
    // control points are 0, 0, 1, 1.
    const int last = int(keys.size()) - 1;
    return CatmullRom(keys[std::max(k - 1, 0)].mValue, keys[k].mValue, keys[k + 1].mValue,
                      keys[std::min(k + 2, last)].mValue, s);
}

/// Plays a curve datum into a node's model translation or rotation.
template <class Data>
class MCurveController final : public IMAnimationController {
public:
    MCurveController(Data* data, MSceneNode* node) : IMAnimationController(kCtrlCurve), mData(data), mNode(node) {
        // Copied once: keys added to the data later do not change the length this controller has
        // stored.
        mMaxAnimTime = data->GetMaxAnimTime();
    }

    void AdvanceTime(float elapsed) override {
        if (!IsPlaying()) return;
        mCurrentTime += elapsed * mPlaySpeed;
        // The node is posed before the repeat handling. A step past the end therefore shows the
        // held last value first, and any time the repeat handling sets takes effect on the next
        // advance.
        const auto value = mData->Update(mCurrentTime);
        // The value is declared const, so the comparison must name const MMatrix; against plain
        // MMatrix it would be false and rotations would take the translation branch.
        if constexpr (std::is_same_v<decltype(value), const MMatrix>) {
            mNode->SetModelRotation(value);
        } else {
            mNode->SetModelTrans(value);
        }
        HandleRepeatTime();
    }
    /// Sets the time only; the node moves on the next advance.
    void SeekToTime(float time) override { mCurrentTime = time; }
    IMAnimationData* GetAnimationData() override { return mData; }

private:
    // Plain pointers that this class does not keep alive: data and node must both exist for as
    // long as the controller is advanced.
    Data* mData;
    MSceneNode* mNode;
};

template <class Data>
MAnimationCtrlPtr MakeController(Data* data, MSceneNode* node) {
    MAssert(node, "curve animation without a node");
    return MAnimationCtrlPtr(new MCurveController<Data>(data, node));
}

}  // namespace

template <class T>
void MMultInterpolateAnimationData<T>::Serialize(MStream& stream) {
    stream << mStartTime << mEndTime;
    // Stored size of one key: kind and time, counted as two floats, plus the value.
    constexpr size_t kKeySize = 2 * sizeof(float) + sizeof(T);
    const unsigned count = stream.SerializeCount(mKeyframes.size(), kKeySize);
    // Reading two keys into a curve that already holds three resizes it to five and fills indices
    // 3 and 4. Writing starts at 0 and covers the existing keys.
    const size_t first = stream.IsReading() ? mKeyframes.size() : 0;
    if (stream.IsReading()) mKeyframes.resize(first + count);
    for (unsigned i = 0; i < count; ++i) {
        Keyframe& key = mKeyframes[first + i];
        stream << key.mInterpolation << key.mTime;
        SerializeValue(stream, key.mValue);
        MAssert(key.mInterpolation == kLinear || key.mInterpolation == kCatmullRom,
                "curve key of interpolation kind %d", key.mInterpolation);
    }
}

template <class T>
T MMultInterpolateAnimationData<T>::Update(float time) const {
    // The order of these tests matters: front() and back() need at least one key, and a single key
    // holds at every time, whatever the bounds say.
    if (mKeyframes.empty()) return T{};
    if (mKeyframes.size() == 1 || time <= mStartTime) return mKeyframes.front().mValue;
    if (time >= mEndTime) return mKeyframes.back().mValue;
    const int k = FindSegment(mKeyframes, time);
    // Times between the bounds and the outer keys belong to no segment: the nearer end key holds there.
    if (k < 0) return time < mKeyframes.front().mTime ? mKeyframes.front().mValue : mKeyframes.back().mValue;
    const Keyframe& from = mKeyframes[k];
    const Keyframe& to = mKeyframes[k + 1];
    const float span = to.mTime - from.mTime;
    // For keys at times 1 and 3 with values 10 and 20, time 1.5 gives s = 0.25 and a linear result
    // of 10 * 0.75 + 20 * 0.25 = 12.5.
    const float s = (time - from.mTime) / span;
    switch (from.mInterpolation) {
        case kLinear: return Blend(from.mValue, (to.mTime - time) / span, to.mValue, s);
        case kCatmullRom: return CatmullRomSegment(mKeyframes, k, s);
        default: MAssertFail("curve key of interpolation kind %d", from.mInterpolation);
    }
}

template <class T>
void MCatmullRomAnimationData<T>::Serialize(MStream& stream) {
    constexpr size_t kKeySize = sizeof(float) + sizeof(T);
    const unsigned count = stream.SerializeCount(mKeyframes.size(), kKeySize);
    const size_t first = stream.IsReading() ? mKeyframes.size() : 0;
    if (stream.IsReading()) mKeyframes.resize(first + count);
    for (unsigned i = 0; i < count; ++i) {
        Keyframe& key = mKeyframes[first + i];
        stream << key.mTime;
        SerializeValue(stream, key.mValue);
    }
}

template <class T>
T MCatmullRomAnimationData<T>::Update(float time) const {
    if (mKeyframes.empty()) return T{};
    if (mKeyframes.size() == 1 || time <= mKeyframes.front().mTime) return mKeyframes.front().mValue;
    // After these end tests, sorted keys always have a segment around the time.
    if (time >= mKeyframes.back().mTime) return mKeyframes.back().mValue;
    const int k = FindSegment(mKeyframes, time);
    if (k < 0) return mKeyframes.back().mValue;  // Only for keys stored out of order.
    const float s = (time - mKeyframes[k].mTime) / (mKeyframes[k + 1].mTime - mKeyframes[k].mTime);
    return CatmullRomSegment(mKeyframes, k, s);
}

// The member functions are defined in this source file, so a further value type needs its own line
// here or it will not link.
template class MMultInterpolateAnimationData<MVector3>;
template class MMultInterpolateAnimationData<SVector2>;
template class MCatmullRomAnimationData<MVector3>;

MAnimationDataPtr MCurveTranslationData::Clone() const {
    return MakeSafeRefCounted<MCurveTranslationData>(*this);
}

MAnimationCtrlPtr MCurveTranslationData::CreateAnimCtrl(MSceneNode* node) {
    return MakeController(this, node);
}

void MCurveXYZData::Serialize(MStream& stream) {
    mX.Serialize(stream);
    mY.Serialize(stream);
    mZ.Serialize(stream);
}

float MCurveXYZData::GetMaxAnimTime() const {
    // With ends at 2, 3 and 5 the animation lasts 5, and the X axis holds its last value from 2
    // on.
    return std::max({mX.mEndTime, mY.mEndTime, mZ.mEndTime});
}

MVector3 MCurveXYZData::UpdateAxes(float time) const {
    // The first component of each curve is interpolated as well but not used.
    return {mX.Update(time).y, mY.Update(time).y, mZ.Update(time).y};
}

MAnimationDataPtr MCurveXYZTranslationData::Clone() const {
    return MakeSafeRefCounted<MCurveXYZTranslationData>(*this);
}

MAnimationCtrlPtr MCurveXYZTranslationData::CreateAnimCtrl(MSceneNode* node) {
    return MakeController(this, node);
}

MAnimationDataPtr MCurveXYZRotationData::Clone() const {
    return MakeSafeRefCounted<MCurveXYZRotationData>(*this);
}

MAnimationCtrlPtr MCurveXYZRotationData::CreateAnimCtrl(MSceneNode* node) {
    return MakeController(this, node);
}

MMatrix MCurveXYZRotationData::Update(float time) const {
    const MVector3 angles = UpdateAxes(time);
    MMatrix rotation;
    // The call takes yaw first, hence the order y, x, z.
    MatrixRotationYawPitchRoll(rotation, angles.y, angles.x, angles.z);
    return rotation;
}

MAnimationDataPtr MAnimCurveTranslationData::Clone() const {
    return MakeSafeRefCounted<MAnimCurveTranslationData>(*this);
}

float MAnimCurveTranslationData::GetMaxAnimTime() const {
    // The last stored key is the latest only while the keys are sorted.
    return mPosition.mKeyframes.empty() ? 0 : mPosition.mKeyframes.back().mTime;
}

MAnimationCtrlPtr MAnimCurveTranslationData::CreateAnimCtrl(MSceneNode* node) {
    return MakeController(this, node);
}

void MAnimCurveTranslationData::AddKeyframe(float time, const MVector3& value) {
    auto& keys = mPosition.mKeyframes;
    keys.push_back({time, value});
    // The sort is stable, so a key added at an existing time lands behind the older ones. It also
    // puts keys read out of order into place.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.mTime < b.mTime; });
}

void MAnimCurveTranslationData::RmvKeyframe(float time) {
    auto& keys = mPosition.mKeyframes;
    // Times are compared exactly, so pass the same float that was used to add the key; with
    // duplicates the earliest stored goes first.
    const auto found = std::find_if(keys.begin(), keys.end(), [time](const auto& key) { return key.mTime == time; });
    if (found != keys.end()) keys.erase(found);
}

void RegisterCurveAnimationData() {
    // Each lambda names the common pointer type, so all four have the same return type despite
    // creating different classes.
    MAnimDataFactory::SetCreator(kAnimCurveTranslation,
                                 [] { return MAnimationDataPtr(MakeSafeRefCounted<MCurveTranslationData>()); });
    MAnimDataFactory::SetCreator(kAnimCurveXYZTranslation,
                                 [] { return MAnimationDataPtr(MakeSafeRefCounted<MCurveXYZTranslationData>()); });
    MAnimDataFactory::SetCreator(kAnimCurveXYZRotation,
                                 [] { return MAnimationDataPtr(MakeSafeRefCounted<MCurveXYZRotationData>()); });
    MAnimDataFactory::SetCreator(kAnimAnimCurveTranslation,
                                 [] { return MAnimationDataPtr(MakeSafeRefCounted<MAnimCurveTranslationData>()); });
}

}  // namespace Fennibar
