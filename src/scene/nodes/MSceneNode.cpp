#include "scene/nodes/MSceneNode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <typeinfo>
#include <utility>

#include "base/log/MAssert.h"
#include "scene/manager/IMSceneManager.h"
#include "scene/nodes/MModelNode.h"

namespace Fennibar {
namespace {

/// The pass that updates are counted in, and how many UpdatePass objects hold it open.
unsigned gUpdatePass = 0;
MSceneNode::SBoneLink gBoneLink;
int gOpenPasses = 0;
/// The last node that passed over a still child in the open pass; each links to the one before.
MSceneNode* gPassedOver = nullptr;

/// A walk of a node's children that has passed over a still child and has not ended yet: the node is not listed
/// among those that passed over children before its walk ends. The children before `mTurn` have had their turn.
struct SOpenWalk {
    MSceneNode* mNode = nullptr;
    size_t mTurn = 0;
    /// The children before this one got their marks at a settle already.
    size_t mSettled = 0;
    SOpenWalk* mOuter = nullptr;
};
SOpenWalk* gOpenWalks = nullptr;

/// Opens a walk's record at its first pass-over, and closes it when the walk ends.
class OpenWalk {
public:
    OpenWalk() = default;
    OpenWalk(const OpenWalk&) = delete;
    OpenWalk& operator=(const OpenWalk&) = delete;
    ~OpenWalk() {
        if (mRecord.mNode) gOpenWalks = mRecord.mOuter;
    }
    void Open(MSceneNode& node) {
        mRecord.mNode = &node;
        mRecord.mOuter = gOpenWalks;
        gOpenWalks = &mRecord;
    }
    void SetTurn(size_t turn) { mRecord.mTurn = turn; }

private:
    SOpenWalk mRecord;
};

/// The model node whose moves are told to the scene manager, or null.
MModelNode* Reported(MSceneNode& node) {
    // Cameras, lights, space wrappers, light models and audio listeners keep to their own registries.
    switch (node.GetNodeType()) {
        case SNT_Camera:
        case SNT_Light:
        case SNT_SpaceWrapper:
        case SNT_LightModel:
        case SNT_AudioListener: return nullptr;
        default: break;
    }
    if (node.GetMacroType() != SNMT_Model || !IMSceneManager::spSceneManager) return nullptr;
    return node.AsModelNode();
}

/// Tells the scene manager that a model node moved.
void ReportMoved(MSceneNode& node) {
    if (MModelNode* const model = Reported(node)) IMSceneManager::spSceneManager->OnModelNodePosUpdated(model);
}

bool SameVector(const MVector3& a, const MVector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool SameRotation(const MMatrix& a, const MMatrix& b) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (a.m[row][column] != b.m[row][column]) return false;
        }
    }
    return true;
}

/// S(scale) x rotation, with the translation row replaced.
void BuildStage(MMatrix& out, const MVector3& scale, const MMatrix& rotation, const MVector3& translation) {
    const float k[3] = {scale.x, scale.y, scale.z};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) out.m[row][column] = k[row] * rotation.m[row][column];
        out.m[row][3] = 0;
    }
    out.m[3][0] = translation.x;
    out.m[3][1] = translation.y;
    out.m[3][2] = translation.z;
    out.m[3][3] = 1;
}

template <class Controllers, class F>
void ForEachController(Controllers& mesh, Controllers& material, F&& fn) {
    // A controller may change the lists (a handler replacing a node's controller): hold each while it runs.
    for (size_t i = 0; i < mesh.size(); ++i) {
        const MAnimationCtrlPtr controller = mesh[i];
        fn(*controller);
    }
    for (size_t i = 0; i < material.size(); ++i) {
        const MAnimationCtrlPtr controller = material[i];
        fn(*controller);
    }
}

}  // namespace

int MSceneNode::sIDGenerator = 0;

MString MSceneNode::NextName() {
    return MString::Printf("Unname_%d", sIDGenerator++);
}

MSceneNode::UpdatePass::UpdatePass() {
    if (gOpenPasses++ == 0) ++gUpdatePass;
}

