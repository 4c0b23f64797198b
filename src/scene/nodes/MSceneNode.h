#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

#include "base/containers/MHashMap.h"
#include "base/containers/MVector.h"
#include "base/math/MMatrix.h"
#include "base/math/MVector3.h"
#include "base/memory/MRefCountPtr.h"
#include "base/text/MString.h"
#include "scene/animation/IMAnimationController.h"
#include "scene/animation/IMAnimationData.h"
#include "scene/behaviors/IMBehavior.h"

namespace Fennibar {

class IMSceneManager;
class MBone;
class MModelNode;
class MSceneNode;
struct SClientSocket;
struct SHostSocket;

using MSceneNodePtr = MRefCountPtr<MSceneNode>;

/// What kind of node a scene node is. The codes are those that asset files and the scene managers dispatch on.
enum ESceneNodeType : int32_t {
    SNT_SkinMesh = 1,
    SNT_Sprite = 4,
    SNT_Asset = 8,
    SNT_Particle = 9,
    SNT_Trail = 10,
    SNT_Ribbon = 11,
    SNT_2DPlane = 12,
    SNT_3DPlane = 13,
    SNT_Ring = 15,
    SNT_Paraboloid = 16,
    SNT_3DGrid = 17,
    SNT_Grid3D = 18,
    SNT_EffectAudio = 19,
    SNT_EffectSprite = 20,
    SNT_SubEffect = 21,
    SNT_MotionBlur = 22,
    SNT_CameraShake = 23,
    SNT_ScreenPlane = 24,
    SNT_AnimationMesh = 26,
    SNT_SimpleMesh = 27,
    SNT_Camera = 28,
    SNT_Light = 29,
    SNT_SpaceWrapper = 30,
    SNT_ModelGroup = 31,
    SNT_ParticleEmitter = 34,
    SNT_LightModel = 35,
    SNT_AudioSource = 38,
    SNT_AudioListener = 39,
    SNT_EnergyShadow = 40,
};

/// The coarse family of a node.
enum ESceneNodeMacroType : int32_t {
    SNMT_Model = 0,
    SNMT_Camera = 1,
    SNMT_Light = 2,
    SNMT_ParticleEmitter = 4,
    SNMT_AudioListener = 5,
};

/// A node of the 3D scene graph: a name unique among its siblings, a two-stage transform (the model stage that
/// animation and behaviours write, the local stage that the owner writes) placed under a parent, and the clock of an
/// animation controller that drives the mesh and material controllers attached to it. Row vectors: world = model x
/// local x parent side, where the parent side is offset x attach x (bone) x parent world.
///
/// Nodes are shared through MSceneNodePtr; a node owns its children and knows its parent by a plain pointer. Main
/// thread only. Nodes start on a cache line, so that what an update reads of them fills as few lines as it can.
/// Changing the hierarchy from inside an update (a transform listener removing or re-linking a node) is
/// safe: a node taken out while its parent walks its children lives until that walk ends, a node taken out of a
/// subtree before its turn is not visited there, and no node is updated twice in one update pass.
///
/// A node remembers which of its children are still: a plain scene node that neither plays, nor has behaviours,
/// nor is dirty, holds its parent's 2D position, and has only still children. An unforced update of a still child
/// would change nothing but its pass marks, so the update passes over it without touching it. Whatever could stir a
/// node (a setter, Play, a behaviour, a new child, a 2D position) tells its ancestors at once.
class alignas(64) MSceneNode : public IMAnimationController {
public:
    /// Nodes lie on cache lines of their own. The C library's aligned allocation splits a larger block every time,
    /// which makes building and dropping many nodes slow; these take a plain block with room to align in, and keep
    /// the blocks of nodes that went, up to about what a large scene takes, for the nodes that come next. The block
    /// knows its node's size, since a node whose constructor throws is given back without one.
    static void* operator new(size_t size, std::align_val_t alignment);
    static void operator delete(void* node, std::align_val_t alignment) noexcept;

