#pragma once

#include "runtime/CResolutionAdapter.h"
#include "runtime/Engine.h"
#include "support/base/LogCapture.h"
#include "support/engine/SteppedClock.h"
#include "support/pfs/PfsSandbox.h"
#include "support/render/HeadlessGL.h"

/// All that the real engine needs around it: a screen, a log, a stepped clock, and game files made of the
/// repository's data/, whose "/shader" is mounted. What is written to "artres/x" is read as "/ext/x". The engine
/// is shut down with it, so declare the application first.
class EngineHost {
public:
    static constexpr int kAppInitSteps = 8;
    static constexpr char kMountConfiguration[] = "artres/cfg/mount_android.lmx";
    /// A script for Generate into "artres" that mounts its "/effect", "/map" and "/sprite" as well.
    static const char kMountTheFolders[];

    explicit EngineHost(int width = 64, int height = 36);
    ~EngineHost();

    /// The answer of Engine::Run.
    bool Run(Zandrel::IApp* app);
    /// Has the director run frames, each that much later than the last.
    void Frames(int count, unsigned milliseconds = 16);
    /// The frames up to the last start-up step.
    void FinishStartUp() { Frames(1 + kAppInitSteps); }

    LogCapture log{Fennibar::ELogLevel::Info};
    PfsSandbox files;
    HeadlessGL screen;
    SteppedClock clock;
    CResolutionAdapter adapter;
    Zandrel::Engine& engine = Zandrel::Engine::GetInstance();
};
