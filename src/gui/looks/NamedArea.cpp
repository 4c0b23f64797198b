#include "gui/looks/NamedArea.h"

#include "gui/core/xml/XMLSerializer.h"

namespace Gui {

void NamedArea::writeXMLToStream(XMLSerializer& xml) const {
    xml.openTag("NamedArea").attribute("name", mName);
    mArea.writeXMLToStream(xml);
    xml.closeTag();
}

}  // namespace Gui