    /// Told after a node's world transform has been rebuilt.
    class IMTransformListener {
    public:
        virtual ~IMTransformListener() = default;
        virtual void OnTransformChanged(MSceneNode* node) = 0;
    };
    using TransformListenerWPtr = MRefCountWPtr<IMTransformListener>;

    /// Attribute bits.
    static constexpr uint8_t kAttrModel = 1u << 0;
    static constexpr uint8_t kAttrInOctree = 1u << 1;  ///< The octree scene manager keeps the node in its octree.
    static constexpr uint8_t kAttrDefault = (1u << 1) | (1u << 2);

    /// What a node needs of the bone it follows. The module that has skeletons fills it in at start-up; until then
    /// no node can follow a bone.
    struct SBoneLink {
        /// The bone's matrix in its skeleton's space.
        const MMatrix& (*mWorldMatrix)(const MBone& bone) = nullptr;
        /// Tells the bone that the node hangs on it, so that it marks the node whenever it moves; and the reverse.
        void (*mAttach)(MBone& bone, MSceneNode& node) = nullptr;
        void (*mDetach)(MBone& bone, MSceneNode& node) = nullptr;
        const MCString& (*mName)(const MBone& bone) = nullptr;
    };
    static void SetBoneLink(const SBoneLink& link);

    /// Counts the names made by NextName.
    static int sIDGenerator;
    /// "Unname_<n>" with the next number.
    static MString NextName();

    /// Opens one update pass over several trees, for as long as it lives: a node that moves from one tree to another
    /// during the pass is updated at most once. An update begun outside any pass opens its own.
    class UpdatePass {
    public:
        UpdatePass();
        UpdatePass(const UpdatePass&) = delete;
        UpdatePass& operator=(const UpdatePass&) = delete;
        ~UpdatePass();
    };

    /// Stopped, unparented, active, in no scene and in no space, with the local transform to be built.
    MSceneNode(const MString& name, ESceneNodeType type, ESceneNodeMacroType macroType);
    MSceneNode(const MSceneNode&) = delete;
    MSceneNode& operator=(const MSceneNode&) = delete;
    /// Leaves the parent, unparents every child (which other owners may keep) and leaves the followed bone.
    ~MSceneNode() override;

    // The controller. Each passes on to the mesh and then the material controllers; Play also plays the children.

    void Play() override;
    void Reset(float time, bool restoreRepeats) override;
    void Pause() override;
    void Stop() override;
    /// Nothing unless playing: advances the clock by dt x play speed and every controller by dt, then wraps or stops.
    void AdvanceTime(float dt) override;
    /// The node's time becomes t x play speed; the controllers seek to t.
    void SeekToTime(float t) override;
    void SetPlaySpeed(float speed) override;
    IMAnimationData* GetAnimationData() override { return nullptr; }
    void SetRepeatTime(int count) override;
    /// As for any controller; a node that may now play tells its ancestors.
    void Synchronize(const IMAnimationController* other) override;

    virtual bool IsEffectNode() const { return false; }
    /// This node as a model node, or null: a plain node may carry the model macro type too.
    virtual MModelNode* AsModelNode() { return nullptr; }
    virtual const MMatrix& GetLocalTransMatrix() const { return mLocalMatrix; }
    virtual const MVector3& GetLocalTrans() const { return mLocalTrans; }

    /// One frame of the node and its subtree: advance, apply the behaviours, rebuild the transform when forced or
    /// dirty (then tell the listeners), and update every child with dt x play speed, forced when this node changed.
    virtual void UpdateNodeByElapseTime(float dt, bool force);
    /// Rebuilds the dirty stages and the world matrix; the caller clears the dirty marks.
    virtual void UpdateTransformMatrix();

