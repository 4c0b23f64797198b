#pragma once

#include <iosfwd>

#include "gui/core/support/Singleton.h"
#include "gui/resources/ImageRef.h"
#include "gui/resources/NamedXMLResourceManager.h"
#include "gui/resources/XMLResourceHandler.h"
#include "gui/text/Font.h"

namespace Gui {

/// Builds a Font from its definition file (docs/formats/fonts.md).
class Font_xmlHandler : public XMLResourceHandler<Font> {
public:
    Font_xmlHandler(const String& filename, const String& resourceGroup);

    void elementStart(const String& element, const XMLAttributes& attributes) override;

private:
    void startFont(const XMLAttributes& attributes);
    void startMapping(const XMLAttributes& attributes);
};

/// Owns the fonts. One that is alone when it is added becomes the default font. Created and destroyed by the System.
class FontManager : public Singleton<FontManager>, public NamedXMLResourceManager<Font, Font_xmlHandler> {
public:
    FontManager();
    ~FontManager() override;

    /// The file lies under "/ui/fonts/", whatever the group.
    Font& createFreeTypeFont(const String& name, float pointSize, bool antiAliased, const String& filename,
                             const String& resourceGroup = {}, bool autoScaled = false,
                             float nativeHorzRes = Font::kDefaultNativeResolution.width,
                             float nativeVertRes = Font::kDefaultNativeResolution.height,
                             XMLResourceExistsAction action = XREA_RETURN);
    /// The file is an imageset file; with the group "*", the name of an imageset that exists.
    Font& createPixmapFont(const String& name, const String& filename, const String& resourceGroup = {},
                           bool autoScaled = false, float nativeHorzRes = Font::kDefaultNativeResolution.width,
                           float nativeVertRes = Font::kDefaultNativeResolution.height,
                           XMLResourceExistsAction action = XREA_RETURN);

    void notifyDisplaySizeChanged(const Size& size);
    void writeFontToStream(const String& name, std::ostream& out) const;

    /// One after the other, these two make all glyph textures anew and have all text drawn again.
    void freeAllFont();
    void updateAllFont();
    /// Has every window measure its text and build its geometry again, after glyphs have changed or gone.
    static void notifyGlyphsChanged();
    /// Changes with each notifyGlyphsChanged, so that whoever keeps measured text can tell that it is out of date.
    static unsigned getGlyphRevision() { return sGlyphRevision; }

    /// What is stretched under each glyph of underlined text. Not owned; null at first.
    const Image* GetUnderLineImage() const { return mUnderlineImage; }
    void SetUnderLineImage(const Image* image) { mUnderlineImage = image; }

private:
    void doPostObjectAdditionAction(Font& font) override;

    static inline unsigned sGlyphRevision = 0;

    ImageRef mUnderlineImage;
};

}  // namespace Gui
