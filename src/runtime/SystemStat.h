#pragma once

#include <string>
#include <vector>

#include "render/AppSettings.h"

namespace Zandrel {

/// What the statistics overlay shows.
struct SystemStat {
    Fennibar::SAppStats render;
    std::vector<std::string> resources;  ///< The description of every live GPU resource.
    unsigned spriteCount = 0;
    unsigned effectCount = 0;

    /// The overlay's text, from top to bottom.
    std::vector<std::wstring> FormatLines() const;
};

/// Sets the render statistics that count one frame's work back to 0.
void ResetFrameStats();

}  // namespace Zandrel
