/*
 * Runs particle nodes whose shape is a model and checks that each living particle has its own
 * puppet, or that all share one model, depending on the node kind. The fixture changes two global
 * settings, the particle limit and the creator for sprite model assets, and its destructor puts
 * both back. That creator yields a stub asset, so loading the puppet file gives a plain model
 * node. Tests build an element with a shared helper, start a node with Play and feed it time by
 * hand, so the number of particles follows from the rate and the life.
 */
#include <gtest/gtest.h>

#include "fx/particles/MModelParticleNodes.h"
#include "fx/particles/MParticleEmitters.h"
#include "render/AppSettings.h"
#include "scene/asset/MAssetDataFactory.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/RenderTest.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

namespace {

constexpr const char* kPuppetFile = "/effect/puppet.amd";

/// A model file: its node is a plain model node.
class ModelAsset final : public IMAssetData {
public:
    ModelAsset() : IMAssetData(kAssetSpriteModel) {}
    // Takes nothing from the stream, so the body of the puppet file has no influence on the node.
    void Serialize(MStream&) override {}
    MModelNodePtr CreateModelNode(const MString& name) override { return MakeRefCounted<MModelNode>(name, SNT_Sprite); }
};

/// An inline shape that is a model, not a file.
class InlineModel final : public MAssetEffectData {
public:
    InlineModel() : MAssetEffectData(kAssetEffectSprite) {}
    MAssetEffectDataPtr Clone() const override { return MAssetEffectDataPtr(new InlineModel()); }

protected:
    MModelNodePtr OnCreateModelNode(const MString& name) override {
        return MakeRefCounted<MModelNode>(name, SNT_EffectSprite);
    }
};

// Lends the global limit and the sprite model creator to one test at a time and leaves a puppet
// file on the mount for Element to point at.
class ModelParticles : public RenderTest {
protected:
    ModelParticles() {
        // Far above the tens of particles born in these tests, so the limit never decides a count
        // here.
        gSAppSettings.mParticleNumLimit = 1000;
        // SetCreator hands back the creator it replaces, which the destructor needs to undo the
        // change.
        mFormer = MAssetDataFactory::SetCreator(kAssetSpriteModel,
                                                [](IMAssetData::Type) -> IMAssetData* { return new ModelAsset(); });
        const NamedBytes files = RunFormats(R"(emit("puppet", Asset(SPRITE_MODEL).encode()))");
        const Bytes& puppet = files.at("puppet");
        mFiles.Write(kPuppetFile, std::string(puppet.begin(), puppet.end()));
    }
    ~ModelParticles() override {
        gSAppSettings.mParticleNumLimit = mSavedLimit;
        MAssetDataFactory::SetCreator(kAssetSpriteModel, mFormer);
    }

    // Builds an endless point-emitter element in which each particle lives for exactly the given
    // time. The emission rate stays at its default, which the tests count as ten births a second.
    static MSafeRefCountPtr<MAssetParticleData> Element(float life) {
        auto element = MakeSafeRefCounted<MAssetParticleData>();
        auto emitter = MakeSafeRefCounted<MParticlePointEmitter>();
        emitter->mMinLife = emitter->mMaxLife = life;
        emitter->mMinAngle = emitter->mMaxAngle = 0;  // straight up
        // The box is derived from the emitter's fields, so it is computed after they are set.
        emitter->CalcLocalBoundingBox();
        element->mEmitterData.mEmitter = emitter;
        element->mEndTime = MAssetEffectData::kEndlessEnd;
        element->mShapePath = kPuppetFile;
        return element;
    }

    const MountedRoot mFiles{MountedRoot::kWithData};
    MAssetDataFactory::Creator mFormer = nullptr;
    // Filled before the constructor body runs, so it holds the value from before the limit became
    // 1000. Moving this read into the body below that assignment would lose the old limit.
    const uint32_t mSavedLimit = gSAppSettings.mParticleNumLimit;
};

}  // namespace

