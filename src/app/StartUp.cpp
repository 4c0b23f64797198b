/*
 * Starts the application on Android and carries it over to new surfaces. PrepareGameApplication
 * makes the objects, the first OnSurfaceCreated sets the frame size and runs the engine, and later
 * calls reset the device and, if it changed, the size. The directories come from static methods of
 * a Java class.
 */
#include "app/StartUp.h"

#include "app/CGameApplication.h"
#include "app/MainThread.h"
#include "base/log/MLogManager.h"
#include "packs/CFileUtil.h"
#include "platform/AppDirectories.h"
#include "platform/java/JavaCall.h"
#include "runtime/CDirector.h"
#include "runtime/CResolutionAdapter.h"
#include "runtime/Engine.h"

namespace {

std::string AskJavaForDirectory(Platform::AppDirectory which) {
    const char* method = nullptr;
    switch (which) {
        case Platform::AppDirectory::AssetsOut: method = "getAssetsOutDir"; break;
        case Platform::AppDirectory::Apk: method = "getApkDir"; break;
        case Platform::AppDirectory::ExpansionFile: method = "getExpansionFilePath"; break;
    }
    return Platform::CallStatic<std::string>("com/orvo/engine/GameApp", method);
}

}  // namespace

void PrepareGameApplication() {
    // Set before the engine and the application are made, so that they can already ask for
    // directories.
    Platform::SetAppDirectoryProvider(AskJavaForDirectory);
    Zandrel::Engine::GetInstance();
    GetGameApplication();
}

void OnSurfaceCreated(int width, int height) {
    // Repeated for each surface, as it may come on another thread than the last.
    AdoptAsMainThread();
    // A view that exists already means that the engine has been started by an earlier surface.
    if (Zandrel::CGLView* const view = Zandrel::CDirector::sharedDirector()->getOpenGLView()) {
        GetGameApplication()->OnResetDevice();
        // A window that changed size gives its new surface, which is then drawn at its own size.
        const Zandrel::CSize frame = view->getFrameSize();
        if (frame.width != static_cast<float>(width) || frame.height != static_cast<float>(height))
            GetGameApplication()->OnScreenResize(width, height);
        return;
    }

    // Set before the start, so that the start-up steps find the real size.
    Zandrel::CGLView::sharedOpenGLView()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    RunGameApplication();
}

void RunGameApplication() {
    Fennibar::MLogManager::SetLogDir(CFileUtil::GetCacheDir().c_str());

    Zandrel::Engine& engine = Zandrel::Engine::GetInstance();
    engine.SetAdapter(&g_adapter);
    engine.Run({
        .szWindowTitle = "AppTest",
        .szClassName = "SelkorEngineWindow",
        .dmode = {1024, 768, 32},
        .bAsyncRead = true,
        .nAppInitStepCount = CGameApplication::kInitStepCount,
        .pApp = GetGameApplication(),
    });
}
