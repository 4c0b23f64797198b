/*
 * Checks the effect kinds against files laid out by a separate Python writer: the bytes must read
 * and write back unchanged, the fields must hold the written values, and broken files must fail in
 * the expected ways. EffectKindFiles registers the kinds, shares one run of the script and hands
 * out typed elements through As, which keeps them alive in mRead. EffectKindMutations needs a
 * render environment as well, because it goes past reading: it builds a node from a changed file,
 * plays it and advances it over three frames.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "fx/asset/MAssetGroupData.h"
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
#include "support/base/MemoryStream.h"
#include "support/render/RenderTest.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

namespace {

/// Every kind with values other than its defaults, as the independent writer lays them out.
constexpr const char* kEveryKind = R"(
from formats.effect import Common, Element
from formats.effect_kinds import *
from formats.mesh import Indices, positions
common = Common(blend_mode=1, cull_mode=2, depth_write=1, depth_test=0)
kinds = {
    "plane2d": Element(PLANE_2D, common=common, tail=Plane2D(2, 3, (0.25, 0.75)).encode()),
    "plane3d": Element(PLANE_3D, common=common, tail=Plane3D(0, 1, 2, 3, (1, 0, 0), 2, (0, 0, 1),
                                                              tuple(range(16)), (0.1, 0.9)).encode()),
    "grid": Element(GRID_3D, common=common, tail=MeshGrid("/model/fx/cone.mdl").encode()),
    "gridmesh": Element(GRID_MESH, common=common, tail=EmbeddedGrid(
        Indices([0, 1, 2, 2, 1, 3]), positions([(0, 0, 0), (1, 0, 0), (0, 1, 0), (1, 1, 0)])).encode()),
    "ribbon": Element(RIBBON, common=common, tail=Ribbon(
        LERP_CURVE, [(0, 0, 0), (0, 1, 0), (2, 2, 0)], 8, 0.5, 1, 0, (1, 2, 3), (0, 1, 0), (0.5, 1, 0.25), 1, 0.3,
        0.2, 0.5, 7).encode()),
    "trail": Element(TRAIL, common=common, tail=Trail(0.75, (0, -1, 0), (0, 1, 0), 12, 3, 0).encode()),
    "ring": Element(RING, common=common, tail=Ring(24, 3, 0.5, -1).encode(),
                    mesh_animations=[ring_animation({0: (1, 2, 0), 1: (0.5, 3, 1)})]),
    "paraboloid": Element(PARABOLOID, common=common, tail=Paraboloid(4, 12, 2, 3).encode()),
    "screen": Element(SCREEN_PLANE, common=common, tail=ScreenPlane(200, 100, (0, 1), 1, 1).encode()),
    "blur": Element(MOTION_BLUR, tail=MotionBlur(0.3, 7).encode(),
                    mesh_animations=[motion_blur_animation({0: 0, 1: 1})]),
    "shake": Element(CAMERA_SHAKE, tail=CameraShake({0: 1, 0.5: 0}, 1, 3, 9).encode(),
                     mesh_animations=[curve_translation([(0, LINEAR, (0, 0, 0)), (1, LINEAR, (0, 2, 0))])]),
}
for name, element in kinds.items():
    emit(name, element.encode())
)";

class EffectKindFiles : public testing::Test {
protected:
    // Registration comes before any read so that the reader can find a class for each type. The
    // constructor runs once per test, so the call has to bear repetition within one process.
    EffectKindFiles() { RegisterEffectKinds(); }

    static MAssetDataPtr Read(const Bytes& file) {
        MemoryStream in(file);
        MAssetDataPtr asset;
        in << asset;
        EXPECT_EQ(in.GetBytesLeft(), 0u);
        return asset;
    }

    /// The element read from the file of that name, as its kind; it lives as long as the test.
    template <class Kind>
    const Kind& As(const char* name) {
        // The returned reference stays valid because mRead keeps the counted pointer; growth of
        // the vector moves pointers, not elements.
        mRead.push_back(Read(Files().at(name)));
        const auto* kind = dynamic_cast<const Kind*>(mRead.back().Get());
        // Throws because gtest's ASSERT macros can return only from void functions. The
        // dynamic_cast above also catches a type registered with the wrong class.
        if (!kind) throw std::runtime_error(std::string(name) + " is not of its kind");
        return *kind;
    }

    static const NamedBytes& Files() {
        // A function-local static is built at the first call, so the tests of one process share a
        // single Python run.
        static const NamedBytes files = RunFormats(kEveryKind);
        return files;
    }

    MVector<MAssetDataPtr> mRead;
};

}  // namespace

TEST_F(EffectKindFiles, EveryKindWritesBackTheIndependentWritersBytes) {
    // An empty or shortened map would let the loop pass without testing all kinds.
    ASSERT_EQ(Files().size(), 11u);
    for (const auto& [name, file] : Files()) {
        MAssetDataPtr asset = Read(file);
        ASSERT_TRUE(asset) << name;
        MemoryStream out;
        out << asset;
        EXPECT_EQ(out.Bytes(), file) << name;
        // A clone writes the same kind's fields (its editor data start empty, which these files leave so).
        MAssetDataPtr copy = static_cast<MAssetEffectData&>(*asset).Clone();
        MemoryStream cloned;
        cloned << copy;
        // Comparing the clone's bytes finds a field that Clone forgets, since the script gives
        // values other than the defaults.
        EXPECT_EQ(cloned.Bytes(), file) << name << " cloned";
    }
}

TEST_F(EffectKindFiles, FieldsLandWhereTheTablesPutThem) {
    const auto& plane = As<MAsset2DPlaneData>("plane2d");
    // The script passes 2 and 3 with the width first, so a mix-up of the two floats in the file
    // would swap these.
    EXPECT_EQ(plane.mHeight, 3) << "height comes first";
    EXPECT_EQ(plane.mWidth, 2);
    EXPECT_EQ(plane.mPivotY, 0.75f);
    EXPECT_EQ(plane.mBlendMode, 1u);
    const auto& raised = As<MAsset3DPlaneData>("plane3d");
    EXPECT_EQ(raised.mAxisBillboard, 1);
    EXPECT_EQ(raised.mWidth, 2) << "width comes first here";
    EXPECT_EQ(raised.mRotation.m[3][3], 15);
    EXPECT_EQ(raised.mPivotX, 0.1f);
    const auto& ribbon = As<MAssetRibbonData>("ribbon");
    EXPECT_EQ(ribbon.mCurve->GetKeyPoints().size(), 3u);
    EXPECT_EQ(ribbon.mSegments, 8);
    // The script's width tuple (1, 2, 3) runs start, end, middle, while the third alpha, 0.25, is
    // already the end; the two orders differ.
    EXPECT_EQ(ribbon.mWidthEnd, 2);
    EXPECT_EQ(ribbon.mWidthMiddle, 3);
    EXPECT_EQ(ribbon.mAlphaEnd, 0.25f);
    EXPECT_EQ(ribbon.mSpare, 7);
    const auto& trail = As<MAssetTrailData>("trail");
    EXPECT_EQ(trail.mLength, 0.75f);
    EXPECT_EQ(trail.mSegmentEnd.y, 1);
    EXPECT_EQ(trail.mAlphaFade, 0);
    const auto& ring = As<MAssetRingData>("ring");
    EXPECT_EQ(ring.mSegments, 24u);
    EXPECT_EQ(ring.mHeight, -1);
    EXPECT_EQ(ring.GetMeshAnimationData()[0]->GetType(), kAnimRing);
    const auto& grid = As<MAsset3DGridData>("grid");
    EXPECT_EQ(grid.GetMeshFile(), "/model/fx/cone.mdl");
    const auto& embedded = As<MAssetGrid3DData>("gridmesh");
    EXPECT_EQ(embedded.GetIndexData()->GetIndexCount(), 6);
    EXPECT_EQ(embedded.GetVertexData()->GetVertexCount(), 4u);
    const auto& screen = As<MAssetScreenPlaneData>("screen");
    EXPECT_EQ(screen.mHeight, 100);
    EXPECT_EQ(screen.mAdaptHeight, 1);
    const auto& blur = As<MAssetMotionBlurData>("blur");
    EXPECT_EQ(blur.mAffectRange, 7);
    const auto& shake = As<MAssetCameraShakeData>("shake");
    EXPECT_EQ(shake.mRandomDirection, 1);
    EXPECT_EQ(shake.mAmplitude.size(), 2u);
    EXPECT_EQ(shake.mMaxAffectRange, 9);
    const auto& bowl = As<MAssetParaboloidData>("paraboloid");
    EXPECT_EQ(bowl.mSlices, 12);
}

// A ribbon's spare float is carried and not read, so whatever it holds the ribbon loads; its jitter must be a number.
TEST_F(EffectKindFiles, ARibbonsSpareFloatMayHoldAnythingAndItsJitterMayNot) {
    const NamedBytes files = RunFormats(R"(
from formats.effect import Common, Element
from formats.effect_kinds import *
points = [(0, 0, 0), (0, 0, 1)]
emit("spare", Element(RIBBON, common=Common(), tail=Ribbon(points=points, spare=float("nan")).encode()).encode())
emit("jitter", Element(RIBBON, common=Common(), tail=Ribbon(points=points, jitter=float("inf")).encode()).encode())
)");
    // The asset is a temporary that lives until the end of this expression, so the pointer is
    // tested here and not stored.
    EXPECT_TRUE(dynamic_cast<const MAssetRibbonData*>(Read(files.at("spare")).Get()));
    // Infinity is refused during the read itself, as a stream error and not as an assertion.
    EXPECT_THROW(Read(files.at("jitter")), MIOException);
}

TEST_F(EffectKindFiles, EveryCutFailsCleanly) {
    for (const auto& [name, file] : Files()) {
        // Runs over every proper prefix, from no bytes to one short of the whole; the whole file
        // is left out because it would read.
        for (size_t size = 0; size < file.size(); ++size) {
            MemoryStream in(Bytes(file.begin(), file.begin() + long(size)));
            MAssetDataPtr asset;
            try {
                in << asset;
                // A prefix that reads as an asset means the reader did not need the file's last
                // bytes. The failure is recorded and the loop goes on; an exception of another
                // type leaves the test body and fails it.
                ADD_FAILURE() << name << " cut to " << size << " was read";
            } catch (const MIOException&) {
            } catch (const MAssertException&) {
            }
        }
    }
}

namespace {

/// Elements read from changed files are built into nodes and played, with the effect shader at hand.
class EffectKindMutations : public RenderTest {
protected:
    EffectKindMutations() { RegisterEffectKinds(); }
};

}  // namespace

// A changed byte may still make an element (a count, a radius, a time): its node must then build and play, whatever
// the numbers; otherwise the read or the build fails with the engine's own errors.
TEST_F(EffectKindMutations, ChangedFilesFailCleanlyOrBuildNodesThatPlay) {
    const NamedBytes files = RunFormats(kEveryKind);
    // A fixed seed and wrapping unsigned arithmetic give the same sequence of numbers in every
    // run.
    uint32_t seed = 2024;
    int built = 0;
    for (const auto& [name, file] : files) {
        for (int i = 0; i < 150; ++i) {
            Bytes mutated = file;
            seed = seed * 1664525u + 1013904223u;
            const size_t at = seed % mutated.size();
            seed = seed * 1664525u + 1013904223u;
            if (seed & 1) {
                mutated[at] ^= static_cast<unsigned char>(1u << (seed >> 29));
            } else {
                mutated[at] = static_cast<unsigned char>(seed >> 24);  // whole bytes reach the high ones of a count
            }
            try {
                MemoryStream in(mutated);
                // Declared before the node and so destroyed after it: the node goes first, also
                // when an exception leaves the block.
                MAssetDataPtr asset;
                in << asset;
                const MModelNodePtr node = asset->CreateModelNode(name);
                // A kind may yield no node; that is accepted but not counted.
                if (!node) continue;
                node->Play();
                // Three steps of 0.25 add up to 0.75, so the updates too have to cope with the
                // changed numbers, not the build alone.
                for (int frame = 0; frame < 3; ++frame) node->UpdateNodeByElapseTime(0.25f, true);
                ++built;
            } catch (const MIOException&) {
            } catch (const MAssertException&) {
            }
        }
    }
    // 150 changes to each of 11 files make 1650 tries. Without this floor the test would pass if
    // every changed file were refused.
    EXPECT_GT(built, 100) << "most changes of a value still make an element";
}