    /// Null: only nodes with skeletons have bones.
    virtual MBone* GetBoneByName(const MCString& /*name*/) { return nullptr; }
    /// False: only nodes with sockets have them.
    virtual bool GetClientSocket(const MCString& name, SClientSocket& socket);
    virtual bool GetHostSocket(const MCString& name, SHostSocket& socket);

    /// Applies every behaviour, in the order they were added.
    virtual void ApplyBehaviors() {
        if (!mBehaviors.empty()) ApplyEachBehavior();
    }
    /// Registers every child with the scene manager, in space 0.
    virtual void AddChildrenToSceneManager(IMSceneManager* manager);
    virtual void OnAddToSceneManager(IMSceneManager* manager);
    virtual void OnRmvFromSceneManager(IMSceneManager* manager);
    /// Takes every child out of the manager's render lists.
    virtual void RmvChildrenFromSceneManager(IMSceneManager* manager);
    virtual void SetSpaceId(int id) { mSpaceId = id; }
    virtual int GetSpaceId() const { return mSpaceId; }
    /// Run between a node's own update and its children's.
    virtual void OnBeforeUpdateChildren() {}

    // Identity.

    const MString& GetName() const { return mName; }
    ESceneNodeType GetNodeType() const { return mNodeType; }
    ESceneNodeMacroType GetMacroType() const { return mMacroType; }
    uint8_t GetAttributes() const { return mAttributes; }
    void SetAttributes(uint8_t bits) { mAttributes = bits; }

    // The transform. The local setters store and mark only a value that differs (exactly) from the stored one.

    void SetLocalTrans(const MVector3& translation);
    void SetLocalScale(const MVector3& scale);
    /// Only the upper 3 x 3 is used.
    void SetLocalRotation(const MMatrix& rotation);
    const MVector3& GetLocalScale() const { return mLocalScale; }
    const MMatrix& GetLocalRotation() const { return mLocalRotation; }

    /// The model stage is written every frame by its drivers, so these always mark it.
    void SetModelTrans(const MVector3& translation);
    void SetModelScale(const MVector3& scale);
    void SetModelRotation(const MMatrix& rotation);
    const MVector3& GetModelTrans() const { return mModelTrans; }
    const MVector3& GetModelScale() const { return mModelScale; }
    const MMatrix& GetModelRotation() const { return mModelRotation; }
    const MMatrix& GetModelMatrix() const { return mModelMatrix; }

    void UpdateLocalMatrix();
    void UpdateModelMatrix();
    /// Tells every live transform listener.
    void OnTransformChange() {
        if (!mTransformListeners.empty()) TellListeners();
    }

    bool IsLocalDirty() const { return mLocalDirty; }
    bool IsModelDirty() const { return mModelDirty; }
    void SetLocalDirty() {
        mLocalDirty = true;
        StirAncestors();
    }
    void SetModelDirty() {
        mModelDirty = true;
        StirAncestors();
    }

    const MMatrix& GetOffsetMatrix() const { return mOffsetMatrix; }
    const MMatrix& GetAttachMatrix() const { return mAttachMatrix; }
    /// Everything above the node: offset, attach, bone and the parent's world matrix.
    const MMatrix& GetParentMatrix() const { return mParentMatrix; }
    /// Kept by the nodes that need it, never by the base.
    const MMatrix& GetInvParentMatrix() const { return mInvParentMatrix; }
    void SetInvParentMatrix(const MMatrix& m) { mInvParentMatrix = m; }
    const MMatrix& GetWorldMatrix() const { return mWorldMatrix; }
    MVector3 GetWorldPosition() const { return {mWorldMatrix.m[3][0], mWorldMatrix.m[3][1], mWorldMatrix.m[3][2]}; }

    // Bones.

    /// Asserts when a bone is already followed, none is given, or no module links bones.
    bool AttachToBone(MBone* bone);
    /// Always true.
    bool DetachFromBone();
    MBone* GetAttachBone() const { return mBone; }
    /// Empty when no bone is followed.
    MCString GetAttachBoneName() const;

