#include "scene/octree/MOctreeSceneManager.h"

#include <cmath>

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
float MOctreeSceneManager::sPruneClock = 0;

namespace {

// What a walker's Process answers.
constexpr int kVisitChildren = 0;
constexpr int kSkipChildren = 1;
constexpr int kStop = 2;

constexpr float kFarthest = 3.4e38f;
/// Walks look at an octant's box grown by half, since its entries may reach out of it after moving a little.
constexpr float kOctantMargin = 1.5f;
/// An octant whose squared distance from the eye exceeds this times its largest size hands over no entries.
constexpr float kFarOctantFactor = 10000.0f;
constexpr float kPruneInterval = 1.0f;
constexpr float kShortestSegment = 1e-8f;

float LargestSize(const MBox& box) {
    return std::max(box.mSize.x, std::max(box.mSize.y, box.mSize.z));
}

const MModelNodePtr& NodeOf(const OctreeEntryPtr& entry) {
    return static_cast<const MModelOctreeNode&>(*entry).GetNode();
}

// The two first tests of every picking walk: a line that misses the grown box skips the subtree, one that misses the
// octant itself skips its entries.
template <class Hits>
int ReachOctant(const MSubOctree* octant, Hits hits, bool& visitEntries) {
    visitEntries = false;
    if (!hits(octant->GetBox().GetScaledBox(kOctantMargin))) return kSkipChildren;
    visitEntries = hits(octant->GetBox());
    return kVisitChildren;
}

}  // namespace

MModelOctreeNode::MModelOctreeNode(MModelNodePtr node) : mNode(std::move(node)) {
    MAssert(mNode, "MModelOctreeNode: no node");
}

MOctreeSceneManager::MOctreeSceneManager(const MBox& box, unsigned maxDepth) : mOctree(box, maxDepth) {}

MOctreeSceneManager::~MOctreeSceneManager() {
    mOctreeEntries.clear();
    mModelNodes.clear();
}

bool MOctreeSceneManager::AddModelNode(const MModelNodePtr& node) {
    if (!node || !mModelNodes.emplace(node->GetName(), node).second) return false;
    MSceneRender::instance().CreateRendersForModelNode(node.Get());
    if (node->GetAttributes() & MSceneNode::kAttrInOctree) AddModelNodeToOctree(node);
    gSAppStats.mNodesInTotal = uint32_t(mModelNodes.size());
    return true;
}

void MOctreeSceneManager::AddModelNodeToOctree(const MModelNodePtr& node) {
    MAssert(node && (node->GetAttributes() & MSceneNode::kAttrInOctree),
            "MOctreeSceneManager::AddModelNodeToOctree: the node does not keep to the octree");
    if (mOctreeEntries.count(node.Get())) return;
    const OctreeEntryPtr entry(new MModelOctreeNode(node));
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
        mOctree.RemoveNode(entry->second);
        mOctreeEntries.erase(entry);
    }
    const bool erased = mModelNodes.erase(node->GetName()) > 0;
    gSAppStats.mNodesInTotal = uint32_t(mModelNodes.size());
    return erased;
}

void MOctreeSceneManager::RmvAllModelNode() {
    for (const auto& [node, entry] : mOctreeEntries) mOctree.RemoveNode(entry);
    mOctreeEntries.clear();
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
        if (!octant || !octant->GetBox().IsBoxInside(node->GetWorldBoundingBox())) {
            mOctree.RemoveNode(entry);
            if (node->GetRenderPolicy().Has(SRenderPolicy::kForceNoClipping)) {
                mOctree.AddRootNode(entry);
            } else {
                mOctree.AddNode(entry);
            }
        }
    }
    MCommonSceneManager::OnModelNodePosUpdated(node);
}

void MOctreeSceneManager::UpdateNodesByElapseTime(float dt) {
    UpdateRootNodes(dt);
    mWalkCounted = false;
}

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

class MOctreeSceneManager::VisibilityWalker : public IOctreeWalker {
public:
    VisibilityWalker(const MMatrix& vp, const MVector3& eye, bool perspective, const INodeFilter& filter,
                     MArray<MVector<MModelNodePtr>, kGroupCount>& groups)
        : mFrustum(vp),
          mEye(eye),
          mPerspective(perspective),
          mFading(perspective && gSAppSettings.mViewDistanceFading),
          mMaxDistance(MaxViewDistance()),
          mFilter(filter),
          mGroups(groups) {}

