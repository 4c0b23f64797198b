/*
 * Tests what a model node keeps for drawing: policy bits, a colour mask built from several
 * factors, world boxes, view priority and one renderer per target. Several setters can also pass
 * their value down the tree, so small trees are linked by hand to see how far it travels. Boxes,
 * priorities and positions are read after an update, which derives them from the local state. A
 * world matrix set from outside holds only until the next such rebuild.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/log/MAssert.h"
#include "scene/lights/MLightNode.h"
#include "scene/nodes/MModelNode.h"

namespace Fennibar {
namespace {

MModelNodePtr Model(const MString& name) {
    return MakeRefCounted<MModelNode>(name, SNT_Asset);
}

void Link(const MSceneNodePtr& child, MSceneNode* parent) {
    // Both directions are needed: the child learns its parent, and the parent gets a child to walk
    // to when it updates or passes values down.
    child->_SetParent(parent, false, nullptr, MMatrix::Identity);
    parent->_AddChild(child);
}

/// Writes what it is asked into a shared log.
class LoggingRender : public IMNodeRender {
public:
    LoggingRender(MString* log, char tag) : mLog(log), mTag(tag) {}
    // Capitals stand for on and small letters for off, so a log shows the order as well as the
    // number of the calls.
    void EnableWireMode() override { *mLog += 'W'; }
    void DisableWireMode() override { *mLog += 'w'; }
    void Render() override { *mLog += mTag; }

private:
    // The log is borrowed, so the string must outlive the renderer.
    MString* mLog;
    char mTag;
};

IMRenderTarget* Target(uintptr_t n) {
    // A made-up address serves as the key of a target. It is for comparing only and must not be
    // dereferenced.
    return reinterpret_cast<IMRenderTarget*>(n);
}

TEST(ModelNode, StartsVisibleInTheDefaultGroupAsAModel) {
    const auto node = Model("m");
    EXPECT_EQ(node->GetMacroType(), SNMT_Model);
    EXPECT_EQ(node->GetAttributes(), 7);
    // Bit 4, the visible bit, is the one policy set at the start.
    EXPECT_EQ(node->GetRenderPolicy().mBits, 0x10u);
    EXPECT_EQ(node->GetDPG(), MModelNode::DPG_Default);
    EXPECT_TRUE(node->GetApplyAnimation());
    const MLinearColor& mask = node->GetVertexColorMask();
    // One product stands in for four checks that the mask starts as plain white.
    EXPECT_EQ(mask.r * mask.g * mask.b * mask.a, 1);
    EXPECT_THROW(node->GetMaterialPassData2(0, 0, 0), MAssertException);
}

TEST(ModelNode, EachPolicySetterOwnsItsBit) {
    // Each row pairs a setter with the bit it owns. Where turning on and off are separate calls, a
    // lambda makes them look like one setter.
    const struct {
        const char* what;
        std::function<void(MModelNode&, bool)> set;
        uint32_t bit;
    } cases[] = {
        {"shadow caster", [](MModelNode& n, bool on) { n.SetAsShadowCaster(on); }, 1u << 0},
        {"shadow receiver", [](MModelNode& n, bool on) { n.SetAsShadowReceiver(on); }, 1u << 1},
        {"visible", [](MModelNode& n, bool on) { n.SetVisible(on); }, 1u << 4},
        {"reflectable", [](MModelNode& n, bool on) { n.SetReflectable(on); }, 1u << 5},
        {"refractable", [](MModelNode& n, bool on) { n.SetRefractable(on); }, 1u << 6},
        {"space distortion", [](MModelNode& n, bool on) { on ? n.EnableSpaceDistort() : n.DisableSpaceDistort(); },
         1u << 7},
        {"no clipping", [](MModelNode& n, bool on) { n.SetForceNoClipping(on, false); }, 1u << 8},
        {"wire mode", [](MModelNode& n, bool on) { on ? n.EnableWireMode() : n.DisableWireMode(); }, 1u << 12},
        {"no motion blur", [](MModelNode& n, bool on) { n.SetNoMotionBlur(on); }, 1u << 13},
        {"edge light", [](MModelNode& n, bool on) { n.SetUseEdgeLight(on); }, 1u << 14},
        {"lightable", [](MModelNode& n, bool on) { n.SetLightable(on); }, 1u << 15},
        {"custom blend",
         [](MModelNode& n, bool on) {
             on ? n.SetCustomBlendState(MMaterialSchemeFactory::EBlendMode(3)) : n.DisableUseCustomBlend();
         },
         1u << 16},
    };
    for (const auto& c : cases) {
        const auto node = Model("m");
        // The tested bit is masked out first because visible starts set; for that row the others
        // are 0, for the rest they are 0x10.
        const uint32_t others = node->GetRenderPolicy().mBits & ~c.bit;
        c.set(*node, true);
        // Comparing the whole word catches a setter that also disturbs a neighbouring bit.
        EXPECT_EQ(node->GetRenderPolicy().mBits, others | c.bit) << c.what;
        c.set(*node, false);
        EXPECT_EQ(node->GetRenderPolicy().mBits, others) << c.what;
    }
    const auto node = Model("m");
    node->SetCustomBlendState(MMaterialSchemeFactory::EBlendMode(3));
    EXPECT_TRUE(node->GetUseCustomBlend());
    // The blend mode is kept beside the bit that says whether to use it.
    EXPECT_EQ(node->GetCustomBlendMode(), 3);
}

TEST(ModelNode, TheColourMaskGathersItsFactorsWhenRead) {
    const auto node = Model("m");
    // The false at the end keeps the value on this node instead of passing it to the children.
    node->SetRawAlpha(0.8f, false);
    node->UpdateViewAlpha(0.5f, false);
    // Setting the same factor again replaces it. The alpha is 0.8 x 0.5 x 0.5 = 0.2, where
    // multiplying up would give 0.1.
    node->UpdateViewAlpha(0.5f, false);
    node->UpdateActionAlpha(0.5f, false);
    EXPECT_FLOAT_EQ(node->GetVertexColorMask().a, 0.8f * 0.5f * 0.5f);

    // The scale works on the colour channels, 2 x 0.2 = 0.4 for red, and leaves the alpha at 0.2.
    node->SetVertexColorMaskScale(2, false);
    node->UpdateVertexColor({0.2f, 0.4f, 0.6f, 0.0f}, false);
    const MLinearColor mask = node->GetVertexColorMask();
    EXPECT_FLOAT_EQ(mask.r, 0.4f);
    EXPECT_FLOAT_EQ(mask.g, 0.8f);
    EXPECT_FLOAT_EQ(mask.b, 1.2f);
    EXPECT_FLOAT_EQ(mask.a, 0.2f) << "the vertex colour's alpha is not used";
    EXPECT_EQ(node->GetVertexColor().a, 1);

    node->SetVertexColorMask({0.1f, 0.1f, 0.1f, 0.1f}, false);
    EXPECT_EQ(node->GetVertexColorMask().r, 0.1f) << "a mask set directly stands until a factor changes";
    node->UpdateLookInAlpha(0.5f, false);
    // A new alpha factor rebuilds the alpha, 0.8 x 0.5 x 0.5 x 0.5 = 0.1, but does not bring the
    // scaled red of 0.4 back over the mask set directly.
    EXPECT_EQ(node->GetVertexColorMask().r, 0.1f);
    EXPECT_FLOAT_EQ(node->GetVertexColorMask().a, 0.1f);
}

TEST(ModelNode, PropagatedFactorsSkipSubtreesOfOtherFamilies) {
    const auto root = Model("root");
    const auto child = Model("child");
    const auto light = MakeRefCounted<MLightNode>("light", SLightData{});
    const auto underLight = Model("underLight");
    Link(child, root.Get());
    Link(light, root.Get());
    // A model below a light: the walk stops at the light, so this node is not reached although it
    // is a model itself.
    Link(underLight, light.Get());
    root->UpdateBlendAlpha(0.25f, true);
    root->SetVisibleInherite(false);
    root->SetForceNoClipping(true, true);
    EXPECT_FLOAT_EQ(child->GetVertexColorMask().a, 0.25f);
    EXPECT_FALSE(child->IsVisible());
    EXPECT_TRUE(child->GetRenderPolicy().Has(SRenderPolicy::kForceNoClipping));
    EXPECT_FLOAT_EQ(underLight->GetVertexColorMask().a, 1);
    EXPECT_TRUE(underLight->IsVisible());

    MVector<MModelNodePtr> models;
    root->GetAllChildModelNode(models);
    // The gathering stops at the light too, and it leaves out the node it starts from.
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0], child);
}

TEST(ModelNode, SectionColoursHaveTwoSlots) {
    const auto node = Model("m");
    node->SetSectionColor(1, {0.5f, 0, 0, 1});
    EXPECT_EQ(node->GetSectionColor(1).r, 0.5f);
    // Valid indices are 0 and 1; one past the end and a negative index both assert.
    EXPECT_THROW(node->SetSectionColor(2, {}), MAssertException);
    EXPECT_THROW(node->GetSectionColor(-1), MAssertException);
}

TEST(ModelNode, TheWorldBoxesFollowTheTransform) {
    const auto node = Model("m");
    node->SetLocalBoundingBox(MBox({0, 0, 0}, 2, 2, 2));
    MMatrix turn;
    MatrixRotationAxis(turn, MVector3::UNIT_Y, 3.14159265f / 4);
    node->SetLocalRotation(turn);
    node->SetLocalTrans({10, 0, 0});
    node->UpdateNodeByElapseTime(0, false);

    const MBox& aabb = node->GetWorldBoundingBox();
    EXPECT_NEAR(aabb.mCenter.x, 10, 1e-5);
    // A square of side 2 turned by 45 degrees spans its diagonal, 2 x 1.414 = 2.828, along x and
    // z. The height is on the turning axis and stays 2.
    EXPECT_NEAR(aabb.mSize.x, 2 * std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(aabb.mSize.y, 2, 1e-5);
    EXPECT_NEAR(aabb.mSize.z, 2 * std::sqrt(2.0f), 1e-5);
    EXPECT_FALSE(node->GetWorldBox().mIsAABB) << "the world box stays oriented";
    EXPECT_EQ(node->GetCurWorldPos().x, 10);
    // After the first update the previous position is still the origin, one step behind the
    // current one.
    EXPECT_EQ(node->GetPrevWorldPos().x, 0);
}

TEST(ModelNode, TheViewPriorityGrowsWithTheLargestExtent) {
    const struct {
        MVector3 size;
        float priority;
    } cases[] = {
        {{2, 3, 1}, 64},  // 3 x 20 is raised to the minimum
        {{10, 1, 1}, 200},
        {{0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        const auto node = Model("m");
        node->SetLocalBoundingBox(MBox({0, 0, 0}, c.size.x, c.size.y, c.size.z));
        node->UpdateNodeByElapseTime(0, false);
        EXPECT_FLOAT_EQ(node->GetViewPriority(), c.priority) << c.size.x;
    }
    const auto fixed = Model("fixed");
    fixed->SetLocalBoundingBox(MBox({0, 0, 0}, 10, 1, 1));
    // A priority set by hand outlasts the update, which would otherwise work out 200 for this box.
    fixed->SetViewPriority(30);
    fixed->UpdateNodeByElapseTime(0, true);
    EXPECT_EQ(fixed->GetViewPriority(), 30);
}

TEST(ModelNode, RendersArePerTarget) {
    // Declared before the node because the node's renderers write into it.
    MString log;
    const auto node = Model("m");
    node->AddNodeRender(Target(1), MakeRefCounted<LoggingRender>(&log, 'a'));
    node->AddNodeRender(Target(2), MakeRefCounted<LoggingRender>(&log, 'b'));
    node->AddNodeRender(Target(3), MakeRefCounted<LoggingRender>(&log, 'c'));
    // A plain model node has no renderer of its own to create, so the call reports failure.
    EXPECT_FALSE(node->CreateNodeRender(Target(4)));
    node->Render(Target(2));
    EXPECT_EQ(log, "b");

    EXPECT_TRUE(node->RmvNodeRender(Target(2)));
    EXPECT_FALSE(node->RmvNodeRender(Target(2)));
    EXPECT_FALSE(node->GetNodeRender(Target(2)));
    ASSERT_EQ(node->GetNodeRenders().size(), 2u);
    // The middle entry is gone and the others keep their order, so target 3 moves up to index 1.
    EXPECT_EQ(node->GetNodeRenders()[1].mTarget, Target(3));

    log.clear();
    node->EnableWireMode();
    node->OnAddToSceneManager(nullptr);
    node->DisableWireMode();
    // Two renderers are left. Enabling reaches both, joining a scene applies the mode again to
    // both, and disabling reaches both: WW, WW, ww.
    EXPECT_EQ(log, "WWWWww");
    node->RmvAllNodeRender();
    EXPECT_TRUE(node->GetNodeRenders().empty());
}

TEST(ModelNode, ACustomWorldPlacesTheNodeAndItsModelsUntilTheNextRebuild) {
    const auto node = Model("m");
    const auto child = Model("child");
    Link(child, node.Get());
    child->SetLocalTrans({1, 0, 0});
    node->SetLocalTrans({0, 0, 5});
    node->UpdateNodeByElapseTime(0, false);

    MMatrix world;
    MatrixTranslation(world, 100, 0, 0);
    // The new world matrix reaches the child at once, without an update: 100 plus its own 1 gives
    // 101.
    node->CustomizeWorldTransform(world);
    EXPECT_EQ(node->GetWorldPosition().x, 100);
    EXPECT_EQ(child->GetWorldPosition().x, 101);
    // The node is left dirty, so the next update rebuilds it from its local translation and the
    // matrix set from outside is lost.
    EXPECT_TRUE(node->IsLocalDirty());

    node->UpdateNodeByElapseTime(0, false);
    EXPECT_EQ(node->GetWorldPosition().x, 0);
    EXPECT_EQ(node->GetWorldPosition().z, 5);
}

}  // namespace
}  // namespace Fennibar
