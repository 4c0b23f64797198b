#pragma once

#include "gui/core/values/Geometry.h"

namespace Gui {

class Imageset;
class String;

/// An image that geometry can be drawn with. Made, owned and destroyed by the Renderer; main thread only.
class Texture {
public:
    enum PixelFormat {
        PF_RGB = 0,   ///< Three bytes per pixel.
        PF_RGBA = 1,  ///< Four bytes per pixel.
        PF_A8 = 10,   ///< One byte per pixel: glyph textures.
    };

    virtual ~Texture() = default;

    /// Pixels; (0, 0) until something is loaded.
    virtual const Size& getSize() const = 0;
    virtual const Size& getOriginalDataSize() const = 0;
    /// The factors that turn pixel coordinates into texture coordinates.
    virtual const Vector2& getTexelScaling() const = 0;

    virtual void loadFromFile(const String& filename, const String& resourceGroup) = 0;
    /// Replaces the image by a copy of `pixels` (null: undefined content). Does nothing when `keep` is set.
    virtual void loadFromMemory(const void* pixels, const Size& size, PixelFormat format, bool keep) = 0;
    /// Writes rows of the area's width into that rectangle of the loaded image, whose format must match.
    virtual void updataFromMemory(const void* pixels, const Rect& area, PixelFormat format) = 0;
    virtual void saveToMemory(void* buffer) = 0;

    /// Names the imageset that points at this texture (null: none), to be told when the texture goes away.
    virtual void setImageSet(const Imageset* /*imageset*/) {}
};

}  // namespace Gui
