#pragma once

#include "base/text/MString.h"

namespace Fennibar {

/// Milliseconds of the monotonic clock.
double GetCurrTimeMS();

/// Times the sections of a longer job and reports those that exceed a threshold.
class MTimeSnapshot {
public:
    /// Milliseconds from any fixed origin.
    using Clock = double (*)();

    explicit MTimeSnapshot(Clock clock = &GetCurrTimeMS);

    /// Tells every snapshot how to learn whether reports are wanted. Without it they are not.
    static void SetReportSwitch(bool (*isOn)());

    void SetThreshold(double milliseconds) { mThreshold = milliseconds; }

    /// Empties the report and restarts the timing.
    void Start();
    /// Reports the time since the last mark, or since Start, when it is above the threshold.
    void Mark(const MString& label, bool sinceLast);
    /// Logs the report to the console and empties it, when reports are wanted.
    void Print();

    const MString& GetReport() const { return mReport; }

private:
    Clock mClock;
    double mThreshold = 0;
    MString mReport;
    double mStartTime = 0;
    double mLastMarkTime = 0;
};

}  // namespace Fennibar
