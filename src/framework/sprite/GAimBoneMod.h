#pragma once

#include "fx/sprite/MSpriteNode.h"

namespace Fennibar {

/// Turns a character's upper body so that the direction it faces in its animation turns onto another one, for
/// aiming; also solves two-bone chains (an arm, a leg) towards a target. A host fills the fields and adds it to a
/// sprite node. Main thread only.
class GAimBoneMod : public IMBoneModifier {
public:
    static constexpr const char* kSpineBone = "Bip01 Spine";
    static constexpr const char* kUpperSpineBone = "Bip01 Spine1";

    /// Rotates "Bip01 Spine1" with its children by the turn that carries `fromDir` onto `toDir`, about the pivot,
    /// then has the skins rebuild their palettes. A skeleton without the bones is left alone.
    void ModBones(const MSkeletonPtr& skeleton) override;

    /// Bends `middle` about `bendAxis` (the Y axis when it is zero) so that the chain root-middle-end is as long as
    /// the distance to the target, the smaller of the two bends that do it, then turns `root` so that the end points
    /// at the target. A target out of reach stretches the chain straight towards it. Answers how far the end is left
    /// from the target.
    static float TwoBoneIK(const MBonePtr& root, const MBonePtr& middle, const MBonePtr& end, const MVector3& target,
                           const MVector3& bendAxis);

    /// The direction the body faces in the animation.
    MVector3 fromDir{0, 0, 1};
    /// The point to turn about; (0, 0, 0) stands for the upper spine's position, filled in on first use.
    MVector3 pivot{0, 0, 0};
    /// The direction to aim at.
    MVector3 toDir{0, 0, 1};
    /// Turn about `pivot` rather than about "Bip01 Spine".
    bool usePivot = false;
};

/// The rotation, for row vectors, that carries the direction `from` onto `to` through the frames that both span with
/// the Y axis: z along the direction, x = Y x z, y = z x x.
MMatrix AimRotation(const MVector3& from, const MVector3& to);
/// `matrix` turned by `rotation` about the point `pivot` (row vectors: matrix x T(-pivot) x rotation x T(pivot)).
MMatrix RotateAbout(const MMatrix& matrix, const MMatrix& rotation, const MVector3& pivot);
/// The matrix of the right-handed rotation by `angle` radians about the unit `axis`, for row vectors.
MMatrix AxisRotation(const MVector3& axis, float angle);

}  // namespace Fennibar
