/*
 * Keeps model nodes by name and files those flagged for the octree in a loose octree, through
 * which it culls and picks. Adding puts a node in mModelNodes and, if flagged, makes an entry held
 * by both mOctreeEntries and an octant; removing undoes both. A reported move refiles an entry
 * only when its box has left its octant. Visibility and line queries are walkers handed to
 * WalkTree, which also decides whether that walk prunes. The culling walk collects nodes in
 * mResultGroups, from which the output list is then filled.
 */
#include "scene/octree/MOctreeSceneManager.h"

#include <cmath>
#include <limits>
#include <typeinfo>

#include "base/log/MAssert.h"
#include "collision/scene/IMCollisionScene.h"
#include "render/AppSettings.h"
#include "scene/clip/MClipManager.h"
#include "scene/clip/MFrustum.h"
#include "scene/manager/VisibilityRules.h"
#include "scene/render/MSceneRender.h"

namespace Fennibar {

using namespace VisibilityRules;

float MOctreeSceneManager::sFrameTime = 0;
// Shared by all managers: the walk that takes the clock past the interval prunes its own tree and
// restarts the clock for everyone.
float MOctreeSceneManager::sPruneClock = 0;

namespace {

// What a walker's Process answers.
constexpr int kVisitChildren = 0;
// These must keep the values of IOctreeWalker's results, because the octree's walks compare
// against those.
constexpr int kSkipChildren = 1;
constexpr int kStop = 2;

// Start value of the nearest-hit search, and the distance GetFirstIntersectNode reports when
// nothing is hit.
constexpr float kFarthest = 3.4e38f;
/// Walks look at an octant's box grown by half, since its entries may reach out of it after moving a little.
constexpr float kOctantMargin = 1.5f;
/// An octant whose squared distance from the eye exceeds this times its largest size hands over no entries.
constexpr float kFarOctantFactor = 10000.0f;
// In the unit of sFrameTime, and it must be exceeded, not just reached.
constexpr float kPruneInterval = 1.0f;
constexpr float kShortestSegment = 1e-8f;

float LargestSize(const MVector3& size) {
    return std::max(size.x, std::max(size.y, size.z));
}

// The unchecked cast relies on every entry in this tree being an MModelOctreeNode, as
// AddModelNodeToOctree makes them.
const MModelNodePtr& NodeOf(const OctreeEntryPtr& entry) {
    return static_cast<const MModelOctreeNode&>(*entry).GetNode();
}

// The two first tests of every picking walk: a line that misses the grown box skips the subtree, one that misses the
// octant itself skips its entries.
template <class Hits>
int ReachOctant(const MSubOctree* octant, Hits hits, bool& visitEntries) {
    visitEntries = false;
    // The grown box must cover the children too, because a miss drops the whole subtree. The
    // root's children reach outside the root's own box, so testing that box alone would lose them.
    if (!hits(octant->GetBox().GetScaledBox(kOctantMargin))) return kSkipChildren;
    visitEntries = hits(octant->GetBox());
    return kVisitChildren;
}

}  // namespace

// Pushes the entry onto the front of its node's linked list, through which the node reaches its
// entries. The node's links are raw pointers, so an entry has to unlink itself before it dies.
MModelOctreeNode::MModelOctreeNode(MModelNodePtr node, MOctree* tree) : mNode(std::move(node)), mTree(tree) {
    MAssert(mNode, "MModelOctreeNode: no node");
    mNextOfNode = mNode->mOctreeEntries;
    mNode->mOctreeEntries = this;
}

MModelOctreeNode::~MModelOctreeNode() {
    Detach();
}

// Unlinks the entry from its node and forgets the tree, so that TakeUpChange can no longer refile
// it. It does not take the entry out of its octant; callers that need this use RemoveNode first. A
// second call, such as the destructor's, finds no link and changes nothing.
void MModelOctreeNode::Detach() {
    mTree = nullptr;
    // Walking the links rather than the entries lets the head of the list be removed like any
    // other element.
    for (MModelOctreeNode** link = &mNode->mOctreeEntries; *link; link = &(*link)->mNextOfNode) {
        if (*link == this) {
            *link = mNextOfNode;
            break;
        }
    }
    mNextOfNode = nullptr;
}

// Gives the corners the frustum tests before the node itself is looked at. A node that must not be
// clipped, or whose box is not axis-aligned, gets a box over all of space, so that this early test
// cannot reject it and Consider decides.
void MModelOctreeNode::GetRecordBox(MVector3& min, MVector3& max) {
    const MBox& box = mNode->GetWorldBoundingBox();
    if (box.mIsAABB && !mNode->GetRenderPolicy().Has(SRenderPolicy::kForceNoClipping)) {
        min = box.mMin;
        max = box.mMax;
        return;
    }
    // No plane has all of space outside it.
    constexpr float kWhole = std::numeric_limits<float>::max();
    min = MVector3(-kWhole, -kWhole, -kWhole);
    max = MVector3(kWhole, kWhole, kWhole);
}

// Refiles the entry only if its box changed, no move report is pending and the box has left the
// octant; in the other cases the entry keeps its octant and is renewed there. An entry in no
// octant is left alone.
void MModelOctreeNode::TakeUpChange(bool boxChanged) {
    const MSubOctree* octant = GetOctant();
    if (!octant) return;
    // A move that will be reported is filed by its report, as the node's place among others depends on when.
    if (boxChanged && mTree && !mNode->mMovePending && !octant->GetBox().IsBoxInside(mNode->GetWorldBoundingBox())) {
        mTree->Refile(*this, mNode->GetRenderPolicy().Has(SRenderPolicy::kForceNoClipping));
    } else {
        MOctree::Renew(*this);
    }
}

MOctreeSceneManager::MOctreeSceneManager(const MBox& box, unsigned maxDepth) : mOctree(box, maxDepth) {}

MOctreeSceneManager::~MOctreeSceneManager() {
    // Nodes may outlive this manager, so their entries are unlinked before the tree they point to
    // goes away.
    for (const auto& [node, entry] : mOctreeEntries) static_cast<MModelOctreeNode&>(*entry).Detach();
    mOctreeEntries.clear();
    mModelNodes.clear();
}

bool MOctreeSceneManager::AddModelNode(const MModelNodePtr& node) {
    // Names are unique here: a null node or a name already taken is refused before renders or an
    // octree entry are made.
    if (!node || !mModelNodes.emplace(node->GetName(), node).second) return false;
    MSceneRender::instance().CreateRendersForModelNode(node.Get());
    // A node without this attribute is still found by name and gets renders, but the octree walks
    // do not meet it.
    if (node->GetAttributes() & MSceneNode::kAttrInOctree) AddModelNodeToOctree(node);
    gSAppStats.mNodesInTotal = uint32_t(mModelNodes.size());
    return true;
}

void MOctreeSceneManager::AddModelNodeToOctree(const MModelNodePtr& node) {
    MAssert(node && (node->GetAttributes() & MSceneNode::kAttrInOctree),
            "MOctreeSceneManager::AddModelNodeToOctree: the node does not keep to the octree");
    // One entry per node: a second one would make walks report the node twice, so a repeated call
    // does nothing.
    if (mOctreeEntries.count(node.Get())) return;
    const OctreeEntryPtr entry(new MModelOctreeNode(node, &mOctree));
    // The root suits nodes that must not be clipped, since no parent's test can skip it.
    if (node->GetRenderPolicy().Has(SRenderPolicy::kForceNoClipping)) {
        mOctree.AddRootNode(entry);
    } else {
        mOctree.AddNode(entry);
    }
    mOctreeEntries.emplace(node.Get(), entry);
}

bool MOctreeSceneManager::RmvModelNode(const MModelNodePtr& node) {
    if (!node) return false;
    const auto entry = mOctreeEntries.find(node.Get());
    if (entry != mOctreeEntries.end()) {
        // The entry leaves its octant first and the map last, as both calls before the erase still
        // use the map's pointer.
        mOctree.RemoveNode(entry->second);
        static_cast<MModelOctreeNode&>(*entry->second).Detach();
        mOctreeEntries.erase(entry);
    }
    const bool erased = mModelNodes.erase(node->GetName()) > 0;
    gSAppStats.mNodesInTotal = uint32_t(mModelNodes.size());
    return erased;
}

void MOctreeSceneManager::RmvAllModelNode() {
    for (const auto& [node, entry] : mOctreeEntries) {
        mOctree.RemoveNode(entry);
        static_cast<MModelOctreeNode&>(*entry).Detach();
    }
    mOctreeEntries.clear();
    // Removing a node can erase it from mModelNodes, as RmvModelNode does, which would break a
    // loop over the map itself. The copy also keeps the nodes alive meanwhile.
    const auto copy = mModelNodes;
    for (const auto& [name, node] : copy) RmvSceneNode(node);
    mModelNodes.clear();
    gSAppStats.mNodesInTotal = 0;
}

MModelNodePtr MOctreeSceneManager::GetModelNodeByName(const MString& name) {
    const auto found = mModelNodes.find(name);
    return found == mModelNodes.end() ? MModelNodePtr() : found->second;
}

void MOctreeSceneManager::OnModelNodePosUpdated(MModelNode* node) {
    const auto found = mOctreeEntries.find(node);
    if (found != mOctreeEntries.end()) {
        const OctreeEntryPtr& entry = found->second;
        const MSubOctree* octant = entry->GetOctant();
        // The loose box absorbs small moves. A box 256 wide has a cell of 128, so an entry 80 wide
        // centred on the cell's edge reaches 104 from the centre and can move 24 further before it
        // is refiled. An entry that shrinks in place stays where it is, even if a smaller octant
        // would now do.
        if (!octant || !octant->GetBox().IsBoxInside(node->GetWorldBoundingBox())) {
            mOctree.RemoveNode(entry);
            if (node->GetRenderPolicy().Has(SRenderPolicy::kForceNoClipping)) {
                mOctree.AddRootNode(entry);
            } else {
                mOctree.AddNode(entry);
            }
        }
    }
    // Runs for every node, whether or not it has an octree entry.
    MCommonSceneManager::OnModelNodePosUpdated(node);
}

void MOctreeSceneManager::UpdateNodesByElapseTime(float dt) {
    UpdateRootNodes(dt);
    // Opens a new frame for WalkTree: the next walk, whichever query makes it, adds the frame time
    // to the prune clock.
    mWalkCounted = false;
}

// Only the first walk after an update advances the clock, so several queries in a frame do not
// count its time repeatedly. With frames of 0.4 the clock goes 0.4, 0.8, 1.2, and the third
// frame's first walk prunes; the excess is dropped. Pruning reaches only the octants this walker
// descends into.
bool MOctreeSceneManager::WalkTree(IOctreeWalker* walker) {
    bool prune = false;
    if (!mWalkCounted) {
        mWalkCounted = true;
        sPruneClock += sFrameTime;
        if (sPruneClock > kPruneInterval) {
            prune = true;
            sPruneClock = 0;
        }
    }
    return mOctree.Walk(walker, prune);
}

// Culls for one view. Process rejects or accepts octants, ConsiderBatch narrows their records and
// Consider makes the final decision for each node. mInsideFrom carries over from one octant to the
// next, so a walker serves a single walk.
class MOctreeSceneManager::VisibilityWalker : public IOctreeWalker {
public:
    // The filter and the groups are held by reference and must outlive the walk. The filter's
    // exact type is compared, so one derived from MNoFilter is still asked about every node.
    VisibilityWalker(const MMatrix& vp, const MVector3& eye, bool perspective, const INodeFilter& filter,
                     MArray<MVector<MModelNodePtr>, kGroupCount>& groups)
        : mFrustum(vp),
          mEye(eye),
          mPerspective(perspective),
          mFading(perspective && gSAppSettings.mViewDistanceFading),
          // Without fading and with the filter that keeps every node, looking at a node has no effect until its
          // frustum test: a node that its record shows outside can be passed by unseen.
          mFrustumFirst(!mFading && typeid(filter) == typeid(IMSceneManager::MNoFilter)),
          mMaxDistance(MaxViewDistance()),
          mFilter(filter),
          mGroups(groups) {}

