#pragma once

namespace Zandrel {

/// An observer of a periodic source, kept in one list for the process. Main thread only. Nothing drives the
/// source on this platform.
class TimerOB {
public:
    virtual ~TimerOB() { DetachTimer(); }
    virtual void OnTimer() = 0;

    /// An observer attached twice is called twice.
    void AttachTimer();
    void DetachTimer();

    /// Calls every observer, in the order they were attached.
    static void OnSourceTimer();
};

/// Counts frames per tick of the source.
class FreqCountable : public TimerOB {
public:
    void OnTimer() override;

    void CountFrame() { ++mFrames; }
    void ResetCounts() { mTicks = mFrames = mFramesAtLastTick = mFramesDuringLastTick = 0; }
    int GetTickCount() const { return static_cast<int>(mTicks); }
    int GetFrameCount() const { return static_cast<int>(mFrames); }
    /// The frames counted during the last tick.
    int GetFrequency() const { return static_cast<int>(mFramesDuringLastTick); }

private:
    unsigned mTicks = 0;
    unsigned mFrames = 0;
    unsigned mFramesAtLastTick = 0;
    unsigned mFramesDuringLastTick = 0;
};

}  // namespace Zandrel