MSceneNode::UpdatePass::~UpdatePass() {
    if (--gOpenPasses == 0) gPassedOver = nullptr;
}

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SELKOR_NODE_BLOCKS_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(SELKOR_NODE_BLOCKS_CHECKED)
#define SELKOR_NODE_BLOCKS_CHECKED 1
#endif

/// The blocks of nodes that went, kept for the next nodes of their size, so that a scene torn down and built again
/// reuses its memory rather than handing it back to the system and faulting it in again. A kept block holds the next
/// one of its size where the node lay, so keeping and taking allocate nothing. Under the address checker every block
/// goes back at once, so that a node used after its end is still caught.
class NodeBlocks {
public:
    static NodeBlocks& Get() {
        static NodeBlocks& blocks = *new NodeBlocks;  // never destroyed: nodes held by statics may go after it
        return blocks;
    }

    /// A kept node block of that size and alignment, or null.
    void* Take(size_t size, size_t align) {
        if (!Kept(size, align)) return nullptr;
        const std::lock_guard lock(mLock);
        void*& first = mFirst[size / kLine];
        if (!first) return nullptr;
        void* const node = first;
        std::memcpy(&first, node, sizeof first);
        mKeptBytes -= size;
        return node;
    }

    /// Keeps the block of a node that went; false when it is to go back to the system.
    bool Keep(void* node, size_t size, size_t align) {
        if (!Kept(size, align)) return false;
        const std::lock_guard lock(mLock);
        if (mKeptBytes + size > kMostKeptBytes) return false;
        void*& first = mFirst[size / kLine];
        std::memcpy(node, &first, sizeof first);
        first = node;
        mKeptBytes += size;
        return true;
    }

private:
    static constexpr size_t kLine = 64;
    static constexpr size_t kLargestKept = 4096;
#ifdef SELKOR_NODE_BLOCKS_CHECKED
    static constexpr size_t kMostKeptBytes = 0;
#else
    /// About what a large scene's nodes take.
    static constexpr size_t kMostKeptBytes = size_t{16} << 20;
#endif

    /// Nodes are whole cache lines, so their size tells their kind of block.
    static bool Kept(size_t size, size_t align) {
        return kMostKeptBytes != 0 && align == kLine && size % kLine == 0 && size <= kLargestKept;
    }

    std::mutex mLock;
    std::array<void*, kLargestKept / kLine + 1> mFirst{};
    size_t mKeptBytes = 0;
};

}  // namespace

/// What the bytes just before a node say of its block.
struct SNodeBlockHeader {
    uint32_t offset;  ///< from the block to the node
    uint32_t size;    ///< of the node
};

void* MSceneNode::operator new(size_t size, std::align_val_t alignment) {
    const auto align = static_cast<size_t>(alignment);
    if (void* const kept = NodeBlocks::Get().Take(size, align)) return kept;  // with the header it had
    void* const block = ::operator new(sizeof(SNodeBlockHeader) + size + align);
    const auto start = reinterpret_cast<uintptr_t>(block) + sizeof(SNodeBlockHeader);
    const uintptr_t node = (start + align - 1) & ~(uintptr_t{align} - 1);
    const SNodeBlockHeader header{static_cast<uint32_t>(node - reinterpret_cast<uintptr_t>(block)),
                                  static_cast<uint32_t>(size)};
    std::memcpy(reinterpret_cast<void*>(node - sizeof header), &header, sizeof header);
    return reinterpret_cast<void*>(node);
}

void MSceneNode::operator delete(void* node, std::align_val_t alignment) noexcept {
    if (!node) return;
    SNodeBlockHeader header{};
    std::memcpy(&header, static_cast<const char*>(node) - sizeof header, sizeof header);
    if (NodeBlocks::Get().Keep(node, header.size, static_cast<size_t>(alignment))) return;
    ::operator delete(static_cast<char*>(node) - header.offset);
}

MSceneNode::MSceneNode(const MString& name, ESceneNodeType type, ESceneNodeMacroType macroType)
    : IMAnimationController(kCtrlSceneNode), mNodeType(type), mMacroType(macroType), mName(name) {}

