/*
 * Answers ray casts, overlap tests, sweeps and cover tests over named objects. Apart from the
 * cover test, queries gather candidates by box in CollectCandidates and then ask those objects for
 * the exact answer. A static object is held in the name table, the octree and mEntries, which have
 * to change together. The octree is repaired lazily: announced moves wait in mMoved for the next
 * query, while unannounced ones are noticed during the walk through a placement count. Queries are
 * therefore const but alter mutable state.
 */
#include <cmath>
#include <optional>

#include "collision/scene/IMCollisionScene.h"
#include "collision/shapes/ShapeMath.h"

namespace Fennibar {
namespace {

constexpr float kWorldHalfSize = 16384;
constexpr unsigned kWorldDepth = 9;

MBox BoxOf(const _SAABB& box) {
    return {box.mMin, box.mMax};
}

_SAABB AABBOf(const MVector3& a, const MVector3& b) {
    return {ComponentMin(a, b), ComponentMax(a, b)};
}

/// MBox::Intersect of two axis-aligned boxes: touching counts.
template <class A, class B>
bool Touch(const A& a, const B& b) {
    return a.mMin.x <= b.mMax.x && b.mMin.x <= a.mMax.x && a.mMin.y <= b.mMax.y && b.mMin.y <= a.mMax.y &&
           a.mMin.z <= b.mMax.z && b.mMin.z <= a.mMax.z;
}

/// A segment prepared for box tests: its start and the inverse of its extent on each axis.
struct SegmentProbe {
    explicit SegmentProbe(const Segment& segment) : from(segment.from) {
        for (int axis = 0; axis < 3; ++axis) {
            along[axis] = segment.to[axis] - segment.from[axis];
            // The 0 is only a filler against dividing by zero; MayCross handles such an axis
            // without the inverse.
            inverse[axis] = along[axis] == 0 ? 0 : 1 / along[axis];
        }
    }

    /// Whether the segment may pass through the box: a conservative test, the box grown a little against rounding.
    bool MayCross(const MVector3& low, const MVector3& high) const {
        constexpr float kSlack = 1e-3f;
        float enter = 0, leave = 1;
        for (int axis = 0; axis < 3; ++axis) {
            const float lo = low[axis] - kSlack, hi = high[axis] + kSlack;
            if (along[axis] == 0) {
                // The segment does not move along this axis, so it has to lie between the two
                // faces from the start.
                if (from[axis] < lo || from[axis] > hi) return false;
                continue;
            }
            float t0 = (lo - from[axis]) * inverse[axis], t1 = (hi - from[axis]) * inverse[axis];
            // A segment running towards lower coordinates meets the high face first.
            if (t0 > t1) std::swap(t0, t1);
            // Keeps the stretch of the segment, from 0 to 1, that lies between the faces on the
            // axes seen so far. If x allows 0.4 to 0.6 and y allows 0.8 to 1, enter 0.8 exceeds
            // leave 0.6 and the box is missed.
            enter = std::fmax(enter, t0);
            leave = std::fmin(leave, t1);
            if (enter > leave) return false;
        }
        return true;
    }

    MVector3 from, along, inverse;
};

/// Collects the objects of the octants that meet the query box and, for a ray, that the ray may cross: an object
/// whose box the ray misses cannot be hit.
class NodesCollection final : public IOctreeWalker {
public:
    // Keeps pointers to the box, the probe and both lists, so these must outlive the walk.
    NodesCollection(const MBox& box, const SegmentProbe* segment, MVector<const ObjectPtr*>& out,
                    MVector<MCollisionOctreeNode*>& strays)
        : mBox(&box), mQuery{box.mMin, box.mMax}, mSegment(segment), mOut(&out), mStrays(&strays) {}

