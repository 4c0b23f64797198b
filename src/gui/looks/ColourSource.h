#pragma once

#include "gui/core/text/String.h"
#include "gui/core/values/Colour.h"
#include "gui/text/RenderedStringComponent.h"

namespace Gui {

class Window;
class XMLSerializer;

/// Colours that are fixed, or read from a property of the window at each draw.
struct ColourSource {
    ColourRect colours{kOpaqueWhite};
    String property;  ///< Wins when not empty.
    bool propertyIsRect = false;

    /// A property that is declared as one colour may hold four all the same.
    ColourRect resolve(const Window& window) const;
    /// A property is read only as what it is declared to be.
    ColourRect resolveAsDeclared(const Window& window) const;
    /// Writes nothing for fixed opaque white.
    void writeXMLToStream(XMLSerializer& xml) const;
};

}  // namespace Gui
