#pragma once

#include "gui/core/rendering/RenderingSurface.h"
#include "gui/core/values/Geometry.h"

namespace Gui {

class RenderEffect;
class Renderer;

/// A surface that renders into a texture and is itself drawn, onto its owner, as one quad that can be moved, turned
/// and scaled. Made by RenderingSurface::createRenderingWindow.
class RenderingWindow : public RenderingSurface {
public:
    ~RenderingWindow() override;

    /// Position and clip are in screen pixels.
    void setPosition(const Vector2& position);
    void setClippingRegion(const Rect& region);
    void setSize(const Size& size);
    void setRotation(const Vector3& rotation);
    void setScale(const Vector3& scale);
    void setPivot(const Vector3& pivot);
    const Vector2& getPosition() const { return mPosition; }
    const Size& getSize() const { return mSize; }
    const Vector3& getRotation() const { return mRotation; }
    const Vector3& getScale() const { return mScale; }
    const Vector3& getPivot() const { return mPivot; }

    TextureTarget& getTextureTarget() const { return mTextureTarget; }
    RenderingSurface& getOwner() const { return *mOwner; }
    /// The quad's geometry buffer takes ownership.
    void setRenderEffect(RenderEffect* effect);
    RenderEffect* getRenderEffect() const;

    void update(float /*elapsed*/) {}
    /// Builds the quad, unless it is up to date or the render effect builds something else.
    void realiseGeometry();
    void unprojectPoint(const Vector2& in, Vector2& out) const;

    /// Draws the quad.
    void draw() override;
    /// Invalidates the owner too.
    void invalidate() override;
    bool isRenderingWindow() const override { return true; }

protected:
    virtual void realiseGeometry_impl();

private:
    friend class RenderingSurface;

    RenderingWindow(TextureTarget& target, RenderingSurface& owner);
    void setOwner(RenderingSurface& owner) { mOwner = &owner; }
    /// From screen pixels to the owner's.
    Vector2 getOffsetToOwner() const;

    Renderer& mRenderer;
    TextureTarget& mTextureTarget;
    RenderingSurface* mOwner;
    GeometryBuffer& mGeometry;
    bool mGeometryValid = false;
    Vector2 mPosition{0.0f, 0.0f};
    Size mSize{0.0f, 0.0f};
    Vector3 mRotation{0.0f, 0.0f, 0.0f};
    Vector3 mScale{1.0f, 1.0f, 1.0f};
    Vector3 mPivot{0.0f, 0.0f, 0.0f};
};

}  // namespace Gui
