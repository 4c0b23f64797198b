/*
 * Checks the particle system on the CPU, from the record pool and the motion step through emitters
 * and affectors to the node that ties them together. Records are produced by short Python snippets
 * run through RunFormats, loaded by the C++ classes and compared byte for byte with what those
 * classes write back. Tests whose checks depend on random draws seed srand48 first, so a failure
 * repeats. Particles made by an emitter node are released to the shared pool instance afterwards,
 * while the pool test works on a pool of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "fx/particles/MParticleAffectors.h"
#include "fx/particles/MParticleEmitterNode.h"
#include "fx/particles/MParticleEmitters.h"
#include "support/base/DamagedBytes.h"
#include "support/base/MemoryStream.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

namespace {

// Affectors look up their keys by mAge / mLife, so an age of 1 with a life of 2 lands at 0.5. All
// these particles share id 0.
MParticleAttribute Aged(float age, float life) {
    MParticleAttribute particle(0);
    particle.mAge = age;
    particle.mLife = life;
    return particle;
}

template <class Kind>
Kind ReadBody(const Bytes& record) {
    // The record opens with its u32 kind code.
    Kind kind;
    // Serialize handles the body alone and the kind code belongs to the stream operators, so the
    // first four bytes are dropped before reading.
    MemoryStream in(Bytes(record.begin() + 4, record.end()));
    kind.Serialize(in);
    // Bytes left over would mean that the Python writer and the C++ reader disagree about the
    // record's length.
    EXPECT_EQ(in.GetBytesLeft(), 0u);
    return kind;
}

// Serialize is one method for both directions: it fills an empty MemoryStream and reads from one
// built on bytes. That is why the object is taken by non-const reference even though it is only
// written out here.
Bytes Written(auto& object) {
    MemoryStream out;
    object.Serialize(out);
    return out.Bytes();
}

const MParticleSpace kWorldSpace{};

}  // namespace

TEST(ParticlePool, GrowsOnDemandUpToItsBoundAndReusesReleasedRecords) {
    MParticleAttributePool pool;
    EXPECT_EQ(pool.GetFreeCount(), 500u);
    MParticleList taken;
    // 600 is more than the 500 records a new pool holds, so 100 must be created on the way. Ids
    // follow creation order from 0, which makes the last one 599.
    pool.Allocate(600, taken);
    EXPECT_EQ(taken.size(), 600u);
    EXPECT_EQ(pool.GetCreatedCount(), 600u);
    EXPECT_EQ(taken.back()->GetId(), 599u);

    MParticleList rest;
    // This asks for more than the bound still allows. The pool answers with a shorter list and
    // does not throw, so a caller must go by the list's size and not by the number it requested.
    pool.Allocate(30000, rest);
    EXPECT_EQ(taken.size() + rest.size(), MParticleAttributePool::kMostParticles);
    MParticleList none;
    pool.Allocate(1, none);
    EXPECT_TRUE(none.empty());

    MParticleAttribute& first = *taken.front();
    // These fields are given odd values so that the checks after reuse can tell a reset record
    // from one handed out as it was left.
    first.mAge = 3;
    first.mColor = MColor(0x12345678u);
    first.mUVMatrix.m[2][0] = 0.5f;
    pool.Release(taken);
    EXPECT_TRUE(taken.empty());
    pool.Release(rest);
    EXPECT_EQ(pool.GetFreeCount(), MParticleAttributePool::kMostParticles);
    MParticleList again;
    pool.Allocate(MParticleAttributePool::kMostParticles, again);
    const MParticleAttribute& reused = *again.front();
    // Releasing `taken` before `rest` puts record 0 at the front again. The id stays with the
    // record for good, while age, colour and texture matrix go back to their starting values.
    EXPECT_EQ(reused.GetId(), 0u);
    EXPECT_EQ(reused.mAge, 0);
    EXPECT_EQ(reused.mColor.ToARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(reused.mUVMatrix, MMatrix::Identity);
    EXPECT_EQ(pool.GetCreatedCount(), MParticleAttributePool::kMostParticles);
}

TEST(ParticleMotion, StepsIntegrateVelocityAccelerationAndRadialPull) {
    const MMatrix identity;
    MParticleAttribute moving(1);
    moving.mVelocity = {1, 0, 0};
    moving.mAccelerationDirection = {0, 1, 0};
    // The age is set to its value at the end of the step before GrowUp is called with that step's
    // length; the calls below keep the same order.
    moving.mAge = 0.5f;
    moving.GrowUp(0.5f, false, identity, 1);
    EXPECT_FLOAT_EQ(moving.mWorldPosition.x, 0.5f);
    EXPECT_FLOAT_EQ(moving.mWorldDirection.x, 1);

    // Two half steps fall as far as one whole one.
    MParticleAttribute halves(2), whole(3);
    // An acceleration of 2 over one second gives a fall of 1/2 x 2 x 1 = 1. Two half steps have to
    // add up to 0.25 + 0.75; a step that moved by its end velocity alone would give 0.5 + 1 and
    // depend on the frame rate.
    for (auto* p : {&halves, &whole}) {
        p->mAccelerationDirection = {0, -1, 0};
        p->mAcceleration = {0, -2, 0};
    }
    for (float age : {0.5f, 1.0f}) {
        halves.mAge = age;
        halves.GrowUp(0.5f, false, identity, 1);
    }
    whole.mAge = 1;
    whole.GrowUp(1, false, identity, 1);
    EXPECT_FLOAT_EQ(halves.mWorldPosition.y, -1);
    EXPECT_FLOAT_EQ(whole.mWorldPosition.y, -1);

    MParticleAttribute radial(4);
    // Only a strength is set here, not a direction. GrowUp derives the vector from where the
    // particle is: (3, 0, 0) scaled to length 1 and multiplied by 2 gives (2, 0, 0), so a positive
    // value pushes outward.
    radial.mAccelerationValue = 2;
    radial.mWorldPosition = {3, 0, 0};
    radial.mAge = 0.25f;
    radial.GrowUp(0.25f, false, identity, 1);
    EXPECT_EQ(radial.mAcceleration, MVector3(2, 0, 0));

    // Emitter-space particles follow the emitter's matrix.
    MMatrix shifted;
    MatrixTranslation(shifted, 10, 0, 0);
    MParticleAttribute carried(5);
    carried.mVelocity = {0, 2, 0};
    carried.mAccelerationDirection = {0, 1, 0};
    carried.mAge = 1;
    // The local position moves by the velocity to (0, 2, 0), and the matrix then carries it to
    // (10, 2, 0) in the world. The scale of 3 is only stored on the particle and does not stretch
    // either position.
    carried.GrowUp(1, true, shifted, 3);
    EXPECT_EQ(carried.mPosition, MVector3(0, 2, 0));
    EXPECT_EQ(carried.mWorldPosition, MVector3(10, 2, 0));
    EXPECT_EQ(carried.mEmitterScale, 3);
}

TEST(ParticleEmitters, DefaultsAndWrittenRecordsRoundTripFieldForField) {
    const NamedBytes files = RunFormats(R"(
from formats.particles3d import *
for kind in range(6):
    emit(f"default{kind}", emitter(kind))
emit("box", emitter(BOX_EMITTER, first_direction=(5, 5, 5), direction=(0, 0, 1), width=7, on_faces=1, spread=0.25,
                    max_count=NO_LIMIT, emitter_space=1, color_b=(0.5, 0.25, 0, 1)))
emit("curve", emitter(CURVE_EMITTER, points=[(0, 0, 0), (1, 2, 3)]))
)");
    // A freshly made emitter must write the same bytes as the Python defaults, which ties the
    // constructor values of all six kinds to the format. Reading those bytes back and writing a
    // clone shows that neither step loses a field; the clone writes no kind code, hence the offset
    // of 4.
    for (uint32_t kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(kind);
        MSafeRefCountPtr<IMParticleEmitter> made = MParticleEmitterFactory::Create(kind), read;
        MemoryStream out;
        out << made;
        EXPECT_EQ(out.Bytes(), files.at("default" + std::to_string(kind)));
        MemoryStream in(out.Bytes());
        in << read;
        EXPECT_EQ(read->GetType(), kind);
        MemoryStream again;
        read->Clone()->Serialize(again);
        EXPECT_EQ(Bytes(out.Bytes().begin() + 4, out.Bytes().end()), again.Bytes());
    }
    const auto box = ReadBody<MParticleBoxEmitter>(files.at("box"));
    EXPECT_EQ(box.mDirection, MVector3(0, 0, 1));  // the second copy wins
    EXPECT_EQ(box.mWidth, 7);
    EXPECT_EQ(box.mOnFaces, 1u);
    EXPECT_EQ(box.mSpreadAngle, 0.25f);
    EXPECT_EQ(box.mMaxParticleCount, IMParticleEmitter::kNoLimit);
    EXPECT_TRUE(box.KeepsParticlesInEmitterSpace());
    EXPECT_EQ(box.mColorB.g, 0.25f);
    EXPECT_EQ(ReadBody<MParticleCurveEmitter>(files.at("curve")).mPoints.size(), 2u);

    // Kinds run from 0 to 5, so 6 is the first one the factory refuses.
    EXPECT_THROW(MParticleEmitterFactory::Create(6), MAssertException);
    // The record is a little-endian kind code of 9 with no body. An assertion is expected and not
    // a read error, so the kind has to be refused before any of the body is read.
    MemoryStream unknown(Bytes{9, 0, 0, 0});
    MSafeRefCountPtr<IMParticleEmitter> refused;
    EXPECT_THROW(unknown << refused, MAssertException);
}

// The spare floats are carried and not read, so whatever they hold the emitter loads; a life must be a number.
TEST(ParticleEmitters, TheSpareFloatsMayHoldAnythingAndALifeMayNot) {
    const NamedBytes files = RunFormats(R"(
from formats.particles3d import *
nan, inf = float("nan"), float("inf")
emit("spare", emitter(PLANE_EMITTER, spare_float=nan, spare_vector=(inf, nan, -inf), spare_plane_float=inf))
emit("life", emitter(PLANE_EMITTER, max_life=nan))
)");
    // The maximum life keeps its default of 10, which shows that the non-finite spare values did
    // not disturb the fields around them.
    EXPECT_EQ(ReadBody<MParticlePlaneEmitter>(files.at("spare")).mMaxLife, 10.0f);
    MemoryStream life(Bytes(files.at("life").begin() + 4, files.at("life").end()));
    MParticlePlaneEmitter refused;
    EXPECT_THROW(refused.Serialize(life), MIOException);
}

TEST(ParticleEmitters, BirthValuesStayWithinTheirRanges) {
    srand48(7);
    MParticleBoxEmitter faces;
    faces.mOnFaces = 1;
    faces.mWidth = 2, faces.mHeight = 4, faces.mDepth = 6;
    MParticleCurveEmitter curve;
    curve.mPoints = {{0, 0, 0}, {0, 0, 1}};
    // With all three radii at zero each birth point is the centre itself, so the position gives no
    // direction to aim along. The velocity must then be exactly zero and not the NaN that
    // normalising a zero vector would give.
    MParticleEllipsoidEmitter centre;
    centre.mDirectionMode = 2;
    centre.mRadiusX = centre.mRadiusY = centre.mRadiusZ = 0;
    MParticlePointEmitter fixed;
    fixed.mMinLife = fixed.mMaxLife = 2.5f;
    fixed.mMinScale = fixed.mMaxScale = 0.75f;
    fixed.mColorA = {1, 0, 0, 1};
    fixed.mColorB = {0, 0, 1, 1};
    for (int i = 0; i < 200; ++i) {
        MParticleAttribute p(0);
        faces.InitParticle(p);
        // On a face and aimed into the box.
        const MVector3 inward = p.mVelocity;
        // The | operator is the dot product. A negative result means that the velocity runs
        // against the offset from the box's centre, so it points inward from whichever face was
        // picked.
        EXPECT_LT(inward | p.mPosition, 0);
        curve.InitParticle(p);
        EXPECT_GE(p.mPosition.z, 0);
        EXPECT_LE(p.mPosition.z, 1);
        EXPECT_NEAR(p.mVelocity.Size(), 1, 1e-5);
        centre.InitParticle(p);
        EXPECT_EQ(p.mVelocity, MVector3());
        fixed.InitParticle(p);
        EXPECT_EQ(p.mLife, 2.5f);
        EXPECT_EQ(p.mScale, 0.75f);
        EXPECT_TRUE(p.mAlive);
        // One random weight blends the whole colour, so what red loses blue gains. Each channel is
        // cut down to a whole byte, which can cost one in the sum: a weight of one half gives 127
        // + 127 = 254.
        EXPECT_GE(p.mColor.r + p.mColor.b, 254);
        EXPECT_LE(p.mColor.r + p.mColor.b, 255);
        EXPECT_EQ(p.mColor.a, 255);
    }
    // A curve needs two points to have a segment to be born on. A single point is accepted when
    // assigned and refused only when a particle is started.
    MParticleCurveEmitter single;
    single.mPoints = {{1, 1, 1}};
    MParticleAttribute p(0);
    EXPECT_THROW(single.InitParticle(p), MAssertException);
    MParticleCylinderEmitter badMode;
    badMode.mDirectionMode = 3;
    EXPECT_THROW(badMode.InitParticle(p), MAssertException);
}

TEST(ParticleEmitters, LocalBoxesFollowTheKindsShapes) {
    MParticlePointEmitter point;
    point.mBoundingSize = 4;
    MParticleCylinderEmitter cylinder;
    cylinder.mRadius = 2, cylinder.mHeight = 6;
    MParticleCurveEmitter curve;
    curve.mPoints = {{1, -1, 0}, {3, 2, 5}};
    MParticlePlaneEmitter plane;
    plane.mWidth = 3, plane.mHeight = 1, plane.mBoundingSize = 2;
    // The point's box reaches its size of 4 each way but sits half that size higher, so y runs
    // from 2 - 4 = -2 to 2 + 4 = 6. The cylinder spans its radius in x and z and half its height
    // up and down, and the curve takes the extremes of its points.
    const struct {
        IMParticleEmitter* emitter;
        MVector3 min, max;
    } cases[] = {
        {&point, {-4, -2, -4}, {4, 6, 4}},
        {&cylinder, {-2, -3, -2}, {2, 3, 2}},
        {&curve, {1, -1, 0}, {3, 2, 5}},
    };
    for (const auto& c : cases) {
        c.emitter->CalcLocalBoundingBox();
        EXPECT_EQ(c.emitter->GetLocalBoundingBox().mMin, c.min) << c.emitter->GetType();
        EXPECT_EQ(c.emitter->GetLocalBoundingBox().mMax, c.max) << c.emitter->GetType();
    }
    plane.CalcLocalBoundingBox();
    const MBox box = plane.GetLocalBoundingBox().GetAABB();
    EXPECT_EQ(box.mMax, MVector3(3, 3, 3));
}

TEST(ParticleAffectors, KeyedValuesFollowTheNormalisedAge) {
    MParticleAlphaAffector alpha;
    alpha.mKeys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    MParticleAlphaAffector above;
    above.mKeys = {{0.0f, 1.5f}};
    // An age of 1 in a life of 2 gives alpha 0.5, and 127.5 is cut to 127. The key of 1.5 must be
    // held at 255; without a clamp, 382 would wrap in a byte to 126.
    const struct {
        MParticleAlphaAffector* affector;
        float age;
        int expected;
    } alphas[] = {{&alpha, 0, 255}, {&alpha, 1, 127}, {&alpha, 1.999f, 0}, {&above, 1, 255}};
    for (const auto& c : alphas) {
        MParticleAttribute p = Aged(c.age, 2);
        c.affector->Adjust(p, 0.1f, kWorldSpace);
        EXPECT_EQ(p.mColor.a, c.expected) << c.age;
    }

    MParticleColorAffector colour;
    // The particle is at 0.85 of its life, past the only key at 0.3, so that key's value holds.
    // The channels become 0.5 to 7F, 0.25 to 3F, 1 to FF, and alpha 0 to 00.
    colour.mKeys = {{0.3f, MLinearColor(0.5f, 0.25f, 1, 0)}};
    MParticleAttribute tinted = Aged(1.7f, 2);
    colour.Adjust(tinted, 0.1f, kWorldSpace);
    EXPECT_EQ(tinted.mColor.ToARGB(), 0x007F3FFFu);

    MParticleSizeAffector negative;
    negative.mKeys = {{0.0f, -1.0f}};
    MParticleAttribute p = Aged(0.1f, 1);
    EXPECT_THROW(negative.Adjust(p, 0.1f, kWorldSpace), MAssertException);

    // The whole fall since birth, again on every step.
    MParticleGravityAffector gravity;
    // Each call adds 1/2 x 9.8 x 2 x 2 = 19.6, worked out from the age and not from the step of
    // 0.5. Two calls at the same age therefore move the particle down by 39.2.
    MParticleAttribute falling = Aged(2, 5);
    gravity.Adjust(falling, 0.5f, kWorldSpace);
    gravity.Adjust(falling, 0.5f, kWorldSpace);
    EXPECT_FLOAT_EQ(falling.mWorldPosition.y, -2 * 9.8f * 2);
}

TEST(ParticleAffectors, TextureSheetsPickTheirCells) {
    // Frames last 100 ms and run along the rows. At 0.35 s frame 3 is column 3 of 4, so u is 0.75;
    // at 0.45 s frame 4 opens the second row at v 0.5; at 0.8 s frame 8 wraps to 0. The diagonal
    // shrinks the texture to one cell, 1/4 by 1/2.
    MParticleUVSerialAffector sheet;
    sheet.SetColumnRow(4, 2);
    sheet.mFrameTime = 100;
    const struct {
        float age;
        float u, v;
    } cells[] = {{0.35f, 0.75f, 0}, {0.45f, 0, 0.5f}, {0.8f, 0, 0}};
    for (const auto& c : cells) {
        MParticleAttribute p = Aged(c.age, 10);
        sheet.Adjust(p, 0.1f, kWorldSpace);
        EXPECT_TRUE(p.mHasUVMatrix);
        EXPECT_EQ(p.mUVMatrix.m[0][0], 0.25f);
        EXPECT_EQ(p.mUVMatrix.m[1][1], 0.5f);
        EXPECT_EQ(p.mUVMatrix.m[2][0], c.u) << c.age;
        EXPECT_EQ(p.mUVMatrix.m[2][1], c.v) << c.age;
    }
    EXPECT_THROW(sheet.SetColumnRow(0, 2), MAssertException);

    // Random starts differ between particles but advance in step.
    MParticleUVSerialAffector random;
    random.SetColumnRow(8, 8);
    random.mFrameTime = 100;
    random.mRandomStart = 1;
    // The start frames are random, so two particles could draw the same one of the 64 cells. This
    // seed gives two that differ, which the check below relies on.
    srand48(3);
    MParticleAttribute a = Aged(0, 10), b = Aged(0, 10);
    random.Adjust(a, 0, kWorldSpace);
    random.Adjust(b, 0, kWorldSpace);
    const int startA = random.FrameOf(a), startB = random.FrameOf(b);
    EXPECT_NE(startA, startB);
    // 0.2 s is two frames of 100 ms. Each particle keeps the start it drew in its first Adjust, so
    // both move on by exactly 2, wrapping at 64.
    a.mAge = b.mAge = 0.2f;
    EXPECT_EQ(random.FrameOf(a), (startA + 2) % 64);
    EXPECT_EQ(random.FrameOf(b), (startB + 2) % 64);
}

TEST(ParticleAffectors, DamagedSheetsAndHugeAgesHoldTheFirstCell) {
    const NamedBytes files = RunFormats(R"(
from formats.particles3d import *
emit("no_columns", uv_serial(columns=0, rows=3, frame_time=10))
emit("negative_rows", uv_serial(columns=2, rows=-1, frame_time=10, random_start=1))
emit("huge", uv_serial(columns=1 << 16, rows=1 << 16, frame_time=10))
)");
    // SetColumnRow throws on a bad size, but a record carrying one still loads. The large sheet
    // has 65536 x 65536 cells, a product that no longer fits in 32 bits. In all three cases the
    // matrix stays the identity, though it is still flagged as set.
    for (const auto& [name, record] : files) {
        SCOPED_TRACE(name);
        auto sheet = ReadBody<MParticleUVSerialAffector>(record);
        for (float age : {0.5f, 3e38f, std::numeric_limits<float>::quiet_NaN()}) {
            MParticleAttribute p = Aged(age, 1e38f);
            sheet.Adjust(p, 0.1f, kWorldSpace);
            EXPECT_EQ(p.mUVMatrix, MMatrix::Identity);
            EXPECT_TRUE(p.mHasUVMatrix);
        }
        // The odd counts are written back just as they were read, so loading and saving a file
        // does not alter it.
        EXPECT_EQ(Written(sheet), Bytes(record.begin() + 4, record.end()));
    }
    MParticleUVSerialAffector sheet;
    sheet.SetColumnRow(3, 1);
    // With frames of 1 ms, an age of 3e38 s overflows float once turned into milliseconds. C++
    // leaves the conversion of such values, and of NaN, to an integer undefined, so FrameOf has to
    // bound them first and still return 0, 1 or 2.
    sheet.mFrameTime = 1;
    for (float age : {3e38f, -3e38f, std::numeric_limits<float>::quiet_NaN()}) {
        MParticleAttribute p = Aged(age, 3.4e38f);
        EXPECT_NO_THROW(sheet.Adjust(p, 0.1f, kWorldSpace));
        const int frame = sheet.FrameOf(p);
        EXPECT_GE(frame, 0);
        EXPECT_LT(frame, 3);
    }
}

TEST(ParticleAffectors, NoiseSizeWandersBetweenItsBoundsEveryInterval) {
    MParticleNoiseSizeAffector noise;
    noise.mKeys = {{0.0f, MNoiseScaleFrameData{3, 2}}};
    noise.mInterval = 0;  // taken as the shortest interval
    srand48(11);
    MParticleAttribute p = Aged(0.1f, 1);
    noise.Adjust(p, 0.01f, kWorldSpace);
    EXPECT_FLOAT_EQ(p.mSizeX, 1);  // still within the first interval
    // The shortest interval is 0.015 s. After two steps the timer holds 0.02, so a target between
    // 2 and 3 is drawn and 0.005 stays on the timer. The size has then gone a third of the way:
    // for a target of 2.4 it would be 1 + 1.4 / 3, about 1.47.
    noise.Adjust(p, 0.01f, kWorldSpace);
    EXPECT_GE(p.mNoiseTarget, 2);
    EXPECT_LT(p.mNoiseTarget, 3);
    EXPECT_FLOAT_EQ(p.mNoiseTimer, 0.02f - 0.015f);
    EXPECT_FLOAT_EQ(p.mSizeX, 1 + (0.005f / 0.015f) * (p.mNoiseTarget - 1));
    EXPECT_EQ(p.mSizeX, p.mSizeY);
}

TEST(ParticleAffectors, EveryKindRoundTripsAndClonesApart) {
    const NamedBytes files = RunFormats(R"(
from formats.particles3d import *
emit("list", affectors([curve({0: (1, 2, 3)}), gravity(), alpha({0: 1, 1: 0}), colour({0.5: (1, 0, 0, 1)}),
                        size({0: 2}), uv_serial(4, 2, 100, 1), centrifugal({0: 1}, (1, 0, 0)),
                        rotate_axis({0: 1}, (0, 1, 0), (1, 0, 0)), noise_size({0: (2, 1)}, 0.25),
                        size_2d({1: (1, 2, 3)})]))
)");
    MVector<MSafeRefCountPtr<IMParticleAffector>> list;
    MemoryStream in(files.at("list"));
    in << list;
    ASSERT_EQ(list.size(), 10u);
    // The snippet lists the affectors in the order of their kind codes, so each one's type must
    // equal its index.
    for (uint32_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->GetType(), i);
    MemoryStream out;
    out << list;
    EXPECT_EQ(out.Bytes(), files.at("list"));

    // Changing the clone must leave the listed affector alone, which would fail if both shared
    // their data. The cloned sheet also has to bring its 4 x 2 = 8 cell offsets along.
    auto copy = list[7]->Clone();
    static_cast<MParticleRotateAxisAffector&>(*copy).mAxis = {0, 0, 1};
    EXPECT_EQ(static_cast<MParticleRotateAxisAffector&>(*list[7]).mAxis, MVector3(1, 0, 0));
    EXPECT_EQ(static_cast<MParticleUVSerialAffector&>(*list[5]->Clone()).mOffsets.size(), 8u);

    EXPECT_THROW(MParticleAffectorFactory::Create(10), MAssertException);
}

TEST(ParticleAffectors, MotionAboutACentre) {
    MParticleCentrifugalMotionAffector centrifugal;
    centrifugal.mKeys = {{0.0f, 2.0f}};
    centrifugal.mCentre = {1, 0, 0};
    MParticleSpace moved;
    // The centre is given in the node's space, so the shift of 5 takes (1, 0, 0) to (1, 5, 0). The
    // particle then lies 3 away along z, and the key's speed of 2 along that direction gives (0,
    // 0, 2).
    MatrixTranslation(moved.nodeWorld, 0, 5, 0);
    MParticleAttribute p = Aged(0.1f, 1);
    p.mWorldPosition = {1, 5, 3};
    centrifugal.Adjust(p, 0.1f, moved);
    EXPECT_EQ(p.mWorldCentre, MVector3(1, 5, 0));
    EXPECT_EQ(p.mVelocity, MVector3(0, 0, 2));

    MParticleRotateAxisAffector turn;
    turn.mKeys = {{0.0f, 3.14159265f}};
    turn.mCentre = {1, 0, 0};
    MParticleAttribute q = Aged(0.1f, 1);
    q.mPosition = {2, 0, 0};
    // The key is a turning speed in radians per second, so a step of 1 makes half a turn. The
    // offset (1, 0, 0) from the centre flips to (-1, 0, 0), which puts the particle at the origin.
    turn.Adjust(q, 1, kWorldSpace);
    EXPECT_NEAR(q.mPosition.x, 0, 1e-5);
    EXPECT_NEAR(q.mPosition.z, 0, 1e-5);
}

TEST(ParticleEmitterNode, LimitsLongStepsAndLifelessEmitters) {
    const auto run = [](auto configure, uint32_t globalLimit, float dt) {
        auto emitter = MakeSafeRefCounted<MParticlePointEmitter>();
        configure(*emitter);
        MParticleEmitterNode node("emitter", emitter, nullptr);
        node.Play();
        MParticleList born;
        node.CreateParticle(dt, globalLimit, born);
        // The count is taken before Release, because releasing empties the list.
        const size_t count = born.size();
        MParticleAttributePool::GetInstance().Release(born);
        return std::tuple(node.GetEmittedCount(), count, node.IsPlaying());
    };
    const auto rate10 = [](IMParticleEmitter& e) { e.mEmissionRate = 10; };
    // 200 births skipped as dead already, 50 made.
    EXPECT_EQ(run(rate10, 1000, 25), std::tuple(250u, 50u, true));
    // Skipping goes by whole lives of 10 s: of 11 s one life is dropped and 1 s remains, making 10
    // particles. Skipped births still count as emitted, so under a limit of 100 the next case has
    // used it up before making any and stops.
    EXPECT_EQ(run(rate10, 1000, 11), std::tuple(110u, 10u, true));
    EXPECT_EQ(run(rate10, 100, 11), std::tuple(100u, 0u, false));
    EXPECT_EQ(run(rate10, 0, 1), std::tuple(0u, 0u, false));
    const auto unlimited = [](IMParticleEmitter& e) {
        e.mEmissionRate = 10;
        e.mMaxParticleCount = IMParticleEmitter::kNoLimit;
    };
    EXPECT_EQ(run(unlimited, 0, 1), std::tuple(10u, 10u, true));
    // A life of zero gives the skipping nothing to divide by, so only the limit of 100 holds back
    // the 4e30 births that this step asks for.
    const auto lifeless = [](IMParticleEmitter& e) {
        e.mEmissionRate = 4;
        e.mMinLife = e.mMaxLife = 0;
    };
    EXPECT_EQ(run(lifeless, 100, 1e30f), std::tuple(100u, 100u, true));
    // Here 1e30 / 1e-30 overflows float and no limit is set, so the skipping alone must keep the
    // step from making particles without end.
    const auto instant = [](IMParticleEmitter& e) {
        e.mEmissionRate = 4;
        e.mMinLife = e.mMaxLife = 1e-30f;
        e.mMaxParticleCount = IMParticleEmitter::kNoLimit;
    };
    EXPECT_EQ(std::get<1>(run(instant, 100, 1e30f)), 0u);

    // The limit stops the node; the next play starts afresh.
    auto emitter = MakeSafeRefCounted<MParticlePointEmitter>();
    emitter->mEmissionRate = 10;
    MParticleEmitterNode node("emitter", emitter, nullptr);
    node.Play();
    MParticleList born, dead;
    // Ten steps of ten births fill the limit of 100 exactly. That does not stop the node; the next
    // call, which finds no room left, does.
    for (int second = 0; second < 10; ++second) node.CreateParticle(1, 100, born);
    EXPECT_TRUE(node.IsPlaying());
    node.CreateParticle(1, 100, born);
    EXPECT_FALSE(node.IsPlaying());
    // A step of zero length must not retire a particle, so all 100 stay in `born` and `dead` has
    // nothing to release.
    MoveParticles(born, 0, {}, kWorldSpace, node.GetWorldMatrix(), dead);
    EXPECT_EQ(born.size(), 100u);
    node.Play();
    EXPECT_EQ(node.GetEmittedCount(), 0u);
    EXPECT_EQ(node.GetEmissionClock(), 0);
    MParticleAttributePool::GetInstance().Release(born);
    EXPECT_THROW(MParticleEmitterNode("none", nullptr, nullptr), MAssertException);
}

TEST(ParticleRecords, TruncatedAndDamagedRecordsFailCleanly) {
    const NamedBytes files = RunFormats(R"(
from formats.particles3d import *
emit("system", emitter(BOX_EMITTER, on_faces=1) + emitter(CURVE_EMITTER, points=[(0, 0, 0), (1, 1, 1)])
     + emitter(ELLIPSOID_EMITTER, mode=2) + affectors([
         curve({0: (1, 2, 3)}), gravity(), alpha({0: 1, 1: 0}), colour({0.5: (1, 0, 0, 1)}), size({0: 2}),
         uv_serial(4, 2, 100, 1), centrifugal({0: 1}), rotate_axis({0: 1}), noise_size({0: (2, 1)}, 0.25),
         size_2d({1: (1, 2, 3)})]))
)");
    const Bytes& system = files.at("system");
    // Reads the three emitters and the affectors, then runs a few steps with them.
    const auto run = [](const Bytes& bytes) {
        MemoryStream in(bytes);
        MSafeRefCountPtr<IMParticleEmitter> emitters[3];
        for (auto& emitter : emitters) in << emitter;
        MVector<MSafeRefCountPtr<IMParticleAffector>> affectors;
        in << affectors;
        for (auto& emitter : emitters) {
            emitter->CalcLocalBoundingBox();
            // The cap keeps each run short even when a changed byte has turned the emission rate
            // into something huge.
            emitter->mMaxParticleCount = 50;
            MParticleEmitterNode node("emitter", emitter, nullptr);
            node.Play();
            MParticleList particles, dead;
            for (int step = 0; step < 3; ++step) {
                node.CreateParticle(0.5f, 50, particles);
                MoveParticles(particles, 0.5f, affectors, kWorldSpace, node.GetWorldMatrix(), dead);
            }
            MParticleAttributePool::GetInstance().Release(particles);
            MParticleAttributePool::GetInstance().Release(dead);
        }
    };
    srand48(1);
    // The intact record has to pass first, or the failures expected below would prove nothing
    // about the cuts.
    ASSERT_NO_THROW(run(system));
    for (size_t size = 0; size < system.size(); ++size)
        EXPECT_THROW(run(Bytes(system.begin(), system.begin() + size)), MIOException) << size;
    // These values are the extremes of a byte. As the top byte of a little-endian number, 0x80 and
    // 0xFF make it negative. Since `run` also steps the particles, it reaches values that load
    // without complaint and matter only in use.
    TryEveryDamagedByte(system, {0x00, 0x7F, 0x80, 0xFF}, run);
}
