/*
 * Finds the glyph for a code by trying in turn the number font, the font's own glyphs and the
 * default fetch font. Own glyphs are made from the open face and packed into an atlas, which comes
 * into being with the first of them. As their images live in the imagesets of that atlas, glyphs
 * and atlas are always dropped together, and a new size or antialiasing setting opens the file
 * afresh.
 */
#include "gui/text/FreeTypeFont.h"

#include "gui/core/properties/PropertyTable.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/system/System.h"
#include "gui/core/xml/XMLSerializer.h"
#include "gui/resources/Image.h"
#include "gui/text/FontFace.h"
#include "gui/text/FontManager.h"
#include "gui/text/GlyphAtlas.h"

namespace Gui {
namespace {

constexpr utf16 kFirstTypographicSpace = 0x2000;
constexpr utf16 kLastTypographicSpace = 0x200A;

const PropertyTable<FreeTypeFont> kFreeTypeProperties{
    {"PointSize", "", &FreeTypeFont::getPointSize, &FreeTypeFont::setPointSize},
    {"Antialiased", "", &FreeTypeFont::isAntiAliased, &FreeTypeFont::setAntiAliased},
};

}  // namespace

FreeTypeFont::FreeTypeFont(const String& name, float pointSize, bool antiAliased, const String& filename,
                           const String& resourceGroup, bool autoScaled, float nativeHorzRes, float nativeVertRes)
    : Font(name, kTypeName, filename, resourceGroup, autoScaled, {nativeHorzRes, nativeVertRes}),
      mPointSize(pointSize),
      mAntiAliased(antiAliased) {
    addProperties(kFreeTypeProperties);
    updateFont();
}

FreeTypeFont::~FreeTypeFont() {
    stopWatchingImagesets();
    free();
}

void FreeTypeFont::setPointSize(float pointSize) {
    if (std::exchange(mPointSize, pointSize) != pointSize) updateFont();
}

void FreeTypeFont::setAntiAliased(bool antiAliased) {
    if (std::exchange(mAntiAliased, antiAliased) != antiAliased) updateFont();
}

void FreeTypeFont::updateFont() {
    // Freeing comes first, so no glyph of the old size is left whether the load succeeds, finds no
    // face or throws. The face is stored only after it has taken the size, so `rasterise` never
    // meets one that refused it.
    free();
    std::unique_ptr<FontFace> face = FontFace::open(mFilename, getName());
    if (!face) return;
    if (!face->setSize(mPointSize, getScaling(), System::getSingleton().getRenderer()->getDisplayDPI())) {
        throw GenericException("FreeTypeFont::load - The font '" + getName() + "' cannot be rasterised at a size of " +
                               PropertyHelper::floatToString(mPointSize) + " points, and cannot be used.");
    }
    const FontFace::Metrics metrics = face->getMetrics();
    mAscender = metrics.ascender;
    mDescender = metrics.descender;
    mHeight = metrics.height;
    mMaxCodepoint = std::numeric_limits<utf16>::max();
    mFace = std::move(face);
}

void FreeTypeFont::free() {
    dropGlyphs();
    mFace.reset();
}

void FreeTypeFont::dropGlyphs() {
    // No atlas means no own glyphs, as on the first load from the constructor, and then nobody
    // needs to be notified.
    if (!mAtlas) return;
    mGlyphs.clear();
    // The pointer is already null while the atlas destroys its imagesets, so a call of
    // `onImagesetDestroyed` in the meantime does nothing.
    mAtlas.reset();
    FontManager::notifyGlyphsChanged();
}

void FreeTypeFont::onImagesetDestroyed(const String& name) {
    // The loss of one imageset drops the glyphs of them all, because the atlas is only ever
    // discarded whole. They are rasterised again when next asked for.
    if (mAtlas && mAtlas->hasImageset(name)) dropGlyphs();
}

const FontGlyph* FreeTypeFont::getGlyphData(utf16 code, bool useNumberFont) const {
    // Done before any lookup, so U+2003 shares the glyph stored for U+0020.
    if (code >= kFirstTypographicSpace && code <= kLastTypographicSpace) code = u' ';
    if (const Font* numberFont = numberFontFor(code, useNumberFont)) return numberFont->getGlyphData(code, true);
    if (const FontGlyph* glyph = findOwnGlyph(code)) return glyph;
    // The fetch font itself never gets here, as it rasterises every code.
    const Font* fetchFont = System::getSingleton().getDefaultFetchFont();
    return fetchFont ? fetchFont->getGlyphData(code, false) : nullptr;
}

// When the face yields no bitmap, an ordinary font stores nothing, and that is what sends
// `getGlyphData` on to the fetch font. The fetch font stores a blank instead, which ends the
// search. The limit given to `render` is the one that `GlyphAtlas::add` demands.
void FreeTypeFont::rasterise(utf16 code) const {
    if (const auto bitmap = mFace ? mFace->render(code, mAntiAliased, GlyphAtlas::kLargestGlyph) : std::nullopt) {
        mGlyphs[code] = {&atlas().add(code, *bitmap), bitmap->advance};
    } else if (System::getSingleton().getDefaultFetchFont() == this) {
        mGlyphs[code] = {&atlas().addBlank(code), mFace ? mFace->getLastAdvance() : 0};
    }
}

GlyphAtlas& FreeTypeFont::atlas() const {
    if (!mAtlas) mAtlas = std::make_unique<GlyphAtlas>(getName());
    return *mAtlas;
}

void FreeTypeFont::writeXMLToStream_impl(XMLSerializer& xml) const {
    xml.attribute("Size", PropertyHelper::floatToString(mPointSize));
    if (!mAntiAliased) xml.attribute("AntiAlias", "false");
}

}  // namespace Gui
