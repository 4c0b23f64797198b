#include "gui/resources/XMLResourceHandler.h"

#include "gui/core/system/System.h"
#include "gui/core/xml/XMLParser.h"

namespace Gui {

void parseResourceFile(XMLHandler& handler, const String& filename, const char* schemaName, const String& resourceGroup,
                       const String& defaultGroup) {
    System::getSingleton().getXMLParser()->parseXMLFile(handler, filename, schemaName,
                                                        resourceGroup.empty() ? defaultGroup : resourceGroup);
}

}  // namespace Gui
