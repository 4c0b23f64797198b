#pragma once

#include "gui/core/text/String.h"

namespace Gui {

class Image;

/// A pointer to an image of the ImagesetManager that is null while the image is not defined. Use it wherever an image
/// is remembered: a look or a window may outlive the scheme that loaded its imageset.
class ImageRef {
public:
    ImageRef() = default;
    ImageRef(const Image* image);

    /// Null when there is no such imageset or image; logs nothing.
    static const Image* find(const String& imageset, const String& image);

    const Image* get() const { return mIsSet ? find(mImageset, mImage) : nullptr; }
    operator const Image*() const { return get(); }
    const Image* operator->() const { return get(); }

private:
    String mImageset;
    String mImage;
    bool mIsSet = false;
};

}  // namespace Gui
