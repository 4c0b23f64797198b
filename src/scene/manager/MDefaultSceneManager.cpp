/*
 * Holds model nodes by name and answers visibility and line queries by scanning them all. The name
 * map owns the nodes, while the group lists refer to them weakly and set the order in which the
 * visibility query meets them. That query tests each node for distance, filter, frustum and portal
 * visibility, collects the survivors in mResultGroups and appends them to the caller's list group
 * by group. Line queries and render target changes go over the name map instead.
 */
#include "scene/manager/MDefaultSceneManager.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "base/log/MLogManager.h"
#include "render/AppSettings.h"
#include "scene/clip/MClipManager.h"
#include "scene/clip/MFrustum.h"
#include "scene/manager/VisibilityRules.h"
#include "scene/render/MSceneRender.h"

namespace Fennibar {

bool g_catchModels = false;

using namespace VisibilityRules;

namespace {

// Starting value for the nearest-hit search, close to the largest float, so that any ordinary hit
// is nearer.
constexpr float kFarthest = 3.4e38f;
// Floor for the fade range, applied even when the global view distance is smaller.
constexpr float kShortestRange = 10.0f;

// The group indexes a fixed array, so it is checked here for every caller.
MVector<MRefCountWPtr<MModelNode>>& ListOf(MArray<MVector<MRefCountWPtr<MModelNode>>, kGroupCount>& lists,
                                           const MModelNode& node) {
    const int group = node.GetDPG();
    MAssert(group >= 0 && group < kGroupCount, "depth priority group %d past the last", group);
    return lists[group];
}

}  // namespace

MDefaultSceneManager::MDefaultSceneManager() = default;

MDefaultSceneManager::~MDefaultSceneManager() {
    for (auto& list : mDPGLists) list.clear();
    mModelNodes.clear();
}

// The name is claimed first, so a null node or a duplicate name gets neither renders nor a list
// entry.
bool MDefaultSceneManager::AddModelNode(const MModelNodePtr& node) {
    if (!node || !mModelNodes.emplace(node->GetName(), node).second) return false;
    MSceneRender::instance().CreateRendersForModelNode(node.Get());
    AddToDPG(node);
    return true;
}

void MDefaultSceneManager::AddToDPG(const MModelNodePtr& node) {
    auto& list = ListOf(mDPGLists, *node);
    const MRefCountWPtr<MModelNode> entry(node);
    if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

// Searches the list of the node's current group. The result tells only whether the name was
// registered, not whether a list entry was found.
bool MDefaultSceneManager::RmvModelNode(const MModelNodePtr& node) {
    if (!node) return false;
    auto& list = ListOf(mDPGLists, *node);
    const auto found = std::find(list.begin(), list.end(), MRefCountWPtr<MModelNode>(node));
    if (found != list.end()) list.erase(found);
    return mModelNodes.erase(node->GetName()) > 0;
}

// The copy lets RmvSceneNode erase from mModelNodes during the walk and keeps each node alive
// until its removal is done.
void MDefaultSceneManager::RmvAllModelNode() {
    const auto copy = mModelNodes;
    for (const auto& [name, node] : copy) RmvSceneNode(node);
    mModelNodes.clear();
}

MModelNodePtr MDefaultSceneManager::GetModelNodeByName(const MString& name) {
    const auto found = mModelNodes.find(name);
    return found == mModelNodes.end() ? MModelNodePtr() : found->second;
}

void MDefaultSceneManager::GetVisibleSceneNode(const MMatrix& view, const MMatrix& projection,
                                               MVector<MModelNodePtr>& out, const INodeFilter& filter) {
    MMatrix vp;
    MatrixMultiply(vp, view, projection);
    const MFrustum frustum(vp);
    const bool perspective = IsPerspective(projection);
    const float maxDistance = MaxViewDistance();
    const MVector3 eye = EyeOfView(view);
    const MClipManager& clip = MClipManager::GetInstance();
    // Read once, so that a single query logs either all of its nodes or none.
    const bool catching = g_catchModels;
    if (catching) MLogManager::Log("%s", "========== Models begin ==========\n");

    for (auto& list : mDPGLists) {
        // The index moves on only past a live entry: erasing a dead one shifts the next into the
        // same slot, and advancing then would skip it.
        for (size_t i = 0; i < list.size();) {
            // The strong reference keeps the node alive for the rest of this iteration.
            const MModelNodePtr node = list[i].HardRef();
            if (!node) {
                list.erase(list.begin() + i);
                continue;
            }
            ++i;
            if (!node->IsVisible() || !node->IsActive()) continue;
            // A node with this policy skips the distance, filter, frustum and portal tests, but
            // must still be visible and active.
            if (!node->GetRenderPolicy().Has(SRenderPolicy::kForceNoClipping)) {
                if (perspective) {
                    if (gSAppSettings.mViewDistanceFading) {
                        const float priority = node->GetViewPriority();
                        // A priority of 0 means the global distance. With maxDistance 500,
                        // priority 0 gives 500, 50 gives 50, 800 is cut to 500 and 3 is raised to
                        // 10.
                        const float range = priority == 0 ? std::max(maxDistance, kShortestRange)
                                                          : std::max(kShortestRange, std::min(priority, maxDistance));
                        const float alpha = FadeAlpha(range, DistanceSquaredToEye(*node, eye));
                        // A negative alpha means out of range, which differs from a fade that has
                        // just reached 0.
                        if (alpha < 0) {
                            node->UpdateViewAlpha(0, false);
                            continue;
                        }
                        node->UpdateViewAlpha(alpha, false);
                    } else {
                        // With fading off the alpha is set back to full, or a node would keep the
                        // value from its last faded frame.
                        node->UpdateViewAlpha(1, false);
                    }
                }
                if (!filter.IsOK(node) || frustum.IntersectAABB(node->GetWorldBoundingBox()) == MFrustum::kOutside ||
                    !clip.IsVisible(node.Get())) {
                    continue;
                }
            }
            if (catching) MLogManager::Log("%s", node->GetName().c_str());
            // Matters for the nodes that skipped clipping: the others have passed the filter
            // already. One that the filter rejects is still returned, but without its delayed
            // animation applied.
            if (filter.IsOK(node)) node->ApplyDelayedAnimation();
            FileByGroup(node, mResultGroups);
        }
    }

    if (catching) {
        MLogManager::Log("%s", "========== Models   end ==========\n");
        g_catchModels = false;
    }
    AppendGroups(mResultGroups, out);
}

// Hits at zero or negative distance are ignored: of -2, 7 and 4, the box at 4 wins. Without a hit
// the result is null and distance is left unwritten.
MModelNodePtr MDefaultSceneManager::GetFirstIntersectNode(const MMathLine& line, float* distance, MVector3* /*point*/) {
    MModelNodePtr best;
    float bestDistance = kFarthest;
    for (const auto& [name, node] : mModelNodes) {
        float d = 0;
        if (node->GetWorldBox().Intersect(line, &d) && d > 0 && d < bestDistance) {
            bestDistance = d;
            best = node;
        }
    }
    if (best && distance) *distance = bestDistance;
    return best;
}

// The tree map sorts hits by distance, nodes at the same distance sharing one entry. Unlike
// GetFirstIntersectNode, this keeps zero and negative distances.
void MDefaultSceneManager::GetIntersectNodes(const MMathLine& line, MTreeMap<float, MVector<MModelNodePtr>>& out) {
    for (const auto& [name, node] : mModelNodes) {
        float d = 0;
        if (node->GetWorldBox().Intersect(line, &d)) out[d].push_back(node);
    }
}

// Covers the nodes already registered; those added later get their renders in AddModelNode.
void MDefaultSceneManager::OnAddRenderTarget2(IMRenderTarget* target) {
    for (const auto& [name, node] : mModelNodes) node->CreateNodeRender(target);
}

void MDefaultSceneManager::OnRmvRenderTarget2(IMRenderTarget* target) {
    for (const auto& [name, node] : mModelNodes) node->RmvNodeRender(target);
}

// The base call empties the name map through RmvAllModelNode; the clear then drops any weak
// entries still listed.
void MDefaultSceneManager::RemoveAllNodes() {
    MCommonSceneManager::RemoveAllNodes();
    for (auto& list : mDPGLists) list.clear();
}

}  // namespace Fennibar
