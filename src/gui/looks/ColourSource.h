#pragma once

#include "gui/core/text/String.h"
#include "gui/core/values/Colour.h"

namespace Gui {

class Window;
class XMLSerializer;

/// Colours that are fixed, or read from a property of the window at each draw.
struct ColourSource {
    static constexpr argb_t kOpaqueWhite = 0xFFFFFFFF;

    ColourRect colours{colour(kOpaqueWhite)};
    String property;  ///< Wins when not empty.
    bool propertyIsRect = false;

    /// A property that is declared as one colour may hold four all the same.
    ColourRect resolve(const Window& window) const;
    /// A property is read only as what it is declared to be.
    ColourRect resolveAsDeclared(const Window& window) const;
    /// Writes nothing, and answers false, for fixed opaque white.
    bool writeXMLToStream(XMLSerializer& xml) const;
};

}  // namespace Gui