// Follows the puppets through births, deaths and Stop; their number must match the particles at
// each point checked.
TEST_F(ModelParticles, EachParticleCarriesAPuppetForItsWholeLife) {
    auto element = Element(1.5f);
    element->mFaceMove = 1;
    const MModelNodePtr made = element->CreateModelNode("sparks");
    auto* node = dynamic_cast<MPuppetParticleNode*>(made.Get());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetShapePath(), kPuppetFile);
    node->Play();
    node->UpdateNodeByElapseTime(1, true);
    // One second at ten births a second, with lives of 1.5 seconds: ten are born and none has died
    // yet.
    ASSERT_EQ(node->GetParticles().size(), 10u);
    EXPECT_EQ(node->GetPuppetCount(), 10u);
    for (const auto& particle : node->GetParticles()) {
        // Puppets are looked up by particle id, not by position in the list, which shifts as
        // particles die.
        MModelNode* puppet = node->GetPuppet(particle->GetId());
        ASSERT_TRUE(puppet);
        EXPECT_EQ(puppet->GetName(), "sparks_Particle");
        // Moving straight up, upright.
        EXPECT_NEAR(puppet->GetLocalRotation().m[1][1], 1, 1e-5);
        EXPECT_EQ(puppet->GetLocalTrans(), particle->mWorldPosition);
    }
    // The steps reach 1.5, 2, 2.5 and 3 seconds. The first particles end their lives on the way
    // while new ones are born, so a puppet left behind by a dead particle would make the counts
    // differ.
    for (int step = 0; step < 4; ++step) {
        node->UpdateNodeByElapseTime(0.5f, true);
        EXPECT_EQ(node->GetPuppetCount(), node->GetParticles().size()) << step;
    }
    // Stopping does not let particles live out their time: both they and their puppets go at once.
    node->Stop();
    EXPECT_TRUE(node->GetParticles().empty());
    EXPECT_EQ(node->GetPuppetCount(), 0u);
}

// Puppets come only from a shape path. With just an inline model the particles are still
// simulated, but CreateNode gives null and no puppet is made.
TEST_F(ModelParticles, AnInlineModelWithoutAPathMakesNoPuppets) {
    auto element = Element(5);
    element->mShapePath.clear();
    element->mShape = MakeSafeRefCounted<InlineModel>();
    MPuppetParticleNode node("quiet", element.Get());
    node.Play();
    node.UpdateNodeByElapseTime(1, true);
    EXPECT_EQ(node.GetParticles().size(), 10u);
    EXPECT_EQ(node.GetPuppetCount(), 0u);
    EXPECT_FALSE(node.CreateNode());
}

// The model is made in the constructor and repeats up to the largest signed 32-bit count.
TEST_F(ModelParticles, AComplexNodeSharesOneModel) {
    auto element = Element(5);
    MComplexParticleNode node("crowd", element.Get());
    ASSERT_TRUE(node.GetModel());
    EXPECT_EQ(node.GetModel()->GetName(), "crowd_Particle");
    EXPECT_EQ(node.GetModel()->GetRepeatTime(), 0x7FFFFFFF);
    // Only a node made after this change sees the new path. As the model is loaded during
    // construction, the missing file throws there.
    element->mShapePath = "/effect/missing.amd";
    EXPECT_THROW(MComplexParticleNode("lost", element.Get()), MAssertException);
}

TEST_F(ModelParticles, AParticleFileWhosePuppetsNameItselfFailsCleanly) {
    // Every puppet of this file would be this file again, with puppets of its own, without end.
    const NamedBytes files = RunFormats(R"(
from formats.effect import *
from formats.particles3d import *
from formats.asset import PARTICLE
tail = particle_element(b"", emitter(POINT_EMITTER, emission_rate=10), shape_path="/effect/self.amd")
emit("self", Element(PARTICLE, end=-1, tail=tail).encode())
)");
    const Bytes& self = files.at("self");
    mFiles.Write("/effect/self.amd", std::string(self.begin(), self.end()));
    RegisterParticleAssets();
    const MParticleAttributePool& pool = MParticleAttributePool::GetInstance();
    // Counts unused capacity: free attributes plus those the pool has yet to create. The free
    // count alone would not do, since creating ten attributes and releasing them raises both the
    // free and the created count by ten while this sum stays the same.
    const size_t free = pool.GetFreeCount() + (MParticleAttributePool::kMostParticles - pool.GetCreatedCount());
    {
        // Lives in an inner block so that the node is let go before the pool is counted again.
        const MModelNodePtr node = IMAssetData::SCreateModelNode("/effect/self.amd", "loop");
        ASSERT_TRUE(node);
        node->Play();
        // The first births make puppets; the puppets' own births would be this file again.
        EXPECT_THROW(node->UpdateNodeByElapseTime(1, true), MAssertException);
    }
    // Every particle of the failed update is back in the pool.
    EXPECT_EQ(pool.GetFreeCount() + (MParticleAttributePool::kMostParticles - pool.GetCreatedCount()), free);
}
