#pragma once

#include "gui/core/values/Geometry.h"

namespace Gui {

class GeometryBuffer;
class RenderingRoot;
class String;
class Texture;
class TextureTarget;

/// What the GUI needs of a graphics device. It owns everything it creates until the matching destroy call,
/// outlives the System, and is used on the main thread only.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// The surface of the screen.
    virtual RenderingRoot& getDefaultRenderingRoot() = 0;

    virtual GeometryBuffer& createGeometryBuffer() = 0;
    virtual void destroyGeometryBuffer(const GeometryBuffer& buffer) = 0;
    virtual void destroyAllGeometryBuffers() = 0;

    /// Null when the device cannot render to a texture.
    virtual TextureTarget* createTextureTarget() = 0;
    virtual void destroyTextureTarget(TextureTarget* target) = 0;
    virtual void destroyAllTextureTargets() = 0;

    /// An empty texture, to be filled with loadFromMemory.
    virtual Texture& createTexture() = 0;
    /// With a priority above 0 the file is read at once (FileIOException "...: file not found" when it is missing or
    /// empty, and naming the file and why when it makes no texture); otherwise it is
    /// queued for the loading thread, lowest priority first, and the texture is empty until it arrives.
    virtual Texture& createTexture(const String& filename, const String& resourceGroup, float priority) = 0;
    virtual Texture& createTexture(const Size& size) = 0;
    virtual void destroyTexture(Texture& texture) = 0;
    virtual void destroyAllTextures() = 0;
    /// Uploads some of the textures that the loading thread has finished.
    virtual void updateTextureLoadingStates() = 0;
    /// Gives up the background loads. Once this returns, the loading thread no longer uses the resource provider.
    virtual void cancelTextureLoading() {}

    virtual void beginRendering() = 0;
    /// Flushes what was drawn since beginRendering.
    virtual void endRendering() = 0;
    virtual void Reset() = 0;

    virtual void setDisplaySize(const Size& size) = 0;
    virtual const Size& getDisplaySize() const = 0;
    virtual const Vector2& getDisplayDPI() const = 0;
    virtual unsigned getMaxTextureSize() const = 0;
    virtual const String& getIdentifierString() const = 0;
};

}  // namespace Gui
