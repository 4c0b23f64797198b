/*
 * Measures and draws text by walking its code units and asking getGlyphData for each one. That
 * call goes to the number font for low codes and otherwise to mGlyphs, which rasterise fills on
 * demand. Drawing shares one walk, Run::forEachGlyph, which places the pens, while measuring adds
 * up the same advances without drawing. The scaling setters keep mDisplayScaling current and then
 * have the subclass rebuild its glyphs through updateFont. Other objects hold a font through the
 * cell mSelf, which the destructor empties, so a FontRef can outlive its font.
 */
#include "gui/text/Font.h"

#include "gui/core/modules/ScriptModule.h"
#include "gui/core/properties/PropertyTable.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/support/Logger.h"
#include "gui/core/system/System.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/text/FontManager.h"

namespace Gui {
namespace {

constexpr utf16 kLastNumberFontCode = 0xFF;
// Only the four diagonals: with these copies one pixel away, a bordered glyph is drawn five times
// in all.
constexpr Vector2 kBorderOffsets[] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// The name can be read as a property, but its setter only logs and changes nothing.
const PropertyTable<Font> kFontProperties{
    {"Name", "", &Font::getName,
     [](Font& font, const String&) {
         logError("FontProperties::Name::set: Attempt to set read-only propery 'Name' on Font '" + font.getName());
     }},
    {"NativeRes", "", &Font::getNativeResolution, &Font::setNativeResolution},
    {"AutoScaled", "", &Font::isAutoScaled, &Font::setAutoScaled},
};

const Size& displaySize() {
    return System::getSingleton().getRenderer()->getDisplaySize();
}

/// One line of text on its way into a buffer.
struct Run {
    const Font& font;
    const String& text;
    Vector2 position;
    float spaceExtra, xScale, yScale;

