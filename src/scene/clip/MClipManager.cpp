/*
 * Works out which spaces the observer camera sees through portals and answers visibility queries
 * for model nodes from the result. UpdateObserver first lets the observer change space when its
 * step crossed a portal, then, if the view-projection differs from the stored one, searches
 * outwards from the observer's space, portal by portal. IsVisible reads the map and matrix left by
 * that search, so it depends on UpdateObserver having run for the frame. Both search maps hold
 * plain portal pointers and are emptied when a space is removed or a portal disconnected.
 */
#include "scene/clip/MClipManager.h"

#include "scene/camera/MCameraNode.h"
#include "scene/nodes/MModelNode.h"
#include "scene/viewport/MViewport.h"

namespace Fennibar {

namespace {

constexpr float kStill = 1e-4f;

bool Moved(const MVector3& a, const MVector3& b) {
    return !(a - b).IsNearlyZero(kStill);
}

// The comparison is exact, so even the slightest change of view leads to a new search.
bool SameMatrix(const MMatrix& a, const MMatrix& b) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (a.m[r][c] != b.m[r][c]) return false;
        }
    }
    return true;
}

}  // namespace

MClipManager& MClipManager::GetInstance() {
    static MClipManager instance;
    return instance;
}

MClipManager::MClipManager() {
    AddSpaceZero();
}

void MClipManager::AddSpaceZero() {
    AddSpace(0, MakeRefCounted<MSpace>());
}

MSpacePtr MClipManager::GetSpace(int id) const {
    if (id == -1) return {};
    const auto found = mSpaces.find(id);
    return found == mSpaces.end() ? MSpacePtr() : found->second;
}

int MClipManager::GetSpaceId(const MSpacePtr& space) const {
    for (const auto& [id, registered] : mSpaces) {
        if (registered == space) return id;
    }
    return -1;
}

bool MClipManager::AddSpace(int id, const MSpacePtr& space) {
    // Refusing a space that already has an id keeps ids and spaces one to one, so the linear
    // search in GetSpaceId has a single possible answer.
    if (!space || id == -1 || GetSpaceId(space) != -1 || mSpaces.count(id)) return false;
    mSpaces[id] = space;
    return true;
}

// Portals in other spaces that lead to this id keep it as their target. GetSpace then returns
// empty for it and the search stops at such a portal, until a space is registered under the same
// id again.
void MClipManager::RemoveSpace(int id) {
    if (mSpaces.erase(id)) ForgetVisibleSet();
}

void MClipManager::RemoveSpace(const MSpacePtr& space) {
    const int id = GetSpaceId(space);
    if (id != -1) RemoveSpace(id);
}

void MClipManager::ForgetVisibleSet() {
    // The set holds plain portal pointers: recompute it before a removed portal could be read.
    mPossibleVisibleSpaces.clear();
    mVisitedPortals.clear();
    // With the stored matrix replaced, the comparison in UpdateObserver fails for the next real
    // view, so the set is rebuilt even if the camera has not moved.
    mViewProjection = MMatrix(SMatrix{});
}

void MClipManager::SetObserverSpace(const MSpacePtr& space) {
    // An unregistered space sets the id to -1 and leaves the observer in no space, whereas
    // SetObserverSpaceId ignores an unknown id and keeps the old one.
    mObserverSpaceId = GetSpaceId(space);
}

void MClipManager::SetObserverSpaceId(int id) {
    if (GetSpace(id)) mObserverSpaceId = id;
}

// The new portals have no triangles, and without them Cross and CanSee answer false. Calling
// AddTriangle on the returned portal with updateOpposite fills both twins.
MPortalPtr MClipManager::ConnectSpaces(int a, int b) {
    const MSpacePtr first = GetSpace(a), second = GetSpace(b);
    if (!first || !second) return {};
    const auto p = MakeRefCounted<MPortal>(), q = MakeRefCounted<MPortal>();
    p->SetOwnSpaceId(a);
    p->SetTargetSpaceId(b);
    q->SetOwnSpaceId(b);
    q->SetTargetSpaceId(a);
    // The twins refer to each other weakly, so neither keeps the other alive.
    p->SetOppositePortal(q);
    q->SetOppositePortal(p);
    first->AddPortal(p);
    second->AddPortal(q);
    return p;
}

MPortalPtr MClipManager::CreateSinglePortal(int a) {
    const MSpacePtr space = GetSpace(a);
    if (!space) return {};
    const auto portal = MakeRefCounted<MPortal>();
    portal->SetOwnSpaceId(a);
    space->AddPortal(portal);
    return portal;
}

// Only the target ids change here. The twin link, which triangle updates and DisconnectSpaces
// follow, stays as it was.
void MClipManager::ConnectPortals(const MPortalPtr& p, const MPortalPtr& q) {
    if (!p || !q) return;
    p->SetTargetSpaceId(q->GetOwnSpaceId());
    q->SetTargetSpaceId(p->GetOwnSpaceId());
}

void MClipManager::DisconnectSpaces(const MPortalPtr& portal) {
    if (!portal) return;
    if (const MSpacePtr own = GetSpace(portal->GetOwnSpaceId())) own->RemovePortal(portal);
    if (const MPortalPtr opposite = portal->GetOppositePortal()) {
        if (const MSpacePtr theirs = GetSpace(opposite->GetOwnSpaceId())) theirs->RemovePortal(opposite);
    }
    ForgetVisibleSet();
}

