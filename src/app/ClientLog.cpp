/*
 * Sets the last run's logs aside, then writes the new one through MLogManager under the name
 * kAppLog, with the level and the switch kept here.
 */
#include "app/ClientLog.h"

#include <cstdio>

#include "base/log/MLogManager.h"
#include "packs/CFileUtil.h"

namespace RVKT {
namespace {

using Fennibar::kAppLog;
using Fennibar::MLogManager;

void CopyLog() {
    const auto path = [directory = CFileUtil::GetCacheDir()](const char* name) {
        return CFileUtil::MakePath(directory.c_str(), name);
    };
    // The old history goes first, because on some platforms rename fails when the target exists.
    std::remove(path("app_history.log").c_str());
    std::rename(path(kAppLog).c_str(), path("app_history.log").c_str());
    std::rename(path("Gui.log").c_str(), path("Gui_history.log").c_str());
}

}  // namespace

Logger::Logger() {
    CopyLog();
    MLogManager::AddLogger(kAppLog, mLevel);
    SetLevel(mLevel);
}

void Logger::SetLevel(Fennibar::ELogLevel level) {
    mLevel = level;
    MLogManager::SetLogLevel(kAppLog, level);
}

void Logger::Log(Fennibar::ELogLevel level, const char* text) const {
    // The fixed "%s" keeps percent signs in `text` from being read as format directives.
    if (mEnabled) MLogManager::Log(kAppLog, level, "%s", text);
}

}  // namespace RVKT