    int Process(MSubOctree* octant) override {
        const SOctantBounds& box = octant->GetBounds();
        // The records lie apart from the octant: the octant's tests give them time to come.
        const std::span<const SOctreeRecord> records = octant->GetRecords();
        if (!records.empty()) __builtin_prefetch(records.data());
        // Below an octant whose grown box lies wholly in the frustum, every octant does too, and so does every entry
        // that its octant's box holds: their frustum tests are known.
        bool whollyInside = mInsideFrom && Descends(octant, mInsideFrom);
        if (!whollyInside) {
            // The depth-first walk has left the remembered subtree, or none was remembered, so
            // this octant needs its own test.
            mInsideFrom = nullptr;
            // Half of the grown size: for a root 1024 wide this is 768, exactly as far as its
            // children reach, with centres 256 off and half sizes of 512. A smaller margin could
            // cull visible children along with the root.
            const MVector3 reach = box.mSize * (kOctantMargin * 0.5f);
            const auto grown = mFrustum.IntersectAABB(box.mCenter - reach, box.mCenter + reach);
            if (grown == MFrustum::kOutside) return kSkipChildren;
            if (grown == MFrustum::kInside) {
                mInsideFrom = octant;
                whollyInside = true;
            }
        }
        // The limit grows with the square root of the size: a largest side of 4 gives 40000, a
        // distance of 200, and one of 100 gives 1000. Children are still visited, as their centres
        // may lie nearer the eye.
        if (mPerspective && (box.mCenter - mEye).SizeSquared() > kFarOctantFactor * LargestSize(box.mSize)) {
            return VisitChildren(octant);
        }
        if (!whollyInside && mFrustum.IsOutside(box.mMin, box.mMax)) return VisitChildren(octant);
        const SOctantBounds* insideBox = whollyInside ? &box : nullptr;
        // With 70 records the batches hold 32, 32 and 6.
        for (size_t first = 0; first < records.size(); first += kBatch) {
            ConsiderBatch(records.data() + first, std::min(kBatch, records.size() - first), insideBox);
        }
        return VisitChildren(octant);
    }