    // The hierarchy, for the scene managers' link operations.

    /// Leaves the current parent (and bone), then hangs under `parent`, following `bone` when given; with `keepWorld`
    /// and no bone the attach matrix cancels the parent's current world matrix. A null parent only unlinks.
    void _SetParent(MSceneNode* parent, bool keepWorld, MBone* bone, const MMatrix& offset);
    /// Asserts when a child of that name exists.
    void _AddChild(MSceneNodePtr child);
    /// The child also forgets its parent.
    void _RmvChild(const MString& name);
    void _RmvChild(const MSceneNodePtr& child);

    MSceneNode* GetParent() const { return mParent; }
    /// Empty when there is no child of that name.
    MSceneNodePtr GetChildByName(const MString& name) const;
    size_t GetChildCount() const;
    /// Appends every child, in update order.
    void GetChildren(MVector<MSceneNodePtr>& out) const;
    /// Calls fn(MSceneNode&) or fn(const MSceneNodePtr&) for every child, in update order. The walk may change the
    /// children: a child removed before its turn is skipped, one added is visited.
    template <class F>
    void ForEachChild(F&& fn);
    /// The number of all descendants.
    size_t GetAllChildNodeCount() const;

    /// Of this node and every descendant.
    void SetActive(bool active);
    bool IsActive() const { return mActive; }
    bool IsInScene() const { return mInScene; }
    void SetInScene(bool inScene) { mInScene = inScene; }

    /// The position of the owning 2D object, passed down to every child on each update.
    void Set2DPosition(int x, int y) {
        if (x == m2DPosX && y == m2DPosY) return;
        m2DPosX = x;
        m2DPosY = y;
        StirChildren();
        StirAncestors();
    }
    int Get2DPosX() const { return m2DPosX; }
    int Get2DPosY() const { return m2DPosY; }

    // Behaviours: at most one of each type.

    /// False when one of that type is attached already, or when the behaviour refuses the node.
    bool AddBehavior(MBehaviorPtr behavior);
    /// The first of that type, or empty.
    MBehaviorPtr GetBehaviorByType(IMBehavior::EBehaviorType type) const;
    /// Removes the first of that type, keeping the order of the others.
    bool RmvBehavior(IMBehavior::EBehaviorType type);

    // Controllers, filled by asset data and mesh nodes.

    MVector<MAnimationCtrlPtr>& GetMeshAnimCtrls() { return mMeshAnimCtrls; }
    MVector<MAnimationCtrlPtr>& GetMatlAnimCtrls() { return mMatlAnimCtrls; }
    /// The first mesh controller of that controller type, or empty.
    MAnimationCtrlPtr GetMeshAnimCtrlByType(int type) const;
    /// The cycle becomes the longest total time among the mesh controllers and the material controllers that play
    /// data; 0 without any.
    void UpdateMaxAnimTime();

    /// Asserts on an empty pointer.
    void RegisterTransfromChangeListener(TransformListenerWPtr listener);
    /// Removes the first registration of that listener.
    void UnRegisterTransformChangeListener(TransformListenerWPtr listener);

protected:
    friend void SynchronizeTransformation(MSceneNode* dst, const MSceneNode* src);

    /// The world matrix, for nodes that place themselves.
    void SetWorldMatrix(const MMatrix& m) { mWorldMatrix = m; }

private:
    /// Marks the walk of the children, during which removals leave empty slots.
    class ChildWalk;

    /// How many children ahead a walk fetches a child's start.
    static constexpr size_t kHeadsAhead = 4;
    // Inlined always: a call that only prefetches counts as free of effects, and the compiler may drop it.

    /// Fetches the first two lines of the node, all that an update of a node that does not change reads.
    [[gnu::always_inline]] void PrefetchHead() const;
    /// Fetches what updating this node reads, and with `rebuild` what rebuilding its transform does.
    [[gnu::always_inline]] void PrefetchForUpdate(bool rebuild) const;
    template <class F, class P>
    void WalkChildren(F& fn, P&& prefetch);

