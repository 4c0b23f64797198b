#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "base/containers/MHashMap.h"
#include "base/geometry/MBox.h"
#include "collision/objects/IMCollisionObject.h"
#include "collision/scene/MOctree.h"

namespace Fennibar {

/// The one collision world: static objects (level geometry) indexed by name and placed in an octree, active objects
/// (character capsules) scanned one by one, and cover objects that only decide whether a box is hidden from a
/// viewpoint. It answers ray casts (the nearest hit), overlap tests, sweeps (the earliest contact) and the cover
/// test, and keeps the gravity of the roles. Names are unique within each table: adding under a taken name is
/// ignored. Main thread only.
class IMCollisionScene {
public:
    /// Created on first use, destroyed at exit.
    static IMCollisionScene& GetInstance();
    /// Calls RemoveAll of the singleton.
    static void Release();

    virtual ~IMCollisionScene() = default;

    /// Names the object and indexes it by its current box; asserts on an empty object.
    virtual void AddStaticObject(const MString& name, const ObjectPtr& object) = 0;
    virtual void RemoveStaticObject(const ObjectPtr& object) = 0;
    virtual void RemoveStaticObjectByName(const MString& name) = 0;
    virtual void AddActiveObject(const MString& name, const ObjectPtr& object) = 0;
    virtual void RemoveActiveObject(const ObjectPtr& object) = 0;
    virtual void RemoveActiveObjectByName(const MString& name) = 0;
    /// Listed once, in order of adding.
    virtual void AddCoverObject(const ObjectPtr& object) = 0;
    virtual void RemoveCoverObject(const ObjectPtr& object) = 0;
    /// Leaves the scene as it is: its contents go with the singleton at exit.
    virtual void RemoveAll() = 0;

    /// Vertical acceleration of the roles, in units per second squared; negative pulls down. 0 at first.
    virtual void SetGravity(float gravity) = 0;
    virtual float GetGravity() const = 0;
    /// Stored and answered only.
    virtual void EnableCollision(bool enable) = 0;
    virtual bool IsCollisionEnabled() const = 0;

    /// The nearest hit of the ray among objects with the ray-cast switch and a mask bit in common.
    virtual bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                         uint32_t mask) const = 0;
    virtual bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                         ObjectPtr& object, uint32_t mask) const = 0;
    virtual bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                         ObjectPtr& object, MVector3& normal, uint32_t mask) const = 0;

    /// Whether any object with the collide switch overlaps the object (which may find itself).
    virtual bool Intersect(const IMCollisionObject& object) const = 0;
    /// Asks every such object, appending the normals (and centroids) of the faces touched.
    virtual bool Intersect(const IMCollisionObject& object, MVector<MVector3>& normals) const = 0;
    virtual bool Intersect(const IMCollisionObject& object, MVector<MVector3>& normals,
                           MVector<MVector3>& points) const = 0;

    /// How far the object can travel along the direction, up to `length`, before it touches another.
    virtual bool Sweep(const IMCollisionObject& moving, const MVector3& direction, float length,
                       float& distance) const = 0;
    virtual bool Sweep(const IMCollisionObject& moving, const MVector3& direction, float length, float& distance,
                       ObjectPtr& object) const = 0;
    /// With the normal of the face touched; of contacts at the same distance, the one that opposes the sweep more.
    virtual bool Sweep(const IMCollisionObject& moving, const MVector3& direction, float length, float& distance,
                       MVector3& normal) const = 0;
    virtual bool Sweep(const IMCollisionObject& moving, const MVector3& direction, float length, float& distance,
                       MVector3& normal, ObjectPtr& object) const = 0;

    /// Whether one cover object hides all eight corners of the box from the view point.
    virtual bool IsCovered(const MBox& box, const MVector3& viewPoint) const = 0;
};

/// The part of a ray that a query covers.
struct Segment {
    MVector3 from, to;
};

/// An octree entry of a static object; its box follows the object's transform.
class MCollisionOctreeNode final : public MOctreeNode {
public:
    /// Asserts on an empty object.
    explicit MCollisionOctreeNode(const ObjectPtr& object);