MSceneNode::~MSceneNode() {
    SettlePassedOver();
    // A node that only copied its placement from another has the parent pointer without being its child.
    if (IsHeldByParent()) {
        mParent->_RmvChild(mName);
    } else {
        StopFollowingParent();
    }
    // Children may outlive this node through other owners: they keep their world placement.
    const MVector<SChild> children = std::move(mChildren);
    mChildren.clear();
    mChildIndex.reset();
    for (const SChild& entry : children) {
        const MSceneNodePtr& child = entry.mNode;
        if (child && child->mParent == this) child->_SetParent(nullptr, true, nullptr, MMatrix::Identity);
    }
    // Those that only name this node as their parent let go of it as its children do.
    if (const auto followers = std::move(mFollowers)) {
        for (MSceneNode* follower : *followers) follower->_SetParent(nullptr, true, nullptr, MMatrix::Identity);
    }
    DetachFromBone();
}

bool MSceneNode::IsHeldByParent() const {
    if (!mParent) return false;
    return mParent->FindChild(mName) == this;
}

void MSceneNode::StopFollowingParent() {
    if (mParent && mParent->mFollowers) std::erase(*mParent->mFollowers, this);
}

void MSceneNode::Play() {
    IMAnimationController::Play();
    if (IsPlaying()) {
        StirAncestors();
        ForEachController(mMeshAnimCtrls, mMatlAnimCtrls, [](IMAnimationController& c) { c.Play(); });
    }
    ForEachChild([](MSceneNode& child) { child.Play(); });
}

void MSceneNode::Reset(float time, bool restoreRepeats) {
    IMAnimationController::Reset(time, restoreRepeats);
    ForEachController(mMeshAnimCtrls, mMatlAnimCtrls, [&](IMAnimationController& c) { c.Reset(time, restoreRepeats); });
}

void MSceneNode::Pause() {
    IMAnimationController::Pause();
    ForEachController(mMeshAnimCtrls, mMatlAnimCtrls, [](IMAnimationController& c) { c.Pause(); });
}

void MSceneNode::Stop() {
    IMAnimationController::Stop();
    ForEachController(mMeshAnimCtrls, mMatlAnimCtrls, [](IMAnimationController& c) { c.Stop(); });
}

void MSceneNode::AdvanceTime(float dt) {
    if (!IsPlaying()) return;
    mCurrentTime += dt * mPlaySpeed;
    ForEachController(mMeshAnimCtrls, mMatlAnimCtrls, [dt](IMAnimationController& c) { c.AdvanceTime(dt); });
    HandleRepeatTime();
}

void MSceneNode::SeekToTime(float t) {
    mCurrentTime = t * mPlaySpeed;
    ForEachController(mMeshAnimCtrls, mMatlAnimCtrls, [t](IMAnimationController& c) { c.SeekToTime(t); });
}

void MSceneNode::SetPlaySpeed(float speed) {
    IMAnimationController::SetPlaySpeed(speed);
    ForEachController(mMeshAnimCtrls, mMatlAnimCtrls, [speed](IMAnimationController& c) { c.SetPlaySpeed(speed); });
}

void MSceneNode::SetRepeatTime(int count) {
    IMAnimationController::SetRepeatTime(count);
    ForEachController(mMeshAnimCtrls, mMatlAnimCtrls, [count](IMAnimationController& c) { c.SetRepeatTime(count); });
}

void MSceneNode::Synchronize(const IMAnimationController* other) {
    IMAnimationController::Synchronize(other);
    if (IsPlaying()) StirAncestors();
}

