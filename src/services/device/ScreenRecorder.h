/*
 * Answers the questions about recording and broadcasting with fixed values and ignores the
 * commands, apart from one flag that is stored and read back. The two notices of a recording's
 * start and stop do reach the application.
 */
#pragma once

#include <atomic>

/// Screen recording and live broadcasts. The scripts expect the class, but this platform has neither.
class ScreenRecorder {
public:
    // The values count up from 0 and travel as plain ints, so a new one belongs at the end, or the
    // later numbers shift.
    enum RecordingResult {
        ScreenRecordingStartSuccess,
        ScreenRecordingStartFailed,
        ScreenRecordingStartFailedAlready,
        ScreenRecordingStartFailedUnAvailable,
        ScreenRecordingStopSuccess,
        ScreenRecordingStopFailed,
        ScreenRecordingStopFailedAlready,
        ScreenRecordingStopFailedUnAvailable,
        ScreenRecordingStopWithError,
    };

    // Numbered from 0 in this order too.
    enum LiveEvent {
        LiveSelectStart,
        LiveSelectFail,
        LiveSelectSuccess,
        LiveWillStart,
        LiveStartSuccess,
        LiveStartFailed,
        LiveStartFailedScreenReocrding,
        LiveWillStop,
        LiveStopSuccess,
        LiveStopFailed,
        LiveInStopping,
        LiveCameraOpened,
        LiveCameraClosed,
        LiveMicrophoneOpened,
        LiveMicrophoneClosed,
        LiveError,
    };

    ScreenRecorder() = delete;

    // Tells what SetRecording last stored; StartRecord and StopRecord do not touch it.
    static bool IsRecording() { return sIsRecording; }
    static void SetRecording(bool on) { sIsRecording = on; }

    /// Each passes a RecordingResult on to the application.
    static void OnRecordingStart(int code);
    static void OnRecordingStop(int code);

    static bool IsAvailable() { return false; }
    static bool IsBroadcasting() { return false; }
    static bool IsLivePaused() { return false; }
    static bool IsCameraOpened() { return false; }
    static bool IsMicrophoneOpened() { return false; }

    // No command reports a result, so a caller must not wait for one.
    static void StartRecord() {}
    static void StopRecord() {}
    static void StartLive() {}
    static void StopLive() {}
    static void ResumeLive() {}
    static void PauseLive() {}
    static void OpenCamera() {}
    static void CloseCamera() {}
    static void OpenMicrophone() {}
    static void CloseMicrophone() {}

private:
    // Atomic, so that it may be set and read on different threads.
    static inline std::atomic<bool> sIsRecording = false;
};
