#pragma once

#include "gui/looks/Dimensions.h"

namespace Gui {

/// A rectangle that a window renderer asks its look for: where the text goes, where the items go.
class NamedArea {
public:
    NamedArea() = default;
    explicit NamedArea(const String& name) : mName(name) {}

    const String& getName() const { return mName; }
    const ComponentArea& getArea() const { return mArea; }
    void setArea(const ComponentArea& area) { mArea = area; }

    void writeXMLToStream(XMLSerializer& xml) const;

private:
    String mName;
    ComponentArea mArea;
};

}  // namespace Gui
