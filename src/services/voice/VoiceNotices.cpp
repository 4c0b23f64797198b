/*
 * Turns each report of the voice SDKs into one call of an application callback, always with the
 * event, the code and two texts. Events with fewer texts fill the gaps with empty strings, so the
 * handler sees one shape for all.
 */
#include "services/voice/VoiceNotices.h"

#include "services/Application.h"

using Zandrel::IApp;

void TalkRayNotifierAdapter::onStartRecord(int code, const std::string& text) {
    // The empty string holds the first place, so the text arrives where an upload has its
    // `second`.
    TellApplication(&IApp::OnTalkRayCallBack, kOnStartRecord, code, "", text);
}

void TalkRayNotifierAdapter::onStopRecord(int code) {
    TellApplication(&IApp::OnTalkRayCallBack, kOnStopRecord, code, "", "");
}

void TalkRayNotifierAdapter::onStopPlay(int code) {
    TellApplication(&IApp::OnTalkRayCallBack, kOnStopPlay, code, "", "");
}

void TalkRayNotifierAdapter::onFinishPlay(int code, const std::string& text) {
    TellApplication(&IApp::OnTalkRayCallBack, kOnFinishPlay, code, "", text);
}

void TalkRayNotifierAdapter::onUploadAudio(int code, const std::string& first, const std::string& second) {
    TellApplication(&IApp::OnTalkRayCallBack, kOnUploadAudio, code, first, second);
}

void TalkRayNotifierAdapter::onDownloadAudio(int code, const std::string& first, const std::string& second) {
    TellApplication(&IApp::OnTalkRayCallBack, kOnDownloadAudio, code, first, second);
}

void IFlyTekNotifyAdapter::onRecognize(int code, const std::string& first, const std::string& second) {
    // Called with "a" and "b", this delivers "b" and then "a".
    TellApplication(&IApp::OnIFlyTekCallBack, kOnRecognize, code, second, first);
}