    size_t mCount = 0;

private:
    /// Records are looked at in batches of this many, so that the entries and nodes of a batch are fetched together.
    static constexpr size_t kBatch = 32;

    /// Looks at the nodes of `count` records in their order; `insideBox`, when given, lies wholly in the frustum.
    void ConsiderBatch(const SOctreeRecord* records, size_t count, const SOctantBounds* insideBox) {
        const SOctreeRecord* chosen[kBatch];
        bool outside[kBatch];
        size_t n = 0;
        for (size_t i = 0; i < count; ++i) {
            const bool out =
                !(insideBox && Holds(*insideBox, records[i])) && mFrustum.IsOutside(records[i].mMin, records[i].mMax);
            // Only dropped here if nothing else depends on the node. Otherwise the result travels
            // on to Consider, which must first ask the filter and update the fading.
            if (out && mFrustumFirst) continue;
            chosen[n] = &records[i];
            outside[n++] = out;
        }
        // All fetches of the batch are started before the first node is read, so that they overlap
        // instead of being waited for one by one.
        for (size_t i = 0; i < n; ++i) {
            __builtin_prefetch(chosen[i]->mEntry);
            static_cast<const MModelNode*>(chosen[i]->mTag)->PrefetchForCulling();
        }
        for (size_t i = 0; i < n; ++i) Consider(NodeOf(*chosen[i]), outside[i], insideBox);
    }

