#pragma once

#include <string_view>

namespace Zandrel {

/// The eight screen directions, clockwise.
enum QVDIRECTION : int {
    QVDIR_TOP,
    QVDIR_TOPRIGHT,
    QVDIR_RIGHT,
    QVDIR_BOTTOMRIGHT,
    QVDIR_BOTTOM,
    QVDIR_BOTTOMLEFT,
    QVDIR_LEFT,
    QVDIR_TOPLEFT,
    QVDIR_COUNT,
};

/// The directions as data files name them.
inline constexpr const char* g_dirStr[QVDIR_COUNT] = {"top",    "top right", "right", "btm right",
                                                      "bottom", "btm left",  "left",  "top left"};

/// The direction of that name; QVDIR_TOPLEFT for an unknown one.
constexpr int GetDirFromString(const char* name) {
    for (int direction = 0; name && direction < QVDIR_COUNT; ++direction) {
        if (std::string_view(name) == g_dirStr[direction]) return direction;
    }
    return QVDIR_TOPLEFT;
}

}  // namespace Zandrel