    void ApplyEachBehavior();
    void TellListeners();
    /// This node may no longer be still, nor any of its ancestors.
    void StirAncestors() {
        if (mHeldStill) StirAbove();
    }
    void StirAbove();
    /// None of the children holds this node's 2D position any more.
    void StirChildren();
    /// Whether an unforced update of this node would change nothing but pass marks: only true of a plain node.
    bool IsStill();
    /// Renumbers the children's slots from `first` on.
    void NumberSlots(size_t first);
    /// Gives the nodes of the subtrees passed over in this pass the mark that a walk through them would have left,
    /// before the hierarchy changes and a node of them moves where it could be visited again.
    static void SettlePassedOver();
    /// Lists this node, once a pass, among those that passed over a still child.
    void NotePassedOver();
    void MarkSubtreeVisited(unsigned pass);
    void LinkUnder(MSceneNode& parent, bool keepWorld, MBone* bone, const MMatrix& offset);
    /// Whether the parent's child of this node's name is this node.
    bool IsHeldByParent() const;
    /// Leaves the parent's followers, if it is one of them.
    void StopFollowingParent();
    void EndChildWalk();
    void CompactListeners();
    /// The child of that name, or null.
    MSceneNode* FindChild(const MString& name) const;

    // What every update reads comes first, so that a node costs few cache lines. The first two lines hold all that
    // a node which does not change reads: the clock, the pass mark, the dirty marks, the children, the behaviours and
    // the 2D position its parent hands down. Next come what a rebuild reads and writes, the local stage and the three
    // matrices of the world transform; what only set-up, linking and the model stage touch lies behind them.

    /// The update pass that last visited this node.
    unsigned mUpdatePass = 0;
    /// Where this node stands in its parent's children.
    uint32_t mSlot = 0;

protected:
    bool mLocalDirty = true;
    bool mModelDirty = false;

private:
    /// Set whenever the parent holds this node as still; it may stay set a while after the parent stopped doing so.
    bool mHeldStill = false;
    /// A child, and whether it was found still when last updated and nothing stirred it since.
    struct SChild {
        MSceneNodePtr mNode;
        bool mStill = false;
    };
    /// Owning, in update order; empty slots only while a walk runs.
    MVector<SChild> mChildren;

protected:
    MVector<MBehaviorPtr> mBehaviors;

private:
    // Written only here, so that a still subtree is known to hold its root's position.
    int m2DPosX = 0;
    int m2DPosY = 0;
    bool mChildrenHaveGaps = false;
    bool mListenersHaveGaps = false;

protected:
    // Culling reads these too.
    bool mActive = true;
    bool mInScene = false;
    ESceneNodeType mNodeType;
    ESceneNodeMacroType mMacroType;
    int mSpaceId = -1;
    uint8_t mAttributes = kAttrDefault;

private:
    /// Whether the node is a plain scene node, whose update does only what this class does: known at the first ask.
    /// A node that took over another's placement, or that two parents hold, knows a parent pointer that may not reach
    /// every holder, and is never taken as still.
    enum class EKind : uint8_t { kUnknown, kPlain, kNotPlain };
    EKind mKind = EKind::kUnknown;
    /// Whether the offset, attach and model stages are known to be the identity, which the update then skips.
    bool mPlainParentSide = true;
    bool mPlainModel = true;
    int mChildWalks = 0;
    MVector<TransformListenerWPtr> mTransformListeners;

protected:
    MSceneNode* mParent = nullptr;
    MBone* mBone = nullptr;
    MVector3 mLocalTrans{0, 0, 0};
    MVector3 mLocalScale{1, 1, 1};

    MMatrix mLocalMatrix;
    MMatrix mParentMatrix;
    MMatrix mWorldMatrix;
    MMatrix mLocalRotation;

