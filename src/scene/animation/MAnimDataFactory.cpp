/*
 * Pairs a fixed list of codes with an equally long table of creator functions, where a code's
 * position in the list is its slot in the table. Entering a class and creating a datum go through
 * the same search, so a code outside the list has no slot for either. The slots are atomics, which
 * lets loading threads look creators up without a lock.
 */
#include "scene/animation/MAnimDataFactory.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "base/log/MAssert.h"

namespace Fennibar {
namespace {

/// The codes that a record may carry. The others that data report are made without a record.
constexpr std::array kRecordCodes{
    kAnimModelTSR,
    kAnimLocalTSR,
    kAnimSkeleton,
    kAnimUVRowColumn,
    kAnimBlendColorKeyFrame,
    kAnimTranslation,
    kAnimSelfRotation,
    kAnimRevolution,
    kAnimCentrifugalMotion,
    kAnimRotationAxis,
    kAnimScale,
    kAnimCurveTranslation,
    kAnimCurveXYZTranslation,
    kAnimCurveXYZRotation,
    kAnimNoise,
    kAnimLightOnOff,
    kAnimRing,
    kAnimNoiseScale,
    kAnimNoiseColor,
    kAnimMovementTSR,
    kAnimAnimCurveTranslation,
    kAnimUVSpeed,
    kAnimTextureLayerAlphaClipRef,
    kAnim3DScale,
    kAnimTextureLayerAlphaClipRefMinMax,
    kAnimMotionBlur,
};

std::array<std::atomic<MAnimDataFactory::Creator>, kRecordCodes.size()> gCreators{};

/// The creator slot of a code, or null when no record may carry it.
std::atomic<MAnimDataFactory::Creator>* FindSlot(int code) {
    // Position, not value, picks the slot: 0x1006 stands fourth in the list, so it gets
    // gCreators[3].
    const auto* const found = std::find(kRecordCodes.begin(), kRecordCodes.end(), code);
    return found == kRecordCodes.end() ? nullptr : &gCreators[found - kRecordCodes.begin()];
}

}  // namespace

MAnimationDataPtr MAnimDataFactory::CreateAnimatonData(int code) {
    const auto* const slot = FindSlot(code);
    MAssert(slot, "no animation data of type %d", code);
    const Creator creator = slot->load(std::memory_order_acquire);
    MAssert(creator, "animation data of type %d are not available", code);
    MAnimationDataPtr data = creator();
    // Catches a creator entered under another class's code before the body is read into the wrong
    // kind of object.
    MAssert(data && data->GetType() == code);
    return data;
}

MAnimDataFactory::Creator MAnimDataFactory::SetCreator(int code, Creator creator) {
    auto* const slot = FindSlot(code);
    MAssert(slot, "no animation data of type %d", code);
    // The release half pairs with the acquire load in CreateAnimatonData.
    return slot->exchange(creator, std::memory_order_acq_rel);
}

bool MAnimDataFactory::IsRecordCode(int code) {
    return FindSlot(code) != nullptr;
}

}  // namespace Fennibar
