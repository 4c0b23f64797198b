#include "services/analytics/AnalyzeHelper.h"

#include "platform/java/JavaCall.h"

namespace {
constexpr const char* kAnalyzer = "com/orvo/engine/PlayerAnalyzer";
}

void PlayerAnalyzer::SendLuaCrashMessage(const std::string& text) {
    Platform::CallStatic(kAnalyzer, "SendLuaCrashMessage", text);
}