    /// Calls `draw(glyph, position)` for each unit that has a glyph.
    template <class Draw>
    void forEachGlyph(bool useNumberFont, Draw draw) const {
        const float baseline = position.y + font.getBaseline(yScale);
        float x = position.x;
        for (const utf16 unit : text) {
            const FontGlyph* glyph = font.getGlyphData(unit, useNumberFont);
            if (!glyph) continue;
            const float offsetY = glyph->image->getOffsetY();
            // The bracket replaces the image's own offset with the scaled one. With offsetY -10
            // and yScale 0.5 it is -5, so the position lies 5 below the baseline, and position
            // plus offsetY lies 5 above it. At yScale 1 it vanishes.
            draw(*glyph, Vector2(x, baseline - (offsetY - offsetY * yScale)));
            x += xScale * glyph->advance;
            // Extra space is added as it is, not multiplied by xScale. A space without a glyph has
            // been skipped above and gets none.
            if (unit == u' ') x += spaceExtra;
        }
    }
};

// Draws the piece of line under one glyph. It is one pixel longer than the advance, so that
// neighbouring pieces overlap instead of leaving a gap. Without an underline image nothing is
// drawn.
void drawUnderline(GeometryBuffer& buffer, const Vector2& pen, float advance, const Rect* clip,
                   const ColourRect& colours) {
    const Image* line = FontManager::getSingleton().GetUnderLineImage();
    if (line) line->draw(buffer, pen + Vector2(0, 1), Size(1 + advance, line->getHeight()), clip, colours);
}

// Multiplies the alphas corner by corner and keeps the colours of `faded`: 0.5 with a model alpha
// of 0.5 gives 0.25. A border thus fades together with its text.
ColourRect fadedLike(ColourRect faded, const ColourRect& model) {
    for (const auto corner :
         {&ColourRect::topLeft, &ColourRect::topRight, &ColourRect::bottomLeft, &ColourRect::bottomRight}) {
        (faded.*corner).setAlpha((faded.*corner).getAlpha() * (model.*corner).getAlpha());
    }
    return faded;
}

}  // namespace

String Font::d_defaultResourceGroup;

// Shares the font's cell rather than its address, so that the destructor can clear every reference
// with one write.
FontRef::FontRef(const Font* font) : mCell(font ? font->mSelf : nullptr) {}

Font::Font(const String& name, const String& typeName, const String& filename, const String& resourceGroup,
           bool autoScaled, const Size& nativeResolution)
    : PropertySet(typeName + "Font"),
      mFilename(filename),
      mResourceGroup(resourceGroup),
      mName(name),
      mTypeName(typeName),
      mAutoScaled(autoScaled),
      mNativeResolution(nativeResolution),
      mSelf(std::make_shared<Font*>(this)) {
    addProperties(kFontProperties);
    // Not notifyDisplaySizeChanged, because that may call updateFont, which is pure virtual while
    // this constructor runs. The first build of the glyphs is left to the subclass.
    updateDisplayScaling(displaySize());
    constexpr Event::Group kBeforeScripts = 0;
    // The handler captures `this` and calls a pure virtual method, so the connection must end
    // before the subclass part of the font is gone. It returns false whether or not the event
    // concerned this font.
    mImagesetWatch = ImagesetManager::getSingleton().subscribeEvent(
        ResourceEventSet::EventResourceDestroyed, kBeforeScripts, [this](const EventArgs& args) {
            const auto* resource = dynamic_cast<const ResourceEventArgs*>(&args);
            if (resource) onImagesetDestroyed(resource->resourceName);
            return false;
        });
}

Font::~Font() {
    // The subclass part no longer exists here, so an imageset event that still arrived would reach
    // a pure virtual method.
    stopWatchingImagesets();
    *mSelf = nullptr;
    withdrawFromScripts(this, "Font");  // a handler may have fetched it anew while its glyph imagesets went
}

// ---- Glyphs ----

const FontGlyph* Font::getGlyphData(utf16 code, bool useNumberFont) const {
    // Comes before the number font, so the font's own range also limits the codes that its number
    // font may supply.
    if (code > mMaxCodepoint) return nullptr;
    // The number font may pass the code on to a number font of its own. Its answer is final: if it
    // returns null, this font's own glyph is not tried.
    if (const Font* numberFont = numberFontFor(code, useNumberFont)) return numberFont->getGlyphData(code, true);
    return findOwnGlyph(code);
}

const Font* Font::numberFontFor(utf16 code, bool useNumberFont) const {
    return useNumberFont && code <= kLastNumberFontCode ? mNumberFont.get() : nullptr;
}

const FontGlyph* Font::findOwnGlyph(utf16 code) const {
    auto found = mGlyphs.find(code);
    // An entry whose image has been undefined counts as missing. It is erased before rasterise
    // runs, so that if no new glyph is made, the second lookup finds nothing and the caller gets
    // null, not a dead image.
    if (found == mGlyphs.end() || !found->second.image) {
        mGlyphs.erase(code);
        rasterise(code);
        found = mGlyphs.find(code);
    }
    return found == mGlyphs.end() ? nullptr : &found->second;
}

void Font::SetNumberFont(const String& name) {
    const Font* numberFont = System::findFont(name);
    // Follows the chain that starts at the new font. If A already uses B, then
    // B.SetNumberFont("A") walks from A to B, meets itself and throws before mNumberFont changes.
    // Since each link was checked this way, chains have an end, and both this loop and
    // getGlyphData rely on that.
    for (const Font* link = numberFont; link; link = link->mNumberFont) {
        if (link == this) throw InvalidRequestException("Font::SetNumberFont: '" + name + "' leads back to itself.");
    }
    mNumberFont = numberFont;
}

// ---- Measuring ----

float Font::getExtentUpTo(std::u16string_view text, float xScale, float limit) const {
    float pen = 0;
    float ink = 0;
    for (const utf16 unit : text) {
        const FontGlyph* glyph = getGlyphData(unit);
        if (!glyph) continue;
        const Image& image = *glyph->image;  // asked once: each ask checks that the image still lives
        // Ink can reach beyond the pen. A glyph with offset 1, width 10 and advance 8 leaves ink
        // at 11 and the pen at 8, so the text is 11 wide. A blank with advance 5 after it moves
        // the pen to 13, which then wins.
        ink = std::max(ink, pen + (image.getWidth() + image.getOffsetX()) * xScale);
        pen += glyph->advance * xScale;
        // Ink never shrinks, so once it passes the limit the rest of the text cannot bring the
        // width back below it.
        if (ink > limit) break;
    }
    return std::max(pen, ink);
}

size_t Font::getUnitAtPixel(std::u16string_view text, size_t start, float pixel, float xScale) const {
    if (pixel <= 0) return start;
    float pen = 0;
    for (size_t index = start; index < text.size(); ++index) {
        if (const FontGlyph* glyph = getGlyphData(text[index])) pen += glyph->advance * xScale;
        // The comparison is strict, so a pixel exactly on a boundary belongs to the next unit.
        // With two advances of 10, pixel 9 gives the first unit, 10 the second and 20 the text's
        // length. A unit without a glyph adds no width and is never the answer.
        if (pen > pixel) return index;
    }
    return text.size();
}

// ---- Drawing ----

void Font::drawText(GeometryBuffer& buffer, const String& text, const Vector2& position, const Rect* clip,
                    const ColourRect& colours, float spaceExtra, float xScale, float yScale, bool underline,
                    bool border, const ColourRect& borderColours) const {
    const ColourRect outline = fadedLike(borderColours, colours);
    const Run run{*this, text, position, spaceExtra, xScale, yScale};
    run.forEachGlyph(true, [&](const FontGlyph& glyph, const Vector2& pen) {
        const Image& image = *glyph.image;
        // The border copies go first, so that the glyph itself lies on top of them.
        if (border) {
            for (const Vector2& offset : kBorderOffsets)
                image.draw(buffer, pen + offset, image.getSize(), clip, outline);
        }
        image.draw(buffer, pen, image.getSize(), clip, colours);
        if (underline) drawUnderline(buffer, pen, xScale * glyph.advance, clip, colours);
    });
}

void Font::drawShadowText(GeometryBuffer& buffer, const String& text, const Vector2& position, const Rect* clip,
                          const ColourRect& colours, float spaceExtra, float xScale, float yScale,
                          const ColourRect& shadowColours) const {
    ColourRect shadow = shadowColours;
    // The shadow's own alpha is replaced at all corners by that of the text's top left corner, so
    // the shadow fades with the text.
    shadow.setAlpha(colours.topLeft.getAlpha());
    const Run run{*this, text, position, spaceExtra, xScale, yScale};
    run.forEachGlyph(false, [&](const FontGlyph& glyph, const Vector2& pen) {
        const Image& image = *glyph.image;
        // The shadow is also one pixel larger each way, and is drawn first to stay behind the
        // glyph.
        image.draw(buffer, pen + Vector2(1, 1), image.getSize() + Size(1, 1), clip, shadow);
        image.draw(buffer, pen, image.getSize(), clip, colours);
    });
}

void Font::drawTextUnderline(GeometryBuffer& buffer, const String& text, const Vector2& position, const Rect* clip,
                             const ColourRect& colours, float spaceExtra, float xScale, float yScale) const {
    const Run run{*this, text, position, spaceExtra, xScale, yScale};
    run.forEachGlyph(true, [&](const FontGlyph& glyph, const Vector2& pen) {
        drawUnderline(buffer, pen, xScale * glyph.advance, clip, colours);
    });
}

// ---- Scaling ----

void Font::setAutoScaled(bool autoScaled) {
    // The new value is stored before updateFont runs, because getScaling reads it there. Setting
    // the same value again rebuilds nothing.
    if (std::exchange(mAutoScaled, autoScaled) != autoScaled) updateFont();
}

void Font::setNativeResolution(const Size& size) {
    mNativeResolution = size;
    // Goes through the virtual method, so a subclass that overrides it also learns of the new
    // ratio.
    notifyDisplaySizeChanged(displaySize());
}

void Font::notifyDisplaySizeChanged(const Size& size) {
    // The ratio is kept current even while scaling is off, so that setAutoScaled only has to
    // rebuild the glyphs.
    updateDisplayScaling(size);
    if (mAutoScaled) updateFont();
}

void Font::updateDisplayScaling(const Size& display) {
    // A display of 1280 by 960 and a native resolution of 640 by 480 give 2 on both axes. A size
    // that is zero or negative on either side gives 1, which avoids a division by zero.
    const auto ratio = [](float shown, float native) { return shown > 0 && native > 0 ? shown / native : 1; };
    mDisplayScaling = {ratio(display.width, mNativeResolution.width), ratio(display.height, mNativeResolution.height)};
}

void Font::writeXMLToStream(XMLSerializer& xml) const {
    xml.openTag("Font").attribute("Name", mName).attribute("Filename", mFilename).attribute("Type", mTypeName);
    if (!mResourceGroup.empty()) xml.attribute("ResourceGroup", mResourceGroup);
    // A default value is left out, since startFont fills in the same constant when the attribute
    // is missing. Width and height are decided separately.
    if (mNativeResolution.width != kDefaultNativeResolution.width) {
        xml.attribute("NativeHorzRes", PropertyHelper::floatToString(mNativeResolution.width));
    }
    if (mNativeResolution.height != kDefaultNativeResolution.height) {
        xml.attribute("NativeVertRes", PropertyHelper::floatToString(mNativeResolution.height));
    }
    if (mAutoScaled) xml.attribute("AutoScaled", "true");
    if (mNumberFont) xml.attribute("NumberFont", mNumberFont->getName());
    // The subclass adds its part while the Font tag is still open.
    writeXMLToStream_impl(xml);
    xml.closeTag();
}

}  // namespace Gui
