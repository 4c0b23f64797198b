/*
 * Restarts the log manager in a temporary directory and observes the Android log, storing what
 * arrives as entries under a mutex. The readers work on a copy from Entries, so the lock is held
 * only while copying.
 */
#include "support/base/LogCapture.h"

#include <algorithm>

using Fennibar::MLogManager;

LogCapture::LogCapture(Fennibar::ELogLevel level) {
    MLogManager::Shutdown();
    MLogManager::SetLogDir(mDirectory.Path().c_str());
    MLogManager::AddLogger(Fennibar::kEngineLog, level);
    MLogManager::AddLogger(Fennibar::kAppLog, level);
    MLogManager::SetLogLevel(nullptr, level);
    // Set last, so lines logged by the setup above are not recorded.
    mPreviousObserver = Platform::SetAndroidLogObserver([this](auto priority, const char* tag, const char* line) {
        const std::lock_guard lock(mMutex);
        mEntries.push_back({priority, tag, line});
    });
}

LogCapture::~LogCapture() {
    // The callback captures this, so it must be replaced before the members are destroyed.
    Platform::SetAndroidLogObserver(std::move(mPreviousObserver));
    MLogManager::Shutdown();
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    const std::lock_guard lock(mMutex);
    return mEntries;
}

// "[I][10:20:30] ready" would become " ready". Without a colon, or a bracket closing after it,
// find gives npos, npos + 1 is 0, and nothing is erased.
std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> messages;
    for (const Entry& entry : Entries()) {
        std::string text = entry.line;
        // The time stamp is the first bracket that holds a colon.
        if (text.starts_with('[')) text.erase(0, text.find(']', text.find(':')) + 1);
        if (text.ends_with('\n')) text.pop_back();
        messages.push_back(text);
    }
    return messages;
}

int LogCapture::Count(std::string_view text) const {
    const auto entries = Entries();
    const auto contains = [&](const Entry& entry) { return entry.line.find(text) != std::string::npos; };
    // A line that holds the text twice counts once.
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), contains));
}

void LogCapture::Clear() {
    const std::lock_guard lock(mMutex);
    mEntries.clear();
}

std::string LogCapture::ReadFile(const char* logger) const {
    return mDirectory.Read(logger);
}