void MSceneNode::UpdateNodeByElapseTime(float dt, bool force) {
    if (gOpenPasses == 0) {
        // An update begun outside any pass is a pass of its own.
        const UpdatePass pass;
        UpdateNodeByElapseTime(dt, force);
        return;
    }
    mUpdatePass = gUpdatePass;
    // The children list lies apart from the node: this node's own work gives it time to come.
    if (!mChildren.empty()) __builtin_prefetch(mChildren.data());

    AdvanceTime(dt);
    ApplyBehaviors();

    const bool changed = force || mLocalDirty || mModelDirty;
    if (changed) {
        const MModelNode::MovePending pending(Reported(*this));
        UpdateTransformMatrix();
        mLocalDirty = mModelDirty = false;
        OnTransformChange();
        ReportMoved(*this);
    }
    for (size_t i = 0; i < kHeadsAhead && i < mChildren.size(); ++i) {
        const SChild& entry = mChildren[i];
        if (entry.mNode && (changed || !entry.mStill)) entry.mNode->PrefetchForUpdate(changed);
    }

    OnBeforeUpdateChildren();

    if (mChildren.empty()) return;
    bool passedOver = false;
    const float childDt = dt * mPlaySpeed;
    const ChildWalk walk(*this);
    OpenWalk open;
    for (size_t i = 0; i < mChildren.size(); ++i) {
        // A child taken out during its turn stays alive until the walk ends.
        if (!mChildren[i].mNode) continue;
        if (!changed && mChildren[i].mStill) {
            if (!passedOver) open.Open(*this);
            passedOver = true;
            continue;
        }
        // A settle during this child's turn gives the children passed over so far their marks.
        if (passedOver) open.SetTurn(i);
        // Children lie apart in memory: while this one is at work, fetch the start of one some turns ahead.
        const size_t ahead = i + kHeadsAhead;
        if (ahead < mChildren.size() && mChildren[ahead].mNode && (changed || !mChildren[ahead].mStill)) {
            mChildren[ahead].mNode->PrefetchForUpdate(changed);
        }
        // A still child that must be visited (this node changed) may have been passed over earlier in this pass.
        if (mChildren[i].mStill) SettlePassedOver();
        MSceneNode& child = *mChildren[i].mNode;
        // Visited already in this pass: under another parent it had until a moment ago, or in an update of this node.
        if (child.mUpdatePass == gUpdatePass) continue;
        if (child.m2DPosX != m2DPosX || child.m2DPosY != m2DPosY) {
            child.m2DPosX = m2DPosX;
            child.m2DPosY = m2DPosY;
            child.StirChildren();
        }
        // A child that moves now will likely move again: it is not taken as still before a frame it stands still.
        const bool moves = changed || child.mLocalDirty || child.mModelDirty;
        child.UpdateNodeByElapseTime(childDt, changed);
        // The update may have grown the list, or taken the child out of it.
        SChild& entry = mChildren[i];
        if (entry.mNode.Get() != &child) continue;
        entry.mStill = !moves && child.IsStill();
        if (entry.mStill) {
            child.mHeldStill = true;
        } else {
            // Updated on its own, an inner node may find what its ancestors took as still.
            StirAncestors();
        }
    }
    if (passedOver) NotePassedOver();
}

void MSceneNode::NotePassedOver() {
    if (mPassedOverPass == gUpdatePass) return;
    mPassedOverPass = gUpdatePass;
    mNextPassedOver = gPassedOver;
    gPassedOver = this;
}

bool MSceneNode::IsStill() {
    if (mKind == EKind::kUnknown) mKind = typeid(*this) == typeid(MSceneNode) ? EKind::kPlain : EKind::kNotPlain;
    if (mKind != EKind::kPlain || IsPlaying() || !mBehaviors.empty() || mLocalDirty || mModelDirty) return false;
    return std::all_of(mChildren.begin(), mChildren.end(), [](const SChild& c) { return !c.mNode || c.mStill; });
}

void MSceneNode::StirAbove() {
    // A node passed over in this pass counts as visited, and stays so after it is stirred.
    SettlePassedOver();
    // A node whose parent does not hold it as still has no ancestor that is held so.
    for (MSceneNode* node = this; node && node->mHeldStill; node = node->mParent) {
        node->mHeldStill = false;
        MSceneNode* const parent = node->mParent;
        if (!parent || node->mSlot >= parent->mChildren.size()) return;
        SChild& entry = parent->mChildren[node->mSlot];
        if (entry.mNode.Get() != node) return;
        entry.mStill = false;
    }
}

void MSceneNode::StirChildren() {
    SettlePassedOver();
    for (SChild& entry : mChildren) entry.mStill = false;
}

void MSceneNode::NumberSlots(size_t first) {
    for (size_t i = first; i < mChildren.size(); ++i) {
        if (mChildren[i].mNode) mChildren[i].mNode->mSlot = static_cast<uint32_t>(i);
    }
}

