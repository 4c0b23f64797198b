/*
 * Checks how render targets are built, how they pick the node renders that belong to them, and how
 * render frames are filtered and registered. A bare target with known settings stands for the
 * shared base behaviour, and the 2D frame for a real user of it. Renders log a letter instead of
 * drawing, so a string comparison shows both which nodes were drawn and in what order. A target
 * has to be built before its states can be used. The frame registry is a singleton, so its test
 * empties it at the end.
 */
#include <gmock/gmock.h>

#include "scene/frame/IMRenderFrame.h"
#include "scene/frame/MRenderFrame2D.h"
#include "support/render/GLCalls.h"
#include "support/render/RenderTest.h"

namespace Fennibar {
namespace {

class CountingTarget final : public IMRenderTarget {
public:
    int GetUsage() override { return 1; }
    uint32_t GetVertexDelcarationInfo() override { return 255; }
    MString GetShaderFrameworkName() override { return "Test"; }
    // Reached through BuildRenderTarget. The counter shows how often building really happens, and
    // the chosen buffers are the ones the later clear must land in.
    void Init() override {
        ++mInits;
        TakeStatesFromPools();
        SelectBackBuffer(static_cast<ETextureName>(2));
        SelectDepthBuffer(MGlobalRenderTargetTextures::DSB_Scene);
    }
    int mInits = 0;
};

class CountingRender final : public IMNodeRender {
public:
    explicit CountingRender(std::string& log, char name) : mLog(log), mName(name) {}
    void Render() override { mLog += mName; }

private:
    std::string& mLog;
    char mName;
};

class RenderTargetBase : public RenderTest {};

TEST_F(RenderTargetBase, ItIsBuiltOnceAndUsesItsStatesOnlyOnceBuilt) {
    CountingTarget target;
    // Before the build, using a state asserts instead of quietly applying nothing.
    EXPECT_THROW(target.SetDefaultBlendState(), MAssertException);
    EXPECT_THROW(target.SetDefaultRenderState2RSI(), MAssertException);
    EXPECT_THROW(target.SetBackBuffer2RSI(), MAssertException);
    target.BuildRenderTarget();
    // The second build must leave the target as it is, so mInits stays at 1.
    target.BuildRenderTarget();
    EXPECT_EQ(target.mInits, 1);

    // These are the states a target has when its Init chooses none of its own; the 2D frame's test
    // below expects a different blend state.
    const SBlendStateData blend = target.GetBlendData();
    EXPECT_EQ((std::array{blend.mBlendOp, blend.mSrcBlend, blend.mDstBlend, blend.mAlphaBlendOp, blend.mSrcAlphaBlend,
                          blend.mDstAlphaBlend, blend.mAlphaTestFunc, blend.mAlphaTestRef}),
              (std::array<uint8_t, 8>{0, 4, 5, 0, 1, 1, 7, 0}));
    EXPECT_EQ(target.GetDepthData(), (SDepthStateData{1, 1, 0}));
    EXPECT_EQ(target.GetRasterizerData(), (SRasterizerStateData{2, 2, 0, 0}));
    EXPECT_EQ(target.GetSamplerData(), (SSamplerStateData{3, 1, 1, 1, 0}));

    // Valid stages run from 0 to the count less one: on a device with 8 stages, 8 asserts and 7 is
    // accepted.
    const uint32_t stages = gSDeviceCaps.mTextureStageCount;
    ASSERT_GT(stages, 0u);
    EXPECT_THROW(target.SetDefaultSamplerState(stages), MAssertException);
    target.SetDefaultSamplerState(stages - 1);
    // Both buffers of the target are bound before the clear, so the green goes there. The null
    // surface then ends that binding, and the screen read afterwards must hold no green pixel.
    target.SetBackBuffer2RSI();
    target.SetDepthBuffer2RSI();
    ClearTo(kGreen);
    RSISetRenderTarget(RSISurfacePtr());
    EXPECT_EQ(Screen().Count(kGreen), 0) << "the clear went into global target 2";
}

TEST_F(RenderTargetBase, NodesDrawTheirRenderForTheTargetOnly) {
    CountingTarget target, other;
    std::string log;
    auto drawn = MakeRefCounted<MModelNode>("drawn", SNT_2DPlane);
    // The render for the other target is added first, so a lookup that took the first render of
    // the node, whatever its target, would log "o".
    drawn->AddNodeRender(&other, MakeRefCounted<CountingRender>(log, 'o'));
    drawn->AddNodeRender(&target, MakeRefCounted<CountingRender>(log, 'a'));
    auto elsewhere = MakeRefCounted<MModelNode>("elsewhere", SNT_2DPlane);
    elsewhere->AddNodeRender(&other, MakeRefCounted<CountingRender>(log, 'x'));

    // The raw pointer list and the counted pointer list are separate overloads. Both must skip the
    // second node, which has no render for this target, so the log grows by one "a" per call.
    target.Render(MVector<MModelNode*>{drawn.Get(), elsewhere.Get()});
    EXPECT_EQ(log, "a");
    target.Render(MVector<MModelNodePtr>{drawn, elsewhere});
    EXPECT_EQ(log, "aa");
}

/// A node of a given kind: effect nodes and effect sprites are drawn with the effects, the rest with the others.
class KindNode final : public MModelNode {
public:
    KindNode(ESceneNodeType type, bool effect, bool effectSprite)
        : MModelNode("kind", type), mEffect(effect), mEffectSprite(effectSprite) {}
    bool IsEffectNode() const override { return mEffect; }
    bool IsEffectSpriteNode() const override { return mEffectSprite; }

private:
    bool mEffect;
    bool mEffectSprite;
};

TEST_F(RenderTargetBase, TheTwoDFrameDrawsTheVisibleNodesOfTheKindsItIsAskedFor) {
    MRenderFrame2D frame;
    frame.BuildRenderFrame();
    const SBlendStateData blend = frame.GetTarget().GetBlendData();
    EXPECT_EQ((std::array{blend.mBlendOp, blend.mSrcBlend, blend.mDstBlend, blend.mAlphaBlendOp, blend.mSrcAlphaBlend,
                          blend.mDstAlphaBlend, blend.mAlphaTestFunc, blend.mAlphaTestRef}),
              (std::array<uint8_t, 8>{0, 1, 0, 0, 1, 0, 7, 0}))
        << "blending off";
    EXPECT_EQ(frame.GetTarget().GetDepthBufferName(), 7);
    std::string log;
    MVector<MModelNodePtr> nodes;
    // Returns the node itself so that a case can be adjusted in the same statement. The reference
    // stays valid when the vector grows, because the vector moves pointers and not nodes.
    const auto add = [&](char name, ESceneNodeType type, bool effect, bool effectSprite) -> MModelNode& {
        nodes.push_back(MakeRefCounted<KindNode>(type, effect, effectSprite));
        nodes.back()->AddNodeRender(&frame.GetTarget(), MakeRefCounted<CountingRender>(log, name));
        return *nodes.back();
    };
    add('o', SNT_2DPlane, false, false);
    add('e', SNT_Particle, true, false);
    add('s', SNT_Sprite, false, true);
    add('p', SNT_Sprite, false, false);
    // Would pass the effect filter, so its absence from the log is due to visibility alone.
    add('i', SNT_Particle, true, false).SetVisible(false);
    // Would pass the filter for the others, but is collected in the distortion list instead of
    // being drawn.
    add('d', SNT_2DPlane, false, false).EnableSpaceDistort();

    const struct {
        bool effects, others;
        const char* drawn;
    } cases[] = {{true, true, "oesp"}, {true, false, "es"}, {false, true, "op"}, {false, false, ""}};
    for (const auto& c : cases) {
        log.clear();
        // Starts at 10 so that the subtraction can be seen: six nodes are handed over, and 10 - 6
        // leaves 4. The count drops by all six even when the flags let nothing be drawn.
        gSAppStats.mNodesRendered = 10;
        frame.RenderModel(nodes, 0, c.effects, c.others);
        EXPECT_EQ(log, c.drawn) << c.effects << c.others;
        EXPECT_EQ(gSAppStats.mNodesRendered, 4u) << "the nodes given are not counted as the scene's";
    }
    // Four calls leave four entries, so RenderModel neither empties the list between calls nor
    // applies the two flags to distorting nodes.
    EXPECT_EQ(frame.GetDistortionList().size(), 4u) << "the distorting node, once a call";
}

TEST(RenderFrames, TheRegistryKeepsTheFirstFrameOfANameAndSelectsByName) {
    MRenderFrameManager& frames = *MRenderFrameManager::GetInstance();
    const auto first = MakeRefCounted<MRenderFrame2D>();
    // A null frame is refused with false and does not assert.
    EXPECT_FALSE(frames.RegisterRenderFrame({}));
    EXPECT_TRUE(frames.RegisterRenderFrame(first));
    // Another frame object with the same name is refused, and the lookup below still gives the
    // first one.
    EXPECT_FALSE(frames.RegisterRenderFrame(MakeRefCounted<MRenderFrame2D>()));
    EXPECT_EQ(frames.GetRenderFrame("Shader2D"), first);
    EXPECT_FALSE(frames.SelectRenderFrame("Other"));
    EXPECT_TRUE(frames.SelectRenderFrame("Shader2D"));
    EXPECT_EQ(frames.GetCurrentFrame(), first);
    // Removing the selected frame also clears the selection, so the registry does not go on
    // offering a frame it no longer lists.
    EXPECT_TRUE(frames.UnregisterRenderFrame("Shader2D"));
    EXPECT_FALSE(frames.GetCurrentFrame());
    EXPECT_FALSE(frames.UnregisterRenderFrame("Shader2D"));
    frames.UnregisterAllRenderFrame();
}

}  // namespace
}  // namespace Fennibar
