#pragma once

#include "base/containers/MVector.h"
#include "base/memory/MRefCountPtr.h"
#include "base/stream/MStream.h"

namespace Fennibar {

class IMAnimationController;
class IMAnimationData;
class MSceneNode;

using MAnimationDataPtr = MSafeRefCountPtr<IMAnimationData>;
using MAnimationDataList = MVector<MAnimationDataPtr>;
using MAnimationCtrlPtr = MRefCountPtr<IMAnimationController>;

/// The type codes that open an animation-data record in a file, and that each kind of data reports. The numbers are
/// the files'.
enum EAnimationDataType : int {
    kAnimModelTSR = 0x0,
    kAnimLocalTSR = 0x1,
    kAnimSkeleton = 0x2,
    kAnimBone = 0x3,  ///< Only inside the actions of a skeleton, never as a record of its own.
    kAnimUVRowColumn = 0x1006,
    kAnimBlendColorKeyFrame = 0x1007,
    kAnimTranslation = 0x1009,
    kAnimSelfRotation = 0x100A,
    kAnimRevolution = 0x100B,
    kAnimCentrifugalMotion = 0x100C,
    kAnimRotationAxis = 0x100D,
    kAnimScale = 0x100E,
    kAnimCurveTranslation = 0x100F,
    kAnimCurveXYZTranslation = 0x1010,
    kAnimCurveXYZRotation = 0x1011,
    kAnimNoise = 0x1012,
    kAnimLightOnOff = 0x1013,
    kAnimRing = 0x1014,
    kAnimNoiseScale = 0x1016,
    kAnimNoiseColor = 0x1017,
    kAnimMovementTSR = 0x1018,
    kAnimAnimCurveTranslation = 0x1019,
    kAnimUVSpeed = 0x101A,
    // The texture layers of materials make the next five and the UV rotation themselves, or copy what they made: no
    // record carries them.
    kAnimAlphaClipRef = 0x101B,
    kAnimUVRowColumnRandom = 0x101C,
    kAnimTextureLayerUVSpeed = 0x101D,
    kAnimTextureLayerUVRowColumn = 0x101E,
    kAnimTextureLayerUVRowColumnRandom = 0x101F,
    kAnimTextureLayerAlphaClipRef = 0x1020,
    kAnim3DScale = 0x1021,
    kAnimTextureLayerUVRotate = 0x1022,  ///< Not in records.
    kAnimTextureLayerAlphaClipRefMinMax = 0x1023,
    kAnimMotionBlur = 0x1024,
};

/// The shared description of one motion: a track, a curve, a spin. It is read once, on a loading thread, and is
/// immutable afterwards; every node made from the same asset plays it through a controller of its own.
class IMAnimationData {
public:
    virtual ~IMAnimationData() = default;

    /// A new, independent deep copy.
    virtual MAnimationDataPtr Clone() const = 0;
    /// One of EAnimationDataType.
    virtual int GetType() const = 0;
    /// Reads or writes the body of the record, in the stream's direction.
    virtual void Serialize(MStream& stream) = 0;
    /// The length of one cycle, in seconds.
    virtual float GetMaxAnimTime() const = 0;
    /// A new controller that plays this datum on the node; empty for data that are not played on their own. The
    /// controller keeps a plain pointer to the datum, so the datum must outlive it.
    virtual MAnimationCtrlPtr CreateAnimCtrl(MSceneNode* node) = 0;
};

/// A record: the u32 type code, then the body. Reading makes the datum through MAnimDataFactory, which asserts for a
/// code that it cannot make, and replaces the pointer; writing asserts that there is a datum.
MStream& operator<<(MStream& stream, MAnimationDataPtr& data);
/// A u32 count, then that many records. Reading appends them; a count that cannot fit throws MIOException first.
MStream& operator<<(MStream& stream, MAnimationDataList& list);

/// A record takes at least its type code.
template <>
inline constexpr size_t kMinStreamSize<MAnimationDataPtr> = sizeof(int);

}  // namespace Fennibar
