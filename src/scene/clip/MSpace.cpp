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

void MSpace::AddNode(MModelNode* node) {
    if (node) mNodes.push_back(node);
}

void MSpace::RemoveNode(MModelNode* node) {
    const auto found = std::find(mNodes.begin(), mNodes.end(), node);
    if (found != mNodes.end()) mNodes.erase(found);
}

bool MSpace::CrossPortal(const MVector3& from, const MVector3& to, int& targetSpace) const {
    for (const MPortalPtr& portal : mPortals) {
        if (portal->GetTargetSpaceId() == -1 || !portal->Cross(from, to)) continue;
        targetSpace = portal->GetTargetSpaceId();
        return true;
    }
    return false;
}

}  // namespace Fennibar
