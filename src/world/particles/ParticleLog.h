#pragma once

#include <string>

#include "base/log/MLogManager.h"

namespace Zandrel {

/// The switch of the particle code's chatty log lines.
struct ParticleLog {
    /// The lines are written, to the engine's log, while this is not empty.
    static inline std::string m_logName;
};

}  // namespace Zandrel

// Macros, so that the compiler checks each format against its arguments.
#define PARTICLE_LOG(level, ...) \
    Fennibar::MLogManager::Log(Fennibar::kEngineLog, Fennibar::ELogLevel::level, __VA_ARGS__)
#define PARTICLE_TRACE(...)                                                            \
    do {                                                                               \
        if (!Zandrel::ParticleLog::m_logName.empty()) PARTICLE_LOG(Info, __VA_ARGS__); \
    } while (false)
