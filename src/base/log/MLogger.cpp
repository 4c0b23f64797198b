/*
 * Writes text to one file under a spin lock, which keeps threads' lines whole and apart from the
 * close.
 */
#include "base/log/MLogger.h"

namespace Fennibar {

MLogger::MLogger(const MString& path, ELogLevel level) : mFile(std::fopen(path.c_str(), "w+")), mLevel(level) {}

MLogger::~MLogger() {
    CloseFile();
}

void MLogger::Log(ELogLevel level, const MString& text) {
    if (level < mLevel) return;
    const CThreadSpinLock::Scoped lock(mLock);
    if (!mFile) return;
    std::fwrite(text.data(), 1, text.size(), mFile);
    std::fflush(mFile);
}

void MLogger::CloseFile() {
    const CThreadSpinLock::Scoped lock(mLock);
    // Leaves null behind, so a second close or a later write does nothing.
    if (mFile) std::fclose(std::exchange(mFile, nullptr));
}

}  // namespace Fennibar
