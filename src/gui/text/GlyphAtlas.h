#pragma once

#include <vector>

#include "gui/core/text/String.h"

namespace Gui {

class Image;
class Imageset;
struct GlyphBitmap;

/// Packs the glyphs of one font, row by row, into textures of one byte per pixel. Each texture is an imageset of the
/// ImagesetManager, which the atlas destroys when it is destroyed itself.
class GlyphAtlas {
public:
    static constexpr unsigned kTextureSide = 512;
    /// Between glyphs and at the edges, so that filtering picks up no neighbour.
    static constexpr unsigned kSpacing = 2;
    static constexpr unsigned kLargestGlyph = kTextureSide - 2 * kSpacing;

    explicit GlyphAtlas(const String& fontName) : mFontName(fontName) {}
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    ~GlyphAtlas();

    /// The code must be new, and neither side of the glyph above kLargestGlyph.
    const Image& add(utf16 code, const GlyphBitmap& glyph);
    /// An image of no size.
    const Image& addBlank(utf16 code);
    bool hasImageset(const String& name) const;

private:
    /// The newest imageset; null when there is none, or it has been destroyed.
    Imageset* current() const;
    void newImageset();

    String mFontName;
    std::vector<String> mImagesetNames;
    unsigned mPenX = kSpacing;
    unsigned mRowY = kSpacing;
    unsigned mNextRowY = kSpacing;
};

}  // namespace Gui
