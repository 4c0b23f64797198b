#pragma once

#include "base/containers/MHashMap.h"
#include "base/containers/MVector.h"
#include "base/math/MMatrix.h"
#include "base/memory/MRefCountPtr.h"
#include "scene/clip/MFrustum.h"
#include "scene/clip/MSpace.h"

namespace Fennibar {

class MCameraNode;
class MModelNode;
class MViewport;

/// The registry of spaces, and per frame the spaces that the observer camera sees into through portals (the
/// potentially visible set), against which it answers whether a model node can be seen. Space 0 always exists; with
/// no portals every node is in space 0 or in none, and all are visible. The game gives it the observer camera and
/// viewport and calls UpdateObserver before drawing each frame. One process-wide instance; main thread only.
class MClipManager {
public:
    static MClipManager& GetInstance();

    /// Empty for -1 and for an id not registered.
    MSpacePtr GetSpace(int id) const;
    /// -1 when the space is not registered.
    int GetSpaceId(const MSpacePtr& space) const;
    /// False for an empty space, the id -1, a space registered already (under any id) and an id taken.
    bool AddSpace(int id, const MSpacePtr& space);
    void RemoveSpace(int id);
    void RemoveSpace(const MSpacePtr& space);

    void SetObserverSpace(const MSpacePtr& space);
    /// Only a registered space is taken.
    void SetObserverSpaceId(int id);
    MSpacePtr GetObserverSpace() const { return GetSpace(mObserverSpaceId); }
    int GetObserverSpaceId() const { return mObserverSpaceId; }

    /// Two portals, P in space a leading to b and Q in b leading to a, each the other's twin; P is returned. Empty
    /// unless both spaces exist.
    MPortalPtr ConnectSpaces(int a, int b);
    /// A portal of space a into nothing; empty unless the space exists.
    MPortalPtr CreateSinglePortal(int a);
    /// Each portal leads into the other's space.
    void ConnectPortals(const MPortalPtr& p, const MPortalPtr& q);
    /// Takes the portal and its live twin out of their spaces.
    void DisconnectSpaces(const MPortalPtr& portal);
    /// Forgets every space and the visible set; space 0 comes back.
    void ReleaseRes();

    void SetObserverCamera(const MRefCountPtr<MCameraNode>& camera) { mObserverCamera = camera; }
    void SetObserverViewport(const MRefCountPtr<MViewport>& viewport) { mObserverViewport = viewport; }

    /// Follows the observer through portals and, when its view-projection changed, recomputes the visible set.
    void UpdateObserver();
    /// Whether the node's space is the observer's, none, or seen through one of the portals into it, and no occluder
    /// of the spaces in view hides it.
    bool IsVisible(MModelNode* node) const;

    /// The spaces seen this frame, with the portals they are seen through.
    const MHashMap<int, MVector<MPortal*>>& GetPossibleVisibleSpaces() const { return mPossibleVisibleSpaces; }

private:
    MClipManager();
    void AddSpaceZero();
    void ForgetVisibleSet();
    void _CalcPossibleVisibleSpace(MPortal* portal, const MFrustum& frustum);
    /// Whether an occluder of the observer's space or of a space seen hides the node from the observer camera.
    bool _IsOccludedByPVS(MModelNode* node) const;

    MHashMap<int, MSpacePtr> mSpaces;
    int mObserverSpaceId = 0;
    MHashMap<int, MVector<MPortal*>> mPossibleVisibleSpaces;
    MHashMap<MPortal*, int> mVisitedPortals;
    MRefCountWPtr<MCameraNode> mObserverCamera;
    MRefCountWPtr<MViewport> mObserverViewport;
    MVector3 mObserverPosition;
    MMatrix mViewProjection;
};

}  // namespace Fennibar
