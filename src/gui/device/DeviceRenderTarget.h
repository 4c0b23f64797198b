#pragma once

#include "base/memory/MRefCountPtr.h"
#include "gui/core/rendering/RenderTarget.h"

namespace Fennibar {
class MRenderTargetTexture;
}

namespace Gui {

class DeviceRenderer;

/// A target whose area is seen head-on through a perspective camera, so that windows can turn out of the plane.
class DeviceRenderTarget : public virtual RenderTarget {
public:
    void draw(const GeometryBuffer& buffer) override;
    void draw(const RenderQueue& queue) override;
    void setArea(const Rect& area) override { mArea = area; }
    const Rect& getArea() const override { return mArea; }
    /// Gives the renderer the area's view and projection.
    void activate() override;
    void deactivate() override {}
    void unprojectPoint(const GeometryBuffer&, const Vector2& in, Vector2& out) const override { out = in; }
    void Reset() override { activate(); }

    virtual bool isImageryCache() const = 0;

protected:
    DeviceRenderTarget(DeviceRenderer& renderer, const Rect& area) : mRenderer(renderer), mArea(area) {}

    DeviceRenderer& mRenderer;

private:
    Rect mArea;
};

/// The screen.
class DeviceViewportTarget final : public DeviceRenderTarget {
public:
    /// The area is the render system's current viewport.
    explicit DeviceViewportTarget(DeviceRenderer& renderer);
    DeviceViewportTarget(DeviceRenderer& renderer, const Rect& area) : DeviceRenderTarget(renderer, area) {}

    bool isImageryCache() const override { return false; }
};

/// A square texture, a power of two, that holds the area at the screen's resolution. Texture targets may nest.
class DeviceTextureTarget final : public DeviceRenderTarget, public TextureTarget {
public:
    explicit DeviceTextureTarget(DeviceRenderer& renderer);
    ~DeviceTextureTarget() override;

    /// Drawing goes to the texture, which is cleared.
    void activate() override;
    /// Drawing goes back to the texture target that was active before, else to the screen.
    void deactivate() override;
    bool isImageryCache() const override { return true; }

    void clear() override;
    Texture& getTexture() const override { return *mTexture; }
    /// Replaces the texture.
    void declareRenderSize(const Size& size) override;
    bool isRenderingInverted() const override { return true; }

    /// Directs drawing to the texture as it is.
    void bind();
    bool isBound() const;

private:
    Size getPixelSize() const;

    Fennibar::MSafeRefCountPtr<Fennibar::MRenderTargetTexture> mRenderTexture;
    Texture* mTexture = nullptr;  ///< Owned by the renderer.
};

}  // namespace Gui
