#include <gtest/gtest.h>

#include <functional>

#include "fx/kinds/EffectKinds.h"
#include "fx/kinds/MRibbonEffect.h"
#include "fx/kinds/MTrailEffect.h"
#include "fx/particles/MParticleEmitters.h"
#include "fx/particles/MParticleNode.h"
#include "render/AppSettings.h"
#include "render/EngineSettings.h"
#include "support/render/RenderTest.h"
#include "support/scene/SceneBoxes.h"

namespace Fennibar {
namespace {

const MBox kWorld(MVector3(-16384, -16384, -16384), MVector3(16384, 16384, 16384));
const MVector3 kStart(100, 0, 100);
const MVector3 kAway(700, 40, 100);
// Views from this near see a few units around where they look: a step of a few units takes a node out of view.
constexpr float kDistance = 30;

/// The particle node as its drawing kinds start it.
class Particles final : public MParticleNode {
public:
    Particles(const MString& name, MAssetParticleData* element) : MParticleNode(name, element) { InitNode(); }
};

/// Effects shape their boxes around what they draw, in their own steps of an update: after the update has reported
/// the node's move, or without any move to report. The octree must follow them all the same.
class EffectFiling : public RenderTest {
protected:
    EffectFiling() {
        RegisterEffectKinds();
        gSAppSettings.mViewDistanceFading = false;
        MEngineSettings::ReleaseAll();
    }

    MOctreeSceneManager mManager{kWorld, 9};
};

TEST_F(EffectFiling, AnEffectIsFoundWhereItsOwnBoxTakesIt) {
    MAssetTrailData trail;
    trail.mSegments = 4;
    trail.mLength = 1;
    trail.mStartTime = 0, trail.mEndTime = 100;
    MAssetRibbonData ribbon;
    ribbon.mCurve = IMCurve::Create(IMCurve::kLerp);
    ribbon.mCurve->GetKeyPoints() = {{0, 0, 0}, {0, 0, 2}};
    ribbon.mProgressive = 0;
    ribbon.mStartTime = 0, ribbon.mEndTime = -1;
    ribbon.mJitter = 0.01f;  // the curve is bent anew at every update
    ribbon.mJitterInterval = 0;
    auto particles = MakeSafeRefCounted<MAssetParticleData>();
    auto emitter = MakeSafeRefCounted<MParticlePointEmitter>();
    emitter->mEmissionRate = 0;  // no particles: the box stands around the node
    emitter->CalcLocalBoundingBox();
    particles->mEmitterData.mEmitter = emitter;
    particles->mStartTime = 0;
    particles->mEndTime = MAssetEffectData::kEndlessEnd;

    const struct {
        const char* what;
        std::function<MEffectNodePtr()> make;
        std::function<void(MEffectNode& node, const MVector3& at)> place;
    } cases[] = {
        {"a trail's strip, as its transform is rebuilt",
         [&] { return MEffectNodePtr(MakeRefCounted<MTrailNode>("trail", &trail)); },
         [](MEffectNode& node, const MVector3& at) {
             // Two samples half a unit apart; those older than the trail's length are dropped.
             node.AdvanceTime(2);
             node.SetLocalTrans(at - MVector3(0, 0, 0.5f));
             node.UpdateTransformMatrix();
             node.AdvanceTime(0.3f);
             node.SetLocalTrans(at);
             node.UpdateTransformMatrix();
         }},
        {"a ribbon's curve, bent after the update has reported",
         [&] { return MEffectNodePtr(MakeRefCounted<MRibbonNode>("ribbon", &ribbon)); },
         [](MEffectNode& node, const MVector3& at) {
             node.SetLocalTrans(at);
             node.UpdateNodeByElapseTime(0.1f, false);
         }},
        {"particles in world space",
         [&] { return MEffectNodePtr(MakeRefCounted<Particles>("sparks", particles.Get())); },
         [](MEffectNode& node, const MVector3& at) {
             node.SetLocalTrans(at);
             node.UpdateNodeByElapseTime(0.1f, true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MEffectNodePtr node = c.make();
        node->Play();
        c.place(*node, kStart);
        ASSERT_TRUE(mManager.AddSceneNode(node, 0));
        ASSERT_TRUE(SeenAt(mManager, *node, kStart, kDistance));
        // Out of its octant, a step that keeps to the new one, and back.
        MVector3 from = kStart;
        for (const MVector3& to : {kAway, kAway + MVector3(6, 0, 0), kStart}) {
            c.place(*node, to);
            ASSERT_TRUE(node->GetWorldBoundingBox().IsPointInside(to) ||
                        (node->GetWorldBoundingBox().mCenter - to).Size() < 2)
                << "the box follows the node";
            EXPECT_TRUE(HeldByItsOctant(mManager, *node));
            EXPECT_TRUE(SeenAt(mManager, *node, to, kDistance));
            EXPECT_FALSE(SeenAt(mManager, *node, from, kDistance));
            from = to;
        }
        mManager.RmvSceneNode(node);
    }
}

}  // namespace
}  // namespace Fennibar
