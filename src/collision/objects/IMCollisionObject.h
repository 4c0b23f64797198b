#pragma once

#include <cstdint>

#include "base/containers/MVector.h"
#include "base/text/MString.h"
#include "collision/shapes/IMShape.h"

namespace Fennibar {

class MModelNode;
class IMCollisionObject;

/// Told when an object is placed anew, so that an index of objects can follow it.
class IMCollisionObjectListener {
public:
    virtual ~IMCollisionObjectListener() = default;
    virtual void OnObjectMoved(IMCollisionObject& object) = 0;
};

/// What draws a shape for debugging; filled in at start-up by the module that draws. Empty: nothing is drawn.
using ShapeDrawer = void (*)(const IMShape& shape);
void SetShapeDrawer(ShapeDrawer drawer);
ShapeDrawer GetShapeDrawer();

/// The unit that the collision world knows: one shape, a collision mask of 32 layer bits, switches for the kinds of
/// query it takes part in, a name and the scene node it belongs to. Two parties interact only when their masks share
/// a bit. Main thread only; shared through MRefCountPtr.
class IMCollisionObject {
public:
    /// The switches of mFlags.
    enum : uint8_t { COLLIDE = 1, RAY_CAST = 2, DRAW = 4, CARRIER = 8 };

    IMCollisionObject() = default;
    virtual ~IMCollisionObject() = default;
    IMCollisionObject(const IMCollisionObject&) = delete;
    IMCollisionObject& operator=(const IMCollisionObject&) = delete;

    virtual void SetTransform(const MMatrix& transform) = 0;
    virtual const MMatrix& GetTransform() const = 0;
    virtual const _SAABB& GetAABB() const = 0;
    /// The shape, or null for none.
    virtual const IMShape* GetCollisionShape() const = 0;
    /// Draws the shape when the draw switch is on.
    virtual void Render() = 0;

    /// Whether this object, switched to collide, overlaps `other` with a shared mask bit.
    virtual bool Intersect(const IMCollisionObject& other) const = 0;
    /// The same, appending the normals of the faces touched.
    virtual bool Intersect(const IMCollisionObject& other, MVector<MVector3>& normals) const = 0;
    /// The same, appending also the centroids of those faces, index-aligned with the normals.
    virtual bool Intersect(const IMCollisionObject& other, MVector<MVector3>& normals,
                           MVector<MVector3>& points) const = 0;

    virtual bool RayCast(const MVector3& origin, const MVector3& direction, float length, uint32_t mask) const = 0;
    virtual bool RayCast(const MVector3& origin, const MVector3& direction, float length, uint32_t mask,
                         MVector3& hit) const = 0;
    /// The same, with the normal of the face hit; on a miss `normal` is left as it was.
    virtual bool RayCast(const MVector3& origin, const MVector3& direction, float length, uint32_t mask, MVector3& hit,
                         MVector3& normal) const = 0;

    /// How far `moving` can travel before it touches this object, the obstacle.
    virtual bool ShapeCast(const IMCollisionObject& moving, const MVector3& direction, float length,
                           const _SAABB& sweepBox, float& distance) const = 0;
    virtual bool ShapeCast(const IMCollisionObject& moving, const MVector3& direction, float length,
                           const _SAABB& sweepBox, float& distance, MVector3& normal) const = 0;

    void AttachNode(MModelNode* node) { mNode = node; }
    void DetachNode() { mNode = nullptr; }
    MModelNode* GetAttachedNode() const { return mNode; }
    void SetName(const MString& name) { mName = name; }
    const MString& GetName() const { return mName; }
    uint32_t GetCollisionMask() const { return mMask; }
    void SetCollisionMask(uint32_t mask) { mMask = mask; }

    /// Reads or writes the object record: the shape record, and nothing of name, mask or switches.
    virtual void Serialize(MStream& stream) = 0;

    /// Told of each new placement; null for none.
    void SetListener(IMCollisionObjectListener* listener) { mListener = listener; }

    /// The switches; other parts of the engine clear them directly.
    uint8_t mFlags = COLLIDE | RAY_CAST | DRAW;

protected:
    IMCollisionObjectListener* mListener = nullptr;

private:
    uint32_t mMask = 1;
    MModelNode* mNode = nullptr;
    MString mName;
};

using ObjectPtr = MRefCountPtr<IMCollisionObject, Deleter<IMCollisionObject>>;

/// Reading makes a new object from the factory and reads its record; writing asserts that there is an object.
MStream& operator<<(MStream& stream, ObjectPtr& object);

/// The one implementation: an object over a shared shape. An object read with an unknown shape type has no shape and
/// never reports contact.
class MCollisionObject final : public IMCollisionObject {
public:
    const ShapePtr& GetShape() const { return mShape; }
    /// Tells the listener, as a new placement would.
    void SetShape(ShapePtr shape) {
        mShape = std::move(shape);
        if (mListener) mListener->OnObjectMoved(*this);
    }