void MSceneNode::SettlePassedOver() {
    while (gPassedOver) {
        MSceneNode* const root = std::exchange(gPassedOver, gPassedOver->mNextPassedOver);
        root->MarkSubtreeVisited(gUpdatePass);
    }
    // Walks still running: their children's places stay put until they end.
    for (SOpenWalk* open = gOpenWalks; open; open = open->mOuter) {
        const MVector<SChild>& children = open->mNode->mChildren;
        for (size_t i = open->mSettled; i < open->mTurn; ++i) {
            if (!children[i].mNode) continue;
            children[i].mNode->mUpdatePass = gUpdatePass;
            children[i].mNode->MarkSubtreeVisited(gUpdatePass);
        }
        open->mSettled = std::max(open->mSettled, open->mTurn);
    }
}

void MSceneNode::MarkSubtreeVisited(unsigned pass) {
    for (const SChild& entry : mChildren) {
        const MSceneNodePtr& child = entry.mNode;
        if (!child) continue;
        child->mUpdatePass = pass;
        child->MarkSubtreeVisited(pass);
    }
}

void MSceneNode::UpdateTransformMatrix() {
    if (mModelDirty) UpdateModelMatrix();
    if (mLocalDirty) UpdateLocalMatrix();

    if (!mParent) {
        mParentMatrix = MMatrix::Identity;
    } else if (mPlainParentSide && !mBone) {
        mParentMatrix = mParent->mWorldMatrix;
    } else {
        MatrixMultiply(mParentMatrix, mOffsetMatrix, mAttachMatrix);
        if (mBone) MatrixMultiply(mParentMatrix, mParentMatrix, gBoneLink.mWorldMatrix(*mBone));
        MatrixMultiply(mParentMatrix, mParentMatrix, mParent->mWorldMatrix);
    }

    if (mPlainModel) {
        MatrixMultiply(mWorldMatrix, mLocalMatrix, mParentMatrix);
    } else {
        MatrixMultiply(mWorldMatrix, mModelMatrix, mLocalMatrix);
        MatrixMultiply(mWorldMatrix, mWorldMatrix, mParentMatrix);
    }
}

bool MSceneNode::GetClientSocket(const MCString& /*name*/, SClientSocket& /*socket*/) {
    return false;
}

bool MSceneNode::GetHostSocket(const MCString& /*name*/, SHostSocket& /*socket*/) {
    return false;
}

void MSceneNode::ApplyEachBehavior() {
    for (size_t i = 0; i < mBehaviors.size(); ++i) {
        const MBehaviorPtr behavior = mBehaviors[i];  // it may remove itself
        behavior->Apply();
    }
}

void MSceneNode::AddChildrenToSceneManager(IMSceneManager* manager) {
    ForEachChild([&](const MSceneNodePtr& child) { manager->AddSceneNode(child, 0); });
}

void MSceneNode::OnAddToSceneManager(IMSceneManager* /*manager*/) {}

void MSceneNode::OnRmvFromSceneManager(IMSceneManager* /*manager*/) {}

void MSceneNode::RmvChildrenFromSceneManager(IMSceneManager* manager) {
    MVector<MSceneNodePtr> children;
    GetChildren(children);
    for (const MSceneNodePtr& child : children) manager->RmvSceneNodeFromRenderList(child);
}

void MSceneNode::SetLocalTrans(const MVector3& translation) {
    if (SameVector(translation, mLocalTrans)) return;
    mLocalTrans = translation;
    SetLocalDirty();
}

void MSceneNode::SetLocalScale(const MVector3& scale) {
    if (SameVector(scale, mLocalScale)) return;
    mLocalScale = scale;
    SetLocalDirty();
}

void MSceneNode::SetLocalRotation(const MMatrix& rotation) {
    if (&rotation == &mLocalRotation || SameRotation(rotation, mLocalRotation)) return;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) mLocalRotation.m[row][column] = rotation.m[row][column];
    }
    SetLocalDirty();
}

void MSceneNode::SetModelTrans(const MVector3& translation) {
    mModelTrans = translation;
    SetModelDirty();
}