void MClipManager::ReleaseRes() {
    mSpaces.clear();
    ForgetVisibleSet();
    mObserverSpaceId = 0;
    // This has to follow the clearing of mSpaces, because AddSpace refuses an id that is taken.
    AddSpaceZero();
}

void MClipManager::UpdateObserver() {
    const MRefCountPtr<MCameraNode> camera = mObserverCamera.HardRef();
    if (!camera) return;
    const MVector3 position = camera->GetWorldPosition();
    if (Moved(position, mObserverPosition)) {
        int target = -1;
        const MSpacePtr space = GetObserverSpace();
        // If the target is -1 or not registered, SetObserverSpaceId ignores it and the observer
        // stays in its current space.
        if (space && space->CrossPortal(mObserverPosition, position, target)) SetObserverSpaceId(target);
    }
    // Stored before the early returns, so that the next step starts here even without a viewport,
    // and before the search, which tests occluders from this position.
    mObserverPosition = position;

    const MRefCountPtr<MViewport> viewport = mObserverViewport.HardRef();
    const MSpacePtr observerSpace = GetObserverSpace();
    if (!viewport || !observerSpace) return;
    MMatrix vp;
    MatrixMultiply(vp, camera->GetViewMatrix(), viewport->GetProjMatrix());
    if (SameMatrix(vp, mViewProjection)) return;

    mViewProjection = vp;
    mPossibleVisibleSpaces.clear();
    mVisitedPortals.clear();
    const MFrustum frustum(vp);
    // These portals lie in the observer's own space with no other portal in between, so only the
    // frustum and that space's occluders can reject them; CanSee comes in at the next level.
    for (const MPortalPtr& portal : observerSpace->GetPortals()) {
        if (frustum.IntersectAABB(portal->GetBox()) == MFrustum::kOutside) continue;
        if (observerSpace->IsOccluded(position, portal->GetBox())) continue;
        _CalcPossibleVisibleSpace(portal.Get(), frustum);
    }
}

// Depth-first search. Say P leads from space 0 to 1, its twin Q leads back, and R leads from 1 to
// 2. The call for P lists P under space 1 and marks P and Q; the loop over space 1 then skips Q
// and, if R passes the tests, recurses to list R under space 2. Marking before recursing is what
// ends the search when spaces form a ring.
void MClipManager::_CalcPossibleVisibleSpace(MPortal* portal, const MFrustum& frustum) {
    const MSpacePtr target = GetSpace(portal->GetTargetSpaceId());
    if (!target) return;
    mPossibleVisibleSpaces[portal->GetTargetSpaceId()].push_back(portal);
    mVisitedPortals[portal] = portal->GetTargetSpaceId();
    if (const MPortalPtr opposite = portal->GetOppositePortal())
        mVisitedPortals[opposite.Get()] = portal->GetOwnSpaceId();
    for (const MPortalPtr& next : target->GetPortals()) {
        if (mVisitedPortals.count(next.Get())) continue;
        if (frustum.IntersectAABB(next->GetBox()) == MFrustum::kOutside) continue;
        if (target->IsOccluded(mObserverPosition, next->GetBox())) continue;
        // The next portal is checked only against the one just passed, not against the whole
        // chain, so the set may include a space that no straight line of sight reaches.
        if (!portal->CanSee(frustum.GetMatrix(), next->GetBox())) continue;
        _CalcPossibleVisibleSpace(next.Get(), frustum);
    }
}

bool MClipManager::IsVisible(MModelNode* node) const {
    const int space = node->GetSpaceId();
    // Nodes in no space or in the observer's skip the portal test. The frustum is not consulted in
    // this method, so such a node behind the camera still counts as visible unless an occluder
    // hides it.
    if (space != -1 && space != mObserverSpaceId) {
        const auto found = mPossibleVisibleSpaces.find(space);
        // The search never reached this space, so its nodes are rejected without testing their
        // boxes.
        if (found == mPossibleVisibleSpaces.end()) return false;
        bool seen = false;
        for (const MPortal* portal : found->second) {
            if ((seen = portal->CanSee(mViewProjection, node->GetWorldBoundingBox()))) break;
        }
        if (!seen) return false;
    }
    return !_IsOccludedByPVS(node);
}

bool MClipManager::_IsOccludedByPVS(MModelNode* node) const {
    const MRefCountPtr<MCameraNode> camera = mObserverCamera.HardRef();
    // Without a camera there is no eye to test from, and the node counts as not occluded.
    if (!camera) return false;
    const MVector3 eye = camera->GetWorldPosition();
    const MBox& box = node->GetWorldBoundingBox();
    if (const MSpacePtr observerSpace = GetObserverSpace()) {
        if (observerSpace->IsOccluded(eye, box)) return true;
    }
    // Occluders of any space in the set can hide the node, whichever space the node itself belongs
    // to.
    for (const auto& [id, portals] : mPossibleVisibleSpaces) {
        const MSpacePtr space = GetSpace(id);
        if (space && space->IsOccluded(eye, box)) return true;
    }
    return false;
}

}  // namespace Fennibar
