#pragma once

#include "gui/core/values/Geometry.h"

namespace Gui {

class RenderEffect;
class String;
class Texture;
class Window;
struct Vertex;

/// Cached textured triangles with the transform and clip to draw them with. Made and owned by the Renderer.
class GeometryBuffer {
public:
    virtual ~GeometryBuffer() = default;

    /// Draws the batches at once, then runs the render effect.
    virtual void draw() const = 0;

    virtual void setTranslation(const Vector3& translation) = 0;
    /// Degrees about each axis, around the pivot.
    virtual void setRotation(const Vector3& rotation) = 0;
    virtual void setScale(const Vector3& scale) = 0;
    virtual void setPivot(const Vector3& pivot) = 0;

    /// The clip in the buffer's own coordinates, before translation, rotation and scale.
    virtual void setClippingRegion(const Rect& region) = 0;
    virtual const Rect& getClippingRegion() const = 0;
    /// While off, whoever appends geometry clips it to the clipping region.
    virtual void setUseHardwareClipping(bool use) = 0;
    virtual bool getUseHardwareClipping() const = 0;
    /// Whether drawing this buffer ends the renderer's current batch.
    virtual void setFlushDraw(bool /*flush*/) {}

    virtual void setMaterial(const String& name) = 0;
    virtual String getMaterial() const = 0;

    virtual void appendVertex(const Vertex& vertex) = 0;
    virtual void appendGeometry(const Vertex* vertices, unsigned count) = 0;
    /// The texture of the vertices appended next.
    virtual void setActiveTexture(Texture* texture) = 0;
    /// Drops all vertices and the active texture.
    virtual void reset() = 0;
    virtual Texture* getActiveTexture() const = 0;
    virtual unsigned getVertexCount() const = 0;
    virtual unsigned getBatchCount() const = 0;

    /// Takes ownership of the effect (null: none) and deletes the previous one.
    virtual void setRenderEffect(RenderEffect* effect) = 0;
    virtual RenderEffect* getRenderEffect() = 0;

    /// Undoes rotation and scale (the parent buffers' too): where a point of the surface would lie without them.
    virtual Vector2 unprojectPoint(const Vector2& point) const = 0;
    /// False while a texture of the batches is still loading.
    virtual bool isImageLoadFinish() const { return true; }

    /// The buffer whose rotation and scale this one follows; null for none.
    virtual void setParent(GeometryBuffer* parent) = 0;
    virtual void setOwner(Window* owner) = 0;
};

}  // namespace Gui
