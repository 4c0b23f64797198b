/*
 * Gives the rules a visibility query applies to a model node: where the eye is, how far the node
 * fades and which draw group takes it. Matrices are read in the row-vector convention, with the
 * translation in the fourth row.
 */
#include "scene/manager/VisibilityRules.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/log/MAssert.h"
#include "render/EngineSettings.h"

namespace Fennibar::VisibilityRules {

// Undoes the view transform by multiplying the negated translation by the transposed rotation,
// which is its inverse only while the view has no scale. With no rotation and a translation of
// (0,0,-5), the eye is at (0,0,5).
MVector3 EyeOfView(const MMatrix& view) {
    const MVector3 t(view.m[3][0], view.m[3][1], view.m[3][2]);
    return {-(t.x * view.m[0][0] + t.y * view.m[0][1] + t.z * view.m[0][2]),
            -(t.x * view.m[1][0] + t.y * view.m[1][1] + t.z * view.m[1][2]),
            -(t.x * view.m[2][0] + t.y * view.m[2][1] + t.z * view.m[2][2])};
}

bool IsPerspective(const MMatrix& projection) {
    return projection.m[2][3] != 0;
}

float MaxViewDistance() {
    return MEngineSettings::GetInstance()->mVisibleDistance.Get();
}

// Compares squares, so the root is taken only inside the fade band. Halfway through the band the
// result is 0.5.
float FadeAlpha(float range, float distanceSquared) {
    if (distanceSquared > range * range) return -1;
    const float fadeFrom = range - kFadeLength;
    if (distanceSquared > fadeFrom * fadeFrom) {
        return std::clamp((range - std::sqrt(distanceSquared)) / kFadeLength, 0.0f, 1.0f);
    }
    return 1;
}

float DistanceSquaredToEye(const MModelNode& node, const MVector3& eye) {
    return (node.GetWorldBoundingBox().mCenter - eye).SizeSquared();
}

// Effect nodes keep their group whatever their alpha. Others do so only at exactly 1; at 0.5 they
// move to the translucent group, and at 0 they are dropped.
bool FileByGroup(const MModelNodePtr& node, MArray<MVector<MModelNodePtr>, kGroupCount>& groups) {
    const int group = node->GetDPG();
    MAssert(group >= 0 && group < kGroupCount, "depth priority group %d past the last", group);
    if (node->IsEffectNode()) {
        groups[group].push_back(node);
        return true;
    }
    const float alpha = node->GetVertexColorMask().a;
    if (alpha == 1.0f) {
        groups[group].push_back(node);
    } else if (alpha == 0.0f) {
        return false;
    } else {
        groups[MModelNode::DPG_Translucent].push_back(node);
    }
    return true;
}

// Groups go out in ascending order, and each is cleared for the next query.
void AppendGroups(MArray<MVector<MModelNodePtr>, kGroupCount>& groups, MVector<MModelNodePtr>& out) {
    for (auto& group : groups) {
        out.insert(out.end(), std::make_move_iterator(group.begin()), std::make_move_iterator(group.end()));
        group.clear();
    }
}

}  // namespace Fennibar::VisibilityRules