void MSceneNode::SetModelScale(const MVector3& scale) {
    mModelScale = scale;
    SetModelDirty();
}

void MSceneNode::SetModelRotation(const MMatrix& rotation) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) mModelRotation.m[row][column] = rotation.m[row][column];
    }
    SetModelDirty();
}

void MSceneNode::UpdateLocalMatrix() {
    BuildStage(mLocalMatrix, mLocalScale, mLocalRotation, mLocalTrans);
}

void MSceneNode::UpdateModelMatrix() {
    BuildStage(mModelMatrix, mModelScale, mModelRotation, mModelTrans);
    mPlainModel = mModelMatrix == MMatrix::Identity;
}

void MSceneNode::TellListeners() {
    // Listeners may unregister while they are told, and may throw: the walk ends either way.
    struct ListenerWalk {
        explicit ListenerWalk(MSceneNode& node) : mNode(node) { ++mNode.mListenerWalks; }
        ~ListenerWalk() {
            if (--mNode.mListenerWalks == 0 && mNode.mListenersHaveGaps) mNode.CompactListeners();
        }
        MSceneNode& mNode;
    } walk(*this);
    for (size_t i = 0; i < mTransformListeners.size(); ++i) {
        const auto listener = mTransformListeners[i].HardRef();
        if (listener) listener->OnTransformChanged(this);
    }
}

void MSceneNode::SetBoneLink(const SBoneLink& link) {
    gBoneLink = link;
}

bool MSceneNode::AttachToBone(MBone* bone) {
    MAssert(!mBone, "node %s follows a bone already", mName.c_str());
    MAssert(bone, "node %s given no bone to follow", mName.c_str());
    MAssert(gBoneLink.mWorldMatrix && gBoneLink.mAttach, "node %s: no module links bones", mName.c_str());
    mAttachMatrix = MMatrix::Identity;
    mBone = bone;
    gBoneLink.mAttach(*bone, *this);
    SetLocalDirty();
    return true;
}

bool MSceneNode::DetachFromBone() {
    if (!mBone) return true;
    MBone* const bone = std::exchange(mBone, nullptr);
    if (gBoneLink.mDetach) gBoneLink.mDetach(*bone, *this);
    mAttachMatrix = MMatrix::Identity;
    return true;
}

MCString MSceneNode::GetAttachBoneName() const {
    return mBone && gBoneLink.mName ? gBoneLink.mName(*mBone) : MCString();
}

void MSceneNode::_SetParent(MSceneNode* parent, bool keepWorld, MBone* bone, const MMatrix& offset) {
    SettlePassedOver();
    // The old parent may hold the last strong reference: keep this node alive while it moves. A parent that does not
    // hold it may hold another node of its name.
    const bool held = IsHeldByParent();
    const MSceneNodePtr self = held ? mParent->GetChildByName(mName) : MSceneNodePtr();
    StopFollowingParent();
    if (mParent) {
        if (held) mParent->_RmvChild(mName);
        DetachFromBone();
        mAttachMatrix = MMatrix::Identity;
        mParentMatrix = MMatrix::Identity;
        mOffsetMatrix = MMatrix::Identity;
        mPlainParentSide = true;
    }
    mParent = parent;
    if (parent) LinkUnder(*parent, keepWorld, bone, offset);
}

void MSceneNode::LinkUnder(MSceneNode& parent, bool keepWorld, MBone* bone, const MMatrix& offset) {
    if (bone) {
        AttachToBone(bone);
    } else if (keepWorld) {
        mAttachMatrix = parent.mWorldMatrix.InverseSafe();
    } else {
        mAttachMatrix = MMatrix::Identity;
    }
    mOffsetMatrix = offset;
    mPlainParentSide = mAttachMatrix == MMatrix::Identity && mOffsetMatrix == MMatrix::Identity;
}

namespace {

/// From this many children on, a node keeps a table of their names.
constexpr size_t kIndexedChildren = 16;

}  // namespace

