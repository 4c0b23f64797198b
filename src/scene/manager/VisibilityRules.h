#pragma once

#include "base/containers/MArray.h"
#include "base/containers/MVector.h"
#include "base/math/MMatrix.h"
#include "scene/nodes/MModelNode.h"

// The rules both scene managers' visibility queries share.
namespace Fennibar::VisibilityRules {

inline constexpr int kGroupCount = MModelNode::kDPGCount;
/// Over how many units a node fades out before the end of its range.
inline constexpr float kFadeLength = 10.0f;

/// The camera position of a view matrix without scaling: its translation taken back through the rotation.
MVector3 EyeOfView(const MMatrix& view);
/// Whether a projection is a perspective one.
bool IsPerspective(const MMatrix& projection);
/// The engine's model view distance.
float MaxViewDistance();
/// The view alpha of a node at `distanceSquared` from the eye, or a negative value beyond its range.
float FadeAlpha(float range, float distanceSquared);
float DistanceSquaredToEye(const MModelNode& node, const MVector3& eye);

/// Files a node that passed culling by its colour mask: effect nodes and opaque ones into their own group, translucent
/// ones into the translucent group, transparent ones nowhere. Answers whether it was filed. Asserts on a group past
/// the last.
bool FileByGroup(const MModelNodePtr& node, MArray<MVector<MModelNodePtr>, kGroupCount>& groups);
/// Appends the groups in order and empties them.
void AppendGroups(MArray<MVector<MModelNodePtr>, kGroupCount>& groups, MVector<MModelNodePtr>& out);

}  // namespace Fennibar::VisibilityRules
