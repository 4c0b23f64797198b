/*
 * Sets up game files, a view and an adapter around the engine singleton, then drives it by a clock
 * that moves only when told. The constructor prepares the surroundings, Run starts an application,
 * and Frames advances it. The engine outlives the host, so the destructor undoes its settings.
 */
#include "support/runtime/EngineHost.h"

#include <filesystem>

#include "runtime/CDirector.h"
#include "support/platform/Paths.h"

using namespace Zandrel;

// The rows go in before every "</". The mount elements close themselves, so the file has just the
// one closing tag and gets the rows once.
const char EngineHost::kMountTheFolders[] = R"(
mounts = Path(root, "cfg/mount_android.lmx")
rows = "".join(f'<mount dir="/{name}" device="/ext/{name}" mt="2"/>' for name in ("effect", "map", "sprite"))
mounts.write_text(mounts.read_text().replace("</", rows + "</"))
)";

EngineHost::EngineHost(int width, int height) : screen(width, height) {
    // The copy comes before the mount file is written, since without an overwrite option it throws
    // on a file that already exists.
    std::filesystem::copy(SourcePath("data"), files.Path("artres"), std::filesystem::copy_options::recursive);
    files.Write(kMountConfiguration, R"(<mounts><mount dir="/shader" device="/ext/shader" mt="2"/></mounts>)");

    CGLView::sharedOpenGLView()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    CDirector::sharedDirector()->setOpenGLView(CGLView::sharedOpenGLView());
    CDirector::sharedDirector()->startAnimation();
    engine.SetAdapter(&adapter);
}

// The members are still alive while this body runs, so the engine lets go of `adapter` before that
// is destroyed. Speed and statistics go back for the next host.
EngineHost::~EngineHost() {
    engine.ClearTasks();
    engine.Exit();
    engine.SetAdapter(nullptr);
    engine.SetGameTimeSpeedScale(1);
    engine.SetShowSystemStat(false);
    CDirector::sharedDirector()->setOpenGLView(nullptr);
}

bool EngineHost::Run(IApp* app) {
    EngineParameter parameter;
    parameter.bAsyncRead = true;
    // FinishStartUp relies on the same constant and runs 1 + 8 frames.
    parameter.nAppInitStepCount = kAppInitSteps;
    parameter.pApp = app;
    return engine.Run(parameter);
}

void EngineHost::Frames(int count, unsigned milliseconds) {
    for (int i = 0; i < count; ++i) {
        // Time moves before the loop runs, so each frame already sees its new time: three frames
        // of 16 ms end 48 ms later.
        clock.Advance(milliseconds);
        CDirector::sharedDirector()->mainLoop();
    }
}