    int Process(MSubOctree* octant) override {
        const MBox& box = octant->GetBox();
        // Below an octant whose grown box lies wholly in the frustum, every octant does too, and so does every entry
        // that its octant's box holds: their frustum tests are known.
        bool whollyInside = mInsideFrom && Descends(octant, mInsideFrom);
        if (!whollyInside) {
            mInsideFrom = nullptr;
            const MVector3 reach = box.mSize * (kOctantMargin * 0.5f);
            const auto grown = mFrustum.IntersectAABB(box.mCenter - reach, box.mCenter + reach);
            if (grown == MFrustum::kOutside) return kSkipChildren;
            if (grown == MFrustum::kInside) {
                mInsideFrom = octant;
                whollyInside = true;
            }
        }
        if (mPerspective && (box.mCenter - mEye).SizeSquared() > kFarOctantFactor * LargestSize(box)) {
            return VisitChildren(octant);
        }
        if (!whollyInside && mFrustum.IntersectAABB(box) == MFrustum::kOutside) return VisitChildren(octant);
        const MVector<OctreeEntryPtr>& entries = octant->GetEntries();
        for (const OctreeEntryPtr& entry : entries) __builtin_prefetch(entry.Get());
        for (const OctreeEntryPtr& entry : entries) NodeOf(entry)->PrefetchForCulling();
        for (const OctreeEntryPtr& entry : entries) Consider(NodeOf(entry), whollyInside ? &box : nullptr);
        return VisitChildren(octant);
    }

    size_t mCount = 0;

private:
    /// Asks for the children's first lines and boxes, which the walk reads next.
    static int VisitChildren(const MSubOctree* octant) {
        for (int i = 0; i < 8; ++i) {
            if (const MSubOctree* child = octant->GetChild(i)) {
                __builtin_prefetch(child);
                __builtin_prefetch(&child->GetBox());
            }
        }
        return kVisitChildren;
    }

    static bool Descends(const MSubOctree* octant, const MSubOctree* ancestor) {
        for (; octant; octant = octant->GetParent()) {
            if (octant == ancestor) return true;
        }
        return false;
    }

    static bool Holds(const MBox& outer, const MBox& inner) {
        return outer.mMin.x <= inner.mMin.x && outer.mMin.y <= inner.mMin.y && outer.mMin.z <= inner.mMin.z &&
               inner.mMax.x <= outer.mMax.x && inner.mMax.y <= outer.mMax.y && inner.mMax.z <= outer.mMax.z;
    }

    /// `insideBox`, when given, is a box known to lie wholly in the frustum.
    void Consider(const MModelNodePtr& node, const MBox* insideBox) {
        if (!node->IsVisible() || !node->IsActive() || !mFilter.IsOK(node)) return;
        if (!node->GetRenderPolicy().Has(SRenderPolicy::kForceNoClipping)) {
            if (mFading) {
                const float priority = node->GetViewPriority();
                const float alpha =
                    FadeAlpha(priority == 0 ? mMaxDistance : priority, DistanceSquaredToEye(*node, mEye));
                if (alpha < 0) return;
                node->UpdateViewAlpha(alpha, true);
            }
            const MBox& nodeBox = node->GetWorldBoundingBox();
            if (!(insideBox && Holds(*insideBox, nodeBox)) && mFrustum.IntersectAABB(nodeBox) == MFrustum::kOutside) {
                return;
            }
            if (mCollision.IsCovered(nodeBox, mEye)) return;
            if (!mClip.IsVisible(node.Get())) return;
        }
        if (FileByGroup(node, mGroups)) ++mCount;
    }

    const MClipManager& mClip = MClipManager::GetInstance();
    const IMCollisionScene& mCollision = IMCollisionScene::GetInstance();
    const MSubOctree* mInsideFrom = nullptr;
    MFrustum mFrustum;
    MVector3 mEye;
    bool mPerspective;
    bool mFading;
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
    const size_t first = out.size();
    out.reserve(first + walker.mCount + 2);
    AppendGroups(mResultGroups, out);
    for (size_t i = first; i < out.size(); ++i) out[i]->ApplyDelayedAnimation();
    gSAppStats.mNodesVisible = uint32_t(out.size() - first);
}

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
    if (distance) *distance = walker.bestDistance;
    if (point && walker.best) *point = walker.bestPoint;
    return walker.best;
}

bool MOctreeSceneManager::IsIntersectNode(const MVector3& from, const MVector3& to) {
    const MVector3 d = to - from;
    const float length = d.Size();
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

void MOctreeSceneManager::OnAddRenderTarget2(IMRenderTarget* target) {
    for (const auto& [name, node] : mModelNodes) node->CreateNodeRender(target);
}

void MOctreeSceneManager::OnRmvRenderTarget2(IMRenderTarget* target) {
    for (const auto& [name, node] : mModelNodes) node->RmvNodeRender(target);
}

}  // namespace Fennibar
