#pragma once

namespace Gui {

class PropertyList;

namespace WindowProperties {

/// The properties that every window has.
const PropertyList& standard();

/// Properties that work on any window but that none has of itself: "WindowRenderer", "LookNFeel", "Width" and the
/// like. A widget class may add them to its table.
const PropertyList& optional();

}  // namespace WindowProperties
}  // namespace Gui
