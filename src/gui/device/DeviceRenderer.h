#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "gui/core/rendering/Renderer.h"
#include "gui/core/rendering/RenderingSurface.h"
#include "gui/device/DeviceGeometryBuffer.h"
#include "gui/device/DeviceRenderTarget.h"
#include "gui/device/EngineLogger.h"
#include "gui/device/TextureLoader.h"
#include "render/IMResource.h"
#include "render/textures/IMTexture.h"
#include "render/vertex/StreamedVertexBuffer.h"

namespace Gui {

/// Draws the GUI through the render system, which must be running for as long as this lives. Consecutive triangles
/// with the same texture, matrix and material become one draw call, from a streamed vertex buffer. It also provides the
/// GUI's log, "Gui.log".
class DeviceRenderer final : public Renderer {
public:
    using MaterialPtr = Fennibar::MRefCountPtr<Fennibar::Material>;

    DeviceRenderer();
    ~DeviceRenderer() override;
    static DeviceRenderer& create() { return *new DeviceRenderer; }
    static void destroy(DeviceRenderer& renderer) { delete &renderer; }

    /// Loads the materials and makes the vertex buffer. Once, before anything is drawn.
    void InitShader();

    // ---- Renderer

    RenderingRoot& getDefaultRenderingRoot() override { return *mDefaultRoot; }

    GeometryBuffer& createGeometryBuffer() override;
    void destroyGeometryBuffer(const GeometryBuffer& buffer) override;
    void destroyAllGeometryBuffers() override;

    TextureTarget* createTextureTarget() override;
    void destroyTextureTarget(TextureTarget* target) override;
    void destroyAllTextureTargets() override;

    Texture& createTexture() override { return createTexture(Size()); }
    /// A file that is in the engine's cache is not read again. A background load that fails is logged, and leaves
    /// the texture empty.
    Texture& createTexture(const String& filename, const String& resourceGroup, float priority) override;
    Texture& createTexture(const Size& size) override;
    Texture& createTexture(const Fennibar::MTexturePtr& texture);
    void destroyTexture(Texture& texture) override;
    void destroyAllTextures() override;
    /// Uploads for about a millisecond, and at least one texture.
    void updateTextureLoadingStates() override;
    void cancelTextureLoading() override;

    void beginRendering() override;
    /// Leaves ordinary alpha blending set.
    void endRendering() override;
    void Reset() override {}

    void setDisplaySize(const Size& size) override;
    const Size& getDisplaySize() const override { return mDisplaySize; }
    const Vector2& getDisplayDPI() const override { return kDisplayDPI; }
    unsigned getMaxTextureSize() const override { return mMaxTextureSize; }
    const String& getIdentifierString() const override { return d_rendererID; }

    // ---- For geometry buffers and targets

    /// Adds triangles to the current batch, or starts the next. The texture must be loaded. A null matrix is none,
    /// an empty material the renderer's own.
    void DrawImage(const DeviceTexture& texture, std::span<const GUIVertex> vertices,
                   const Fennibar::MMatrix* modelMatrix, const MaterialPtr& material);
    /// Submits the current batch.
    void FlushDraw();
    void SetMatViewProject(const Fennibar::MMatrix& matrix) { mViewProjection = matrix; }
    /// The render system's scissor test.
    bool getUseHardwareClip() const { return mUseHardwareClip; }
    void setUseHardwareClip(bool use);
    /// Directs drawing to the target, and back to where it went before.
    void enterTarget(DeviceTextureTarget& target);
    void leaveTarget(DeviceTextureTarget& target);

    bool supportsNonSquareTexture() const { return false; }
    bool supportsNPOTTextures() const { return false; }
    /// The fraction is dropped first; 0 gives 2.
    static float getSizeNextPOT(float extent);
    /// The texture that a target of this size gets: a square, a power of two.
    Size getAdjustedSize(const Size& size) const;

private:
    static constexpr Vector2 kDisplayDPI{96, 96};
    static const String d_rendererID;

    /// What the next draw call will submit. It owns what it needs, so that anything may be destroyed meanwhile.
    struct Batch {
        Fennibar::MTexturePtr texture;
        std::optional<Fennibar::MMatrix> modelMatrix;
        MaterialPtr material;
        std::vector<GUIVertex> vertices;
    };

    /// The buffer that batches are drawn from. The render system's restart after a lost context makes it again.
    struct BatchVertices final : Fennibar::IMResource {
        void InitRSIRes() override { buffer.Rebuild(); }
        void ReleaseRSIRes() override { buffer.Release(); }
        bool IsDynamic() const override { return false; }
        Fennibar::MString GetDesc() const override { return "GUI batch vertices"; }

        Fennibar::StreamedVertexBuffer buffer;
    };

    Texture& addTexture(std::unique_ptr<DeviceTexture> texture);
    const Fennibar::Material& chooseMaterial() const;

    EngineLogger mLogger;
    Size mDisplaySize;
    unsigned mMaxTextureSize;
    DeviceViewportTarget mDefaultTarget;
    std::unique_ptr<RenderingRoot> mDefaultRoot;

    std::unordered_map<const GeometryBuffer*, std::unique_ptr<DeviceGeometryBuffer>> mGeometryBuffers;
    std::unordered_map<const TextureTarget*, std::unique_ptr<DeviceTextureTarget>> mTextureTargets;
    std::vector<DeviceTextureTarget*> mActiveTargets;         ///< The innermost last.
    std::map<int, std::unique_ptr<DeviceTexture>> mTextures;  ///< By id.
    TextureLoader mLoader;

    Fennibar::RSIVertexDeclarationPtr mpPCTVertexDeclRSI;
    Fennibar::RSISamplerStatePtr mSampler;
    MaterialPtr mUIMaterial;
    MaterialPtr mTargetMaterial;  ///< The UI material for what has been rendered into a texture.
    MaterialPtr mFontMaterial;

    Fennibar::MMatrix mViewProjection;
    Batch mBatch;
    BatchVertices mBatchVertices;
    bool mUseHardwareClip = false;
};

}  // namespace Gui