    int Process(MSubOctree* octant) override {
        // The root is not tested against the query, so an entry held there is considered even when
        // it lies outside the world box.
        const bool root = octant->GetParent() == nullptr;
        const MBox& octantBox = octant->GetBox();
        if (!root && !Touch(octantBox, *mBox)) return 1;
        if (!root && mSegment && !mSegment->MayCross(octantBox.mMin, octantBox.mMax)) return 1;
        for (const OctreeEntryPtr& entry : octant->GetEntries()) {
            auto* node = static_cast<MCollisionOctreeNode*>(entry.Get());
            // Must come before the bounds are read, or an object moved without notice would be
            // tested at its old place.
            const bool moved = node->Refresh();
            const _SAABB& box = node->GetBounds();
            if (Touch(box, mQuery) && (!mSegment || mSegment->MayCross(box.mMin, box.mMax))) {
                // Stores the address of the entry's own pointer, which spares a reference count
                // and stays good as long as the entry lives.
                mOut->push_back(&node->GetObject());
            }
            // An object moved outside its octant is found here this time and placed again afterwards.
            if (moved && !root && !octantBox.IsBoxInside(node->GetCachedBox())) mStrays->push_back(node);
        }
        return 0;
    }

private:
    const MBox* mBox;
    _SAABB mQuery;
    const SegmentProbe* mSegment;
    MVector<const ObjectPtr*>* mOut;
    MVector<MCollisionOctreeNode*>* mStrays;
};

/// The strays of a walk: objects that moved without telling the scene.
thread_local MVector<MCollisionOctreeNode*> tStrays;

}  // namespace

IMCollisionScene& IMCollisionScene::GetInstance() {
    static MCollisionScene scene;
    return scene;
}

void IMCollisionScene::Release() {
    GetInstance().RemoveAll();
}

// --- Octree entries -------------------------------------------------------------------------------------------------

MCollisionOctreeNode::MCollisionOctreeNode(const ObjectPtr& object) : mObject(object) {
    MAssert(object, "A static collision object that is empty");
    Rewatch();
}

void MCollisionOctreeNode::Cache() {
    // Count and box are taken together, so an equal count means that the cached box still fits the
    // placement.
    mSeen = *mWatched;
    mBounds = mObject->GetAABB();
    mBox = BoxOf(mBounds);
}

// Compares one integer in the usual case and asks the object for its box only after a change.
// Several placements between two calls count as one change.
bool MCollisionOctreeNode::Refresh() {
    if (*mWatched == mSeen) return false;
    Cache();
    return true;
}

void MCollisionOctreeNode::Rewatch() {
    // Stands in for the count of an object without a shape: it never changes, so Refresh reports
    // nothing for such an object, and being static it outlives the entries.
    static const uint32_t kNeverPlaced = 0;
    const IMShape* shape = mObject->GetCollisionShape();
    mWatched = shape ? &shape->GetPlacementCount() : &kNeverPlaced;
    // Cached without comparing counts, because the count of a different shape could happen to
    // equal mSeen.
    Cache();
}

const MBox& MCollisionOctreeNode::GetAABB() {
    Refresh();
    return mBox;
}

// --- Tables ---------------------------------------------------------------------------------------------------------

MCollisionScene::MCollisionScene()
    : mOctree(MBox(MVector3(-kWorldHalfSize, -kWorldHalfSize, -kWorldHalfSize),
                   MVector3(kWorldHalfSize, kWorldHalfSize, kWorldHalfSize)),
              kWorldDepth) {}

MCollisionScene::~MCollisionScene() {
    // Objects may be held elsewhere and outlive the scene; they must not keep a pointer to a
    // destroyed listener.
    for (auto& [name, object] : mStaticObjects) object->SetListener(nullptr);
}

void MCollisionScene::AddStaticObject(const MString& name, const ObjectPtr& object) {
    MAssert(object, "A static collision object that is empty");
    // A taken name returns before the object is renamed or given a listener, so a refused object
    // is left as it was.
    if (mStaticObjects.count(name)) return;
    mStaticObjects.emplace(name, object);
    object->SetName(name);
    OctreeEntryPtr entry(new MCollisionOctreeNode(object));
    mOctree.AddNode(entry);
    // Keyed by the bare address, which stays valid because mStaticObjects holds a reference until
    // removal.
    mEntries[object.Get()] = entry;
    object->SetListener(this);
}

void MCollisionScene::RemoveStaticObjectByName(const MString& name) {
    const auto found = mStaticObjects.find(name);
    if (found == mStaticObjects.end()) return;
    const IMCollisionObject* object = found->second.Get();
    const auto entry = mEntries.find(object);
    if (entry != mEntries.end()) {
        mOctree.RemoveNode(entry->second);
        mEntries.erase(entry);
    }
    // Drops a move still waiting, so that mMoved does not keep the address of an object that may
    // be destroyed below.
    mMoved.erase(object);
    found->second->SetListener(nullptr);
    // Comes last, since it may release the last reference, and the lines above still use the
    // object.
    mStaticObjects.erase(found);
}

void MCollisionScene::RemoveStaticObject(const ObjectPtr& object) {
    // Removal goes by the name the object carries, so that name has to stay as AddStaticObject set
    // it while the object is listed.
    if (object) RemoveStaticObjectByName(object->GetName());
}

void MCollisionScene::AddActiveObject(const MString& name, const ObjectPtr& object) {
    // Active objects get neither an octree entry nor a listener: their boxes are read at each
    // query, so moving them needs no upkeep.
    if (!object || !mActiveObjects.Insert(name, object)) return;
    object->SetName(name);
}

void MCollisionScene::RemoveActiveObjectByName(const MString& name) {
    mActiveObjects.erase(name);
}

void MCollisionScene::RemoveActiveObject(const ObjectPtr& object) {
    if (object) RemoveActiveObjectByName(object->GetName());
}

void MCollisionScene::AddCoverObject(const ObjectPtr& object) {
    for (const ObjectPtr& listed : mCoverObjects) {
        if (listed == object) return;
    }
    mCoverObjects.push_back(object);
}

void MCollisionScene::RemoveCoverObject(const ObjectPtr& object) {
    for (auto listed = mCoverObjects.begin(); listed != mCoverObjects.end(); ++listed) {
        if (*listed == object) {
            mCoverObjects.erase(listed);
            return;
        }
    }
}

void MCollisionScene::OnObjectMoved(IMCollisionObject& object) {
    // Only notes the address. Being a set, it holds an object once however often it moves before
    // the next query.
    mMoved.insert(&object);
}

void MCollisionScene::ReindexMoved() const {
    for (const IMCollisionObject* object : mMoved) {
        const auto entry = mEntries.find(object);
        if (entry == mEntries.end()) continue;
        auto& node = static_cast<MCollisionOctreeNode&>(*entry->second);
        // Takes the shape's counter anew as well as the box, as the change announced may concern
        // the shape itself.
        node.Rewatch();
        const MSubOctree* octant = node.GetOctant();
        const MBox& box = node.GetCachedBox();
        // An entry stays put while its octant still encloses it. One in the root is placed again
        // regardless, because it may now fit a smaller octant.
        if (octant && (octant->GetParent() == nullptr ? false : octant->GetBox().IsBoxInside(box))) continue;
        mOctree.RemoveNode(entry->second);
        mOctree.AddNode(entry->second);
    }
    mMoved.clear();
}

// --- Queries --------------------------------------------------------------------------------------------------------

void MCollisionScene::CollectCandidates(const _SAABB& box, MVector<const ObjectPtr*>& out,
                                        const Segment* segment) const {
    // Must precede the walk: an object that was announced as moved may still sit in an octant the
    // query does not visit.
    ReindexMoved();
    const MBox query = BoxOf(box);
    tStrays.clear();
    const std::optional<SegmentProbe> probe = segment ? std::optional<SegmentProbe>(*segment) : std::nullopt;
    NodesCollection walker(query, probe ? &*probe : nullptr, out, tStrays);
    mOctree.Walk(&walker);
    // Strays are placed again only now, because changing the octree during the walk would alter
    // the entry lists being iterated. mEntries keeps each entry alive between removal and adding,
    // so the addresses already in out stay valid.
    for (MCollisionOctreeNode* stray : tStrays) {
        const auto entry = mEntries.find(stray->GetObject().Get());
        if (entry == mEntries.end()) continue;
        mOctree.RemoveNode(entry->second);
        mOctree.AddNode(entry->second);
    }
    for (const auto& [name, object] : mActiveObjects) {
        if (AABBIntersect(object->GetAABB(), box)) out.push_back(&object);
    }
}

bool MCollisionScene::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                              uint32_t mask) const {
    ObjectPtr object;
    MVector3 normal;
    return RayCast(origin, direction, length, hit, object, normal, mask);
}

