/*
 * Maps the GUI's logging levels to the engine's and passes the messages that the current level
 * lets through to the logger named mName.
 */
#include "gui/device/EngineLogger.h"

#include "base/log/MLogManager.h"

namespace Gui {

using Fennibar::ELogLevel;
using Fennibar::MLogManager;

namespace {

ELogLevel toEngineLevel(LoggingLevel level) {
    switch (level) {
        case Errors: return ELogLevel::Error;
        case Warnings: return ELogLevel::Warn;
        case Standard:
        case Informative: return ELogLevel::Info;
        default: return ELogLevel::Debug;
    }
}

}  // namespace

EngineLogger::EngineLogger(const String& filename, LoggingLevel level) {
    // The name comes first, since setLoggingLevel addresses the logger by it.
    setLogFilename(filename);
    setLoggingLevel(level);
}

void EngineLogger::setLoggingLevel(LoggingLevel level) {
    Logger::setLoggingLevel(level);
    MLogManager::SetLogLevel(mName.c_str(), toEngineLevel(level));
}

void EngineLogger::logEvent(const String& message, LoggingLevel level) {
    if (level > getLoggingLevel()) return;
    // Passed as an argument, not as the format, so percent signs in a message are printed as they
    // are.
    MLogManager::Log(mName.c_str(), toEngineLevel(level), "%s", message.toUtf8().c_str());
}

void EngineLogger::setLogFilename(const String& filename, bool) {
    mName = filename.toUtf8();
    MLogManager::AddLogger(mName.c_str(), toEngineLevel(getLoggingLevel()));
}

}  // namespace Gui
