#pragma once

#include <cstdint>

#include "base/math/MVector3.h"

namespace Fennibar {

/// The random draws of the particle system. All come from lrand48, so that seeding it with srand48 repeats a run.

/// In [0, 1): lrand48 x 2^-31.
float MFrand();
/// In [-0.5, 0.5).
float _RandomHalf();
/// A unit vector from two angle draws; not uniform over the sphere, which authored effects rely on.
MVector3 _RandomDirection();
/// `direction` tilted by an angle between the two (radians) towards a random side, as a unit vector.
MVector3 _FixeDirectionWithRandomAngle(const MVector3& direction, float minAngle, float maxAngle);
MVector3 _FixeDirectionWithRandomAngle(const MVector3& direction, float maxAngle);
/// min + MFrand() x (max - min).
float RandomBetween(float min, float max);
/// x rounded to the nearest integer, halves going down, and saturated to the range of int (NaN gives 0).
int RoundHalfDown(float x);
/// x truncated towards zero and saturated to the range of int (NaN gives 0).
int TruncateSaturated(float x);
/// x x 255 truncated and clamped to a byte (NaN gives 0).
uint8_t UnitToByte(float x);

}  // namespace Fennibar
