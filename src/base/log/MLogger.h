#pragma once

#include <atomic>
#include <cstdio>

#include "base/log/ELogLevel.h"
#include "base/text/MString.h"
#include "base/thread/MThreadSpinLock.h"

namespace Fennibar {

/// One log file with a least level. Any thread may write; every write is flushed at once.
class MLogger {
public:
    /// Creates or empties the file. When it cannot be opened the logger writes nothing.
    MLogger(const MString& path, ELogLevel level);
    ~MLogger();

    ELogLevel GetLevel() const { return mLevel; }
    void SetLevel(ELogLevel level) { mLevel = level; }

    /// Appends `text` as it stands, unless `level` is below the logger's.
    void Log(ELogLevel level, const MString& text);
    void CloseFile();

private:
    std::FILE* mFile;
    std::atomic<ELogLevel> mLevel;
    CThreadSpinLock mLock;
};

}  // namespace Fennibar
