// One steady frame of an effect of 128 nodes (rings resized by their animation, jittering ribbons that face the
// camera, trails swept by the moving effect, planes standing still): the asset node's update, then the vertices that
// drawing rebuilds. The yardstick builds the same vertices in a bare loop over the geometry functions, without scene
// nodes; "cost" is the price of the nodes' timing, transforms and bookkeeping on top of it. A steady frame allocates
// nothing, which the benchmark checks and reports as "allocations".

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "fx/asset/MAssetGroupData.h"
#include "fx/asset/MAssetNode.h"
#include "fx/kinds/EffectKinds.h"
#include "fx/kinds/MPlaneEffects.h"
#include "fx/kinds/MRibbonEffect.h"
#include "fx/kinds/MRingEffect.h"
#include "fx/kinds/MTrailEffect.h"
#include "render/AppSettings.h"
#include "scene/frame/IMRenderTarget.h"
#include "support/render/HeadlessGL.h"
#include "support/scene/UsageTarget.h"

namespace Fennibar {
namespace {

constexpr int kNodesPerKind = 32;
constexpr int kRibbonSegments = 16;
constexpr int kTrailSegments = 16;
constexpr int kRingSegments = 36;
constexpr float kFrame = 1.0f / 60;

MSafeRefCountPtr<IMCurve> Arc() {
    auto curve = IMCurve::Create(IMCurve::kCatmullRom);
    for (int i = 0; i < 5; ++i) curve->GetKeyPoints().push_back({std::sin(i * 0.5f), float(i), 0});
    return curve;
}

MAssetGroupData* Effect() {
    auto* group = new MAssetGroupData();
    for (int i = 0; i < kNodesPerKind; ++i) {
        auto ring = MakeSafeRefCounted<MAssetRingData>();
        ring->mSegments = kRingSegments;
        ring->mEndTime = -1;
        auto shape = MakeSafeRefCounted<MRingAnimData>();
        shape->mKeys[0] = {1, 2, 0};
        shape->mKeys[1] = {2, 4, 1};
        ring->AddMeshAnimationData(shape);
        group->AddChild(ring);

        auto ribbon = MakeSafeRefCounted<MAssetRibbonData>();
        ribbon->mCurve = Arc();
        ribbon->mSegments = kRibbonSegments;
        ribbon->mFaceCamera = 1;
        ribbon->mJitter = 0.2f;
        ribbon->mJitterInterval = 0;  // a new path every frame
        ribbon->mEndTime = -1;
        group->AddChild(ribbon);

        auto trail = MakeSafeRefCounted<MAssetTrailData>();
        trail->mSegments = kTrailSegments;
        trail->mLength = 0.5f;
        trail->mEndTime = -1;
        group->AddChild(trail);

        auto plane = MakeSafeRefCounted<MAsset2DPlaneData>();
        plane->mEndTime = -1;
        group->AddChild(plane);
    }
    return group;
}

/// The effect playing, and moving in a circle so that its trails sample.
class PlayingEffect {
public:
    PlayingEffect() : mGroup(Effect()) {
        mNode = mGroup->CreateModelNode("bench");
        mNode->Play();
        for (const MEffectNodePtr& node : static_cast<MAssetNode&>(*mNode).GetEffectNodes()) {
            if (node->GetNodeType() != SNT_Ring && node->GetNodeType() != SNT_2DPlane) mDrawn.push_back(node.Get());
        }
        for (int i = 0; i < 120; ++i) Frame();  // past the trails' length and every first allocation
    }

    /// Whether all 128 nodes play.
    bool AllPlay() const {
        const auto& nodes = static_cast<const MAssetNode&>(*mNode).GetEffectNodes();
        return nodes.size() == 4 * kNodesPerKind &&
               std::all_of(nodes.begin(), nodes.end(), [](const MEffectNodePtr& n) { return n->IsPlaying(); });
    }

    void Frame() {
        mTime += kFrame;
        mNode->SetLocalTrans({std::cos(mTime), 0, std::sin(mTime)});
        mNode->UpdateNodeByElapseTime(kFrame, false);
        for (MEffectNode* node : mDrawn)
            benchmark::DoNotOptimize(static_cast<MEffectCommonNode*>(node)->GetWorldViewProjMatrix(&mTarget));
    }

private:
    MSafeRefCountPtr<MAssetGroupData> mGroup;
    MModelNodePtr mNode;
    MVector<MEffectNode*> mDrawn;
    UsageTarget mTarget{10};
    float mTime = 0;
};

/// The same vertices, built straight from the geometry functions.
class BareVertices {
public:
    BareVertices() : mCurve(Arc()) {
        mRibbon.resize(2 * (kRibbonSegments + 1));
        mTrail.resize(2 * (kTrailSegments + 1));
        mProfile.mSegments = kRibbonSegments;
        for (int i = 0; i < 8; ++i) mSamples.push_back({float(i), {float(i), 0, 0}, {float(i), 1, 0}});
        Frame();
    }

    void Frame() {
        mTime += kFrame;
        const float grow = std::fmod(mTime, 1.0f);
        for (int i = 0; i < kNodesPerKind; ++i) {
            effectgeometry::BuildRing(kRingSegments, 2 + 2 * grow, 1 + grow, grow, mRing);
            effectgeometry::BendRibbonPath(*mCurve, 5, nullptr, 0.2f, mPath);
            effectgeometry::SampleCurve(*mCurve, kRibbonSegments + 1, MMatrix::Identity, mPoints);
            effectgeometry::SpreadRibbon(mPoints, {0, 0, 1}, mProfile, MMatrix::Identity, mRibbon);
            for (int k = 0; k <= kTrailSegments; ++k) {
                MVector3 start, end;
                effectgeometry::InterpolateTrail(mSamples, 1 - float(k) / kTrailSegments, start, end);
                mTrail[2 * k].mX = start.x;
                mTrail[2 * k + 1].mX = end.x;
            }
        }
        benchmark::DoNotOptimize(mRing.data());
        benchmark::DoNotOptimize(mRibbon.data());
        benchmark::DoNotOptimize(mTrail.data());
    }

private:
    MSafeRefCountPtr<IMCurve> mCurve;
    MVector<SVertexEffect> mRing, mRibbon, mTrail;
    MVector<MVector3> mPath, mPoints;
    MVector<effectgeometry::STrailSample> mSamples;
    effectgeometry::SRibbonProfile mProfile;
    float mTime = 0;
};

void EffectOf128Nodes(benchmark::State& state) {
    const RenderDevice device(16, 16);
    RegisterEffectKinds();
    gSAppSettings.mEffectComponentLimit = 4 * kNodesPerKind;
    srand48(0);
    PlayingEffect effect;
    BareVertices bare;
    if (!effect.AllPlay()) state.SkipWithError("the effect's nodes do not all play");
    state.counters["allocations"] = double(AllocationsOf([&] { effect.Frame(); }));
    CompareWithYardstick(
        state, [&] { effect.Frame(); }, [&] { bare.Frame(); });
}

}  // namespace

BENCHMARK(EffectOf128Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace Fennibar