bool MCollisionScene::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                              ObjectPtr& object, uint32_t mask) const {
    MVector3 normal;
    return RayCast(origin, direction, length, hit, object, normal, mask);
}

bool MCollisionScene::RayCast(const MVector3& origin, const MVector3& direction, float length, MVector3& hit,
                              ObjectPtr& object, MVector3& normal, uint32_t mask) const {
    // The direction may have any length other than zero, since length alone sets the reach.
    const MVector3 end = origin + Normalized(direction) * length;
    MVector<const ObjectPtr*> candidates;
    const Segment segment{origin, end};
    CollectCandidates(AABBOf(origin, end), candidates, &segment);
    float best = kFar;
    const ObjectPtr* bestObject = nullptr;
    MVector3 bestHit, bestNormal;
    for (const ObjectPtr* candidate : candidates) {
        if (!((*candidate)->mFlags & IMCollisionObject::RAY_CAST)) continue;
        MVector3 candidateHit, candidateNormal;
        if (!(*candidate)->RayCast(origin, direction, length, mask, candidateHit, candidateNormal)) continue;
        // Squared distances give the same order without a square root, so kFar serves here as a
        // squared limit.
        const float distance2 = (candidateHit - origin).SizeSquared();
        // Strictly nearer, so of hits at equal distance the first candidate's is kept.
        if (distance2 < best) {
            best = distance2;
            bestObject = candidate;
            bestHit = candidateHit;
            bestNormal = candidateNormal;
        }
    }
    // A miss returns before hit, object and normal are written, so the caller's values survive.
    if (!bestObject) return false;
    hit = bestHit;
    object = *bestObject;
    normal = bestNormal;
    return true;
}

