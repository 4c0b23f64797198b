#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/math/MMatrix.h"
#include "base/memory/MRefCountPtr.h"
#include "gui/core/rendering/GeometryBuffer.h"
#include "gui/core/rendering/RenderEffect.h"

namespace Fennibar {
class Material;
}

namespace Gui {

class DeviceRenderer;
class DeviceTexture;

/// A vertex as it is submitted.
struct GUIVertex {
    float x, y, z;
    uint32_t colour;  ///< 0xAARRGGBB, premultiplied.
    float u, v;
};

/// Triangles in batches of one texture each. The translation is baked into vertices as they are appended, so only
/// a turned or scaled buffer, or one below such a parent, has a matrix and needs a draw call of its own.
/// Made and owned by the DeviceRenderer.
class DeviceGeometryBuffer final : public GeometryBuffer {
public:
    explicit DeviceGeometryBuffer(DeviceRenderer& renderer);
    DeviceGeometryBuffer(const DeviceGeometryBuffer&) = delete;
    DeviceGeometryBuffer& operator=(const DeviceGeometryBuffer&) = delete;
    ~DeviceGeometryBuffer() override;

    /// Passes over the batches whose texture is not loaded.
    void draw() const override;

    void setTranslation(const Vector3& translation) override { change(mTranslation, translation); }
    void setRotation(const Vector3& rotation) override { change(mRotation, rotation); }
    void setScale(const Vector3& scale) override { change(mScale, scale); }
    void setPivot(const Vector3& pivot) override { change(mPivot, pivot); }

    void setClippingRegion(const Rect& region) override { change(mClippingRegion, region); }
    const Rect& getClippingRegion() const override { return mClippingRegion; }
    void setUseHardwareClipping(bool use) override { change(mUseHardwareClipping, use); }
    bool getUseHardwareClipping() const override { return mUseHardwareClipping; }
    void setFlushDraw(bool flush) override { mFlushAfterDraw = flush; }

    /// The path of a material file; empty for the renderer's own.
    void setMaterial(const String& name) override;
    String getMaterial() const override;

    void appendVertex(const Vertex& vertex) override { appendGeometry(&vertex, 1); }
    void appendGeometry(const Vertex* vertices, unsigned count) override;
    void setActiveTexture(Texture* texture) override;
    void reset() override;
    Texture* getActiveTexture() const override;
    unsigned getVertexCount() const override { return static_cast<unsigned>(mVertices.size()); }
    unsigned getBatchCount() const override { return static_cast<unsigned>(mBatches.size()); }

    void setRenderEffect(RenderEffect* effect) override { mEffect.reset(effect); }
    RenderEffect* getRenderEffect() override { return mEffect.get(); }

    Vector2 unprojectPoint(const Vector2& point) const override;
    bool isImageLoadFinish() const override;

    void setParent(GeometryBuffer* parent) override;
    void setOwner(Window* owner) override { mOwner = owner; }

    /// The turn and scale that the buffer was last drawn with, its parents' included; null for none.
    const Fennibar::MMatrix* getMatrix() const { return mMatrix ? &*mMatrix : nullptr; }
    /// For a texture that is being destroyed: its batches are no longer drawn, and the owner rebuilds its geometry.
    void forgetTexture(const DeviceTexture& texture);

private:
    struct Batch {
        DeviceTexture* texture;
        size_t vertexCount;
        /// Appended while the texture was loading, when its size was not known: the coordinates are still pixels.
        bool needsTexelScaling;
    };

    template <class T>
    void change(T& setting, const T& value) {
        setting = value;
        mMatrixValid = false;
    }

    void updateMatrix() const;
    void updateMatrixChain() const;
    Fennibar::MMatrix calculateOwnMatrix() const;
    Rect calculateScissor() const;
    void applyClipping() const;
    void drawBatches() const;

    DeviceRenderer& mRenderer;
    Window* mOwner = nullptr;
    const DeviceGeometryBuffer* mParent = nullptr;

    mutable std::vector<GUIVertex> mVertices;
    mutable std::vector<Batch> mBatches;
    DeviceTexture* mActiveTexture = nullptr;
    std::vector<DeviceTexture*> mTexturesUsed;  ///< All that have ever been active and still live.
    Fennibar::MRefCountPtr<Fennibar::Material> mMaterial;
    RenderEffect::Holder mEffect;

    Vector3 mTranslation;
    Vector3 mRotation;
    Vector3 mScale{1, 1, 1};
    Vector3 mPivot;
    Rect mClippingRegion;
    bool mUseHardwareClipping = false;
    bool mFlushAfterDraw = false;

    mutable bool mMatrixValid = false;
    mutable unsigned mMatrixVersion = 0;  ///< Tells the children when to follow.
    mutable unsigned mParentMatrixVersion = 0;
    mutable std::optional<Fennibar::MMatrix> mMatrix;
};

}  // namespace Gui
