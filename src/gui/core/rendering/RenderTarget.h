#pragma once

#include "gui/core/values/Geometry.h"

namespace Gui {

class GeometryBuffer;
class RenderQueue;
class Texture;

/// Where geometry is drawn: the screen or a texture. Drawing is bracketed by activate() and deactivate().
class RenderTarget {
public:
    virtual ~RenderTarget() = default;

    virtual void draw(const GeometryBuffer& buffer) = 0;
    virtual void draw(const RenderQueue& queue) = 0;
    virtual void setArea(const Rect& area) = 0;
    virtual const Rect& getArea() const = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    virtual void unprojectPoint(const GeometryBuffer& buffer, const Vector2& in, Vector2& out) const = 0;
    /// Forgets cached device state and activates the target again.
    virtual void Reset() = 0;
};

/// A render target whose result is a texture. Made and owned by the Renderer.
class TextureTarget : public virtual RenderTarget {
public:
    virtual void clear() = 0;
    virtual Texture& getTexture() const = 0;
    /// Makes the texture at least this large, in pixels.
    virtual void declareRenderSize(const Size& size) = 0;
    /// True when the texture's rows run bottom-up.
    virtual bool isRenderingInverted() const = 0;
};

}  // namespace Gui
