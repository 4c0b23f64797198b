/*
 * Turns log events into time-stamped, tagged lines. logEvent filters by level, then keeps the line
 * in a cache while caching is on, or else writes it to the open file; with neither, the line is
 * dropped. setLogFilename opens the file, ends the caching and writes out what was held back.
 */
#include "gui/core/support/DefaultLogger.h"

#include <ctime>

namespace Gui {
namespace {

const char* tagOf(LoggingLevel level) {
    switch (level) {
        case Errors: return "(Error)\t";
        case Warnings: return "(Warn)\t";
        case Standard: return "(Std) \t";
        case Informative: return "(Info) \t";
        case Insane: return "(Insan)\t";
    }
    return "(Unkwn)\t";
}

}  // namespace

DefaultLogger::DefaultLogger() {
    constexpr const char* kFrame = "+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+";
    for (const char* line : {kFrame, "+            Gui event log            +", kFrame, ""}) {
        DefaultLogger::logEvent(line);
    }
    DefaultLogger::logEvent("Gui::Logger singleton created. " + addressText(this));
}

DefaultLogger::~DefaultLogger() {
    if (mFile.is_open()) DefaultLogger::logEvent("Gui::Logger singleton destroyed. " + addressText(this));
}

void DefaultLogger::logEvent(const String& message, LoggingLevel level) {
    if (level > getLoggingLevel() || mFailed) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return;

    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d/%m/%Y %H:%M:%S ", &local);
    std::string line = stamp + (tagOf(level) + message.toUtf8()) + '\n';
    if (mCaching) {
        mCache.emplace_back(std::move(line), level);
    } else if (mFile.is_open()) {
        // One failed write silences the logger until setLogFilename manages to open a file again.
        mFailed = !(mFile << line << std::flush);
    }
}

void DefaultLogger::setLogFilename(const String& filename, bool append) {
    mFile = std::ofstream(filename.toUtf8(), append ? std::ios::app : std::ios::trunc);
    mFailed = !mFile;
    if (mFailed) return;

    mCaching = false;
    for (const auto& [line, level] : std::exchange(mCache, {})) {
        // Checked a second time, because the level may have been lowered since the line was
        // cached.
        if (level <= getLoggingLevel()) mFile << line << std::flush;
    }
}

}  // namespace Gui