bool MCollisionScene::Intersect(const IMCollisionObject& object) const {
    MVector<const ObjectPtr*> candidates;
    CollectCandidates(object.GetAABB(), candidates);
    for (const ObjectPtr* candidate : candidates) {
        if (((*candidate)->mFlags & IMCollisionObject::COLLIDE) && (*candidate)->Intersect(object)) return true;
    }
    return false;
}

bool MCollisionScene::Intersect(const IMCollisionObject& object, MVector<MVector3>& normals) const {
    MVector<MVector3> points;
    return Intersect(object, normals, points);
}

bool MCollisionScene::Intersect(const IMCollisionObject& object, MVector<MVector3>& normals,
                                MVector<MVector3>& points) const {
    MVector<const ObjectPtr*> candidates;
    CollectCandidates(object.GetAABB(), candidates);
    bool any = false;
    for (const ObjectPtr* candidate : candidates) {
        // The compound assignment does not short-circuit: candidates are still asked after the
        // first overlap, so the lists gather the contacts of them all. The plain overlap test
        // above can stop at the first.
        if ((*candidate)->mFlags & IMCollisionObject::COLLIDE) any |= (*candidate)->Intersect(object, normals, points);
    }
    return any;
}

namespace {

_SAABB SweptBox(const IMCollisionObject& moving, const MVector3& direction, float length) {
    // The box encloses the start and the end of the motion. A box from 0 to 1 on x, swept by 3,
    // covers 0 to 4; swept by -3, it covers -3 to 1.
    const MVector3 d = Normalized(direction) * length;
    const _SAABB& box = moving.GetAABB();
    return {ComponentMin(box.mMin, box.mMin + d), ComponentMax(box.mMax, box.mMax + d)};
}

}  // namespace

bool MCollisionScene::SweepWithoutNormal(const IMCollisionObject& moving, const MVector3& direction, float length,
                                         float& distance, ObjectPtr& object) const {
    const _SAABB swept = SweptBox(moving, direction, length);
    MVector<const ObjectPtr*> candidates;
    CollectCandidates(swept, candidates);
    float best = kFar;
    const ObjectPtr* bestObject = nullptr;
    for (const ObjectPtr* candidate : candidates) {
        if (!((*candidate)->mFlags & IMCollisionObject::COLLIDE)) continue;
        // The cast's return value is not used here: a candidate counts only if d ends up below the
        // best so far, and starting at kFar makes an untouched d lose.
        float d = kFar;
        (*candidate)->ShapeCast(moving, direction, length, swept, d);
        // Negative distances count as contact at the start. MCapsuleRole::Update takes a distance
        // of exactly 0 as the sign to push the capsule out.
        if (d < 0) d = 0;
        if (d < best) {
            best = d;
            bestObject = candidate;
        }
    }
    if (!bestObject) return false;
    distance = best;
    object = *bestObject;
    return true;
}

