#pragma once

#include "audio/IMAudio.h"
#include "base/math/MVector3.h"
#include "base/memory/MRefCountPtr.h"
#include "base/text/MString.h"

namespace Fennibar {

/// One sound placed in the 3D scene, played as an effect of the sound manager at the effect volume times its own.
/// Made stopped and ready; owned by its audio source node through MAudioSourcePtr. Main thread only.
class MAudioSource {
public:
    /// Makes the sound of a file or an event (by the sound manager's name rule) and leaves it stopped, without using
    /// up the one start that the name has in this frame. The flag is not used. A looping source of a file loops its
    /// sound; an event loops as its bank says. A sound that does not exist has been logged and plays nothing.
    MAudioSource(const MString& file, bool flag, bool loop = false);
    /// Stops the sound.
    ~MAudioSource();
    MAudioSource(const MAudioSource&) = delete;
    MAudioSource& operator=(const MAudioSource&) = delete;

    /// Starts the sound unless it is playing.
    void Play(bool unused = false);
    void Stop();
    bool IsPlaying() const;
    /// The sound's length in milliseconds; 0 for a sound that does not exist.
    float GetTotalTime() const;

    /// Stores the volume and sets the sound's to the effect volume x `volume` (0 while effects are muted).
    void SetVolume(float volume);
    float GetVolume() const { return mVolume; }
    void Set3DMovement(const MVector3& position, const MVector3& velocity, const MVector3& forward);

    // Accepted and not used: the sound layer keeps no distance range or pitch for sources.

    void SetVolumeScale(float) {}
    void SetPlaySpeed(float) {}
    void SetRange(float, float) {}

    /// The sound played; never empty.
    const IMAudioPtr& GetAudio() const { return mAudio; }

private:
    float mVolume = 1;
    IMAudioPtr mAudio;
};

using MAudioSourcePtr = MRefCountPtr<MAudioSource>;

/// The ear of the 3D scene. The sound layer hears from the sound manager's listener position, which the 2D world
/// sets, so moving this listener changes nothing.
class MAudioListener {
public:
    void Set3DMovement(const MVector3&, const MVector3&, const MVector3&, const MVector3&) {}
};

using MAudioListenerPtr = MRefCountPtr<MAudioListener>;

}  // namespace Fennibar
