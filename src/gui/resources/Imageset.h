#pragma once

#include "gui/core/support/NameMap.h"
#include "gui/resources/Image.h"

namespace Gui {

class Texture;

/// One texture and the named Images on it. A texture that comes from a file is only created when first needed.
/// The imageset destroys its texture through the System's renderer. Main thread only.
class Imageset {
public:
    using Iterator = NameIterator<Image>;

    Imageset(const String& name, Texture& texture);
    /// An empty group means the default one.
    Imageset(const String& name, const String& filename, const String& resourceGroup);
    Imageset(const Imageset&) = delete;
    Imageset& operator=(const Imageset&) = delete;
    ~Imageset();

    const String& getName() const { return mName; }

    /// Null when there is no file, or it cannot be read; the next call then tries again. While the System loads
    /// in the background, a new texture is empty until its image has arrived.
    Texture* getTexture() const;
    /// The previous texture is left alive. Throws NullObjectException for null.
    void setTexture(Texture* texture);
    /// Lets go of that texture, if it is ours, without destroying it. A texture calls this as it is destroyed.
    void forgetTexture(const Texture& texture) const;

    /// Throws AlreadyExistsException for a name that is taken. Images keep their address until they are undefined.
    const Image& defineImage(const String& name, const Rect& area, const Vector2& renderOffset, float rotation = 0);
    void undefineImage(const String& name) { mImages.erase(name); }
    void undefineAllImages() { mImages.clear(); }
    /// Undefines all images and destroys the texture.
    void unload();

    bool isImageDefined(const String& name) const { return mImages.contains(name); }
    /// Throws UnknownObjectException.
    const Image& getImage(const String& name) const;
    unsigned getImageCount() const { return static_cast<unsigned>(mImages.size()); }
    Iterator getIterator() const { return Iterator(mImages); }

    /// While on, image sizes and offsets follow the ratio of the display size to the native resolution.
    bool isAutoScaled() const { return mAutoScaled; }
    void setAutoScalingEnabled(bool enabled);
    const Size& getNativeResolution() const { return mNativeResolution; }
    void setNativeResolution(const Size& size);
    void notifyDisplaySizeChanged(const Size& size);

    /// Appends one quad with premultiplied colours: clipped, then turned counter-clockwise by `rotation` degrees
    /// about its centre, then snapped to whole pixels. `source` is in texture pixels.
    void draw(GeometryBuffer& buffer, const Rect& source, const Rect& destination, const Rect* clip,
              const ColourRect& colours, QuadSplitMode splitMode = TopLeftToBottomRight, float rotation = 0) const;

    void writeXMLToStream(XMLSerializer& xml) const;

    /// The group of imageset and texture files that are named without one.
    static const String& getDefaultResourceGroup() { return d_defaultResourceGroup; }
    static void setDefaultResourceGroup(const String& group) { d_defaultResourceGroup = group; }

private:
    Vector2 getImageScaling() const { return mAutoScaled ? mDisplayScaling : Vector2(1, 1); }
    void updateImageScaling();

    static String d_defaultResourceGroup;

    String mName;
    NameMap<Image> mImages;
    mutable Texture* mTexture = nullptr;
    String mTextureFilename;
    String mResourceGroup;
    bool mAutoScaled = false;
    Vector2 mDisplayScaling;
    Size mNativeResolution;
};

}  // namespace Gui
