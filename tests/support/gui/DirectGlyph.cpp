/*
 * Renders one character of a font file with FreeType and converts its bitmap and metrics to plain
 * pixels.
 */
#include "support/gui/DirectGlyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

using namespace Gui;

DirectGlyph RenderDirectly(const char* path, int points, char16_t code, bool antiAliased) {
    FT_Library library;
    FT_Face face;
    FT_Init_FreeType(&library);
    EXPECT_EQ(FT_New_Face(library, path, 0, &face), 0);
    // Sizes are in 64ths of a point, and width 0 means the same as the height: 12 points at 96 dpi
    // make 16 pixels.
    FT_Set_Char_Size(face, 0, points * 64, 96, 96);
    FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT | (antiAliased ? 0 : FT_LOAD_TARGET_MONO));
    const FT_GlyphSlotRec& slot = *face->glyph;
    // Metrics are in 64ths of a pixel. The bearing counts upwards and the area downwards, hence
    // the minus.
    DirectGlyph glyph{{},
                      Rect(Vector2(slot.metrics.horiBearingX / 64.f, -slot.metrics.horiBearingY / 64.f),
                           Size(slot.bitmap.width, slot.bitmap.rows)),
                      slot.advance.x / 64.f};
    for (unsigned y = 0; y < slot.bitmap.rows; ++y) {
        const unsigned char* row = slot.bitmap.buffer + y * slot.bitmap.pitch;
        for (unsigned x = 0; x < slot.bitmap.width; ++x) {
            // Mono rows pack eight pixels to a byte, highest bit first: x = 10 is byte 1 shifted
            // right by 5.
            glyph.pixels.push_back(antiAliased ? row[x] : (row[x >> 3] >> (7 - (x & 7)) & 1) * 255);
        }
    }
    // This frees the face and its bitmap too, so the pixels must be copied by now.
    FT_Done_FreeType(library);
    return glyph;
}