    static const MModelNodePtr& NodeOf(const SOctreeRecord& record) {
        return static_cast<const MModelOctreeNode*>(record.mEntry)->GetNode();
    }

    /// Asks for what the walk reads next of the children: their bounds and records, and their children.
    static int VisitChildren(const MSubOctree* octant) {
        for (int i = 0; i < 8; ++i) {
            if (const MSubOctree* child = octant->GetChild(i)) {
                __builtin_prefetch(&child->GetBounds());
                __builtin_prefetch(child->GetChildren());
            }
        }
        return kVisitChildren;
    }

    // Climbs the parent links, and counts an octant as its own descendant.
    static bool Descends(const MSubOctree* octant, const MSubOctree* ancestor) {
        for (; octant; octant = octant->GetParent()) {
            if (octant == ancestor) return true;
        }
        return false;
    }

    /// Whether a box, by its corners, lies in the octant's.
    template <class Box>
    static bool Holds(const SOctantBounds& outer, const Box& inner) {
        return outer.mMin.x <= inner.mMin.x && outer.mMin.y <= inner.mMin.y && outer.mMin.z <= inner.mMin.z &&
               inner.mMax.x <= outer.mMax.x && inner.mMax.y <= outer.mMax.y && inner.mMax.z <= outer.mMax.z;
    }

