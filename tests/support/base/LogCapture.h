#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/log/MLogManager.h"
#include "platform/AndroidLog.h"
#include "support/platform/TempDir.h"

/// Records what any thread logs while it lives. It starts the log afresh in a temporary directory,
/// with "engine.log", "app.log" and the console all at `level`, and shuts it down at the end.
class LogCapture {
public:
    struct Entry {
        Platform::LogPriority priority;
        std::string tag;
        std::string line;
    };

    explicit LogCapture(Fennibar::ELogLevel level = Fennibar::ELogLevel::Debug);
    ~LogCapture();

    /// What reached the Android log, as it stands.
    std::vector<Entry> Entries() const;
    /// The texts alone, without level tag, time stamp and line feed.
    std::vector<std::string> Messages() const;
    /// How many lines contain `text`.
    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear();

    /// The contents of a logger's file.
    std::string ReadFile(const char* logger) const;

private:
    TempDir mDirectory;
    mutable std::mutex mMutex;
    std::vector<Entry> mEntries;
    Platform::LogObserver mPreviousObserver;
};
