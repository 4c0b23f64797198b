#pragma once

#include "gui/text/Font.h"

namespace Gui {

class Imageset;

/// A font whose glyphs are images of an imageset, mapped code by code. An imageset that fonts have loaded themselves
/// is destroyed with the last of them; one that existed before is left alone.
class PixmapFont : public Font {
public:
    static constexpr const char* kTypeName = "Pixmap";
    static constexpr float kAdvanceFromImage = -1;

    /// The file is an imageset file; with the group "*", the name of an imageset that exists.
    PixmapFont(const String& name, const String& filename, const String& resourceGroup, bool autoScaled,
               float nativeHorzRes, float nativeVertRes);
    ~PixmapFont() override;

    /// The imageset's name.
    const String& getImageset() const { return mImagesetName; }
    /// Moves each glyph to the image of the same name in that imageset, and drops those that have none there.
    /// Throws UnknownObjectException.
    void setImageset(const String& name);
    /// Replaces an earlier glyph of the code. Throws UnknownObjectException for an image that the imageset lacks.
    void defineMapping(utf16 code, const String& imageName, float advance = kAdvanceFromImage);

    void updateFont() final;
    void free() final {}

private:
    class ImagesetShare;

    void writeXMLToStream_impl(XMLSerializer& xml) const override;
    void onImagesetDestroyed(const String& name) override;
    void loadImageset();
    void forgetUndefinedGlyphs();
    void includeInMetrics(utf16 code, const Image& image);

    String mImagesetName;
    std::shared_ptr<ImagesetShare> mShare;  ///< Null for an imageset that is someone else's.
    float mAdvanceScaling = 1;              ///< What the advances of the glyphs are multiplied by.
};

}  // namespace Gui