MSceneNode* MSceneNode::FindChild(const MString& name) const {
    if (mChildIndex) {
        const auto entry = mChildIndex->find(name);
        return entry == mChildIndex->end() ? nullptr : entry->second;
    }
    for (const SChild& child : mChildren) {
        if (child.mNode && child.mNode->mName == name) return child.mNode.Get();
    }
    return nullptr;
}

size_t MSceneNode::GetChildCount() const {
    if (mChildIndex) return mChildIndex->size();
    return static_cast<size_t>(
        std::count_if(mChildren.begin(), mChildren.end(), [](const SChild& child) { return child.mNode; }));
}

void MSceneNode::_AddChild(MSceneNodePtr child) {
    MAssert(child);
    MAssert(!FindChild(child->mName), "node %s has a child %s already", mName.c_str(), child->mName.c_str());
    SettlePassedOver();
    // The newcomer was not among the children that were found still.
    StirAncestors();
    if (child->mParent && child->mParent != this) {
        // Still held by another parent, which its changes would no longer reach.
        child->StirAncestors();
        child->mKind = EKind::kNotPlain;
    }
    if (mChildIndex) {
        mChildIndex->emplace(child->mName, child.Get());
    } else if (mChildren.size() + 1 >= kIndexedChildren) {
        mChildIndex = std::make_unique<MHashMap<MString, MSceneNode*>>();
        for (const SChild& known : mChildren) {
            if (known.mNode) mChildIndex->emplace(known.mNode->mName, known.mNode.Get());
        }
        mChildIndex->emplace(child->mName, child.Get());
    }
    child->StopFollowingParent();
    child->mParent = this;
    child->mSlot = static_cast<uint32_t>(mChildren.size());
    mChildren.push_back({std::move(child), false});
}

void MSceneNode::_RmvChild(const MString& name) {
    SettlePassedOver();
    MSceneNode* const child = FindChild(name);
    if (!child) return;
    if (mChildIndex) mChildIndex->erase(name);
    const auto slot =
        std::find_if(mChildren.begin(), mChildren.end(), [child](const SChild& c) { return c.mNode.Get() == child; });
    if (slot == mChildren.end()) return;
    // No longer under this node, even while someone else still holds it.
    if (child->mParent == this) child->mParent = nullptr;
    child->mHeldStill = false;
    if (mChildWalks > 0) {
        // A walk is reading the vector by index: leave a gap for it to step over.
        if (!mLeftDuringWalk) mLeftDuringWalk = std::make_unique<MVector<MSceneNodePtr>>();
        mLeftDuringWalk->push_back(std::move(slot->mNode));
        slot->mStill = false;
        mChildrenHaveGaps = true;
    } else {
        const size_t at = static_cast<size_t>(slot - mChildren.begin());
        mChildren.erase(slot);
        NumberSlots(at);
    }
}

void MSceneNode::_RmvChild(const MSceneNodePtr& child) {
    if (child) _RmvChild(child->mName);
}

MSceneNodePtr MSceneNode::GetChildByName(const MString& name) const {
    const MSceneNode* const found = FindChild(name);
    if (!found) return {};
    for (const SChild& child : mChildren) {
        if (child.mNode.Get() == found) return child.mNode;
    }
    return {};
}

void MSceneNode::GetChildren(MVector<MSceneNodePtr>& out) const {
    for (const SChild& child : mChildren) {
        if (child.mNode) out.push_back(child.mNode);
    }
}

size_t MSceneNode::GetAllChildNodeCount() const {
    size_t count = 0;
    for (const SChild& child : mChildren) {
        if (child.mNode) count += 1 + child.mNode->GetAllChildNodeCount();
    }
    return count;
}

void MSceneNode::EndChildWalk() {
    std::erase_if(mChildren, [](const SChild& child) { return !child.mNode; });
    NumberSlots(0);
    mChildrenHaveGaps = false;
    // Releasing them may destroy them, and whatever they own: this node stays consistent meanwhile.
    const std::unique_ptr<MVector<MSceneNodePtr>> left = std::move(mLeftDuringWalk);
}

void MSceneNode::CompactListeners() {
    std::erase_if(mTransformListeners, [](const TransformListenerWPtr& l) { return l == TransformListenerWPtr(); });
    mListenersHaveGaps = false;
}

