/*
 * Builds effect nodes from element data and checks the geometry, matrices and renders they give. A
 * typical test fills an element, makes a node from it, plays and advances that node, and reads
 * back its vertices, bounding box or node renders. Nodes keep working from their element, so some
 * tests change it afterwards or build a second node to see what is shared. The clock and the place
 * move separately: AdvanceTime comes first, then Place applies the position. Targets differ by a
 * usage number, which decides whether some kinds make a render at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "fx/effect/IMEffectContext.h"
#include "fx/kinds/EffectKinds.h"
#include "fx/kinds/MCameraShakeEffect.h"
#include "fx/kinds/MGridEffects.h"
#include "fx/kinds/MMotionBlurEffect.h"
#include "fx/kinds/MParaboloidEffect.h"
#include "fx/kinds/MPlaneEffects.h"
#include "fx/kinds/MRibbonEffect.h"
#include "fx/kinds/MRingEffect.h"
#include "fx/kinds/MScreenPlaneEffect.h"
#include "fx/kinds/MTrailEffect.h"
#include "scene/frame/IMRenderTarget.h"
#include "support/base/FloatsNear.h"
#include "support/base/MemoryStream.h"
#include "support/render/RenderTest.h"
#include "support/scene/FormatFiles.h"
#include "support/scene/UsageTarget.h"

using namespace Fennibar;

namespace {

/// A caster at `start` aiming at `end`.
class Aim final : public IMEffectContext {
public:
    Aim(const MVector3& start, const MVector3& end) : mStart(start), mEnd(end) {}
    MVector3 GetStartPos() const override { return mStart; }
    MVector3 GetEndPos() const override { return mEnd; }

private:
    MVector3 mStart, mEnd;
};

MVector3 Position(const SVertexEffect& v) {
    return {v.mX, v.mY, v.mZ};
}

MVector3 Apply(const MMatrix& m, const MVector3& p) {
    MVector3 out;
    Vec3TransformCoord(out, p, m);
    return out;
}

/// Effect nodes make GPU declarations, so these tests run with a render system.
class EffectKinds : public RenderTest {
protected:
    EffectKinds() { RegisterEffectKinds(); }

    /// Places a node and rebuilds its transform, as a frame's update does.
    static void Place(MSceneNode& node, const MVector3& at) {
        // The rebuild has to follow the new translation to bring it into the node's transform.
        // Trails also take their samples during it, so tests advance the clock before they call
        // Place.
        node.SetLocalTrans(at);
        node.UpdateTransformMatrix();
    }
};

}  // namespace

TEST_F(EffectKinds, PlanesPutTheirQuadAroundThePivot) {
    MAsset2DPlaneData flat;
    flat.mWidth = 4, flat.mHeight = 2, flat.mPivotX = 0, flat.mPivotY = 0;
    const auto node = MakeRefCounted<M2DPlaneNode>("flat", &flat);
    EXPECT_EQ(node->GetNodeType(), SNT_2DPlane);
    EXPECT_EQ(node->GetVertexBuffer()->GetVertexNum(), 4);
    EXPECT_TRUE(FloatsNear(Position(*node->GetVertexBuffer()->GetVertexDataAt(0)), {0, 0, 0}));
    EXPECT_TRUE(FloatsNear(Position(*node->GetVertexBuffer()->GetVertexDataAt(3)), {4, 2, 0}));
    EXPECT_TRUE(FloatsNear(node->GetLocalBoundingBox().mMin, {-2, -1, 0})) << "centred whatever the pivot";

    MAsset3DPlaneData raised;
    raised.mWidth = raised.mHeight = 1;
    raised.mScale = 2;
    raised.mOffset = {0, 0, 1};
    const auto plane = MakeRefCounted<M3DPlaneNode>("raised", &raised);
    // Width 1 times scale 2 gives a side of 2, so the corners lie at -1 and 1, and the offset
    // lifts them to z = 1. Corner i takes its X from i / 2 and its Y from i % 2.
    const MVector3 corners[] = {{-1, -1, 1}, {-1, 1, 1}, {1, -1, 1}, {1, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(FloatsNear(Position(*plane->GetVertexBuffer()->GetVertexDataAt(i)), corners[i])) << i;
    }
    EXPECT_TRUE(FloatsNear(plane->GetLocalBoundingBox().mMax, {1, 1, 1}));
    EXPECT_THROW(M2DPlaneNode("", &flat), MAssertException);
}

TEST_F(EffectKinds, ACameraFacingPlaneStaysInTheViewPlane) {
    MAsset2DPlaneData element;
    const auto node = MakeRefCounted<M2DPlaneNode>("facing", &element);
    node->SetLocalScale({3, 3, 3});
    Place(*node, {1, 2, 3});
    UsageTarget target(10);
    MatrixRotationYawPitchRoll(target.GetRenderParameters()->mView, 0.7f, 0.3f, 0.1f);
    target.GetRenderParameters()->mView.m[3][2] = 10;
    const MMatrix wvp = node->GetWorldViewProjMatrix(&target);
    const MVector3 centre = Apply(target.GetRenderParameters()->mView, {1, 2, 3});
    // Every corner lies at the centre's view depth, offset by the scaled quad within the view plane.
    for (const MVector3 corner : {MVector3(-0.5f, -0.5f, 0), MVector3(0.5f, 0.5f, 0)}) {
        const MVector3 p = Apply(wvp, corner);
        EXPECT_NEAR(p.z, centre.z, 1e-4f);
        // The node's scale of 3 must survive the turn towards the camera: a corner at 0.5 ends up
        // 1.5 from the centre.
        EXPECT_NEAR(p.x - centre.x, 3 * corner.x, 1e-4f);
        EXPECT_NEAR(p.y - centre.y, 3 * corner.y, 1e-4f);
    }
}

// The quad's X normally runs along axis x look. Here both are (0, 0, 1), so the product is zero
// and gives no direction. The right vector (1, 0, 0) stands in for the look: (0, 0, 1) x (1, 0, 0)
// = (0, 1, 0).
TEST_F(EffectKinds, AnAxisBillboardAlongTheViewFallsBackToTheRightAxis) {
    MAsset3DPlaneData element;
    element.mAxisBillboard = 1;
    element.mAxis = {0, 0, 1};  // the default look of a target without a camera
    const auto node = MakeRefCounted<M3DPlaneNode>("axis", &element);
    node->UpdateTransformMatrix();
    UsageTarget target(8);
    const MMatrix wvp = node->GetWorldViewProjMatrix(&target);
    // The quad's Y runs along the axis, its X along axis x right = (0, 1, 0).
    EXPECT_TRUE(FloatsNear(Apply(wvp, {0, 1, 0}), {0, 0, 1}));
    EXPECT_TRUE(FloatsNear(Apply(wvp, {1, 0, 0}), {0, 1, 0}));
}

TEST_F(EffectKinds, AnAxisBillboardTurnsAboutItsAxisTowardsTheCamera) {
    MAsset3DPlaneData element;
    element.mAxisBillboard = 1;
    const auto node = MakeRefCounted<M3DPlaneNode>("axis", &element);
    node->UpdateTransformMatrix();
    UsageTarget target(0);
    auto camera = MakeRefCounted<MCameraNode>("camera");
    // The first vector is the look. The element keeps its default axis, which the results show to
    // be Y, and (0, 1, 0) x (1, 0, 0) = (0, 0, -1) is where the quad's X must go.
    camera->Init(CT_Free, {1, 0, 0}, {0, 0, -1}, {-5, 0, 0});
    target.SetCamera(camera);
    const MMatrix wvp = node->GetWorldViewProjMatrix(&target);
    // Y stays on the axis; X runs along axis x look, so the quad's face looks along the camera's view.
    EXPECT_TRUE(FloatsNear(Apply(wvp, {0, 1, 0}), {0, 1, 0}));
    EXPECT_TRUE(FloatsNear(Apply(wvp, {1, 0, 0}), {0, 0, -1}));
    EXPECT_TRUE(FloatsNear(Apply(wvp, {0, 0, 1}), {1, 0, 0}));
}

TEST_F(EffectKinds, RingsFollowTheirAnimation) {
    MAssetRingData element;
    auto animation = MakeSafeRefCounted<MRingAnimData>();
    // The numbers are inner radius, outer radius and height. Vertex 1 sits on the outer rim, so it
    // is at (2, 1, 0) at time 0 and at (3, 0, 0) at time 1.
    animation->mKeys[0] = {1, 2, 1};
    animation->mKeys[1] = {0.5f, 3, 0};
    element.AddMeshAnimationData(animation);
    const auto ring = MakeRefCounted<MRingNode>("ring", &element);
    ASSERT_EQ(ring->GetVertices().size(), 74u);
    EXPECT_TRUE(FloatsNear(Position(ring->GetVertices()[1]), {2, 1, 0}));
    ring->Play();
    ring->AdvanceTime(1);
    EXPECT_EQ(ring->mInnerRadius, 0.5f);
    EXPECT_EQ(ring->mOuterRadius, 3);
    EXPECT_TRUE(FloatsNear(Position(ring->GetVertices()[1]), {3, 0, 0})) << "rebuilt in the same frame";
    EXPECT_TRUE(FloatsNear(ring->GetLocalBoundingBox().mMax, {3, 0, 3}));

    MAsset2DPlaneData other;
    const auto plane = MakeRefCounted<M2DPlaneNode>("plane", &other);
    EXPECT_THROW(animation->CreateAnimCtrl(plane.Get()), MAssertException);
}

TEST_F(EffectKinds, ParaboloidsShareOneMeshAndRefuseBowlsTheyCannotDraw) {
    MAssetParaboloidData element;
    const auto first = MakeRefCounted<MParaboloidNode>("a", &element);
    const auto second = MakeRefCounted<MParaboloidNode>("b", &element);
    // The counts fit one apex plus 10 rings of 36 slices: 1 + 10 * 36 = 361 vertices. The
    // innermost ring takes 36 triangles and the other nine take 36 quads each: 36 * 3 + 9 * 36 * 6
    // = 2052 indices.
    EXPECT_EQ(element.GetVertexCount(), 361);
    EXPECT_EQ(element.GetIndexCount(), 2052);
    EXPECT_TRUE(FloatsNear(first->GetLocalBoundingBox().mMax, {std::sqrt(5.0f), std::sqrt(5.0f), 5}));
    const auto copy = element.Clone();
    EXPECT_THROW(static_cast<MAssetParaboloidData&>(*copy).GetVertexCount(), MAssertException) << "unbuilt";

    // With an apex this makes 1 + 256 * 256 = 65537 vertices, one more than 16-bit indices can
    // number. Writing such an element still succeeds; the check falls on reading it back.
    element.mRings = 256;
    element.mSlices = 256;
    MemoryStream out;
    element.Serialize(out);
    MAssetParaboloidData read;
    MemoryStream in(out.Bytes());
    EXPECT_THROW(read.Serialize(in), MAssertException);
}

TEST_F(EffectKinds, TrailsSampleTheirSegmentAsTheNodeMoves) {
    MAssetTrailData element;
    // Length over segments gives the sampling interval, 1 / 4 = 0.25 s. Four segments need five
    // vertex pairs, pair k at vertices 2k and 2k + 1, so vertex 8 begins the oldest pair and a
    // full strip has 4 * 2 = 8 triangles.
    element.mSegments = 4;
    element.mLength = 1;
    element.mStartTime = 0, element.mEndTime = 10;
    const auto trail = MakeRefCounted<MTrailNode>("trail", &element);
    EXPECT_EQ(trail->GetPrimitiveCount(), 0);
    trail->Play();
    trail->UpdateTransformMatrix();  // collapses the strip onto the segment
    const SVertexEffect& oldest = *trail->GetVertexBuffer()->GetVertexDataAt(8);
    EXPECT_EQ(oldest.mColor >> 24, 0u);
    EXPECT_EQ(trail->GetVertexBuffer()->GetVertexDataAt(0)->mColor >> 24, 255u);

    Place(*trail, {0, 0, 1});  // time 0: sampled at once
    trail->AdvanceTime(0.1f);
    Place(*trail, {0, 0, 2});  // 0.1 s later, within the interval of 0.25 s: no sample
    EXPECT_EQ(trail->GetKeyframes().size(), 1u);
    trail->AdvanceTime(0.2f);
    Place(*trail, {0, 0, 3});
    ASSERT_EQ(trail->GetKeyframes().size(), 2u);
    EXPECT_EQ(trail->GetPrimitiveCount(), 8);
    // Two samples: a straight band from the newest (pair 0) to the oldest (pair 4).
    EXPECT_TRUE(FloatsNear(Position(*trail->GetVertexBuffer()->GetVertexDataAt(0)), {-0.1f, 0, 3}));
    // Pair 2 of 4 lies halfway between the samples at z = 3 and z = 1. The placement at z = 2 was
    // not sampled and plays no part in this.
    EXPECT_TRUE(FloatsNear(Position(*trail->GetVertexBuffer()->GetVertexDataAt(5)), {0.1f, 0, 2}));
    EXPECT_TRUE(FloatsNear(Position(*trail->GetVertexBuffer()->GetVertexDataAt(8)), {-0.1f, 0, 1}));

    // The clock reaches 1.8 s, so the samples from 0 and 0.3 s are older than the length of 1 s
    // and only the new one stays.
    trail->AdvanceTime(1.5f);
    Place(*trail, {0, 0, 4});
    ASSERT_EQ(trail->GetKeyframes().size(), 1u) << "older than the length";
    EXPECT_FLOAT_EQ(trail->GetKeyframes()[0].mTime, 1.8f);

    Aim sockets({5, 0, 0}, {6, 0, 0});
    trail->UpdateContext(&sockets);
    trail->AdvanceTime(0.3f);
    Place(*trail, {0, 0, 5});
    EXPECT_TRUE(FloatsNear(trail->GetKeyframes().back().mEnd, {6, 0, 0})) << "sockets, not the segment";
    trail->Reset(0, true);
    EXPECT_TRUE(trail->GetKeyframes().empty());
}

TEST_F(EffectKinds, ATrailOfNoLengthKeepsABoundedNumberOfSamples) {
    MAssetTrailData element;
    element.mSegments = 4;
    // Ordered comparisons with NaN are false, so no sample can be found too old by this length. A
    // separate bound has to hold the count: 100 placements over 10 s leave 10 samples.
    element.mLength = std::numeric_limits<float>::quiet_NaN();
    element.mEndTime = -1;
    const auto trail = MakeRefCounted<MTrailNode>("trail", &element);
    trail->Play();
    for (int frame = 1; frame <= 100; ++frame) {
        trail->AdvanceTime(0.1f);
        Place(*trail, {0, 0, float(frame)});
    }
    EXPECT_EQ(trail->GetKeyframes().size(), 10u);
}

TEST_F(EffectKinds, ProgressiveRibbonsRevealTheirBandOverTime) {
    MAssetRibbonData element;
    element.mCurve = IMCurve::Create(IMCurve::kLerp);
    element.mCurve->GetKeyPoints() = {{0, 0, 0}, {0, 0, 4}};
    // Each segment has two triangles. With a reveal time of 1 s, 0.5 s shows 0.5 * 4 = 2 segments,
    // or 4 triangles, and from 1 s on all 8 are there.
    element.mSegments = 4;
    element.mRevealTime = 1;
    element.mTailTime = 10;
    element.mStartTime = 0, element.mEndTime = -1;
    const auto ribbon = MakeRefCounted<MRibbonNode>("ribbon", &element);
    ribbon->UpdateTransformMatrix();
    UsageTarget target(10);
    // The returned matrix is dropped: the ribbon brings its band up to date in this call, so it is
    // repeated after each AdvanceTime before the count is read.
    ribbon->GetWorldViewProjMatrix(&target);
    EXPECT_EQ(ribbon->GetPrimitiveCount(), 2) << "the first segment shows from the start";
    ribbon->Play();
    ribbon->AdvanceTime(0.5f);
    ribbon->GetWorldViewProjMatrix(&target);
    EXPECT_EQ(ribbon->GetPrimitiveCount(), 4);
    ribbon->AdvanceTime(1);
    ribbon->GetWorldViewProjMatrix(&target);
    EXPECT_EQ(ribbon->GetPrimitiveCount(), 8);
    // The direction (0, 0, 1) runs along the path, so the band spreads across a perpendicular of it: one unit wide
    // around the path.
    const auto& buffer = *ribbon->GetVertexBuffer();
    EXPECT_NEAR((Position(*buffer.GetVertexDataAt(0)) - Position(*buffer.GetVertexDataAt(1))).Size(), 1, 1e-5f);
    // Vertices 8 and 9 are the last pair, at the path's end (0, 0, 4). Lying evenly around it,
    // they add up to twice that point.
    EXPECT_TRUE(FloatsNear(Position(*buffer.GetVertexDataAt(8)) + Position(*buffer.GetVertexDataAt(9)), {0, 0, 8}));
}

TEST_F(EffectKinds, RibbonsBendOntoTheirTarget) {
    MAssetRibbonData element;
    element.mCurve = IMCurve::Create(IMCurve::kLerp);
    element.mCurve->GetKeyPoints() = {{0, 0, 0}, {0, 0, 2}};
    element.mSegments = 2;
    element.mProgressive = 0;
    const auto ribbon = MakeRefCounted<MRibbonNode>("ribbon", &element);
    Aim aim({0, 0, 0}, {4, 0, 0});
    ribbon->UpdateContext(&aim);
    ribbon->Play();
    ribbon->UpdateNodeByElapseTime(0.1f, true);
    ASSERT_EQ(ribbon->GetWorkingCurve()->GetKeyPoints().size(), 2u);
    EXPECT_TRUE(FloatsNear(ribbon->GetWorkingCurve()->GetKeyPoints()[1], {4, 0, 0}));
}

TEST_F(EffectKinds, ScreenPlanesSpanClipSpaceOrPixels) {
    MAssetScreenPlaneData element;
    element.mWidth = 2, element.mHeight = 2;
    const auto full = MakeRefCounted<MScreenPlaneNode>("full", &element);
    EXPECT_TRUE(FloatsNear(Position(*full->GetVertexBuffer()->GetVertexDataAt(0)), {-1, -1, 0}));
    EXPECT_TRUE(FloatsNear(Position(*full->GetVertexBuffer()->GetVertexDataAt(3)), {1, 1, 0}));
    full->SetModelTrans({0.5f, 0, 0});
    UsageTarget target(10);
    const MMatrix m = full->GetWorldViewProjMatrix(&target);
    EXPECT_TRUE(FloatsNear(Apply(m, {-1, -1, 0}), {-0.5f, -1, 0})) << "a quarter of the width to the right";

    MAssetScreenPlaneData pixels;
    // Sizes in pixels do not go into the vertices: the quad still starts at -1, not at -100.
    // Sizing is left to the scale, which is 1 without a target.
    pixels.mWidth = 200, pixels.mHeight = 100, pixels.mAdaptWidth = pixels.mAdaptHeight = 1;
    EXPECT_TRUE(FloatsNear(pixels.CalcAdaptScreenScale(nullptr), {1, 1, 1}));
    const auto node = MakeRefCounted<MScreenPlaneNode>("pixels", &pixels);
    EXPECT_TRUE(FloatsNear(Position(*node->GetVertexBuffer()->GetVertexDataAt(0)), {-1, -1, 0}));
}

TEST_F(EffectKinds, MotionBlurFactorsFollowTheirAnimation) {
    MAssetMotionBlurData element;
    element.mFactor = 0.3f;
    auto animation = MakeSafeRefCounted<MMotionBlurAnimationData>();
    // Made before the animation is added, this node shows the element's plain factor. The later
    // node follows the keys instead, halfway from 0 to 1, whatever mFactor says.
    const auto still = MakeRefCounted<MEffectMotionBlurNode>("still", &element);
    EXPECT_FLOAT_EQ(still->GetFactor(), 0.3f);
    animation->mKeys[0] = 0;
    animation->mKeys[1] = 1;
    element.AddMeshAnimationData(animation);
    const auto node = MakeRefCounted<MEffectMotionBlurNode>("blur", &element);
    node->Play();
    node->AdvanceTime(0.5f);
    EXPECT_FLOAT_EQ(node->GetFactor(), 0.5f);
    UsageTarget screen(10), world(0);
    node->CreateNodeRender(&screen);
    EXPECT_TRUE(node->GetNodeRenders().empty());
    node->CreateNodeRender(&world);
    EXPECT_EQ(node->GetNodeRenders().size(), 1u);
}

TEST_F(EffectKinds, CameraShakesWeakenWithDistanceAndShakeTheViewByWholePixels) {
    MAssetCameraShakeData element;
    // The amplitude falls in a line from 1 to 0 over half a second, so 0.25 s gives 0.5, along Y.
    // At both end times GetShakeVector returns false and must leave its output alone, which the
    // nines show.
    element.mAmplitude[0] = 1;
    element.mAmplitude[0.5f] = 0;
    MVector3 shake(9, 9, 9);
    EXPECT_FALSE(element.GetShakeVector(0, shake));
    EXPECT_FALSE(element.GetShakeVector(0.5f, shake));
    EXPECT_TRUE(FloatsNear(shake, {9, 9, 9}));
    ASSERT_TRUE(element.GetShakeVector(0.25f, shake));
    EXPECT_TRUE(FloatsNear(shake, {0, 0.5f, 0}));

    const auto node = MakeRefCounted<MCameraShakeNode>("shake", &element);
    EXPECT_EQ(node->GetDPG(), MModelNode::DPG_CameraShake);
    UsageTarget world(0), screen(10), other(8);
    node->CreateNodeRender(&other);
    EXPECT_TRUE(node->GetNodeRenders().empty());
    auto camera = MakeRefCounted<MCameraNode>("camera");
    world.SetCamera(camera);
    MCameraShakeRender render(node.Get(), &world);
    node->Play();
    node->AdvanceTime(0.25f);
    // The factors fit (20 - distance) / 10, held at 0 from below: 15 gives 0.5, and 25 would give
    // -0.5. There is no cap at 1, so a distance of 5 strengthens the shake to 1.5.
    const struct { float distance, factor; } ranges[] = {{15, 0.5f}, {5, 1.5f}, {25, 0}};
    for (const auto& r : ranges) {
        Place(*node, {r.distance, 0, 0});
        // Render adds to the shake that the camera already carries, so each round measures the
        // gain: 0.25, then 0.75, then 0.
        const MVector3 before = camera->GetShakeVector();
        render.Render();
        EXPECT_NEAR(camera->GetShakeVector().y - before.y, 0.5f * r.factor, 1e-6f) << r.distance;
    }

    element.mMinAffectRange = element.mMaxAffectRange = 20;  // no falloff span: the whole shake, not an endless one
    Place(*node, {15, 0, 0});
    const MVector3 before = camera->GetShakeVector();
    render.Render();
    EXPECT_NEAR(camera->GetShakeVector().y - before.y, 0.5f, 1e-6f);

    MCameraShakeRender2D view(node.Get(), &screen);
    // The node reads the amplitude from its element, so the change counts at once. -1.7 is cut
    // towards zero to -1; rounding down would give -2.
    element.mAmplitude[0] = -3.4f;  // -1.7 at 0.25 s
    EXPECT_EQ(view.GetShakeScreenAdjust(0, 0), std::make_pair(0, -1));
    node->Stop();
    EXPECT_EQ(view.GetShakeScreenAdjust(0, 0), std::make_pair(0, 0));

    element.mRandomDirection = 1;
    element.mAmplitude[0] = 2;
    srand48(0);
    ASSERT_TRUE(element.GetShakeVector(0.25f, shake));
    // These are the first two draws of lrand48 after srand48(0), divided by 2^31 into [0, 1) and
    // turned into angles. Their order matters: the first turns the direction about Z, the second
    // tilts it away from Z. The amplitude at 0.25 s is 1, so the vector has unit length.
    const double t1 = 366850414 / 2147483648.0 * 2 * M_PI, t2 = 1610402240 / 2147483648.0 * 2 * M_PI;
    EXPECT_TRUE(FloatsNear(
        shake, {float(std::sin(t2) * std::sin(t1)), float(std::sin(t2) * std::cos(t1)), float(std::cos(t2))}));
}

TEST_F(EffectKinds, AnEmbeddedGridDrawsOneFragmentThatItsNodesShare) {
    const Bytes file = RunFormats(R"(
from formats.effect import Common, Element
from formats.effect_kinds import EmbeddedGrid
from formats.mesh import Indices, positions
grid = EmbeddedGrid(Indices([0, 1, 2, 2, 1, 3]), positions([(0, 0, 0), (2, 0, 0), (0, 1, 0), (2, 1, 1)]))
emit("grid", Element(GRID_MESH, common=Common(), tail=grid.encode()).encode())
)")
                           .at("grid");
    MemoryStream in(file);
    MAssetDataPtr asset;
    in << asset;
    auto& element = dynamic_cast<MAssetGrid3DData&>(*asset);
    const auto first = MakeRefCounted<MGrid3DNode>("a", &element);
    const auto second = MakeRefCounted<MGrid3DNode>("b", &element);
    const IMMeshFragment* fragment = element.GetSubmesh();
    EXPECT_EQ(fragment->GetVertexNum(), 4);
    EXPECT_EQ(fragment->GetNumPrimitives(), 2);
    EXPECT_TRUE(FloatsNear(first->GetLocalBoundingBox().mMax, {2, 1, 1}));
    EXPECT_EQ(first->GetVertexDeclarationData().size(), element.GetVertexData()->GetElements().size());
    EXPECT_TRUE(element.GetVertexRenderData());
    // Two calls must give the same object, as the render data is made once and then kept.
    EXPECT_EQ(element.GetVertexRenderData().Get(), element.GetVertexRenderData().Get());

    const auto copy = element.Clone();
    auto& cloned = static_cast<MAssetGrid3DData&>(*copy);
    EXPECT_NE(cloned.GetVertexData().Get(), element.GetVertexData().Get()) << "a deep copy";
    EXPECT_EQ(cloned.GetSubmesh()->GetNumPrimitives(), 2);
}

TEST_F(EffectKinds, AMeshGridWithoutItsFileMakesNoNode) {
    MAsset3DGridData element;
    // Setting a missing file asserts at once, but making a node without a mesh does not: it
    // returns a null pointer, which callers have to check.
    EXPECT_THROW(element.SetMeshFile("/model/none.mdl"), MAssertException);
    EXPECT_FALSE(element.OnCreateModelNode("grid"));
}
