#pragma once

namespace Fennibar {

class IMAnimationData;

/// The player of one animation datum on one node, bone set or material: a clock of its own (current time, the
/// length of one cycle, a play speed), a repeat count and a play state. Concrete controllers sample their datum in
/// AdvanceTime and apply it; scene nodes are controllers too. Controllers live on the main thread, owned through
/// MRefCountPtr.
class IMAnimationController {
public:
    /// A repeat time that never runs out (in practice: every wrap still spends one repeat).
    static constexpr int kEndless = 0x7fffffff;
    /// What GetAnimTotalTime answers for endless play.
    static constexpr float kEndlessTime = 3.4e34f;
    /// SeekToFrame counts frames at 40 a second.
    static constexpr float kSecondsPerFrame = 0.025f;

    enum EState : int { kPlaying = 0, kPaused = 1, kStopped = 2 };

    /// Controller type codes that the concrete classes pass.
    enum EType : int {
        kCtrlModelTSR = 0,
        kCtrlLocalTSR = 1,
        kCtrlBone = 2,
        kCtrlMaterial = 3,
        kCtrlSceneNode = 6,
        kCtrlRevolution = 9,
        kCtrlSelfRotationOrTranslation = 10,
        kCtrlCentrifugal = 11,
        kCtrlScale = 13,
        kCtrl3DScale = 14,
        kCtrlRotationAxis = 15,
        kCtrlCurve = 16,
        kCtrlTranslationNoise = 17,
        kCtrlNoiseScale = 18,
        kCtrlMoveTSR = 19,
        kCtrlLight = 20,
        kCtrlRing = 22,
        kCtrlMotionBlur = 24,
        kCtrlBlendColorKeyFrame = 25,
        kCtrlNoiseColor = 26,
    };

    /// Stopped at time 0, one repeat, speed 1 and no cycle: Play does nothing until a subclass sets the cycle.
    explicit IMAnimationController(int type) : mCtrlType(type) {}
    virtual ~IMAnimationController() = default;

    /// Plays when repeats are left and the cycle has a length, and stops otherwise. Time and counts stay.
    virtual void Play();
    /// Moves the clock to `time` seconds; with `restoreRepeats` also refills the repeats. The state stays.
    virtual void Reset(float time, bool restoreRepeats);
    virtual void Pause();
    /// Stops, then Reset(0, true).
    virtual void Stop();
    /// The repeat time times the cycle, or kEndlessTime for endless play.
    virtual float GetAnimTotalTime() const;
    /// Moves the clock by `elapsed` seconds, scaled by the play speed, and applies the datum. Nothing happens unless
    /// playing.
    virtual void AdvanceTime(float elapsed) = 0;
    virtual void SeekToTime(float time) = 0;
    /// SeekToTime(frame x kSecondsPerFrame).
    virtual void SeekToFrame(int frame);
    virtual void SetPlaySpeed(float speed);
    /// The datum played, which the controller does not own.
    virtual IMAnimationData* GetAnimationData() = 0;
    /// Sets the repeat time and the repeats left.
    virtual void SetRepeatTime(int count);
    /// Takes over the other's state, clock and repeats; the type and what a subclass adds stay. Asserts that there is
    /// another.
    virtual void Synchronize(const IMAnimationController* other);

    /// Wraps the clock at the end of a cycle, spending a repeat for each cycle passed. When repeats remain, the clock
    /// keeps the remainder (Reset with the counts kept); otherwise the controller stops. Run after every advance.
    void HandleRepeatTime();

    int GetRepeatTime() const { return mRepeatTime; }
    int GetRepeatsLeft() const { return mRepeatsLeft; }
    int GetCtrlType() const { return mCtrlType; }
    EState GetState() const { return mState; }
    bool IsPlaying() const { return mState == kPlaying; }
    float GetCurrentTime() const { return mCurrentTime; }
    /// The length of one cycle, in seconds.
    float GetMaxAnimTime() const { return mMaxAnimTime; }
    float GetPlaySpeed() const { return mPlaySpeed; }

protected:
    IMAnimationController(const IMAnimationController&) = default;
    IMAnimationController& operator=(const IMAnimationController&) = default;

    int mRepeatTime = 1;
    int mRepeatsLeft = 1;
    int mCtrlType;
    EState mState = kStopped;
    float mCurrentTime = 0;
    float mMaxAnimTime = 0;  ///< Concrete controllers take it from their datum's GetMaxAnimTime.
    float mPlaySpeed = 1;
};

}  // namespace Fennibar
