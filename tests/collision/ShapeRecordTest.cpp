/*
 * Checks the byte records of shapes from both sides: what a good record reads as, and which
 * exception a bad one raises. Small builders lay a record down number by number, so these tests
 * exercise the reader alone, while the round trip sets reader and writer against each other.
 * Builders nest, since a combination record holds whole records of other shapes, each followed by
 * its placement in the combination.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "collision/shapes/MCombinationShape.h"
#include "collision/shapes/MTrianglesShape.h"
#include "support/base/FloatsNear.h"
#include "support/base/MemoryStream.h"
#include "support/collision/Shapes.h"

using namespace Fennibar;

namespace {

ShapePtr Read(const std::vector<unsigned char>& bytes) {
    MemoryStream in(bytes);
    ShapePtr shape;
    in << shape;
    // A reader that stops early still yields a plausible shape, so leftover bytes fail the test
    // too. The result can be null, which callers check before use.
    EXPECT_EQ(in.GetBytesLeft(), 0u);
    return shape;
}

std::vector<unsigned char> Written(ShapePtr shape) {
    return WriteStreamed(shape);
}

// Height 2 and radius 0.5 along y give a half extent of 2 / 2 + 0.5 = 1.5 in y and 0.5 in x and z,
// so x = 5 puts the box between 4.5 and 5.5 in x.
RecordBytes CapsuleRecord(float x) {
    return RecordBytes().Int(0).Int(3).ConvexBase(x, 0, 0).Float(2).Float(0.5f);
}

RecordBytes SoupRecord() {
    RecordBytes soup;
    soup.Int(1).Identity().Int(2);
    for (float y : {0.0f, 1.0f}) {
        soup.ConvexBase();
        // Each triangle's record carries its three corners twice and then its normal twice. The
        // normal fits the winding: (1, 0, 0) cross (0, 0, 1) is (0, -1, 0).
        for (int copy = 0; copy < 2; ++copy) soup.Vector(0, y, 0).Vector(1, y, 0).Vector(0, y, 1);
        soup.Vector(0, -1, 0).Vector(0, -1, 0);
    }
    return soup;
}

// A tetrahedron of 4 vertices and 12 indices, three to each of its 4 faces. The default of 2 makes
// the first face 0, 2, 1, wound to look outward; valid indices run from 0 to 3, so 4 is the first
// one past the end.
RecordBytes HullRecord(int32_t badIndex = 2) {
    RecordBytes hull;
    hull.Int(0).Int(7).ConvexBase().Int(4).Int(12).Int(4);
    hull.Vector(0, 0, 0).Vector(1, 0, 0).Vector(0, 1, 0).Vector(0, 0, 1);
    for (int32_t i : {0, badIndex, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3}) hull.Int(i);
    return hull;
}

TEST(ShapeRecord, HandWrittenRecordsReadWithTheirBoxes) {
    const ShapePtr capsule = Read(CapsuleRecord(5).bytes);
    ASSERT_TRUE(capsule);
    EXPECT_EQ(static_cast<MCapsuleShape&>(*capsule).GetHeight(), 2);
    EXPECT_EQ(static_cast<MCapsuleShape&>(*capsule).GetRadius(), 0.5f);
    EXPECT_TRUE(FloatsNear(capsule->GetAABB(), {{4.5f, -1.5f, -0.5f}, {5.5f, 1.5f, 0.5f}}))
        << "a read shape has its box, so it collides at its stored place";

    const ShapePtr soup = Read(SoupRecord().bytes);
    ASSERT_TRUE(soup);
    EXPECT_TRUE(FloatsNear(soup->GetAABB(), {{0, 0, 0}, {1, 1, 1}}));
    MVector3 hit;
    EXPECT_TRUE(soup->RayCast({0.2f, -5, 0.2f}, {0, 1, 0}, 10, hit)) << "the faces look down";
    EXPECT_TRUE(FloatsNear(hit, {0.2f, 0, 0.2f}, 1e-5f));

    const ShapePtr hull = Read(HullRecord().bytes);
    ASSERT_TRUE(hull);
    EXPECT_TRUE(FloatsNear(hull->GetAABB(), {{0, 0, 0}, {1, 1, 1}}));

    RecordBytes combination;
    // The second part is only an unknown type number and a placement. It must keep its slot, so
    // the count stays 2, and add nothing to the box, which stays that of the capsule.
    combination.Int(3).Identity().Int(2).Append(CapsuleRecord(5)).Translation(0, 0, 0);
    combination.Int(2).Identity();
    const ShapePtr read = Read(combination.bytes);
    ASSERT_TRUE(read);
    const auto& parts = static_cast<MCombinationShape&>(*read);
    EXPECT_EQ(parts.GetShapeCount(), 2);
    EXPECT_FALSE(parts.GetShape(1)) << "an unknown shape type reads as no shape";
    EXPECT_TRUE(FloatsNear(read->GetAABB(), capsule->GetAABB()));
}

TEST(ShapeRecord, EveryKindReadsBackAsWritten) {
    const auto cloud = Cloud(5, 40);
    auto combination = MakeRefCounted<MCombinationShape>();
    MBoxShape* box = new MBoxShape;
    box->SetSize({1, 2, 3});
    combination->AddShape(ShapePtr(box), At(1, 0, 0));
    combination->AddShape(ShapePtr(new MSphereShape(2)), At(0, 4, 0));
    const MVector3 soupCorners[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {0, 1, 1}};
    // The combination already has a reference counter, so its pointer is built from that counter
    // and not from the bare address as the others are.
    const ShapePtr shapes[] = {
        ShapePtr(new MSphereShape(1.5f)),
        ShapePtr(new MHemiSphereShape(2)),
        ShapePtr(new MCapsuleShape(2, 0.5f)),
        ShapePtr(new MTriangleShape({0, 0, 0}, {1, 0, 0}, {0, 1, 0})),
        ShapePtr(new MLineSegShape({1, 2, 3}, {4, 5, 6})),
        ShapePtr(new MPointShape({7, 8, 9})),
        ShapePtr(new MHullShape(cloud.data(), 40, sizeof(MVector3), 0, 0)),
        ShapePtr(new MStaticHullShape(cloud.data(), 40, sizeof(MVector3), 0, 0)),
        ShapePtr(new MTrianglesShape(soupCorners, 2, 3 * sizeof(MVector3))),
        ShapePtr(combination.Get(), combination.GetCounter(), true),
    };
    for (const ShapePtr& shape : shapes) {
        shape->SetTransform(Turned({0, 1, 0}, 0.5f, {1, 2, 3}));
        const auto bytes = Written(shape);
        const ShapePtr back = Read(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetShapeType(), shape->GetShapeType());
        EXPECT_EQ(back->GetConvexType(), shape->GetConvexType());
        // Comparing the second writing byte for byte can show a stored value that the reader
        // changed or lost, even one no getter here exposes.
        EXPECT_EQ(Written(back), bytes) << shape->GetConvexType();
        EXPECT_TRUE(FloatsNear(back->GetAABB(), shape->GetAABB(), 1e-5f)) << shape->GetConvexType();
    }
}

TEST(ShapeRecord, DamagedRecordsFailCleanly) {
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"a hull index outside its vertices", HullRecord(4).bytes},
        {"a hull index below zero", HullRecord(-1).bytes},
        {"a soup count beyond the bytes", RecordBytes().Int(1).Identity().Int(1 << 30).bytes},
        {"a hull count beyond the bytes", RecordBytes().Int(0).Int(7).ConvexBase().Int(-1).Int(0).Int(0).bytes},
    };
    for (const auto& c : cases) {
        MemoryStream in(c.bytes);
        ShapePtr shape;
        EXPECT_THROW(in << shape, MIOException) << c.what;
    }
    // The base is complete, so the kind itself must be refused. Reading on past the end would
    // raise MIOException, which this check does not accept.
    MemoryStream unknown(RecordBytes().Int(0).Int(9).ConvexBase().bytes);
    ShapePtr shape;
    EXPECT_THROW(unknown << shape, MAssertException) << "a Minkowski sum is never stored";
}

TEST(ShapeRecord, EveryTruncationFails) {
    RecordBytes combination;
    combination.Int(3).Identity().Int(3).Append(CapsuleRecord(1)).Identity().Append(SoupRecord()).Identity();
    combination.Append(HullRecord()).Identity();
    // Cuts run from an empty stream to one byte short of the whole; the full length is left out
    // because that record is valid.
    for (size_t cut = 0; cut < combination.bytes.size(); ++cut) {
        MemoryStream in({combination.bytes.begin(), combination.bytes.begin() + cut});
        ShapePtr shape;
        EXPECT_THROW(in << shape, MIOException) << "cut at " << cut;
    }
}

TEST(ShapeRecord, NestingIsBounded) {
    RecordBytes nested;
    for (int depth = 0; depth < kMaxShapeNesting + 1; ++depth) nested.Int(3).Identity().Int(1);
    nested.Append(CapsuleRecord(0));
    MemoryStream in(nested.bytes);
    ShapePtr shape;
    EXPECT_THROW(in << shape, MIOException);

    RecordBytes shallow;
    for (int depth = 0; depth < kMaxShapeNesting - 1; ++depth) shallow.Int(3).Identity().Int(1);
    shallow.Append(CapsuleRecord(0));
    // Each level's placement comes after the part it places, so they all pile up behind the
    // capsule. With a limit of 4 this would be three headers, the capsule and three placements.
    for (int depth = 0; depth < kMaxShapeNesting - 1; ++depth) shallow.Identity();
    EXPECT_TRUE(Read(shallow.bytes));
}

TEST(ShapeRecord, AShapeOfNoNumbersFailsItsRecord) {
    RecordBytes capsule;
    capsule.Int(0).Int(3);
    // The base is spelled out here as 16 matrix numbers, a float and an int, to put NaN in the
    // whole placement while the record keeps its full length.
    for (int i = 0; i < 16; ++i) capsule.Float(std::numeric_limits<float>::quiet_NaN());
    capsule.Float(0).Int(0).Float(2).Float(0.5f);
    EXPECT_THROW(Read(capsule.bytes), MIOException);

    RecordBytes endless;
    endless.Int(0).Int(3).Identity().Float(0).Int(0).Float(std::numeric_limits<float>::infinity()).Float(0.5f);
    EXPECT_THROW(Read(endless.bytes), MIOException) << "an endless capsule";
}

TEST(ShapeRecord, TheFactoryMakesEmptyShapesOfKnownKinds) {
    EXPECT_TRUE(MShapeFactory::CreateShape(IMShape::TRIANGLES));
    EXPECT_TRUE(MShapeFactory::CreateShape(IMShape::COMBINATION));
    // A number that names no type gives null, whereas the Minkowski kind below is a known one and
    // raises an assertion.
    EXPECT_FALSE(MShapeFactory::CreateShape(static_cast<IMShape::_EShapeType>(2)));
    EXPECT_TRUE(MShapeFactory::CreateConvexShape(IMShape::STATIC_HULL));
    EXPECT_THROW(MShapeFactory::CreateConvexShape(IMShape::MINKOWSKI), MAssertException);
}

}  // namespace
