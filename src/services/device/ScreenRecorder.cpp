#include "services/device/ScreenRecorder.h"

#include "engine/EngineBase.h"
#include "engine/IApp.h"

void ScreenRecorder::OnRecordingStart(int code) {
    if (Zandrel::IApp* app = Zandrel::GetEngine()->GetApp()) app->OnScreenRecordStart(code);
}

void ScreenRecorder::OnRecordingStop(int code) {
    if (Zandrel::IApp* app = Zandrel::GetEngine()->GetApp()) app->OnScreenRecordStop(code);
}
