/*
 * Provides a renderer for tests that run without a graphics device, with state that they can read
 * directly. A frame starts with beginRendering, which empties `drawn`; targets then pass each
 * buffer's draw back to the buffer, which enters itself there. Buffers hold a reference to their
 * renderer for this and for counting resets, so they must not outlive it. Setters mostly store
 * their value for inspection and have no effect on the recorded vertices.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/core/rendering/GeometryBuffer.h"
#include "gui/core/rendering/RenderEffect.h"
#include "gui/core/rendering/RenderTarget.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/rendering/RenderingSurface.h"
#include "gui/core/rendering/Texture.h"
#include "gui/core/rendering/Vertex.h"

namespace Gui {

// Declared early because RecordingBuffer keeps a reference to it, while its own definition needs
// the complete buffer, texture and target types.
class RecordingRenderer;

/// A texture that remembers where it came from and what was written to it.
class RecordingTexture : public Texture {
public:
    const Size& getSize() const override { return mSize; }
    // The same as getSize(): no rounding or scaling of the size is imitated.
    const Size& getOriginalDataSize() const override { return mSize; }
    const Vector2& getTexelScaling() const override { return mTexelScaling; }
    void loadFromFile(const String& name, const String& resourceGroup) override;
    void loadFromMemory(const void* data, const Size& size, PixelFormat format, bool keep) override;
    void updataFromMemory(const void* data, const Rect& area, PixelFormat format) override;
    void saveToMemory(void* buffer) override;
    void setSize(const Size& size);

    // Set with `group` by loadFromFile, which reads nothing. Both stay empty for a texture created
    // from a size or from memory.
    String filename;
    String group;
    float priority = 0.0f;
    bool loading = false;  ///< Set for a queued file; the test clears it.
    // Rows without padding, top first, sized by loadFromMemory in the format given there. setSize
    // and loadFromFile leave it alone.
    std::vector<unsigned char> pixels;

private:
    Size mSize;
    Vector2 mTexelScaling{1.0f, 1.0f};
};

/// Six vertices seen as the rectangle that they cover.
struct RecordedQuad {
    Rect area;    ///< On the surface: translated, but neither turned nor scaled.
    // A texture coordinate of 0.25 in a texture 256 wide is given as 64.
    Rect texels;  ///< In pixels of the texture.
    ColourRect colours;
    // Null for vertices added while no texture was active. Not owned, so it is valid only while
    // the renderer keeps the texture.
    const RecordingTexture* texture;
};

/// A geometry buffer whose state is open to inspection.
class RecordingBuffer : public GeometryBuffer {
public:
    explicit RecordingBuffer(RecordingRenderer& renderer) : mRenderer(renderer) {}

    // Builds a new vector on each call and takes only the translation into account; clipping,
    // `parent`, rotation and scale do not change the areas.
    std::vector<RecordedQuad> Quads() const;

    void draw() const override;
    void setTranslation(const Vector3& value) override { translation = value; }
    void setRotation(const Vector3& value) override { rotation = value; }
    void setScale(const Vector3& value) override { scale = value; }
    void setPivot(const Vector3& value) override { pivot = value; }
    // Stored and reported only: geometry outside the region is still recorded whole.
    void setClippingRegion(const Rect& region) override { mClip = region; }
    const Rect& getClippingRegion() const override { return mClip; }
    void setUseHardwareClipping(bool use) override { mHardwareClipping = use; }
    bool getUseHardwareClipping() const override { return mHardwareClipping; }
    void setMaterial(const String& name) override { mMaterial = name; }
    String getMaterial() const override { return mMaterial; }
    // Goes through appendGeometry, so that `textures` gains an entry along with `vertices`.
    void appendVertex(const Vertex& vertex) override { appendGeometry(&vertex, 1); }
    void appendGeometry(const Vertex* added, unsigned count) override;
    // The cast is unchecked, so the texture must be a RecordingTexture or null. It applies to the
    // vertices added from now on; earlier ones keep theirs.
    void setActiveTexture(Texture* texture) override { mActiveTexture = static_cast<RecordingTexture*>(texture); }
    void reset() override;
    Texture* getActiveTexture() const override { return mActiveTexture; }
    unsigned getVertexCount() const override { return static_cast<unsigned>(vertices.size()); }
    unsigned getBatchCount() const override;
    void setRenderEffect(RenderEffect* effect) override;
    // The buffer keeps ownership of the effect that it hands out.
    RenderEffect* getRenderEffect() override { return mEffect.get(); }
    /// Undoes the scale and the turn about z.
    Vector2 unprojectPoint(const Vector2& point) const override;
    bool isImageLoadFinish() const override;
    void setParent(GeometryBuffer* buffer) override { parent = buffer; }
    void setOwner(Window* window) override { owner = window; }

    std::vector<Vertex> vertices;
    std::vector<const RecordingTexture*> textures;  ///< One for each vertex.
    Vector3 translation, rotation, pivot;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    // Not owned. unprojectPoint follows this chain upwards, so a parent must outlive its use there
    // and the chain must not form a loop.
    const GeometryBuffer* parent = nullptr;
    const Window* owner = nullptr;

private:
    RecordingRenderer& mRenderer;
    Rect mClip;
    bool mHardwareClipping = false;
    String mMaterial;
    // The texture given to the next vertices, or null for untextured ones.
    RecordingTexture* mActiveTexture = nullptr;
    std::unique_ptr<RenderEffect> mEffect;
};

/// Stands for the screen as well as for textures.
class RecordingTarget : public TextureTarget {
public:
    // The buffer records itself with its own renderer, so the order in `drawn` is the order of
    // these calls, whichever target received them.
    void draw(const GeometryBuffer& buffer) override { buffer.draw(); }
    void draw(const RenderQueue& queue) override { queue.draw(); }
    void setArea(const Rect& area) override { mArea = area; }
    const Rect& getArea() const override { return mArea; }
    void activate() override { active = true; }
    void deactivate() override { active = false; }
    // A target has no projection here. Undoing a buffer's rotation and scale is left to
    // RecordingBuffer::unprojectPoint.
    void unprojectPoint(const GeometryBuffer&, const Vector2& in, Vector2& out) const override { out = in; }
    void Reset() override { activate(); }
    void clear() override {}
    Texture& getTexture() const override { return mTexture; }
    // Resizes the texture only; the area is set separately through setArea.
    void declareRenderSize(const Size& size) override { mTexture.setSize(size); }
    bool isRenderingInverted() const override { return true; }

    bool active = false;

private:
    Rect mArea;
    // Mutable because getTexture is const but has to answer a reference through which the texture
    // can be changed.
    mutable RecordingTexture mTexture;
};

/// A renderer without a device. It reads no files, and once warm it draws a frame without allocating.
class RecordingRenderer : public Renderer {
public:
    static constexpr Size kDefaultFileTextureSize{256.0f, 256.0f};

    explicit RecordingRenderer(const Size& display) : mDisplay(display) {}

    // These counts cover objects created and not yet destroyed, so a test can compare them before
    // and after to find leaks. The screen target is a member and is not counted.
    size_t BufferCount() const { return mBuffers.size(); }
    size_t TextureCount() const { return mTextures.size(); }
    size_t TargetCount() const { return mTargets.size(); }

    RenderingRoot& getDefaultRenderingRoot() override { return mRoot; }
    GeometryBuffer& createGeometryBuffer() override;
    void destroyGeometryBuffer(const GeometryBuffer& buffer) override;
    void destroyAllGeometryBuffers() override;
    TextureTarget* createTextureTarget() override;
    // Erasing by address deletes the object. An address that is not in the map, null included,
    // changes nothing.
    void destroyTextureTarget(TextureTarget* target) override { mTargets.erase(target); }
    void destroyAllTextureTargets() override { mTargets.clear(); }
    RecordingTexture& createTexture() override;
    Texture& createTexture(const String& filename, const String& resourceGroup, float priority) override;
    Texture& createTexture(const Size& size) override;
    void destroyTexture(Texture& texture) override { mTextures.erase(&texture); }
    void destroyAllTextures() override { mTextures.clear(); }
    void updateTextureLoadingStates() override {}
    // Clearing keeps the vector's capacity, so a frame with no more draws than an earlier one adds
    // to it without allocating.
    void beginRendering() override { drawn.clear(); }
    void endRendering() override {}
    void Reset() override {}
    void setDisplaySize(const Size& size) override { mDisplay = size; }
    const Size& getDisplaySize() const override { return mDisplay; }
    const Vector2& getDisplayDPI() const override { return mDpi; }
    unsigned getMaxTextureSize() const override { return 2048; }
    const String& getIdentifierString() const override { return mIdentifier; }

    /// The buffers drawn since beginRendering, in order.
    std::vector<const RecordingBuffer*> drawn;
    /// How often any buffer has been reset, that is, rebuilt.
    size_t resets = 0;
    /// The sizes of picture files that are not kDefaultFileTextureSize. An empty size makes the file a missing one.
    std::map<std::string, Size> fileTextureSizes;

private:
    Size mDisplay;
    const Vector2 mDpi{96.0f, 96.0f};
    const String mIdentifier{"RecordingRenderer"};
    // Keys are base class addresses of the owned objects, which lets the destroy methods look up
    // the reference or pointer that they are given.
    std::map<const Texture*, std::unique_ptr<RecordingTexture>> mTextures;
    std::map<const TextureTarget*, std::unique_ptr<RecordingTarget>> mTargets;
    std::map<const GeometryBuffer*, std::unique_ptr<RecordingBuffer>> mBuffers;
    // Must be declared before mRoot, which is constructed with a reference to it. Members are
    // destroyed in reverse order, so the root also goes first.
    RecordingTarget mScreen;
    RenderingRoot mRoot{mScreen};
};

}  // namespace Gui
