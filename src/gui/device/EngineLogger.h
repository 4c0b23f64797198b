#pragma once

#include <string>

#include "gui/core/support/Logger.h"

namespace Gui {

/// Writes the GUI's log through one of the engine's named loggers. The log directory must have been set.
class EngineLogger final : public Logger {
public:
    EngineLogger(const String& filename, LoggingLevel level);

    void setLoggingLevel(LoggingLevel level) override;
    void logEvent(const String& message, LoggingLevel level = Standard) override;
    /// A new log always starts empty.
    void setLogFilename(const String& filename, bool append = false) override;

private:
    std::string mName;
};

}  // namespace Gui
