#pragma once

#include <vector>

#include "gui/core/values/Geometry.h"

/// A glyph as FreeType alone renders it at 96 dots per inch: the oracle for the GUI's fonts.
struct DirectGlyph {
    std::vector<unsigned char> pixels;  ///< Coverage, row by row.
    Gui::Rect area;                     ///< From the pen on the baseline.
    float advance;
};

DirectGlyph RenderDirectly(const char* path, int points, char16_t code, bool antiAliased);