    /// `recordOutside`: whether the frustum rejects the node's record box, which holds the corners of its world box
    /// whenever that box is axis-aligned and the node may be clipped. `insideBox`, when given, lies wholly in the
    /// frustum.
    void Consider(const MModelNodePtr& node, bool recordOutside, const SOctantBounds* insideBox) {
        if (!node->IsVisible() || !node->IsActive() || !mFilter.IsOK(node)) return;
        // Nodes that force no clipping skip fading, the frustum, the covering test and the clip
        // manager alike.
        if (!node->GetRenderPolicy().Has(SRenderPolicy::kForceNoClipping)) {
            if (mFading) {
                // A view priority of 0 stands for the general maximum distance. The alpha is
                // updated before the frustum test, so it also keeps up for nodes outside the view;
                // a negative one drops the node.
                const float priority = node->GetViewPriority();
                const float alpha =
                    FadeAlpha(priority == 0 ? mMaxDistance : priority, DistanceSquaredToEye(*node, mEye));
                if (alpha < 0) return;
                node->UpdateViewAlpha(alpha, true);
            }
            const MBox& nodeBox = node->GetWorldBoundingBox();
            // A box that is not axis-aligned is tested itself, which asserts, unless the octant shows it inside.
            const bool outside = nodeBox.mIsAABB ? recordOutside
                                                 : !(insideBox && Holds(*insideBox, nodeBox)) &&
                                                       mFrustum.IntersectAABB(nodeBox) == MFrustum::kOutside;
            if (outside) return;
            if (mCollision.IsCovered(nodeBox, mEye)) return;
            if (!mClip.IsVisible(node.Get())) return;
        }
        if (FileByGroup(node, mGroups)) ++mCount;
    }

