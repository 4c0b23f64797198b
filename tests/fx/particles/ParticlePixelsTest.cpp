/*
 * Draws batches of particles into a 64 x 64 target and checks the pixels and the number of draw
 * calls; it also reads and rewrites a whole particle element. Sprites builds the element data,
 * CreateModelNode turns it into a node, and Play followed by a one-second update fills that node
 * with particles. Only then does the fixture's Draw have something to send. Because the particles
 * stand still, their world positions tell the tests which pixels to look at.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/log/MAssert.h"
#include "fx/kinds/EffectKinds.h"
#include "fx/particles/MBatchParticleNode.h"
#include "fx/particles/MParticleEmitters.h"
#include "render/AppSettings.h"
#include "render/RSI.h"
#include "render/RenderStatePool.h"
#include "render/materials/Material.h"
#include "scene/frame/IMRenderTarget.h"
#include "scene/material/MMaterialSchemeFactory.h"
#include "support/base/MemoryStream.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"
#include "support/scene/FormatFiles.h"
#include "support/scene/UsageTarget.h"

using namespace Fennibar;

namespace {

constexpr int kSize = 64;

/// A system of `count` still particles of one colour, spread over a square of clip space, as squares of `side`.
MSafeRefCountPtr<MAssetParticleData> Sprites(int count, float side, const MLinearColor& colour, uint32_t blendMode,
                                             uint32_t shapeType = kAsset2DPlane) {
    auto element = MakeSafeRefCounted<MAssetParticleData>();
    auto emitter = MakeSafeRefCounted<MParticlePlaneEmitter>();
    // The square reaches 0.7 each way from the centre. Even a sprite of side 0.5 at its edge ends
    // at 0.95, inside the visible range of -1 to 1.
    emitter->mWidth = emitter->mHeight = 1.4f;
    // This stands the plane upright, so that the particles spread over x and y of the screen and
    // not into its depth.
    emitter->mAxisV = {0, 1, 0};
    emitter->mMinSpeed = emitter->mMaxSpeed = 0;
    // At a rate of `count` per second, a single update of one second gives birth to exactly that
    // many.
    emitter->mEmissionRate = static_cast<float>(count);
    emitter->mColorA = emitter->mColorB = colour;
    // The box depends on the sizes set above, so it is worked out after them.
    emitter->CalcLocalBoundingBox();
    element->mEmitterData.mEmitter = emitter;
    element->mEndTime = MAssetEffectData::kEndlessEnd;
    // The shape's type decides which node class CreateModelNode returns: a 2D plane gives point
    // sprites and a 3D plane the 3D batch node.
    if (shapeType == kAsset2DPlane) {
        auto plane = MakeSafeRefCounted<MAsset2DPlaneData>();
        plane->mWidth = plane->mHeight = side;
        plane->mBlendMode = blendMode;
        element->mShape = plane;
    } else {
        auto plane = MakeSafeRefCounted<MAsset3DPlaneData>();
        plane->mWidth = plane->mHeight = side;
        plane->mBlendMode = blendMode;
        element->mShape = plane;
    }
    return element;
}

class ParticlePixels : public RenderTest {
protected:
    ParticlePixels() : RenderTest(kSize, kSize) {
        // The kinds have to be registered before a test creates nodes or reads an asset record,
        // since both look classes up by kind.
        RegisterEffectKinds();
        RegisterParticleAssets();
        mTarget.Init();
        gSAppSettings.mParticleNumLimit = 1000;
    }
    ~ParticlePixels() override { gSAppSettings.mParticleNumLimit = mSavedLimit; }

    /// Draws the node's quads in clip space with the blend of its blend mode, as the effect render sends them.
    Frame Draw(MBatchParticleNode& node) {
        const MMatrix wvp = node.GetWorldViewProjMatrix(&mTarget);
        const auto material = MaterialManager::GetInstance()->GetMaterial("/shader/matl/pos_color.xml");
        // This is an EXPECT because the ASSERT macros return without a value, which a function
        // returning a Frame cannot do.
        EXPECT_TRUE(material && material->GetPassNum() > 0);
        RSISetVertexDeclaration(RSICreateVertexDeclaration(SVertexEffect::GetDeclaration()));
        RenderPass& pass = *material->GetRenderPass(0);
        const auto mode = static_cast<MMaterialSchemeFactory::EBlendMode>(node.GetBlendMode());
        // The blend mode comes from the node and replaces the one in the pass. The material is
        // fetched from a shared manager, so RestoreBlendState puts the old state back after
        // drawing for whoever uses it next.
        pass.SetRuntimeBlendState(GetPooledState(*MMaterialSchemeFactory::GetInstance()->GetBlendState(mode)));
        pass.Apply();
        pass.SetNumParameter(0, wvp.Data());
        node.DrawMesh();
        pass.RestoreBlendState();
        return Screen();
    }

    const MountedRoot mFiles{MountedRoot::kWithData};
    UsageTarget mTarget{0};
    // Member initialisers run before the constructor's body, so this holds the limit from before
    // it is set to 1000. The settings are global, and the destructor needs the old value to leave
    // other tests unaffected.
    const uint32_t mSavedLimit = gSAppSettings.mParticleNumLimit;
};

}  // namespace

TEST_F(ParticlePixels, PointSpritesDrawEveryParticleInOneCall) {
    // The checks below count pixels, so the positions must not change between runs; a different
    // seed could make more of the squares overlap.
    srand48(21);
    auto element = Sprites(24, 0.12f, {1, 0.5f, 0, 1}, MMaterialSchemeFactory::kBlendAlpha);
    const MModelNodePtr made = element->CreateModelNode("sparks");
    auto* node = dynamic_cast<MPointSpriteParticleNode*>(made.Get());
    ASSERT_TRUE(node);
    node->Play();
    node->UpdateNodeByElapseTime(1, true);
    ASSERT_EQ(node->GetParticles().size(), 24u);

    const uint32_t drawsBefore = gSAppStats.mDrawCallCount;
    const Frame frame = Draw(*node);
    EXPECT_EQ(gSAppStats.mDrawCallCount, drawsBefore + 1);
    // Each particle is a square of 0.12 x 64 / 2, about 4 pixels a side, centred where the view puts it.
    const Rgba orange{255, 127, 0};
    int seen = 0;
    for (const auto& particle : node->GetParticles()) {
        // Clip space runs from -1 to 1 across 64 pixels, 32 for each unit, and y points up while
        // rows count down. A particle at (0.5, 0.5) therefore falls on pixel (48, 16).
        const int x = static_cast<int>((particle->mWorldPosition.x + 1) * kSize / 2);
        const int y = static_cast<int>((1 - particle->mWorldPosition.y) * kSize / 2);
        seen += frame.At(x, y).IsNear(orange, 2);
    }
    EXPECT_EQ(seen, 24);
    // A side of 3.84 pixels covers about 15 pixels. The bounds of 3 x 3 and 5 x 5 for each
    // particle leave room for edge rounding and for squares that overlap.
    EXPECT_GT(frame.Count(orange, 2), 24 * 9);
    EXPECT_LT(frame.Count(orange, 2), 24 * 25);
    if (HasFailure()) frame.SavePng(testing::TempDir() + "particle-sprites.png");

    // With nothing alive nothing is drawn.
    node->Stop();
    const uint32_t drawsStopped = gSAppStats.mDrawCallCount;
    Draw(*node);
    EXPECT_EQ(gSAppStats.mDrawCallCount, drawsStopped);
}

TEST_F(ParticlePixels, AddingBlendModesPremultiplyTheColourByAlpha) {
    const struct {
        uint32_t mode;
        Rgba expected;
    } cases[] = {
        {MMaterialSchemeFactory::kBlendAdd, {128, 0, 0}},     // half of red, added to black
        {MMaterialSchemeFactory::kBlendAlpha, {128, 0, 0}},   // red at half opacity over black
        {MMaterialSchemeFactory::kBlendOpaque, {255, 0, 0}},  // alpha ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case is compared with a result over black, so the square left by the case before it
        // has to go first.
        ClearTo(kBlack);
        srand48(4);
        // The alpha is 128 / 255 so that the expected half red is a whole byte value. A side of
        // 0.5 covers 16 pixels, which keeps the sampled centre well away from the edges.
        auto element = Sprites(1, 0.5f, {1, 0, 0, 128.0f / 255}, c.mode, kAsset3DPlane);
        const MModelNodePtr made = element->CreateModelNode("glow");
        auto* node = dynamic_cast<M3DBatchParticleNode*>(made.Get());
        ASSERT_TRUE(node);
        EXPECT_EQ(node->GetBlendMode(), c.mode);
        node->Play();
        node->UpdateNodeByElapseTime(1, true);
        ASSERT_EQ(node->GetParticles().size(), 1u);
        const MVector3 at = node->GetParticles().front()->mWorldPosition;
        const Frame frame = Draw(*node);
        EXPECT_TRUE(frame.At(int((at.x + 1) * kSize / 2), int((1 - at.y) * kSize / 2)).IsNear(c.expected, 2))
            << frame.At(int((at.x + 1) * kSize / 2), int((1 - at.y) * kSize / 2));
    }
}

TEST_F(ParticlePixels, BatchNodesRefuseShapesOfAnotherKind) {
    // Sprites gives a 2D plane unless told otherwise, which the 3D node must refuse; the second
    // pair swaps the roles. Both constructors assert on the shape's kind before anything is drawn.
    auto element = Sprites(1, 1, MLinearColor::White, 0);
    EXPECT_THROW(M3DBatchParticleNode("wrong", element.Get()), MAssertException);
    auto flat = Sprites(1, 1, MLinearColor::White, 0, kAsset3DPlane);
    EXPECT_THROW(MPointSpriteParticleNode("wrong", flat.Get()), MAssertException);
}

TEST_F(ParticlePixels, WholeParticleElementsFromTheWritersReadWriteAndRefuseCuts) {
    const NamedBytes files = RunFormats(R"(
from formats.effect import *
from formats.effect_kinds import *
from formats.particles3d import *
from formats.asset import PARTICLE, PLANE_2D
shape = Element(PLANE_2D, common=Common(blend_mode=4), tail=Plane2D(width=2, height=1).encode())
tail = particle_element(b"", emitter(POINT_EMITTER, bounding_size=0, emission_rate=5),
                        [alpha({0: 1, 1: 0}), uv_serial(2, 2, 100)], shape_record=shape.encode(), face_move=1)
emit("element", Element(PARTICLE, start=0.5, end=-1, tail=tail).encode())
)");
    const Bytes& bytes = files.at("element");
    MAssetDataPtr asset;
    MemoryStream in(bytes);
    in << asset;
    // The nested shape, emitter and affectors have to use up the record exactly; a field read with
    // the wrong size would leave bytes over or run out of them.
    EXPECT_EQ(in.GetBytesLeft(), 0u);
    auto* element = dynamic_cast<MAssetParticleData*>(asset.Get());
    ASSERT_TRUE(element);
    EXPECT_EQ(element->mStartTime, 0.5f);
    EXPECT_EQ(element->mFaceMove, 1u);
    ASSERT_TRUE(element->mShape);
    EXPECT_EQ(element->mShape->GetType(), kAsset2DPlane);
    EXPECT_EQ(element->mAffectors.size(), 2u);
    // A zero-sized emitter box grows by the plane's larger side.
    EXPECT_EQ(element->GetAABB().mMin, MVector3(-2, -2, -2));
    EXPECT_EQ(element->GetAABB().mMax, MVector3(2, 2, 2));
    MemoryStream out;
    out << asset;
    EXPECT_EQ(out.Bytes(), bytes);

    const MModelNodePtr made = element->CreateModelNode("spell");
    auto* node = dynamic_cast<MPointSpriteParticleNode*>(made.Get());
    ASSERT_TRUE(node);
    // The mode was set in the shape's own record, so this follows it from the file through the
    // element to the node.
    EXPECT_EQ(node->GetBlendMode(), 4u);

    // Taking every seventh length keeps the loop short while still cutting inside all the larger
    // parts. Any exception counts as a refusal here, whichever layer raises it.
    for (size_t size = 0; size < bytes.size(); size += 7) {
        MemoryStream cut(Bytes(bytes.begin(), bytes.begin() + size));
        MAssetDataPtr refused;
        EXPECT_ANY_THROW(cut << refused) << size;
    }
}

TEST_F(ParticlePixels, AFullBatchOf16384ParticlesIsOneDrawCall) {
    srand48(3);
    // The fixture's limit of 1000 would cut the batch short, and so could the emitter's own
    // maximum, which is lifted below. The destructor puts the global limit back.
    gSAppSettings.mParticleNumLimit = MParticleAttributePool::kMostParticles;
    // 16384 squares with four corners each make 65536 vertices, just as many as a 16-bit index can
    // tell apart.
    auto element = Sprites(static_cast<int>(particlequads::kMaxIndexedParticles), 0.05f, {0, 1, 0, 1},
                           MMaterialSchemeFactory::kBlendAlpha);
    element->mEmitterData.mEmitter->mMaxParticleCount = IMParticleEmitter::kNoLimit;
    const MModelNodePtr made = element->CreateModelNode("swarm");
    auto* node = dynamic_cast<MPointSpriteParticleNode*>(made.Get());
    ASSERT_TRUE(node);
    node->Play();
    node->UpdateNodeByElapseTime(1, true);
    ASSERT_EQ(node->GetParticles().size(), particlequads::kMaxIndexedParticles);

    // The last particle of the batch is red and drawn over its neighbours, square of 1.6 pixels over its pixel.
    const auto& last = node->GetParticles().back();
    // The colour is changed after the update and before drawing, when the vertices are built from
    // it. Red in the right place shows that the very last square of the batch was drawn, and drawn
    // last.
    last->mColor.r = 255, last->mColor.g = 0;
    const uint32_t drawsBefore = gSAppStats.mDrawCallCount;
    const Frame frame = Draw(*node);
    EXPECT_EQ(gSAppStats.mDrawCallCount, drawsBefore + 1);
    // The field is 0.7 x 64, about 45 pixels a side, or some 2000 in all. Random placing leaves
    // gaps, so half of that is enough.
    EXPECT_GT(frame.Count(Rgba{0, 255, 0}, 2), 1000);
    EXPECT_TRUE(frame
                    .At(static_cast<int>((last->mWorldPosition.x + 1) * kSize / 2),
                        static_cast<int>((1 - last->mWorldPosition.y) * kSize / 2))
                    .IsNear(Rgba{255, 0, 0}, 2));
    if (HasFailure()) frame.SavePng(testing::TempDir() + "particle-swarm.png");
    node->Stop();
}
