#pragma once

#include <string>
#include <unordered_set>

#include "base/memory/MResBuffer.h"
#include "gui/core/rendering/Texture.h"
#include "render/textures/IMTexture.h"

namespace Gui {

class DeviceGeometryBuffer;
class DeviceRenderer;
struct DecodedImage;

/// A GUI texture around one of the engine's. It is empty, loading in the background, or loaded; only a loaded one
/// is drawn. Its content outlasts a lost GL context. Made and owned by the DeviceRenderer.
class DeviceTexture final : public Texture {
public:
    explicit DeviceTexture(DeviceRenderer& renderer, const Size& originalDataSize = {});
    /// For the file of that name in the engine's cache. It lives until the last buffer that has used it is destroyed.
    DeviceTexture(DeviceRenderer& renderer, std::string fileName);
    DeviceTexture(DeviceRenderer& renderer, Fennibar::MTexturePtr texture);
    DeviceTexture(const DeviceTexture&) = delete;
    DeviceTexture& operator=(const DeviceTexture&) = delete;
    /// Its imageset and the buffers that use it forget it.
    ~DeviceTexture() override;

    const Size& getSize() const override { return mSize; }
    const Size& getOriginalDataSize() const override { return mOriginalDataSize; }
    const Vector2& getTexelScaling() const override { return mTexelScaling; }

    /// Not supported: asserts.
    void loadFromFile(const String& filename, const String& resourceGroup) override;
    /// Throws RendererException for an unknown format or a size that the device cannot have.
    void loadFromMemory(const void* pixels, const Size& size, PixelFormat format, bool keep) override;
    /// Asserts unless loaded. An area that leaves the texture is ignored.
    void updataFromMemory(const void* pixels, const Rect& area, PixelFormat format) override;
    /// Not supported: throws RendererException.
    void saveToMemory(void* buffer) override;
    void setImageSet(const Imageset* imageset) override { mImageset = imageset; }

    /// Uploads the image and enters it in the engine's cache. Ends the loading, and answers false and stays empty
    /// when there is no image or the device refuses it; `why` then receives the image's failure or the device's.
    bool loadFromBuffer(const DecodedImage& image, std::string* why = nullptr);

    int getID() const { return mID; }
    /// Empty unless it was made for a file.
    const std::string& getFileName() const { return mFileName; }
    bool isLoading() const { return mLoading; }
    void markLoading() { mLoading = true; }
    /// Empty unless loaded.
    const Fennibar::MTexturePtr& getEngineTexture() const { return mTexture; }

    void addUser(DeviceGeometryBuffer& buffer) { mUsers.insert(&buffer); }
    /// May destroy this texture.
    void removeUser(DeviceGeometryBuffer& buffer);

private:
    void adopt(Fennibar::MTexturePtr texture);
    void release();

    DeviceRenderer& mRenderer;
    int mID;
    std::string mFileName;
    Fennibar::MTexturePtr mTexture;
    /// What loadFromMemory gave the engine texture, which rebuilds itself from these bytes in a new context.
    Fennibar::MSafeRefCountPtr<Fennibar::IMResBuffer> mPixels;
    Size mSize;
    Size mOriginalDataSize;
    Vector2 mTexelScaling{1, 1};
    bool mLoading = false;
    const Imageset* mImageset = nullptr;
    std::unordered_set<DeviceGeometryBuffer*> mUsers;
};

}  // namespace Gui
