#pragma once

#include "gui/core/support/Singleton.h"
#include "gui/core/text/String.h"

namespace Gui {

/// A message is written when its level is at most the logger's.
enum LoggingLevel : int { Errors, Warnings, Standard, Informative, Insane };

/// Where the GUI's messages go. Constructing one installs it; it starts at the level Errors.
class Logger : public Singleton<Logger> {
public:
    virtual ~Logger() = default;

    virtual void setLoggingLevel(LoggingLevel level) { mLevel = level; }
    LoggingLevel getLoggingLevel() const { return mLevel; }

    virtual void logEvent(const String& message, LoggingLevel level = Standard) = 0;
    virtual void setLogFilename(const String& filename, bool append = false) = 0;

private:
    LoggingLevel mLevel = Errors;
};

/// Hands a message to the installed logger, if there is one.
void logMessage(const String& message, LoggingLevel level = Standard);
void logError(const String& message);

/// "(0x...)": how the log names an object.
String addressText(const void* object);

}  // namespace Gui
