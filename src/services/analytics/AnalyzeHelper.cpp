/*
 * Forwards each event to a static method of one Java class and keeps no state. The methods are
 * found by name at run time, so the compiler does not notice when the two sides differ.
 */
#include "services/analytics/AnalyzeHelper.h"

#include "platform/java/JavaCall.h"

using Platform::CallStatic;

namespace {
constexpr const char* kAnalyzer = "com/orvo/engine/PlayerAnalyzer";
}

// Nothing here counts events: a second call goes to Java like the first, and any limit is up to
// the Java method.
void PlayerAnalyzer::RecordEventOneTimeAtFirstPlayOneInstall(const std::string& event) {
    CallStatic(kAnalyzer, "RecordEventOneTimeAtFirstPlayOneInstall", event);
}

void PlayerAnalyzer::RecordEventOneTimeOnePlay(const std::string& event) {
    CallStatic(kAnalyzer, "RecordEventOneTimeOnePlay", event);
}

void PlayerAnalyzer::RecordEventMultiTimeOnePlay(const std::string& event) {
    CallStatic(kAnalyzer, "RecordEventMultiTimeOnePlay", event);
}

void PlayerAnalyzer::RecordEventOneTimeOneInstall(const std::string& event) {
    CallStatic(kAnalyzer, "RecordEventOneTimeOneInstall", event);
}

void PlayerAnalyzer::RecordEventOneTimeOnePlayTilEnterScene(const std::string& event) {
    CallStatic(kAnalyzer, "RecordEventOneTimeOnePlayTilEnterScene", event);
}

void PlayerAnalyzer::RecordEventWithPropertyWithRecordTimeType(const std::string& event) {
    // The Java name is shorter than this method's, here and in the next method; a search for the
    // full name does not find it.
    CallStatic(kAnalyzer, "RecordEventWithProperty", event);
}

void PlayerAnalyzer::RecordEventWithPropertyAndDataWithRecordTimeType(const std::string& event) {
    CallStatic(kAnalyzer, "RecordEventWithPropertyAndData", event);
}

void PlayerAnalyzer::SetHasEnterGameSceneCurInstall() {
    // Passes true each time, so this call cannot take the mark back.
    CallStatic(kAnalyzer, "setHasEnterGameSceneCurInstall", true);
}

void PlayerAnalyzer::SendLuaCrashMessage(const std::string& text) {
    CallStatic(kAnalyzer, "SendLuaCrashMessage", text);
}

void PlayerAnalyzer::SendUserDefinedMessage(const std::string& first, const std::string& second) {
    CallStatic(kAnalyzer, "SendUserDefinedMessage", first, second);
}
