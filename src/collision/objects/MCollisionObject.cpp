/*
 * Puts a layer of filtering and bookkeeping between the collision world and the shapes that do the
 * geometry. Overlap and sweep queries first pass Collides and ray queries pass Answers, so a shape
 * is asked only when it exists, the switch is on and the masks share a bit. Where a normal is
 * wanted, the shape hands back the triangles touched and the object reduces them to normals and
 * centroids. Placement is kept in the shape, and a listener hears of each change made through
 * SetTransform or SetShape. The factory at the end wraps new or shared shapes in objects, and also
 * supplies the empty object that the stream operator fills when reading.
 */
#include "base/stream/MStream.h"
#include "collision/objects/IMCollisionObject.h"
#include "collision/shapes/MCombinationShape.h"
#include "collision/shapes/MConvexShape.h"
#include "collision/shapes/MTrianglesShape.h"

namespace Fennibar {
namespace {

ShapeDrawer gShapeDrawer = nullptr;

// GetAABB returns a reference, so an object without a shape needs a box that outlives the call.
const _SAABB kNoBox{};

}  // namespace

void SetShapeDrawer(ShapeDrawer drawer) {
    gShapeDrawer = drawer;
}

ShapeDrawer GetShapeDrawer() {
    return gShapeDrawer;
}

// Reading replaces whatever the handle held with a fresh object; both directions then run the same
// Serialize.
MStream& operator<<(MStream& stream, ObjectPtr& object) {
    if (stream.IsReading()) {
        object = IMCollisionObjectFactory::GetInstance().CreateObject(stream);
    } else {
        MAssert(object, "Writing an empty collision object");
    }
    object->Serialize(stream);
    return stream;
}

// --- The object -----------------------------------------------------------------------------------------------------

const IMShape* MCollisionObject::ShapeOf(const IMCollisionObject& object) {
    // The cast is unchecked and holds only while MCollisionObject is the one implementation of the
    // interface.
    return static_cast<const MCollisionObject&>(object).mShape.Get();
}

bool MCollisionObject::Collides(const IMCollisionObject& other) const {
    // Only this object's COLLIDE switch counts, not the other's, so swapping the two parties can
    // change the answer. Masks 6 and 3 share bit 2 and pass; masks 4 and 3 share none and fail.
    return mShape && ShapeOf(other) && (mFlags & COLLIDE) && (GetCollisionMask() & other.GetCollisionMask());
}

bool MCollisionObject::Answers(uint32_t mask) const {
    return mShape && (mFlags & RAY_CAST) && (GetCollisionMask() & mask);
}

void MCollisionObject::SetTransform(const MMatrix& transform) {
    if (!mShape) return;
    // The shape moves before the listener is told, so a listener that asks for the box gets the
    // new placement. Objects sharing this shape move with it, but only this object's listener is
    // called.
    mShape->SetTransform(transform);
    if (mListener) mListener->OnObjectMoved(*this);
}

const MMatrix& MCollisionObject::GetTransform() const {
    return mShape ? mShape->GetTransform() : MMatrix::Identity;
}

const _SAABB& MCollisionObject::GetAABB() const {
    return mShape ? mShape->GetAABB() : kNoBox;
}

void MCollisionObject::Render() {
    if (mShape && (mFlags & DRAW) && gShapeDrawer) gShapeDrawer(*mShape);
}

bool MCollisionObject::Intersect(const IMCollisionObject& other) const {
    return Collides(other) && mShape->Intersect(*ShapeOf(other));
}

bool MCollisionObject::Intersect(const IMCollisionObject& other, MVector<MVector3>& normals) const {
    // The centroids are gathered only to be dropped, which keeps filtering and normals in one
    // overload.
    MVector<MVector3> points;
    return Intersect(other, normals, points);
}

bool MCollisionObject::Intersect(const IMCollisionObject& other, MVector<MVector3>& normals,
                                 MVector<MVector3>& points) const {
    if (!Collides(other)) return false;
    MVector<_STriangle> touched;
    if (!mShape->Intersect(*ShapeOf(other), touched)) return false;
    // Results are appended, so entries from earlier calls stay, and a miss adds nothing.
    for (const _STriangle& t : touched) {
        normals.push_back(t.mNormal);
        constexpr float kThird = 0.33333334f;
        // The centroid is the mean of the corners: (0,0,0), (3,0,0) and (0,3,0) give about
        // (1,1,0).
        points.push_back({(t.mV0.x + t.mV1.x + t.mV2.x) * kThird, (t.mV0.y + t.mV1.y + t.mV2.y) * kThird,
                          (t.mV0.z + t.mV1.z + t.mV2.z) * kThird});
    }
    return true;
}

bool MCollisionObject::RayCast(const MVector3& origin, const MVector3& direction, float length, uint32_t mask) const {
    return Answers(mask) && mShape->RayCast(origin, direction, length);
}

bool MCollisionObject::RayCast(const MVector3& origin, const MVector3& direction, float length, uint32_t mask,
                               MVector3& hit) const {
    return Answers(mask) && mShape->RayCast(origin, direction, length, hit);
}

bool MCollisionObject::RayCast(const MVector3& origin, const MVector3& direction, float length, uint32_t mask,
                               MVector3& hit, MVector3& normal) const {
    if (!Answers(mask)) return false;
    _STriangle triangle;
    // The triangle is local, so the caller's normal is written only after a hit; `hit` goes
    // straight to the shape.
    if (!mShape->RayCast(origin, direction, length, hit, triangle)) return false;
    normal = triangle.mNormal;
    return true;
}

bool MCollisionObject::ShapeCast(const IMCollisionObject& moving, const MVector3& direction, float length,
                                 const _SAABB& sweepBox, float& distance) const {
    // This object is the obstacle, so its own COLLIDE switch decides, whatever the moving object's
    // says.
    return Collides(moving) && mShape->ShapeCast(*ShapeOf(moving), direction, length, sweepBox, distance);
}

bool MCollisionObject::ShapeCast(const IMCollisionObject& moving, const MVector3& direction, float length,
                                 const _SAABB& sweepBox, float& distance, MVector3& normal) const {
    if (!Collides(moving)) return false;
    _STriangle triangle;
    if (!mShape->ShapeCast(*ShapeOf(moving), direction, length, sweepBox, distance, triangle)) return false;
    normal = triangle.mNormal;
    return true;
}

void MCollisionObject::Serialize(MStream& stream) {
    if (!stream.IsReading()) MAssert(mShape, "Writing a collision object without a shape");
    // Reading fills mShape directly instead of through SetShape, so no listener is told.
    stream << mShape;
}

// --- The factory ----------------------------------------------------------------------------------------------------

IMCollisionObjectFactory& IMCollisionObjectFactory::GetInstance() {
    static MCollisionObjectFactory factory;
    return factory;
}

namespace {

// Pass a newly made shape: the pointer created here becomes its owner.
ObjectPtr ObjectWith(IMShape* shape) {
    auto* object = new MCollisionObject;
    object->SetShape(ShapePtr(shape));
    return ObjectPtr(object);
}

}  // namespace

ObjectPtr MCollisionObjectFactory::CreateObject(MStream&) {
    return ObjectPtr(new MCollisionObject);
}

ObjectPtr MCollisionObjectFactory::CreateObject(const ShapePtr& shape) {
    auto* object = new MCollisionObject;
    // The shape is shared, not cloned, so placing this object also places the others that hold it.
    object->SetShape(shape);
    return ObjectPtr(object);
}

ObjectPtr MCollisionObjectFactory::CreateObject(const MVector<ObjectPtr>& objects) {
    auto* combination = new MCombinationShape;
    ObjectPtr result = ObjectWith(combination);
    for (const ObjectPtr& part : objects) {
        // Entries must not be null, as each is dereferenced; an object without a shape is skipped.
        // With no usable parts the result is an empty combination.
        const ShapePtr& shape = static_cast<const MCollisionObject&>(*part).GetShape();
        if (shape) combination->AddShape(shape, part->GetTransform());
    }
    return result;
}

ObjectPtr MCollisionObjectFactory::CreatePoint(const MVector3& point) {
    return ObjectWith(new MPointShape(point));
}

ObjectPtr MCollisionObjectFactory::CreateLineSeg(const MVector3& a, const MVector3& b) {
    return ObjectWith(new MLineSegShape(a, b));
}

ObjectPtr MCollisionObjectFactory::CreateTriangle(const MVector3& a, const MVector3& b, const MVector3& c) {
    return ObjectWith(new MTriangleShape(a, b, c));
}

ObjectPtr MCollisionObjectFactory::CreateBox(const MVector3& size) {
    auto* box = new MBoxShape;
    box->SetSize(size);
    return ObjectWith(box);
}

ObjectPtr MCollisionObjectFactory::CreateSphere(float radius) {
    return ObjectWith(new MSphereShape(radius));
}

ObjectPtr MCollisionObjectFactory::CreateCapsule(float height, float radius) {
    // The height excludes the caps: height 1 with radius 0.5 stands 2 tall.
    return ObjectWith(new MCapsuleShape(height, radius));
}

ObjectPtr MCollisionObjectFactory::CreateConvexHull(const MVector3* vertices, unsigned count, unsigned stride,
                                                    unsigned vertexLimit) {
    return ObjectWith(new MHullShape(vertices, count, stride, 0, vertexLimit));
}

ObjectPtr MCollisionObjectFactory::CreateStaticConvexHull(const MVector3* vertices, unsigned count, unsigned stride,
                                                          unsigned vertexLimit) {
    return ObjectWith(new MStaticHullShape(vertices, count, stride, 0, vertexLimit));
}

ObjectPtr MCollisionObjectFactory::CreateTriangles(const MVector3* vertices, unsigned triangleCount, unsigned stride) {
    // This overload takes a number of triangles, the indexed one a number of indices: two
    // triangles are 2 here and 6 there.
    return ObjectWith(new MTrianglesShape(vertices, triangleCount, stride));
}

ObjectPtr MCollisionObjectFactory::CreateTriangles(const MVector3* vertices, unsigned vertexStride,
                                                   const unsigned short* indices, unsigned indexCount,
                                                   unsigned indexSize) {
    return ObjectWith(new MTrianglesShape(vertices, vertexStride, indices, indexCount, indexSize));
}

}  // namespace Fennibar
