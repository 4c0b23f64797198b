/*
 * Forwards the result codes of starting and stopping a recording to the application, unchanged.
 */
#include "services/device/ScreenRecorder.h"

#include "services/Application.h"

void ScreenRecorder::OnRecordingStart(int code) {
    TellApplication(&Zandrel::IApp::OnScreenRecordStart, code);
}

void ScreenRecorder::OnRecordingStop(int code) {
    TellApplication(&Zandrel::IApp::OnScreenRecordStop, code);
}
