#pragma once

#include "base/log/ELogLevel.h"

namespace RVKT {

/// The client's own log, "app.log". The application owns it.
class Logger {
public:
    /// Keeps the last run's "app.log" and "Gui.log" as history files and starts the log anew, at Warn.
    Logger();

    void SetLevel(Fennibar::ELogLevel level);
    Fennibar::ELogLevel GetLevel() const { return mLevel; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }

    /// Writes one line, unless the log is switched off.
    void Log(Fennibar::ELogLevel level, const char* text) const;

private:
    Fennibar::ELogLevel mLevel = Fennibar::ELogLevel::Warn;
    bool mEnabled = true;
};

}  // namespace RVKT
