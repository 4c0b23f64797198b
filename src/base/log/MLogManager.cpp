/*
 * Filters, formats and writes log lines through one shared registry of named loggers. Log tests
 * the line against the named logger's level, or the console's when there is no name, builds the
 * complete text once, prints it to the console and then hands it to the logger's file. The
 * registry's mutex covers the look-up but not the formatting or output. SetLogDir has to come
 * before AddLogger, and both are needed again after Shutdown.
 */
#include "base/log/MLogManager.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "base/containers/MHashMap.h"
#include "base/log/MAssert.h"
#include "base/log/MLogger.h"
#include "base/memory/MRefCountPtr.h"
#include "base/text/StringUtil.h"
#include "base/thread/CMutex.h"
#include "platform/AndroidLog.h"

namespace Fennibar {
namespace {

constexpr size_t kMessageCapacity = 4096;
// Leaves room for the prefix: 4095 bytes of text, a 7-byte tag, a 21-byte date, the newline and
// the terminator need 4125.
constexpr size_t kLineCapacity = 4224;
constexpr ELogLevel kInitialConsoleLevel = ELogLevel::Warn;
constexpr const char* kAndroidTag = "Fennibar";
constexpr const char* kProfilerTag = "OrvoTestProfiler";

// The mutex guards the directory and the map; the console level is atomic because Log reads it
// without the lock.
struct Registry {
    CMutex mutex;
    MString directory;
    MHashMap<MString, MSafeRefCountPtr<MLogger>, MStringHash> loggers;
    std::atomic<ELogLevel> consoleLevel{kInitialConsoleLevel};
};

// Never destroyed, because static destructors log too. Every line is flushed, so nothing is lost.
Registry& TheRegistry() {
    static auto* const registry = new Registry;
    return *registry;
}

// Copies the counted pointer under the lock, so a logger in use survives a Shutdown on another
// thread. An unknown name gives null.
MSafeRefCountPtr<MLogger> FindLogger(const char* name) {
    MSafeRefCountPtr<MLogger> logger;
    const CMutex::Scoped lock(TheRegistry().mutex);
    TheRegistry().loggers.Find(name, logger);
    return logger;
}

// SetLogDir stores at least a slash, so an empty directory means that it has not run since the
// start or the last Shutdown.
bool HasLogDir() {
    const CMutex::Scoped lock(TheRegistry().mutex);
    return !TheRegistry().directory.empty();
}

const char* LevelTag(ELogLevel level) {
    switch (level) {
        case ELogLevel::Debug: return "[Debug]";
        case ELogLevel::Info: return "[Info]";
        case ELogLevel::Warn: return "[Warn]";
        case ELogLevel::Error: return "[Error]";
    }
    return "";
}

[[gnu::format(printf, 2, 0)]] MString FormatLine(const char* levelTag, const char* format, va_list arguments) {
    constexpr int kTmBaseYear = 1900;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);

    char message[kMessageCapacity] = {};
    std::vsnprintf(message, sizeof message, format, arguments);

    char line[kLineCapacity];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
    Sprintf(line, sizeof line, "%s[%4d-%02d-%02d %02d:%02d:%02d]%s\n", levelTag, local.tm_year + kTmBaseYear,
            local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, message);
    return line;
}

void WriteToConsole(Platform::LogPriority priority, const char* tag, const MString& line) {
    std::fputs(line.c_str(), stdout);
    Platform::WriteAndroidLog(priority, tag, line.c_str());
}

}  // namespace

void MLogManager::SetLogDir(const char* directory) {
    const CMutex::Scoped lock(TheRegistry().mutex);
    TheRegistry().directory = MString(directory) + "/";
}

void MLogManager::AddLogger(const char* name, ELogLevel level) {
    // Checked outside the lock, since a failed check logs.
    MAssert(HasLogDir());

    Registry& registry = TheRegistry();
    const MString key(name);
    const CMutex::Scoped lock(registry.mutex);
    // Tested under the same lock as the insertion, since opening the file a second time would
    // empty it.
    if (registry.loggers.contains(key)) return;
    registry.loggers.Insert(key, MakeSafeRefCounted<MLogger>(registry.directory + key, level));
}

void MLogManager::SetLogLevel(const char* name, ELogLevel level) {
    if (!name) {
        TheRegistry().consoleLevel = level;
    } else if (const auto logger = FindLogger(name)) {
        logger->SetLevel(level);
    }
}

void MLogManager::Log(const char* name, ELogLevel level, const char* format, ...) {
    if (!format) return;
    const auto logger = name ? FindLogger(name) : nullptr;
    // A named line ignores the console's level: a logger at Info puts an Info line on the console
    // even while that stands at Warn.
    const bool accepted = name ? logger && level >= logger->GetLevel() : level >= TheRegistry().consoleLevel;
    if (!accepted) return;

    va_list arguments;
    va_start(arguments, format);
    const MString line = FormatLine(LevelTag(level), format, arguments);
    va_end(arguments);

    WriteToConsole(Platform::LogPriority::Debug, kAndroidTag, line);
    if (logger) logger->Log(level, line);
}

void MLogManager::Log(const char* format, ...) {
    if (!format) return;
    va_list arguments;
    va_start(arguments, format);
    const MString line = FormatLine("", format, arguments);
    va_end(arguments);

    WriteToConsole(Platform::LogPriority::Info, kProfilerTag, line);
}

void MLogManager::Shutdown() {
    Registry& registry = TheRegistry();
    const CMutex::Scoped lock(registry.mutex);
    // Drops the registry's references; a logger still held by a running Log closes its file when
    // that call ends.
    registry.loggers.clear();
    registry.directory.clear();
    registry.consoleLevel = kInitialConsoleLevel;
}

}  // namespace Fennibar
