/*
 * Checks the particle element as a record and the node that simulates it. The element tests cover
 * reading, writing, cloning and the bounding box, while the node tests cover limits, stopping,
 * delayed time and world boxes. All but the record test build their element with one helper, an
 * endless point emitter with a box as its shape. The node tests pass time in by hand, so counts
 * follow from rate times seconds, and each first sets the global particle limit through a guard
 * that restores it at the end of the test.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "fx/particles/MParticleAffectors.h"
#include "fx/particles/MParticleEmitters.h"
#include "fx/particles/MParticleNode.h"
#include "render/AppSettings.h"
#include "scene/asset/MAssetDataFactory.h"
#include "support/base/MemoryStream.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

namespace {

/// A shape whose node is a plain model node with a box of the given size.
class BoxShape final : public MAssetEffectData {
public:
    explicit BoxShape(MVector3 size) : MAssetEffectData(kAssetSubEffect), mSize(size) {}
    MAssetEffectDataPtr Clone() const override { return MAssetEffectDataPtr(new BoxShape(mSize)); }

protected:
    MModelNodePtr OnCreateModelNode(const MString& name) override {
        auto node = MakeRefCounted<MModelNode>(name, SNT_SubEffect);
        // The box is centred on the origin: size (1, 4, 2) gives corners (-0.5, -2, -1) and (0.5,
        // 2, 1).
        node->SetLocalBoundingBox(MBox(mSize * -0.5f, mSize * 0.5f));
        return node;
    }

private:
    MVector3 mSize;
};

/// A shape whose node needs the box of the particle element it belongs to.
class SelfShape final : public MAssetEffectData {
public:
    explicit SelfShape(MAssetParticleData* owner) : MAssetEffectData(kAssetEffectSprite), mOwner(owner) {}
    MAssetEffectDataPtr Clone() const override { return MAssetEffectDataPtr(new SelfShape(mOwner)); }

protected:
    MModelNodePtr OnCreateModelNode(const MString& name) override {
        // Asks for the owner's box while the owner is making this very node to work out that box,
        // which closes the loop the element has to detect.
        mOwner->GetAABB();
        return MakeRefCounted<MModelNode>(name, SNT_EffectSprite);
    }

private:
    // A plain pointer, because the owner already holds this shape; a counted pointer back would
    // form a cycle that is never freed. The owner must outlive the shape.
    MAssetParticleData* mOwner;
};

/// The particle node as its drawing kinds start it.
class SimulatedParticles final : public MParticleNode {
public:
    // InitNode runs once the base part is built, so a test gets a node that is ready for Play.
    SimulatedParticles(const MString& name, MAssetParticleData* element) : MParticleNode(name, element) { InitNode(); }
};

// The rate is in births per second and maxCount is the emitter's own maximum, apart from the
// global limit. Lives keep their default, which the tests count as 10 seconds.
MSafeRefCountPtr<MAssetParticleData> Element(float rate, uint32_t maxCount, bool emitterSpace = false) {
    auto element = MakeSafeRefCounted<MAssetParticleData>();
    auto emitter = MakeSafeRefCounted<MParticlePointEmitter>();
    emitter->mEmissionRate = rate;
    emitter->mMaxParticleCount = maxCount;
    emitter->mEmitterSpace = emitterSpace;
    // Comes after the fields are set, since the element's box is built on the emitter's.
    emitter->CalcLocalBoundingBox();
    element->mEmitterData.mEmitter = emitter;
    element->mShape = MakeSafeRefCounted<BoxShape>(MVector3(1, 4, 2));
    element->mStartTime = 0;
    element->mEndTime = MAssetEffectData::kEndlessEnd;
    return element;
}

/// Sets the game's particle limit for as long as it lives.
class ParticleLimit {
public:
    // The old limit is saved in the initializer list, before the body overwrites it.
    explicit ParticleLimit(uint32_t limit) : mSaved(gSAppSettings.mParticleNumLimit) {
        gSAppSettings.mParticleNumLimit = limit;
    }
    // Runs on an early return from a failed ASSERT as well, so one failing test does not pass its
    // limit on to the next.
    ~ParticleLimit() { gSAppSettings.mParticleNumLimit = mSaved; }

private:
    uint32_t mSaved;
};

}  // namespace

// The script writes only the part of the record that belongs to the particle element; the common
// part in front of it comes from the engine.
TEST(ParticleElement, RecordsRoundTripAndMatchTheWriter) {
    const NamedBytes files = RunFormats(R"(
from formats.particles3d import *
emit("tail", particle_element(b"", emitter(CYLINDER_EMITTER, radius=3), [alpha({0: 1, 1: 0}), gravity()],
                              shape_path="effect/spark.amd", face_move=1, spare=7, extension=bytes(range(256))))
)");
    const Bytes& tail = files.at("tail");
    auto element = MakeSafeRefCounted<MAssetParticleData>();
    MemoryStream defaults;
    // The qualified name runs the base class's part alone and writes its default fields. With the
    // script's tail appended, the bytes form one complete record.
    element->MAssetEffectData::Serialize(defaults);
    Bytes bytes = defaults.Bytes();
    bytes.insert(bytes.end(), tail.begin(), tail.end());

    MemoryStream in(bytes);
    element->Serialize(in);
    EXPECT_EQ(in.GetBytesLeft(), 0u);
    EXPECT_EQ(element->mShapePath, "effect/spark.amd");
    // A record with a shape path carries no inline shape.
    EXPECT_FALSE(element->mShape);
    EXPECT_EQ(element->mFaceMove, 1u);
    EXPECT_EQ(element->mSpare, 7u);
    // The extension was written as the bytes 0 to 255, so each byte equals its own index and a
    // shifted read would show.
    EXPECT_EQ(element->mExtension[200], 200);
    ASSERT_EQ(element->mAffectors.size(), 2u);
    EXPECT_EQ(element->mEmitterData.mEmitter->GetType(), IMParticleEmitter::Cylinder);
    // The emitter's box is computed on reading.
    EXPECT_EQ(element->mEmitterData.mEmitter->GetLocalBoundingBox().mMax.x, 3);

    MemoryStream out;
    // Writing the clone tests two things at once: a field lost in Clone or in Serialize would
    // change the bytes.
    element->Clone()->Serialize(out);
    EXPECT_EQ(out.Bytes(), bytes);

    // Has an emitter but neither a path nor an inline shape, so the missing shape is what makes
    // writing assert.
    MAssetParticleData shapeless;
    shapeless.mEmitterData.mEmitter = MParticleEmitterFactory::Create(0);
    MemoryStream refused;
    EXPECT_THROW(shapeless.Serialize(refused), MAssertException);
}

TEST(ParticleElement, ClonesOwnTheirPartsButShareTheEmittersAnimations) {
    auto element = Element(10, 1000);
    element->mAffectors.push_back(MParticleAffectorFactory::Create(IMParticleAffector::Size));
    // A null entry is enough, as only the number of animations is compared.
    element->mEmitterData.mAnimations.push_back(MAnimationDataPtr());
    auto copy = StaticPointerCast<MAssetParticleData>(element->Clone());
    // The key is added through the copy. If the affector were shared, it would appear in the
    // original as well.
    static_cast<MParticleSizeAffector&>(*copy->mAffectors[0]).mKeys[0.5f] = 3;
    EXPECT_TRUE(static_cast<MParticleSizeAffector&>(*element->mAffectors[0]).mKeys.empty());
    EXPECT_NE(copy->mEmitterData.mEmitter.Get(), element->mEmitterData.mEmitter.Get());
    EXPECT_NE(copy->mShape.Get(), element->mShape.Get());
    EXPECT_EQ(copy->mEmitterData.mAnimations.size(), 1u);
}

TEST(ParticleElement, TheBoxGrowsByHalfTheShapesLargestSide) {
    auto element = Element(10, 1000);
    auto& emitter = static_cast<MParticlePointEmitter&>(*element->mEmitterData.mEmitter);
    // Shrinks the emitter's box to a point, so the element's box consists of the shape's margin
    // alone. The shape measures 1 by 4 by 2, and half of its largest side, 2, is added in each
    // direction.
    emitter.mBoundingSize = 0;
    emitter.CalcLocalBoundingBox();
    const MBox box = element->GetAABB();
    EXPECT_EQ(box.mMin, MVector3(-2, -2, -2));
    EXPECT_EQ(box.mMax, MVector3(2, 2, 2));

    // A shape that holds its own particle system is refused, not followed without end.
    element->mShape = MakeSafeRefCounted<SelfShape>(element.Get());
    EXPECT_THROW(element->GetAABB(), MAssertException);
    // The second call must throw like the first: a refusal may leave behind neither a half-made
    // box nor a state that lets the next call through.
    EXPECT_THROW(element->GetAABB(), MAssertException);
}

TEST(ParticleNode, TheGlobalLimitStopsTheEmitterWhileTheNodePlaysOn) {
    const ParticleLimit limit(100);
    auto element = Element(10, 1000);
    SimulatedParticles node("sparks", element.Get());
    EXPECT_EQ(node.GetNodeType(), SNT_Particle);
    EXPECT_EQ(node.GetEmitterNode()->GetName(), "sparks_particleEmitter");
    EXPECT_FALSE(node.FollowParentFilter(MSceneNodePtr(node.GetEmitterNode())));
    node.Play();
    // The lower of the two limits counts: at ten births a second, the global 100 is reached after
    // ten updates, long before the emitter's 1000.
    for (int second = 0; second < 12; ++second) node.UpdateNodeByElapseTime(1, true);
    EXPECT_EQ(node.GetEmitterNode()->GetEmittedCount(), 100u);
    EXPECT_FALSE(node.GetEmitterNode()->IsPlaying());
    EXPECT_TRUE(node.IsPlaying());
    // Ten births a second for ten seconds; lives of 10 s end for the first three seconds' births.
    EXPECT_EQ(node.GetParticles().size(), 70u);

    node.Stop();
    EXPECT_TRUE(node.GetParticles().empty());
    // Playing again starts from zero births, so the limit reached before no longer holds the
    // emitter back.
    node.Play();
    EXPECT_EQ(node.GetEmitterNode()->GetEmittedCount(), 0u);
    EXPECT_TRUE(node.GetEmitterNode()->IsPlaying());
}

TEST(ParticleNode, UnseenNodesGatherTimeAndSimulateItInOneStep) {
    const ParticleLimit limit(1000);
    auto element = Element(10, 1000);
    SimulatedParticles node("sparks", element.Get());
    node.Play();
    // The false marks the node as unseen: each call only adds to the pending time and creates
    // nothing.
    for (int i = 0; i < 30; ++i) node.UpdateNodeByElapseTime(0.1f, false);
    EXPECT_TRUE(node.GetParticles().empty());
    EXPECT_NEAR(node.GetPendingTime(), 3, 1e-4);
    // Spends the gathered time in a single step and sets it back to zero.
    node.ApplyDelayedAnimation();
    EXPECT_EQ(node.GetPendingTime(), 0);
    EXPECT_EQ(node.GetParticles().size(), 29u);  // 30 due; the float sum of 0.1 s falls just short of 3 s
    // The oldest particle has aged by the full three seconds, as it would in one visible update of
    // that length.
    EXPECT_NEAR(node.GetParticles().front()->mAge, 3, 1e-4);
}

TEST(ParticleNode, WorldSpaceBoxesFollowTheParticles) {
    const ParticleLimit limit(1000);
    auto element = Element(10, 1000);
    SimulatedParticles node("sparks", element.Get());
    node.SetLocalTrans({5, 0, 0});
    node.Play();
    // The move reaches the world matrix first and the box is placed from it afterwards. With no
    // particles yet, the box is a cube with a half side of 1 around (5, 0, 0).
    node.UpdateTransformMatrix();
    node.UpdateBoundingBox();
    EXPECT_EQ(node.GetWorldBoundingBox().mMin, MVector3(4, -1, -1));
    EXPECT_EQ(node.GetWorldBoundingBox().mMax, MVector3(6, 1, 1));
    node.UpdateNodeByElapseTime(1, true);
    node.UpdateBoundingBox();
    // Starts far above any particle so that the first one replaces it. The node's lower edge must
    // equal the lowest particle exactly, with no margin added.
    MVector3 low(1e9f, 1e9f, 1e9f);
    for (const auto& p : node.GetParticles()) low.y = std::min(low.y, p->mWorldPosition.y);
    EXPECT_EQ(node.GetWorldBoundingBox().mMin.y, low.y);

    // A life of 0 or less dies on the first step.
    auto lifeless = Element(10, 1000);
    // Births still count towards the emitted total: five seconds at ten a second give 50, though
    // none is left alive.
    lifeless->mEmitterData.mEmitter->mMinLife = lifeless->mEmitterData.mEmitter->mMaxLife = 0;
    SimulatedParticles none("none", lifeless.Get());
    none.Play();
    none.UpdateNodeByElapseTime(5, true);
    EXPECT_TRUE(none.GetParticles().empty());
    EXPECT_EQ(none.GetEmitterNode()->GetEmittedCount(), 50u);
}

// Particles in emitter space move along with the node, so its local box can be the element's fixed
// box and need not follow each particle.
TEST(ParticleNode, EmitterSpaceNodesUseTheElementsBox) {
    const ParticleLimit limit(1000);
    auto element = Element(10, 1000, true);
    SimulatedParticles node("sparks", element.Get());
    EXPECT_EQ(node.GetLocalBoundingBox().mMax, element->GetAABB().mMax);
    // A node cannot exist without an element, so a null one is refused during construction.
    EXPECT_THROW(SimulatedParticles("none", nullptr), MAssertException);
}