void MSceneNode::SetActive(bool active) {
    mActive = active;
    ForEachChild([active](MSceneNode& child) { child.SetActive(active); });
}

bool MSceneNode::AddBehavior(MBehaviorPtr behavior) {
    MAssert(behavior);
    if (GetBehaviorByType(behavior->GetType())) return false;
    // A behaviour that refuses the node would work on nothing.
    if (!behavior->AttachSceneNode(this)) return false;
    mBehaviors.push_back(std::move(behavior));
    StirAncestors();
    return true;
}

MBehaviorPtr MSceneNode::GetBehaviorByType(IMBehavior::EBehaviorType type) const {
    for (const MBehaviorPtr& behavior : mBehaviors) {
        if (behavior->GetType() == type) return behavior;
    }
    return {};
}

bool MSceneNode::RmvBehavior(IMBehavior::EBehaviorType type) {
    const auto found = std::find_if(mBehaviors.begin(), mBehaviors.end(),
                                    [type](const MBehaviorPtr& b) { return b->GetType() == type; });
    if (found == mBehaviors.end()) return false;
    mBehaviors.erase(found);
    return true;
}

MAnimationCtrlPtr MSceneNode::GetMeshAnimCtrlByType(int type) const {
    for (const MAnimationCtrlPtr& controller : mMeshAnimCtrls) {
        if (controller->GetCtrlType() == type) return controller;
    }
    return {};
}

void MSceneNode::UpdateMaxAnimTime() {
    float longest = 0;
    for (const MAnimationCtrlPtr& controller : mMeshAnimCtrls)
        longest = std::max(longest, controller->GetAnimTotalTime());
    for (const MAnimationCtrlPtr& controller : mMatlAnimCtrls) {
        if (controller->GetAnimationData()) longest = std::max(longest, controller->GetAnimTotalTime());
    }
    mMaxAnimTime = longest;
}

void MSceneNode::RegisterTransfromChangeListener(TransformListenerWPtr listener) {
    MAssert(listener != TransformListenerWPtr(), "an empty transform listener for %s", mName.c_str());
    mTransformListeners.push_back(std::move(listener));
}

void MSceneNode::UnRegisterTransformChangeListener(TransformListenerWPtr listener) {
    MAssert(listener != TransformListenerWPtr(), "an empty transform listener for %s", mName.c_str());
    const auto found = std::find(mTransformListeners.begin(), mTransformListeners.end(), listener);
    if (found == mTransformListeners.end()) return;
    if (mListenerWalks > 0) {
        *found = TransformListenerWPtr();
        mListenersHaveGaps = true;
    } else {
        mTransformListeners.erase(found);
    }
}

void SynchronizeTransformation(MSceneNode* dst, const MSceneNode* src) {
    MAssert(dst && src);
    // Its parent pointer may name a node that does not hold it: its own changes could then not reach its holder.
    dst->StirAncestors();
    dst->mKind = MSceneNode::EKind::kNotPlain;
    dst->mModelMatrix = src->mModelMatrix;
    dst->mPlainModel = src->mPlainModel;
    dst->mLocalMatrix = src->mLocalMatrix;
    // It follows the same bone as src, registered with it, so that the bone lets it go when it goes.
    if (dst->mBone != src->mBone) {
        dst->DetachFromBone();
        dst->mBone = src->mBone;
        if (dst->mBone && gBoneLink.mAttach) gBoneLink.mAttach(*dst->mBone, *dst);
    }
    dst->mAttachMatrix = src->mAttachMatrix;
    // The parent does not hold it: it tells it when it goes, as it tells its children.
    dst->StopFollowingParent();
    dst->mParent = src->mParent;
    if (dst->mParent && !dst->IsHeldByParent()) {
        auto& followers = dst->mParent->mFollowers;
        if (!followers) followers = std::make_unique<MVector<MSceneNode*>>();
        followers->push_back(dst);
    }
    dst->mParentMatrix = src->mParentMatrix;
    dst->mPlainParentSide = dst->mOffsetMatrix == MMatrix::Identity && dst->mAttachMatrix == MMatrix::Identity;
}

}  // namespace Fennibar
