/*
 * Adds to a text each mark whose elapsed time exceeds the threshold, and logs it when a switch
 * shared by all snapshots allows; construction already starts the timing.
 */
#include "base/thread/MTimeSnapshot.h"

#include <atomic>
#include <ctime>

#include "base/log/MLogManager.h"

namespace Fennibar {
namespace {

constinit std::atomic<bool (*)()> sReportSwitch{nullptr};

}  // namespace

double GetCurrTimeMS() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

MTimeSnapshot::MTimeSnapshot(Clock clock) : mClock(clock) {
    Start();
}

void MTimeSnapshot::SetReportSwitch(bool (*isOn)()) {
    sReportSwitch = isOn;
}

void MTimeSnapshot::Start() {
    mReport.clear();
    mStartTime = mLastMarkTime = mClock();
}

void MTimeSnapshot::Mark(const MString& label, bool sinceLast) {
    const double now = mClock();
    const double elapsed = now - (sinceLast ? mLastMarkTime : mStartTime);
    // Moves for unreported marks too: with sinceLast, marks at 10 and 25 measure 10 and 15 from a
    // start at 0.
    mLastMarkTime = now;
    if (elapsed > mThreshold) mReport += MString::Printf("%8.5f: ", elapsed) + label;
}

void MTimeSnapshot::Print() {
    const auto isOn = sReportSwitch.load();
    // A refusal keeps the text for a later Print.
    if (!isOn || !isOn() || mReport.empty()) return;
    MLogManager::Log(nullptr, ELogLevel::Warn, "%s", mReport.c_str());
    mReport.clear();
}

}  // namespace Fennibar
