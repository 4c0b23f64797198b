#pragma once

#include "base/log/MLogManager.h"

/// A script's text is never a format. The empty name is the console.
inline void LogText(const char* logger, Fennibar::ELogLevel level, const char* text) {
    Fennibar::MLogManager::Log(*logger ? logger : nullptr, level, "%s", text);
}