    void SetTransform(const MMatrix& transform) override;
    const MMatrix& GetTransform() const override;
    const _SAABB& GetAABB() const override;
    const IMShape* GetCollisionShape() const override { return mShape.Get(); }
    void Render() override;
    bool Intersect(const IMCollisionObject& other) const override;
    bool Intersect(const IMCollisionObject& other, MVector<MVector3>& normals) const override;
    bool Intersect(const IMCollisionObject& other, MVector<MVector3>& normals,
                   MVector<MVector3>& points) const override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, uint32_t mask) const override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, uint32_t mask,
                 MVector3& hit) const override;
    bool RayCast(const MVector3& origin, const MVector3& direction, float length, uint32_t mask, MVector3& hit,
                 MVector3& normal) const override;
    bool ShapeCast(const IMCollisionObject& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                   float& distance) const override;
    bool ShapeCast(const IMCollisionObject& moving, const MVector3& direction, float length, const _SAABB& sweepBox,
                   float& distance, MVector3& normal) const override;
    void Serialize(MStream& stream) override;

private:
    bool Collides(const IMCollisionObject& other) const;
    bool Answers(uint32_t mask) const;
    static const IMShape* ShapeOf(const IMCollisionObject& object);

    ShapePtr mShape;
};

/// Makes collision objects, each with switches 7, mask 1, no node and no name.
class IMCollisionObjectFactory {
public:
    static IMCollisionObjectFactory& GetInstance();

    virtual ~IMCollisionObjectFactory() = default;
    /// An empty object for the record reader; the stream is not read.
    virtual ObjectPtr CreateObject(MStream& stream) = 0;
    virtual ObjectPtr CreateObject(const ShapePtr& shape) = 0;
    /// A combination of the objects' shapes, each at its object's current transform.
    virtual ObjectPtr CreateObject(const MVector<ObjectPtr>& objects) = 0;
    virtual ObjectPtr CreatePoint(const MVector3& point) = 0;
    virtual ObjectPtr CreateLineSeg(const MVector3& a, const MVector3& b) = 0;
    virtual ObjectPtr CreateTriangle(const MVector3& a, const MVector3& b, const MVector3& c) = 0;
    /// Full edge lengths.
    virtual ObjectPtr CreateBox(const MVector3& size) = 0;
    virtual ObjectPtr CreateSphere(float radius) = 0;
    /// `height` is the distance between the two sphere centres.
    virtual ObjectPtr CreateCapsule(float height, float radius) = 0;
    virtual ObjectPtr CreateConvexHull(const MVector3* vertices, unsigned count, unsigned stride,
                                       unsigned vertexLimit) = 0;
    virtual ObjectPtr CreateStaticConvexHull(const MVector3* vertices, unsigned count, unsigned stride,
                                             unsigned vertexLimit) = 0;
    virtual ObjectPtr CreateTriangles(const MVector3* vertices, unsigned triangleCount, unsigned stride) = 0;
    virtual ObjectPtr CreateTriangles(const MVector3* vertices, unsigned vertexStride, const unsigned short* indices,
                                      unsigned indexCount, unsigned indexSize) = 0;
};

class MCollisionObjectFactory final : public IMCollisionObjectFactory {
public:
    ObjectPtr CreateObject(MStream& stream) override;
    ObjectPtr CreateObject(const ShapePtr& shape) override;
    ObjectPtr CreateObject(const MVector<ObjectPtr>& objects) override;
    ObjectPtr CreatePoint(const MVector3& point) override;
    ObjectPtr CreateLineSeg(const MVector3& a, const MVector3& b) override;
    ObjectPtr CreateTriangle(const MVector3& a, const MVector3& b, const MVector3& c) override;
    ObjectPtr CreateBox(const MVector3& size) override;
    ObjectPtr CreateSphere(float radius) override;
    ObjectPtr CreateCapsule(float height, float radius) override;
    ObjectPtr CreateConvexHull(const MVector3* vertices, unsigned count, unsigned stride,
                               unsigned vertexLimit) override;
    ObjectPtr CreateStaticConvexHull(const MVector3* vertices, unsigned count, unsigned stride,
                                     unsigned vertexLimit) override;
    ObjectPtr CreateTriangles(const MVector3* vertices, unsigned triangleCount, unsigned stride) override;
    ObjectPtr CreateTriangles(const MVector3* vertices, unsigned vertexStride, const unsigned short* indices,
                              unsigned indexCount, unsigned indexSize) override;
};

}  // namespace Fennibar
