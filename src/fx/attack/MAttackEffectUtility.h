#pragma once

#include "base/math/MMatrix.h"

namespace Fennibar {

/// The rotations that aim attack-effect nodes along a direction.
class MAttackEffectUtility {
public:
    MAttackEffectUtility() = delete;

    /// Below this in every component a direction counts as none.
    static constexpr float kNearlyZero = 1e-4f;

    /// A rotation whose second row (the node's +y) is the direction, with unit rows and no translation; the identity
    /// for a direction that is nearly zero.
    static MMatrix YToVectorRotation(const MVector3& direction);
    /// The same with the third row (+z) along the direction.
    static MMatrix ZToVectorRotation(const MVector3& direction);
};

}  // namespace Fennibar
