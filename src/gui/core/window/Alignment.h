#pragma once

namespace Gui {

/// Which edge of its parent a window's position is measured from.
enum HorizontalAlignment : int { HA_LEFT, HA_CENTRE, HA_RIGHT };
enum VerticalAlignment : int { VA_TOP, VA_CENTRE, VA_BOTTOM };

}  // namespace Gui
