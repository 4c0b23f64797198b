#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gui/core/text/String.h"
#include "gui/core/values/Geometry.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace Gui {

struct FontFileInfo;

/// The picture of one glyph and how it sits on the baseline, in pixels.
struct GlyphBitmap {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<uint8_t> coverage;  ///< Rows of `width` bytes, 0 to 255.
    Vector2 offset;                 ///< Of the top left corner, from the pen.
    float advance = 0;
};

/// A font file opened with FreeType. All faces of one file share its bytes, which are read once. Main thread only.
class FontFace {
public:
    struct Metrics {
        float ascender, descender, height;
    };

    /// Opens a file of "/ui/fonts/"; "sysfont.ttf" is the device's own font, where there is one. Null when the file
    /// cannot be read. Throws GenericException when it is no usable font. The font's name is for messages.
    static std::unique_ptr<FontFace> open(const String& filename, const String& fontName);
    ~FontFace();

    /// A face of fixed bitmap sizes takes the nearest of them. False when no size can be had.
    bool setSize(float points, const Vector2& scaling, const Vector2& dpi);
    Metrics getMetrics() const;

    /// Nothing when the face lacks the glyph. One wider or higher than `maxSide` has no picture, only its advance.
    /// Throws InvalidRequestException for a glyph that is neither grey nor black and white.
    std::optional<GlyphBitmap> render(utf16 code, bool antiAliased, unsigned maxSide);
    /// Of the glyph rendered last; 0 before the first.
    float getLastAdvance() const;

private:
    FontFace();
    bool setNearestFixedSize(float wanted);

    std::shared_ptr<FT_LibraryRec_> mLibrary;
    std::shared_ptr<const FontFileInfo> mFile;  ///< Null for the device's font, which FreeType reads itself.
    FT_FaceRec_* mFace = nullptr;
};

}  // namespace Gui
