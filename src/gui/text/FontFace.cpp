/*
 * Opens font files with FreeType and turns their glyphs into rows of coverage bytes. A face is
 * opened first, then given a size, and only then asked for metrics or glyphs, since both depend on
 * the size in force. Faces share the library and the file bytes through static weak pointers, so
 * each of these goes away with the last face that uses it. FreeType's fixed-point numbers are
 * converted to float pixels before they leave this code.
 */
#include "gui/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>

#include "gui/core/support/Exceptions.h"
#include "packs/CFileUtil.h"
#include "pfs/FileSystemManager.h"

namespace Gui {

/// The bytes of a font file.
struct FontFileInfo : Zandrel::XBuffer {};

namespace {

constexpr const char* kFontDirectory = "/ui/fonts/";
constexpr const char* kSystemFontName = "sysfont.ttf";
constexpr float kUnitsPerPixel = 64;     // FreeType's 26.6 fixed point
constexpr float kUnitsPerScale = 65536;  // and its 16.16
constexpr float kPointsPerInch = 72;
constexpr float kLargestPointSize = 0xFFFF;

/// FreeType may be built without its messages, but its header always lists them.
const char* errorMessage(FT_Error error) {
// clang-format off
#undef FTERRORS_H_
// FreeType's error header is a bare list that takes its shape from these macros. Included inside
// the function, it becomes one switch in which each error code returns its text. A code that is
// not in the list falls through to the return below.
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERRORDEF(name, value, text) \
    case value:                        \
        return text;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    // clang-format on
    return "unknown error";
}

/// The library lives as long as any face.
std::shared_ptr<FT_LibraryRec_> shareLibrary() {
    // Weak, so that this static does not itself keep the library alive. After the last face is
    // gone, the next one starts FreeType anew.
    static std::weak_ptr<FT_LibraryRec_> shared;
    if (auto library = shared.lock()) return library;

    FT_Library handle = nullptr;
    if (const FT_Error error = FT_Init_FreeType(&handle)) {
        throw GenericException(String("FontFace - FreeType cannot start: ") + errorMessage(error));
    }
    std::shared_ptr<FT_LibraryRec_> library(handle, FT_Done_FreeType);
    shared = library;
    return library;
}

/// Null when the file cannot be read.
std::shared_ptr<const FontFileInfo> shareFile(const std::string& path) {
    static std::map<std::string, std::weak_ptr<const FontFileInfo>> files;
    // Dropping dead entries first means that a path found below still has a living file, so lock()
    // cannot return null there.
    std::erase_if(files, [](const auto& entry) { return entry.second.expired(); });
    if (const auto found = files.find(path); found != files.end()) return found->second.lock();

    auto file = std::make_shared<FontFileInfo>();
    if (!Zandrel::FileSystemManager::GetInstance().GetFileImage(path, *file)) return nullptr;
    // Stored only after a successful read, so a file that could not be read is tried again next
    // time.
    files[path] = file;
    return file;
}

float toPixels(FT_Pos units) {
    return static_cast<float>(units) / kUnitsPerPixel;
}

FT_F26Dot6 toCharSize(float points, float scaling) {
    const float units = points * kUnitsPerPixel * scaling;
    // 12 points at a scaling of 1.5 give 12 * 64 * 1.5 = 1152 units. The cap keeps the value
    // within the integer type, as converting a float that is too large is undefined. Zero,
    // negative and NaN sizes all become 0.
    return units > 0 ? static_cast<FT_F26Dot6>(std::min(units, kLargestPointSize * kUnitsPerPixel)) : 0;
}

std::vector<uint8_t> coverageOf(const FT_Bitmap& bitmap) {
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        throw InvalidRequestException(
            "Font::drawGlyphToBuffer: The glyph could not be drawn because the pixel mode is unsupported.");
    }
    // Copies the picture, because FreeType reuses the slot's bitmap for the next glyph.
    std::vector<uint8_t> coverage(size_t{bitmap.width} * bitmap.rows);
    auto out = coverage.begin();
    // Runs until the output is full, so a bitmap without columns or rows, such as that of a space,
    // never touches the buffer.
    for (unsigned y = 0; out != coverage.end(); ++y) {
        // With a negative pitch the bottom row comes first.
        const size_t rowIndex = bitmap.pitch < 0 ? bitmap.rows - 1 - y : y;
        // Rows are stepped by the pitch, not the width, because they may be padded.
        const uint8_t* row = bitmap.buffer + rowIndex * static_cast<size_t>(std::abs(bitmap.pitch));
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            out = std::copy_n(row, bitmap.width, out);
        } else {
            // Eight pixels share a byte, the leftmost in the highest bit. For x = 10 this tests
            // byte 1 with the mask 0x80 >> 2 = 0x20.
            for (unsigned x = 0; x < bitmap.width; ++x) *out++ = row[x / 8] & (0x80 >> x % 8) ? 0xFF : 0;
        }
    }
    return coverage;
}

}  // namespace

FontFace::FontFace() : mLibrary(shareLibrary()) {}

FontFace::~FontFace() {
    // Must come before the members are released: FreeType needs the library, and for a face in
    // memory the file's bytes, until the face is done.
    if (mFace) FT_Done_Face(mFace);
}

