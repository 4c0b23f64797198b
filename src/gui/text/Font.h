#pragma once

#include <limits>
#include <unordered_map>

#include "gui/core/events/Event.h"
#include "gui/core/properties/PropertySet.h"
#include "gui/core/support/WeakRef.h"
#include "gui/core/values/Colour.h"
#include "gui/core/values/Geometry.h"
#include "gui/text/FontRef.h"

namespace Gui {

class GeometryBuffer;
class Image;

struct FontGlyph {
    WeakRef<const Image> image;  ///< Its imageset may undefine it; a font hands out no such glyph.
    float advance = 0;           ///< Pixels from this glyph's pen position to the next.
};

/// Measures text and draws it into geometry buffers, one glyph image for each code unit; units without a glyph are
/// skipped. Lengths are pixels. Scales stretch positions and advances, never the glyph images. Owned by the
/// FontManager; main thread only.
class Font : public PropertySet {
public:
    /// The resolution that a font is designed for unless it says otherwise.
    static constexpr Size kDefaultNativeResolution{640, 480};

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font() override;

    const String& getName() const { return mName; }
    const String& getTypeName() const { return mTypeName; }

    // ---- Glyphs ----

    void setMaxCodepoint(utf16 code) { mMaxCodepoint = code; }
    /// Whether the code lies in the font's range, not whether it has a glyph.
    bool isCodepointAvailable(utf16 code) const { return code >= u' ' && code <= mMaxCodepoint; }
    /// Null when there is none. Valid until the font that supplied it changes.
    virtual const FontGlyph* getGlyphData(utf16 code, bool useNumberFont = true) const;
    /// Names the font that supplies the codes 0 to 255; empty for none. Throws UnknownObjectException for an unknown
    /// name, InvalidRequestException for a font that leads back to this one.
    void SetNumberFont(const String& name);

    // ---- Measuring ----

    float getLineSpacing(float yScale = 1) const { return mHeight * yScale; }
    float getFontHeight(float yScale = 1) const { return (mAscender - mDescender) * yScale; }
    float getBaseline(float yScale = 1) const { return mAscender * yScale; }
    float getAscender() const { return mAscender; }
    /// Negative.
    float getDescender() const { return mDescender; }
    /// The width up to the last pen position or the last ink, whichever lies further right.
    float getTextExtent(const String& text, float xScale = 1) const { return getExtentUpTo(text.view(), xScale); }
    /// The same, but measuring stops, with some width above `limit`, once the text is known to be wider than that.
    float getExtentUpTo(std::u16string_view text, float xScale,
                        float limit = std::numeric_limits<float>::infinity()) const;
    /// The index of the unit that lies `pixel` to the right of the unit `start`; the length when the text ends before.
    size_t getCharAtPixel(const String& text, size_t start, float pixel, float xScale = 1) const {
        return getUnitAtPixel(text.view(), start, pixel, xScale);
    }
    size_t getUnitAtPixel(std::u16string_view text, size_t start, float pixel, float xScale) const;

    // ---- Drawing. The position is the top left of the line; `spaceExtra` widens each space. ----

    /// The border is one pixel wide. The underline needs the FontManager's underline image.
    void drawText(GeometryBuffer& buffer, const String& text, const Vector2& position, const Rect* clip,
                  const ColourRect& colours, float spaceExtra = 0, float xScale = 1, float yScale = 1,
                  bool underline = false, bool border = false, const ColourRect& borderColours = {}) const;
    /// With a shadow one pixel right and down, and without the number font.
    void drawShadowText(GeometryBuffer& buffer, const String& text, const Vector2& position, const Rect* clip,
                        const ColourRect& colours, float spaceExtra, float xScale, float yScale,
                        const ColourRect& shadowColours) const;
    /// Only the underline.
    void drawTextUnderline(GeometryBuffer& buffer, const String& text, const Vector2& position, const Rect* clip,
                           const ColourRect& colours, float spaceExtra = 0, float xScale = 1, float yScale = 1) const;

    // ---- Scaling. While it is on, glyph sizes follow the ratio of the display size to the native resolution. ----

    bool isAutoScaled() const { return mAutoScaled; }
    void setAutoScaled(bool autoScaled);
    const Size& getNativeResolution() const { return mNativeResolution; }
    void setNativeResolution(const Size& size);
    virtual void notifyDisplaySizeChanged(const Size& size);

    /// Brings metrics and glyphs in line with the font's settings.
    virtual void updateFont() = 0;
    /// Gives back whatever updateFont can make again.
    virtual void free() = 0;

    /// Writes what Font_xmlHandler reads.
    void writeXMLToStream(XMLSerializer& xml) const;

    /// The group of font definition files that are named without one.
    static const String& getDefaultResourceGroup() { return d_defaultResourceGroup; }
    static void setDefaultResourceGroup(const String& group) { d_defaultResourceGroup = group; }

protected:
    Font(const String& name, const String& typeName, const String& filename, const String& resourceGroup,
         bool autoScaled, const Size& nativeResolution);

    /// Adds the code to mGlyphs, if the font can make glyphs and has that one.
    virtual void rasterise(utf16 /*code*/) const {}
    virtual void writeXMLToStream_impl(XMLSerializer& xml) const = 0;
    /// Says that some imageset is gone, so that the font can forget the glyphs that lay in it.
    virtual void onImagesetDestroyed(const String& name) = 0;
    /// Ends the calls of onImagesetDestroyed. A destructor that destroys imagesets calls this first.
    void stopWatchingImagesets() { mImagesetWatch->disconnect(); }

    /// The number font if it answers for this code, else null.
    const Font* numberFontFor(utf16 code, bool useNumberFont) const;
    /// From mGlyphs, rasterised if need be; null when the font itself has none.
    const FontGlyph* findOwnGlyph(utf16 code) const;
    /// 1 on both axes unless the font is auto-scaled.
    Vector2 getScaling() const { return mAutoScaled ? mDisplayScaling : Vector2(1, 1); }

    String mFilename;
    String mResourceGroup;
    float mAscender = 0;
    float mDescender = 0;
    float mHeight = 0;
    utf16 mMaxCodepoint = 0;
    mutable std::unordered_map<utf16, FontGlyph> mGlyphs;

private:
    friend class FontRef;

    void updateDisplayScaling(const Size& displaySize);

    static String d_defaultResourceGroup;

    String mName;
    String mTypeName;
    bool mAutoScaled;
    Size mNativeResolution;
    Vector2 mDisplayScaling;
    FontRef mNumberFont;
    Event::Connection mImagesetWatch;
    std::shared_ptr<Font*> mSelf;  ///< Shared with every FontRef.
};

}  // namespace Gui
