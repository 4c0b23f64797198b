// selkor-host: the desktop's stand-in for the Android activity.

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "launcher/AudioOutput.h"
#include "launcher/FrameClock.h"
#include "launcher/InputEvent.h"
#include "launcher/JavaHalf.h"
#include "launcher/Options.h"
#include "launcher/Surface.h"

namespace Host {
namespace {

using Clock = std::chrono::steady_clock;
using Kind = InputEvent::Kind;

constexpr int kFramesWithoutDisplay = 120;
constexpr int kStartUpFrames = 9;

/// One run of a game, from its first frame to its last.
class Run {
public:
    Run(const Options& options, Replay replay)
        : mOptions(options),
          mReplay(std::move(replay)),
          mClock(MakeClock(options)),
          mSurface(options.width, options.height, options.headless),
          mJava(options),
          mAudio(options.audio, options.headless) {}

    void Play() {
        mJava.SurfaceCreated(mOptions.width, mOptions.height);
        for (int frame = 1; !mIsLastFrame; ++frame) {
            const Clock::time_point start = Clock::now();
            if (mClock) mClock->Step();
            mIsLastFrame = frame == mOptions.frames || mJava.WantsToTerminate();
            DeliverEvents(frame);
            Draw(frame);
            mLastFrame = frame;
            mAudio.AfterFrame();
            if (frame == kStartUpFrames && !mJava.HasEngineStarted()) {
                throw std::runtime_error("the engine did not start; see engine.log in " + mOptions.game.string());
            }
            if (!mIsLastFrame) std::this_thread::sleep_until(start + mJava.AnimationInterval());
        }
        if (!mOptions.screenshot.empty()) mSurface.SaveCapture(mOptions.screenshot);
        mAudio.Finish();
        if (!mOptions.shotsOfFrames.empty() && mOptions.shotsOfFrames.rbegin()->first > mLastFrame) {
            throw std::runtime_error("the run ended at frame " + std::to_string(mLastFrame) +
                                     ", before the screenshot of frame " +
                                     std::to_string(mOptions.shotsOfFrames.rbegin()->first));
        }
        if (mJava.HasScriptCrashed()) throw std::runtime_error("a script crash was reported");
    }

private:
    static std::optional<FrameClock> MakeClock(const Options& options) {
        if (!options.frameStepMs) return std::nullopt;
        return FrameClock(std::chrono::milliseconds(*options.frameStepMs));
    }

    void DeliverEvents(int frame) {
        for (auto [event, end] = mReplay.equal_range(frame); event != end; ++event) Handle(event->second);
        while (const auto event = mSurface.PollEvent()) Handle(*event);
    }

    void Handle(const InputEvent& event) {
        switch (event.kind) {
            case Kind::Quit: mIsLastFrame = true; break;
            case Kind::LoseContext:
                mSurface.LoseContext();
                mJava.SurfaceCreated(mSurface.Width(), mSurface.Height());
                break;
            case Kind::Resize:
                mSurface.Resize(static_cast<int>(event.x), static_cast<int>(event.y));
                mJava.SurfaceCreated(mSurface.Width(), mSurface.Height());
                break;
            case Kind::Pause:
            case Kind::Resume: mIsPaused = event.kind == Kind::Pause; [[fallthrough]];
            default: mJava.Deliver(event);
        }
    }

    void Draw(int frame) {
        mJava.Render();
        const auto [shot, end] = mOptions.shotsOfFrames.equal_range(frame);
        if (shot != end) {
            mSurface.Capture();
            for (auto each = shot; each != end; ++each) mSurface.SaveCapture(each->second);
        }
        // A hidden surface keeps its picture. A shown one loses it when presented, and a pause may come at any time.
        const bool mayBeLastPicture = mOptions.headless ? mIsLastFrame : !mIsPaused;
        if (mayBeLastPicture && !mOptions.screenshot.empty()) mSurface.Capture();
        if (!mIsPaused) mSurface.Present();
    }

    const Options& mOptions;
    Replay mReplay;
    std::optional<FrameClock> mClock;  ///< Before the Java half, which loads the library.
    Surface mSurface;
    JavaHalf mJava;
    AudioOutput mAudio;
    bool mIsPaused = false;
    bool mIsLastFrame = false;
    int mLastFrame = 0;
};

/// A game comes unpacked in its directory, or packed in the zip that stands for the application's package. A device
/// makes the application's directory at installation; the host makes it for a packed game.
void CheckGame(const Options& options) {
    for (const std::filesystem::path& file : {options.apk, options.expansion})
        if (!file.empty() && !is_regular_file(file)) throw std::runtime_error("there is no file " + file.string());
    if (!options.apk.empty()) {
        create_directories(options.game / "artres");
        return;
    }
    if (!is_directory(options.game)) throw std::runtime_error("there is no game directory " + options.game.string());
    const std::filesystem::path mountFile = options.game / "artres/cfg/mount_android.lmx";
    if (!exists(mountFile)) throw std::runtime_error("the game has no mount file " + mountFile.string());
}

void GoHeadlessWithoutDisplay(Options& options) {
    if (options.headless || Surface::IsDisplayAvailable()) return;
    options.headless = true;
    if (!options.frames) options.frames = kFramesWithoutDisplay;
    if (options.screenshot.empty()) options.screenshot = "screenshot.png";
    std::printf("There is no display: running %d frames headless and saving %s\n", *options.frames,
                options.screenshot.c_str());
}

/// Ends the process as Android does, with nothing torn down: the library's threads are still running.
[[noreturn]] void EndProcess(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

[[noreturn]] void Launch(std::span<char*> words) {
    // They outlive the handler below, so that the context does not go while the library may use it.
    Options options;
    std::optional<Run> run;
    try {
        options = Options::Parse(words);
        if (options.help) {
            std::fputs(Options::kUsage, stdout);
        } else {
            CheckGame(options);
            GoHeadlessWithoutDisplay(options);
            run.emplace(options, options.input.empty() ? Replay() : ReadReplay(options.input)).Play();
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "selkor-host: %s\n", failure.what());
        EndProcess(EXIT_FAILURE);
    }
    EndProcess(EXIT_SUCCESS);
}

}  // namespace
}  // namespace Host

int main(int argc, char** argv) {
    // The scripts and Java write to the same output: keep their lines in order.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Host::Launch({argv + 1, argv + argc});
}

/// The Java VM raises and handles segmentation faults of its own.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "allow_user_segv_handler=1:handle_segv=0:handle_sigfpe=0:handle_sigbus=0:use_sigaltstack=0";
}
