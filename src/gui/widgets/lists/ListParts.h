#pragma once

#include "gui/widgets/Components.h"

namespace Gui {

/// A part that a list's look makes. Without it the list cannot do what was asked, which throws
/// InvalidRequestException with the caller's name, as any other request that the list cannot meet.
template <class Widget>
Widget* RequirePart(const Window& owner, const String& suffix, const char* caller) {
    if (auto* part = FindComponent<Widget>(owner, suffix)) return part;
    throw InvalidRequestException(String(caller) + " - the look of '" + owner.getName() + "' gave it no such part.");
}

}  // namespace Gui
