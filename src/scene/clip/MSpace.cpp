/*
 * Keeps a space's portals, occluders and nodes as plain lists and answers two questions from them.
 * Removal compares stored pointers and erases the first match, so an entry added twice needs two
 * removals. The queries change nothing in the space.
 */
#include "scene/clip/MSpace.h"

#include <algorithm>

namespace Fennibar {

void MSpace::AddPortal(const MPortalPtr& portal) {
    if (portal) mPortals.push_back(portal);
}

void MSpace::RemovePortal(const MPortalPtr& portal) {
    const auto found = std::find(mPortals.begin(), mPortals.end(), portal);
    if (found != mPortals.end()) mPortals.erase(found);
}

void MSpace::AddOccluder(const ShapePtr& shape) {
    if (shape) mOccluders.push_back(shape);
}

void MSpace::RemoveOccluder(const ShapePtr& shape) {
    const auto found = std::find(mOccluders.begin(), mOccluders.end(), shape);
    if (found != mOccluders.end()) mOccluders.erase(found);
}

void MSpace::AddNode(MModelNode* node) {
    if (node) mNodes.push_back(node);
}

void MSpace::RemoveNode(MModelNode* node) {
    const auto found = std::find(mNodes.begin(), mNodes.end(), node);
    if (found != mNodes.end()) mNodes.erase(found);
}

bool MSpace::CrossPortal(const MVector3& from, const MVector3& to, int& targetSpace) const {
    for (const MPortalPtr& portal : mPortals) {
        // Portals are tried in the order they were added and the first one crossed wins. An id of
        // -1 leads nowhere, so its crossing test is skipped; with no match targetSpace stays
        // untouched.
        if (portal->GetTargetSpaceId() == -1 || !portal->Cross(from, to)) continue;
        targetSpace = portal->GetTargetSpaceId();
        return true;
    }
    return false;
}

}  // namespace Fennibar

namespace Fennibar {

bool MSpace::IsOccluded(const MVector3& eye, const MBox& box) const {
    if (mOccluders.empty()) return false;
    MVector3 directions[MBox::kCornerCount];
    float distances[MBox::kCornerCount];
    for (int i = 0; i < MBox::kCornerCount; ++i) {
        // The bits of i pick the corner: i = 5 (binary 101) takes max x, min y and max z.
        const MVector3 corner((i & 1) ? box.mMax.x : box.mMin.x, (i & 2) ? box.mMax.y : box.mMin.y,
                              (i & 4) ? box.mMax.z : box.mMin.z);
        const MVector3 toCorner = corner - eye;
        distances[i] = toCorner.Size();
        directions[i] = toCorner.SafeNormal();
    }
    for (const ShapePtr& occluder : mOccluders) {
        bool all = true;
        // One occluder must stop all eight rays itself; two that each cover half the box do not
        // hide it. The loop ends at the first ray that gets through.
        for (int i = 0; i < MBox::kCornerCount && all; ++i) all = occluder->RayCast(eye, directions[i], distances[i]);
        if (all) return true;
    }
    return false;
}

}  // namespace Fennibar
