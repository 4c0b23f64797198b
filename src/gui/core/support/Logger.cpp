/*
 * Passes messages to the installed logger and drops them while there is none, so callers need not
 * check for one.
 */
#include "gui/core/support/Logger.h"

#include <cstdio>

namespace Gui {

void logMessage(const String& message, LoggingLevel level) {
    if (Logger* logger = Logger::getSingletonPtr()) logger->logEvent(message, level);
}

void logError(const String& message) {
    logMessage(message, Errors);
}

String addressText(const void* object) {
    char text[32];
    std::snprintf(text, sizeof text, "(%p)", object);
    return text;
}

}  // namespace Gui
