#pragma once

#include "gui/core/window/WindowRenderer.h"
#include "gui/resources/ImageRef.h"

namespace Gui {

/// Draws a plain window: an optional frame ("EnabledFrame"), an optional background ("WithFrameEnabledBackground" or
/// "NoFrameEnabledBackground") and the state "Enabled". For a disabled window each name has "Disabled" instead.
class SkinStatic : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinStatic(const String& type);

    void render() override;

    bool isFrameEnabled() const { return mFrameEnabled; }
    void setFrameEnabled(bool enabled);
    bool isBackgroundEnabled() const { return mBackgroundEnabled; }
    void setBackgroundEnabled(bool enabled);

private:
    bool mFrameEnabled = false;
    bool mBackgroundEnabled = false;
};

/// While it has an image, also draws the state "WithFrameImage", or "NoFrameImage" if that applies and exists.
class SkinStaticImage : public SkinStatic {
public:
    static const String TypeName;

    explicit SkinStaticImage(const String& type);

    void render() override;

    const Image* getImage() const { return mImage; }
    void setImage(const Image* image);

private:
    ImageRef mImage;
};

}  // namespace Gui