    /// Refreshed when the object has been placed anew since it was last asked.
    const MBox& GetAABB() override;
    /// Refreshes the box; true when the transform had changed.
    bool Refresh();
    const MBox& GetCachedBox() const { return mBox; }
    /// The cached box's corners, which the walks test.
    const _SAABB& GetBounds() const { return mBounds; }
    /// Takes up the object's transform anew, after the object was told to have changed.
    void Rewatch();
    const ObjectPtr& GetObject() const { return mObject; }

private:
    void Cache();

    /// The placement count of the object's shape: a change of it is a change of the transform, which the box
    /// follows. Read in place, without asking the object each time.
    const uint32_t* mWatched = nullptr;
    uint32_t mSeen = 0;
    _SAABB mBounds{};
    ObjectPtr mObject;
    MBox mBox;
};

class MCollisionScene final : public IMCollisionScene, private IMCollisionObjectListener {
public:
    /// The world box from -16384 to 16384 on each axis, at most 9 levels deep.
    MCollisionScene();
    ~MCollisionScene() override;

    void AddStaticObject(const MString& name, const ObjectPtr& object) override;
    void RemoveStaticObject(const ObjectPtr& object) override;
    void RemoveStaticObjectByName(const MString& name) override;
    void AddActiveObject(const MString& name, const ObjectPtr& object) override;
    void RemoveActiveObject(const ObjectPtr& object) override;
    void RemoveActiveObjectByName(const MString& name) override;
    void AddCoverObject(const ObjectPtr& object) override;
    void RemoveCoverObject(const ObjectPtr& object) override;
    void RemoveAll() override {}
    void SetGravity(float gravity) override { mGravity = gravity; }
    float GetGravity() const override { return mGravity; }
    void EnableCollision(bool enable) override { mCollisionEnabled = enable; }
    bool IsCollisionEnabled() const override { return mCollisionEnabled; }

    bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                 uint32_t mask) const override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit, ObjectPtr& object,
                 uint32_t mask) const override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit, ObjectPtr& object,
                 MVector3& normal, uint32_t mask) const override;
    bool Intersect(const IMCollisionObject& object) const override;
    bool Intersect(const IMCollisionObject& object, MVector<MVector3>& normals) const override;
    bool Intersect(const IMCollisionObject& object, MVector<MVector3>& normals,
                   MVector<MVector3>& points) const override;
    bool Sweep(const IMCollisionObject& moving, const MVector3& direction, float length,
               float& distance) const override;
    bool Sweep(const IMCollisionObject& moving, const MVector3& direction, float length, float& distance,
               ObjectPtr& object) const override;
    bool Sweep(const IMCollisionObject& moving, const MVector3& direction, float length, float& distance,
               MVector3& normal) const override;
    bool Sweep(const IMCollisionObject& moving, const MVector3& direction, float length, float& distance,
               MVector3& normal, ObjectPtr& object) const override;
    bool IsCovered(const MBox& box, const MVector3& viewPoint) const override;

    /// The static objects whose boxes meet the box, in the octree's walk order, then the active objects whose boxes
    /// overlap it. With a segment, static objects whose boxes it cannot cross are left out.
    void CollectCandidates(const _SAABB& box, MVector<const ObjectPtr*>& out, const Segment* segment = nullptr) const;

private:
    void OnObjectMoved(IMCollisionObject& object) override;
    /// Places again in the octree every static object moved since the last query.
    void ReindexMoved() const;
    bool SweepWithNormal(const IMCollisionObject& moving, const MVector3& direction, float length, float& distance,
                         MVector3& normal, ObjectPtr& object) const;
    bool SweepWithoutNormal(const IMCollisionObject& moving, const MVector3& direction, float length, float& distance,
                            ObjectPtr& object) const;

    MHashMap<MString, ObjectPtr> mActiveObjects;
    MHashMap<MString, ObjectPtr> mStaticObjects;
    MVector<ObjectPtr> mCoverObjects;
    float mGravity = 0;
    bool mCollisionEnabled = true;
    mutable MOctree mOctree;
    std::unordered_map<const IMCollisionObject*, OctreeEntryPtr> mEntries;
    mutable std::unordered_set<const IMCollisionObject*> mMoved;
};

}  // namespace Fennibar