    const MClipManager& mClip = MClipManager::GetInstance();
    const IMCollisionScene& mCollision = IMCollisionScene::GetInstance();
    // Topmost octant of the current subtree whose grown box lies wholly in the frustum, or null.
    const MSubOctree* mInsideFrom = nullptr;
    MFrustum mFrustum;
    MVector3 mEye;
    bool mPerspective;
    bool mFading;
    // Must stay declared after mFading, which its initializer reads, since members are initialized
    // in declaration order.
    bool mFrustumFirst;
    float mMaxDistance;
    const INodeFilter& mFilter;
    MArray<MVector<MModelNodePtr>, kGroupCount>& mGroups;
};

void MOctreeSceneManager::GetVisibleSceneNode(const MMatrix& view, const MMatrix& projection,
                                              MVector<MModelNodePtr>& out, const INodeFilter& filter) {
    MMatrix vp;
    MatrixMultiply(vp, view, projection);
    VisibilityWalker walker(vp, EyeOfView(view), IsPerspective(projection), filter, mResultGroups);
    WalkTree(&walker);
    // Nodes already in `out` are kept. If it held 3 and the walk adds 5, only indices 3 to 7 get
    // their delayed animation applied, and the statistic says 5.
    const size_t first = out.size();
    out.reserve(first + walker.mCount + 2);
    AppendGroups(mResultGroups, out);
    for (size_t i = first; i < out.size(); ++i) out[i]->ApplyDelayedAnimation();
    gSAppStats.mNodesVisible = uint32_t(out.size() - first);
}

// Tests boxes only, not the nodes' geometry, and does not ask whether a node is visible. Nodes at
// equal distance share one list, in the order the walk meets them.
void MOctreeSceneManager::GetIntersectNodes(const MMathLine& line, MTreeMap<float, MVector<MModelNodePtr>>& out) {
    struct Walker : IOctreeWalker {
        const MMathLine& line;
        MTreeMap<float, MVector<MModelNodePtr>>& out;
        Walker(const MMathLine& l, MTreeMap<float, MVector<MModelNodePtr>>& o) : line(l), out(o) {}
        int Process(MSubOctree* octant) override {
            bool visitEntries = false;
            const int reach = ReachOctant(
                octant, [&](const MBox& b) { return b.Intersect(line, nullptr); }, visitEntries);
            if (!visitEntries) return reach;
            for (const OctreeEntryPtr& entry : octant->GetEntries()) {
                float d = 0;
                if (entry->GetAABB().Intersect(line, &d)) out[d].push_back(NodeOf(entry));
            }
            return reach;
        }
    } walker(line, out);
    WalkTree(&walker);
}

// Uses the entry's box as a quick test before the node's own line test. Octants overlap and are
// not visited by distance, so the walk cannot end at the first hit; among equal distances the
// first one met wins.
MModelNodePtr MOctreeSceneManager::GetFirstIntersectNode(const MMathLine& line, float* distance, MVector3* point) {
    struct Walker : IOctreeWalker {
        const MMathLine& line;
        MModelNodePtr best;
        float bestDistance = kFarthest;
        MVector3 bestPoint;
        explicit Walker(const MMathLine& l) : line(l) {}
        int Process(MSubOctree* octant) override {
            bool visitEntries = false;
            const int reach = ReachOctant(
                octant, [&](const MBox& b) { return b.Intersect(line, nullptr); }, visitEntries);
            if (!visitEntries) return reach;
            for (const OctreeEntryPtr& entry : octant->GetEntries()) {
                if (!entry->GetAABB().Intersect(line, nullptr)) continue;
                MVector3 hit;
                float d = 0;
                const MModelNodePtr& node = NodeOf(entry);
                if (node->IntersectLine(line, hit, d, nullptr) && d < bestDistance) {
                    bestDistance = d;
                    bestPoint = hit;
                    best = node;
                }
            }
            return reach;
        }
    } walker(line);
    WalkTree(&walker);
    // Written even without a hit, then as kFarthest, whereas `point` is left untouched in that
    // case.
    if (distance) *distance = walker.bestDistance;
    if (point && walker.best) *point = walker.bestPoint;
    return walker.best;
}

bool MOctreeSceneManager::IsIntersectNode(const MVector3& from, const MVector3& to) {
    const MVector3 d = to - from;
    const float length = d.Size();
    // Also keeps the division by the length below away from zero.
    if (length < kShortestSegment) return false;
    struct Walker : IOctreeWalker {
        MVector3 from, to;
        MMathLine line;
        float length;
        int Process(MSubOctree* octant) override {
            bool visitEntries = false;
            const int reach = ReachOctant(
                octant, [&](const MBox& b) { return b.Intersect(from, to); }, visitEntries);
            if (!visitEntries) return reach;
            for (const OctreeEntryPtr& entry : octant->GetEntries()) {
                if (!entry->GetAABB().Intersect(from, to)) continue;
                MVector3 hit;
                float distance = 0;
                // The node's test takes a line, so the length cuts it down to the segment. From 0
                // to 10 along an axis, a hit at 7 ends the walk, while hits at 10 or 12 do not
                // count.
                if (NodeOf(entry)->IntersectLine(line, hit, distance, nullptr) && distance < length) return kStop;
            }
            return reach;
        }
    } walker;
    walker.from = from;
    walker.to = to;
    walker.line = MMathLine(from, d / length);
    walker.length = length;
    return WalkTree(&walker);  // the walk stops only on a hit
}

// Goes over all nodes by name, so those outside the octree get a render for the new target too.
void MOctreeSceneManager::OnAddRenderTarget2(IMRenderTarget* target) {
    for (const auto& [name, node] : mModelNodes) node->CreateNodeRender(target);
}

void MOctreeSceneManager::OnRmvRenderTarget2(IMRenderTarget* target) {
    for (const auto& [name, node] : mModelNodes) node->RmvNodeRender(target);
}

}  // namespace Fennibar
