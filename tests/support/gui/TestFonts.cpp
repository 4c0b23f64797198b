/*
 * Supplies two kinds of font. The real ones are symbolic links into a mounted root, loaded as
 * FreeType fonts, and the links must be there before a font is created from them. The block font
 * is a pixmap font whose glyphs are defined one by one in an imageset over a blank texture, so its
 * measures are exact and need no file.
 */
#include "support/gui/TestFonts.h"

#include <filesystem>

#include "gui/core/rendering/Renderer.h"
#include "gui/core/system/System.h"
#include "gui/resources/ImagesetManager.h"
#include "gui/text/PixmapFont.h"

namespace Gui {
namespace {

constexpr float kPointSize = 12;
constexpr float kBlockAscender = 16;

void Link(const MountedRoot& root, const char* path, const char* target) {
    // Writing an empty file first yields the native path. The file has to go again, because
    // create_symlink fails when the path exists.
    const std::string native = root.Write(path, "");
    std::filesystem::remove(native);
    std::filesystem::create_symlink(target, native);
}

// Lets the initialiser of `latin` install the files first. `root` is declared before the fonts, so
// it is already constructed, and `chinese` follows with its file in place.
Font& InstallAndLoadLatin(const MountedRoot& root) {
    InstallFontFiles(root);
    return FontManager::getSingleton().createFreeTypeFont("Latin", kPointSize, true, "latin.ttf");
}

}  // namespace

void InstallFontFiles(const MountedRoot& root) {
    Link(root, "/ui/fonts/latin.ttf", kLatinFontPath);
    Link(root, "/ui/fonts/chinese.ttc", kChineseFontPath);
}

TestFonts::TestFonts()
    : latin(InstallAndLoadLatin(root)),
      chinese(FontManager::getSingleton().createFreeTypeFont("Chinese", kPointSize, true, "chinese.ttc")) {
    System::getSingleton().setDefaultFetchFont(&chinese);
}

Font& AddBlockFont(const String& name) {
    Texture& texture = System::getSingleton().getRenderer()->createTexture(Size(256, 32));
    Imageset& images = ImagesetManager::getSingleton().create(name + "Glyphs", texture);
    auto& font = static_cast<PixmapFont&>(FontManager::getSingleton().createPixmapFont(name, images.getName(), "*"));
    for (utf16 code = u' '; code <= u'~'; ++code) {
        // The glyph's code is its left edge, so "A" covers x = 65 to 75 and neighbours overlap.
        // The space gets no width but still advances like the others.
        const Rect area(Vector2(code, 0), Size(code == u' ' ? 0 : kBlockAdvance, kBlockHeight));
        // The negative offset raises the glyph by the ascender: 16 of its 20 units lie above the
        // baseline and 4 below.
        images.defineImage(String(1, code), area, Vector2(0, -kBlockAscender));
        font.defineMapping(code, String(1, code), kBlockAdvance);
    }
    return font;
}

}  // namespace Gui