std::unique_ptr<FontFace> FontFace::open(const String& filename, const String& fontName) {
    // Owned from the start, so that every early return and throw below also frees the face.
    std::unique_ptr<FontFace> face(new FontFace);
    // The index -1 means that there is no device font to use, and sends the name to the font
    // directory instead.
    const auto [systemPath, systemIndex] =
        filename == kSystemFontName ? CFileUtil::GetSystemFontPath() : std::pair<std::string, int>("", -1);

    FT_Error error;
    if (systemIndex >= 0) {
        error = FT_New_Face(face->mLibrary.get(), systemPath.c_str(), systemIndex, &face->mFace);
        if (error == FT_Err_Cannot_Open_Resource) return nullptr;
    } else {
        // Kept in the face because FreeType reads from these bytes for as long as the face lives
        // and makes no copy.
        face->mFile = shareFile(kFontDirectory + filename.toUtf8());
        if (!face->mFile) return nullptr;
        error = FT_New_Memory_Face(face->mLibrary.get(), face->mFile->constbegin(),
                                   static_cast<FT_Long>(face->mFile->size()), 0, &face->mFace);
    }

    if (error) {
        throw GenericException("FreeTypeFont::updateFont: Failed to create face from font file '" + filename +
                               "' error was: " + errorMessage(error));
    }
    // FreeType picks a Unicode charmap by itself on opening, so a null one means that the file has
    // none and render could not look up codes.
    if (!face->mFace->charmap) {
        throw GenericException("FreeTypeFont::updateFont: The font '" + fontName +
                               "' does not have a Unicode charmap, and cannot be used.");
    }
    return face;
}

bool FontFace::setSize(float points, const Vector2& scaling, const Vector2& dpi) {
    const auto dpiX = static_cast<FT_UInt>(dpi.x);
    const auto dpiY = static_cast<FT_UInt>(dpi.y);
    // FreeType returns 0 for success. A face of fixed bitmap sizes may refuse the request, and
    // then the nearest fixed size is tried.
    if (!FT_Set_Char_Size(mFace, toCharSize(points, scaling.x), toCharSize(points, scaling.y), dpiX, dpiY)) return true;
    return setNearestFixedSize(points * kPointsPerInch / static_cast<float>(dpiY));
}

bool FontFace::setNearestFixedSize(float wanted) {
    FT_Pos nearest = 0;
    float leastDifference = 99999;
    for (const FT_Bitmap_Size& fixed : std::span(mFace->available_sizes, static_cast<size_t>(mFace->num_fixed_sizes))) {
        const float difference = std::abs(toPixels(fixed.size) - wanted);
        // Strictly less, so the first of two equally near sizes wins: of 10, 12 and 16, a wanted
        // 14 takes 12.
        if (difference < leastDifference) {
            leastDifference = difference;
            nearest = fixed.size;
        }
    }
    // A face without fixed sizes leaves `nearest` at 0 and fails. In the call, a width of 0 means
    // the same as the height, and a resolution of 0 means 72 dpi, where a point is a pixel.
    return nearest > 0 && !FT_Set_Char_Size(mFace, 0, nearest, 0, 0);
}

FontFace::Metrics FontFace::getMetrics() const {
    const FT_Size_Metrics& size = mFace->size->metrics;
    if (!FT_IS_SCALABLE(mFace)) return {toPixels(size.ascender), toPixels(size.descender), toPixels(size.height)};
    // FreeType rounds the metrics of a scalable face to whole pixels, so they are worked out from
    // the design units instead. For 2048 units per em at 16 pixels, y_scale is 32768, the scale
    // 512 / 65536 = 0.0078125, and an ascender of 1900 becomes about 14.84.
    const float scale = toPixels(size.y_scale) / kUnitsPerScale;
    return {mFace->ascender * scale, mFace->descender * scale, mFace->height * scale};
}

std::optional<GlyphBitmap> FontFace::render(utf16 code, bool antiAliased, unsigned maxSide) {
    const FT_UInt index = FT_Get_Char_Index(mFace, code);
    const FT_Render_Mode mode = antiAliased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
    if (index == 0 || FT_Load_Glyph(mFace, index, FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_(mode))) return {};

    GlyphBitmap glyph;
    glyph.advance = getLastAdvance();
    // Loading has worked out the size, so that a huge picture is never made.
    FT_GlyphSlot slot = mFace->glyph;
    if (slot->bitmap.width > maxSide || slot->bitmap.rows > maxSide) return glyph;
    if (FT_Render_Glyph(slot, mode)) return {};

    glyph.width = slot->bitmap.width;
    glyph.height = slot->bitmap.rows;
    glyph.coverage = coverageOf(slot->bitmap);
    // FreeType measures the bearing upwards from the baseline, while offsets here grow downwards:
    // a bearing of 640 units becomes -10.
    glyph.offset = {toPixels(slot->metrics.horiBearingX), -toPixels(slot->metrics.horiBearingY)};
    return glyph;
}

float FontFace::getLastAdvance() const {
    return toPixels(mFace->glyph->metrics.horiAdvance);
}

}  // namespace Gui