    MVector<MAnimationCtrlPtr> mMeshAnimCtrls;
    MVector<MAnimationCtrlPtr> mMatlAnimCtrls;
    MVector3 mModelTrans{0, 0, 0};
    MVector3 mModelScale{1, 1, 1};
    MMatrix mModelRotation;
    MMatrix mModelMatrix;
    MMatrix mOffsetMatrix;
    MMatrix mAttachMatrix;
    MMatrix mInvParentMatrix;

    MString mName;

private:
    int mListenerWalks = 0;
    /// The pass in which this node last passed over a still child, and the next node that did so in that pass.
    unsigned mPassedOverPass = 0;
    MSceneNode* mNextPassedOver = nullptr;
    /// Children taken out while a walk runs, kept alive until it ends: one of them may be the node being updated. Made
    /// when first needed, which keeps the node small.
    std::unique_ptr<MVector<MSceneNodePtr>> mLeftDuringWalk;
    /// Name to child, for look-ups and the uniqueness of names, made once a node has many children: a few are
    /// searched by name faster than a table is kept.
    std::unique_ptr<MHashMap<MString, MSceneNode*>> mChildIndex;
    /// The nodes that took their parent pointer from a child of this node (SynchronizeTransformation) without being
    /// held here: they are unparented when this node goes. Made when first needed.
    std::unique_ptr<MVector<MSceneNode*>> mFollowers;
};

/// Copies the model, local, attach and parent-side matrices, the parent pointer and the bone of src into dst; not the
/// world matrix and not the dirty marks. The parent does not hold dst, and unparents it when it goes; dst follows the
/// bone as long as the bone lives.
void SynchronizeTransformation(MSceneNode* dst, const MSceneNode* src);

class MSceneNode::ChildWalk {
public:
    explicit ChildWalk(MSceneNode& node) : mNode(node) { ++mNode.mChildWalks; }
    ChildWalk(const ChildWalk&) = delete;
    ChildWalk& operator=(const ChildWalk&) = delete;
    ~ChildWalk() {
        if (--mNode.mChildWalks == 0 && mNode.mChildrenHaveGaps) mNode.EndChildWalk();
    }

private:
    MSceneNode& mNode;
};

inline void MSceneNode::PrefetchHead() const {
    __builtin_prefetch(this);
    __builtin_prefetch(reinterpret_cast<const char*>(this) + 64);
}

inline void MSceneNode::PrefetchForUpdate(bool rebuild) const {
    PrefetchHead();
    if (!rebuild) return;
    __builtin_prefetch(&mParent);
    __builtin_prefetch(&mLocalMatrix);
    __builtin_prefetch(&mParentMatrix);
    __builtin_prefetch(&mWorldMatrix);
    __builtin_prefetch(&mLocalRotation);
}

template <class F>
void MSceneNode::ForEachChild(F&& fn) {
    WalkChildren(fn, [](const MSceneNode& next) { next.PrefetchHead(); });
}

template <class F, class P>
void MSceneNode::WalkChildren(F& fn, P&& prefetch) {
    const ChildWalk walk(*this);
    for (size_t i = 0; i < mChildren.size(); ++i) {
        // A child taken out during its turn stays alive until the walk ends.
        if (!mChildren[i].mNode) continue;
        // Children lie apart in memory: while this one is at work, fetch the start of one some turns ahead.
        if (i + kHeadsAhead < mChildren.size() && mChildren[i + kHeadsAhead].mNode) {
            prefetch(*mChildren[i + kHeadsAhead].mNode);
        }
        if constexpr (std::is_invocable_v<F&, const MSceneNodePtr&>) {
            const MSceneNodePtr child = mChildren[i].mNode;
            fn(child);
        } else {
            fn(*mChildren[i].mNode.Get());
        }
    }
}

}  // namespace Fennibar
