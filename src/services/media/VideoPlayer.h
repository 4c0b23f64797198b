#pragma once

#include <string>

namespace Zandrel {

/// The Java half's full-screen video player. Main thread only.
class VideoPlayer {
public:
    static VideoPlayer* getVideoPlayer();

    /// Plays a file of the APK's movie folder, and leaves its whole path in `name`.
    void play(std::string& name);
    void stop();

    /// Raises AE_VideoEnd.
    void notifyEnd();

private:
    VideoPlayer() = default;
};

}  // namespace Zandrel