bool MCollisionScene::SweepWithNormal(const IMCollisionObject& moving, const MVector3& direction, float length,
                                      float& distance, MVector3& normal, ObjectPtr& object) const {
    const _SAABB swept = SweptBox(moving, direction, length);
    MVector<const ObjectPtr*> candidates;
    CollectCandidates(swept, candidates);
    float best = kFar;
    const ObjectPtr* bestObject = nullptr;
    MVector3 bestNormal;
    for (const ObjectPtr* candidate : candidates) {
        if (!((*candidate)->mFlags & IMCollisionObject::COLLIDE)) continue;
        float d = kFar;
        MVector3 candidateNormal;
        if (!(*candidate)->ShapeCast(moving, direction, length, swept, d, candidateNormal)) continue;
        if (d < 0) d = 0;
        const bool nearer = d < best;
        // Breaks exact ties, which the clamp to 0 makes likely when several objects are touched at
        // the start. Sweeping along (0, -1, 0), a floor normal (0, 1, 0) scores -1 and a wall
        // normal (1, 0, 0) scores 0, so the floor wins whatever the order of candidates.
        const bool opposes =
            d == best && bestObject && (direction | Normalized(candidateNormal)) < (direction | Normalized(bestNormal));
        if (nearer || opposes) {
            best = d;
            bestObject = candidate;
            bestNormal = candidateNormal;
        }
    }
    if (!bestObject) return false;
    distance = best;
    normal = bestNormal;
    object = *bestObject;
    return true;
}

bool MCollisionScene::Sweep(const IMCollisionObject& moving, const MVector3& direction, float length,
                            float& distance) const {
    ObjectPtr object;
    // The object found is dropped; callers that need it use the overload below.
    return SweepWithoutNormal(moving, direction, length, distance, object);
}

bool MCollisionScene::Sweep(const IMCollisionObject& moving, const MVector3& direction, float length, float& distance,
                            ObjectPtr& object) const {
    return SweepWithoutNormal(moving, direction, length, distance, object);
}

bool MCollisionScene::Sweep(const IMCollisionObject& moving, const MVector3& direction, float length, float& distance,
                            MVector3& normal) const {
    ObjectPtr object;
    return SweepWithNormal(moving, direction, length, distance, normal, object);
}

bool MCollisionScene::Sweep(const IMCollisionObject& moving, const MVector3& direction, float length, float& distance,
                            MVector3& normal, ObjectPtr& object) const {
    return SweepWithNormal(moving, direction, length, distance, normal, object);
}

bool MCollisionScene::IsCovered(const MBox& box, const MVector3& viewPoint) const {
    if (mCoverObjects.empty()) return false;  // Most scenes have no covers: spare the eight square roots.
    MVector3 directions[MBox::kCornerCount];
    float lengths[MBox::kCornerCount];
    for (int i = 0; i < MBox::kCornerCount; ++i) {
        const MVector3 toCorner = box.mVertices[i] - viewPoint;
        // Each ray ends at its corner, so a cover standing behind the box does not hide it.
        lengths[i] = static_cast<float>(std::sqrt(static_cast<double>(toCorner.SizeSquared())));
        directions[i] = Normalized(toCorner);
    }
    for (const ObjectPtr& cover : mCoverObjects) {
        bool hidesAll = true;
        // One visible corner settles the matter for this cover, so the remaining rays are skipped.
        // Corners hidden by different covers do not add up.
        for (int i = 0; hidesAll && i < MBox::kCornerCount; ++i) {
            hidesAll = cover->RayCast(viewPoint, directions[i], lengths[i], 1);
        }
        if (hidesAll) return true;
    }
    return false;
}

}  // namespace Fennibar
