#pragma once

#include <utility>

#include "fx/effect/MAssetEffectData.h"
#include "render/VertexElement.h"

namespace Fennibar {

class IMEffectContext;
class MEffectNode;
using MEffectNodePtr = MRefCountPtr<MEffectNode>;

/// The scene node of one effect element: it owns the element's timing. Its parent (an asset node, or another effect
/// node) hands it the parent's clock each frame through EffectUpdate; the node opens when the parent's time reaches
/// the element's start, plays its periods, and is hidden and stopped when its life is over. Visibility, stops and
/// resets pass down to the child effect nodes that FollowParentFilter admits. Each kind builds itself in InitNode,
/// which its constructor calls. Main thread only; the element is kept alive by the node's attached asset data.
class MEffectNode : public MModelNode {
public:
    /// Stopped, in depth priority group 7, visible, with the element's present priority and life time.
    MEffectNode(const MString& name, ESceneNodeType type, MAssetEffectData* element);
    ~MEffectNode() override;

    // The controller.

    /// Plays when repeats are left and the period has a length, and then plays the controllers; otherwise stops.
    void Play() override;
    /// Back to the element's placement, clock to t, then the same for the child effect nodes; nothing when t is the
    /// current time already.
    void Reset(float t, bool restoreRepeats) override;
    /// Stops, then Reset(0, true), then stops the controllers.
    void Stop() override;
    bool IsEffectNode() const override { return true; }
    /// InitNode, then new renders for the current frame.
    void UpdateFromAssetData() override;
    /// The model node's rule, lowered to the distance of the scene render's fog.
    void CalcViewPriority() override;

    // What the kinds fill in.

    /// Builds the node from its element.
    virtual void InitNode() = 0;
    /// Shows or hides this node, unless stopped, and the admitted child effect nodes.
    virtual void SetVisibleAll(bool visible);
    /// Run every frame after the node's own clock moved: dt is 0 on a frame that wrapped or stopped it, `changed`
    /// whether its transform was rebuilt.
    virtual void UpdateSlaveByElapseTime(float dt, bool changed);
    /// Hides and stops this node and the admitted child effect nodes.
    virtual void StopAll();
    /// The start and end positions and the UV scales of the effect's owner.
    virtual void UpdateContext(IMEffectContext* context);
    /// 0: the alpha blend.
    virtual uint32_t GetBlendMode() const { return 0; }
    /// Whether a child takes part in this node's timing, visibility and stops.
    virtual bool FollowParentFilter(const MSceneNodePtr& child) const;

    // Used by the asset node and by other kinds.

    /// The per-frame entry: t is the parent's time before this frame, dt the parent's elapsed time, timeScale the
    /// product of the ancestors' play speeds; visible is what an opened node shows as.
    void EffectUpdate(float t, float dt, float timeScale, bool visible, bool force);
    /// 0 to 3; asserts above.
    void SetPresentPriority(EEffectPresentPriority priority);
    EEffectPresentPriority GetPresentPriority() const { return mPresentPriority; }
    uint32_t GetRenderLayer() const { return mElement->mRenderLayer; }
    std::pair<float, float> GetLifeSpan() const { return mElement->GetLifeSpan(); }
    float GetLifeTime() const { return mLifeTime; }
    MAssetEffectData* GetElement() const { return mElement; }
    /// Puts the node back on its element's translation, rotation and scale.
    void ResetSelfPos();
    /// The same for the node and every child effect node.
    void ResetPos();

    /// Takes the periods that `time` has passed off it, a repeat for each, while repeats are left (`left` may go
    /// below 0): what a wrap of an effect's clock does. At least one period is passed.
    static void PassPeriods(double& time, float period, int64_t& left);

protected:
    /// Advances the clock and the controllers; true when the period wrapped or the node stopped.
    bool AdvanceSelfTime(float dt);
    /// Advances, rebuilds the transform when forced or moved, runs UpdateSlaveByElapseTime; answers whether the
    /// transform was rebuilt.
    bool UpdateSelfByElapseTime(float dt, bool force);
    /// Stop, release the controllers, the element's controllers, period, repeat count and play speed: what every
    /// kind's InitNode does when it does not start from MEffectCommonNode's.
    void InitTiming();
    /// Calls fn(MEffectNode&) for every child effect node that FollowParentFilter admits.
    template <class F>
    void ForEachFollowingEffect(F&& fn);

    MAssetEffectData* mElement;
    EEffectPresentPriority mPresentPriority;
    float mLifeTime;
};

/// An effect node drawn as textured geometry with its element's material: the base of planes, grids, ribbons, trails,
/// rings, paraboloids and screen planes. Kinds build their geometry after MEffectCommonNode::InitNode and draw it in
/// DrawMesh, which the render calls with the states applied.
class MEffectCommonNode : public MEffectNode {
public:
    MEffectCommonNode(const MString& name, ESceneNodeType type, MAssetEffectCommonData* element);
    ~MEffectCommonNode() override;

    /// Timing, depth priority group, material wrapper and the controllers of material and element.
    void InitNode() override;
    /// The effect render, for targets of usage 0, 8 and 10.
    bool CreateNodeRender(IMRenderTarget* target) override;
    /// The node's material wrapper; asserts without one.
    const void* GetMaterialPassData2(int, int, int) const override;
    uint32_t GetBlendMode() const override { return mCommonElement->mBlendMode; }

    /// The layout of the vertices that DrawMesh sends: SVertexEffect unless a kind says otherwise.
    virtual const MVertexElementList& GetVertexDeclarationData() const;
    /// Draws the geometry; the base asserts.
    virtual void DrawMesh();
    /// world x view x projection of the target, the view moved along its z axis by the element's depth offset.
    virtual MMatrix GetWorldViewProjMatrix(IMRenderTarget* target) const;

    IMMaterialPassData* GetMaterialWrapper() const { return mMaterial.Get(); }
    MAssetEffectCommonData* GetCommonElement() const { return mCommonElement; }

protected:
    /// For kinds whose element has no material of its own (particle systems take their shape's): the kind answers
    /// GetBlendMode and GetWorldViewProjMatrix itself.
    MEffectCommonNode(const MString& name, ESceneNodeType type, MAssetEffectData* element);

    MRefCountPtr<IMMaterialPassData> mMaterial;
    MAssetEffectCommonData* mCommonElement;
};

template <class F>
void MEffectNode::ForEachFollowingEffect(F&& fn) {
    ForEachChild([&](const MSceneNodePtr& child) {
        if (child->IsEffectNode() && FollowParentFilter(child)) fn(static_cast<MEffectNode&>(*child));
    });
}

}  // namespace Fennibar
