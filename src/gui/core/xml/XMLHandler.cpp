#include "gui/core/xml/XMLHandler.h"

namespace Gui {

void ChainedXMLHandler::elementStart(const String& element, const XMLAttributes& attributes) {
    if (!mChained) return elementStartLocal(element, attributes);
    mChained->elementStart(element, attributes);
    if (mChained->completed()) cleanupChainedHandler();
}

void ChainedXMLHandler::elementEnd(const String& element) {
    if (!mChained) return elementEndLocal(element);
    mChained->elementEnd(element);
    if (mChained->completed()) cleanupChainedHandler();
}

}  // namespace Gui
