/*
 * Fills square textures with glyphs from left to right in rows, each row starting below the
 * tallest glyph of the one before. When a glyph no longer fits below, a new imageset is begun, and
 * older ones are not returned to. Imagesets are remembered by name and looked up afresh, so one
 * that was destroyed elsewhere is noticed.
 */
#include "gui/text/GlyphAtlas.h"

#include "gui/core/rendering/Renderer.h"
#include "gui/core/rendering/Texture.h"
#include "gui/core/system/System.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/text/FontFace.h"

namespace Gui {
namespace {

/// The number is a code unit, not digits.
String unusedImagesetName(const String& fontName) {
    // Shared by the atlases of all fonts. The loop passes over names that are still in use, also
    // after the counter has wrapped.
    static utf16 counter = 0;
    String name;
    do {
        name = fontName + "_auto_glyph_images_" + counter++;
    } while (ImagesetManager::getSingleton().isDefined(name));
    return name;
}

Rect pixelArea(unsigned x, unsigned y, unsigned width, unsigned height) {
    return {Vector2(static_cast<float>(x), static_cast<float>(y)),
            Size(static_cast<float>(width), static_cast<float>(height))};
}

}  // namespace

GlyphAtlas::~GlyphAtlas() {
    for (const String& name : mImagesetNames) ImagesetManager::getSingleton().destroy(name);
}

const Image& GlyphAtlas::add(utf16 code, const GlyphBitmap& glyph) {
    // The row is settled before the height is checked, as a new row may be the one that does not
    // fit. With the pen at 490, a glyph 21 wide needs 513 pixels and moves to the next row; one of
    // 508 just fits at the starting position of 2, for 2 + 508 + 2 = 512.
    if (mPenX + glyph.width + kSpacing > kTextureSide) {
        mPenX = kSpacing;
        mRowY = mNextRowY;
    }
    if (!current() || mRowY + glyph.height + kSpacing > kTextureSide) newImageset();

    const Rect area = pixelArea(mPenX, mRowY, glyph.width, glyph.height);
    Texture* texture = current()->getTexture();
    // A glyph without coverage uploads nothing, but still gets its area and moves the pen.
    if (texture && !glyph.coverage.empty()) texture->updataFromMemory(glyph.coverage.data(), area, Texture::PF_A8);
    mPenX += glyph.width + kSpacing;
    mNextRowY = std::max(mNextRowY, mRowY + glyph.height + kSpacing);
    return current()->defineImage(String(1, code), area, glyph.offset);
}

const Image& GlyphAtlas::addBlank(utf16 code) {
    if (!current()) newImageset();
    return current()->defineImage(String(1, code), Rect(), Vector2());
}

bool GlyphAtlas::hasImageset(const String& name) const {
    return std::find(mImagesetNames.begin(), mImagesetNames.end(), name) != mImagesetNames.end();
}

Imageset* GlyphAtlas::current() const {
    return mImagesetNames.empty() ? nullptr : ImagesetManager::getSingleton().find(mImagesetNames.back());
}

void GlyphAtlas::newImageset() {
    Texture& texture = System::getSingleton().getRenderer()->createTexture();
    mImagesetNames.push_back(unusedImagesetName(mFontName));
    ImagesetManager::getSingleton().create(mImagesetNames.back(), texture);

    // Zeroed first, so that the gaps which `add` never writes to are empty.
    const std::vector<uint8_t> blank(kTextureSide * kTextureSide);
    texture.loadFromMemory(blank.data(), Size(kTextureSide, kTextureSide), Texture::PF_A8, false);
    mPenX = mRowY = mNextRowY = kSpacing;
}

}  // namespace Gui
