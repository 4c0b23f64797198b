#include "platform/java/Activity.h"

#include "platform/java/JavaCall.h"
#include "platform/java/JniHelper.h"

namespace Zandrel {
namespace {

constexpr const char* kActivity = "com/orvo/lib/GameActivity";
constexpr const char* kSurfaceView = "com/orvo/lib/GameGLSurfaceView";

std::optional<std::string> AskActivity(const char* method, const char* logPrefix) {
    const Platform::JavaAnswer answer = Platform::TryCallStatic<std::string>(kActivity, method);
    const auto* text = std::get_if<std::string>(&answer.value);
    if (!text) return std::nullopt;
    JniHelper::log(logPrefix + *text);
    return *text;
}

}  // namespace

void setKeyboardStateJNI(bool open) {
    Platform::CallStatic(kSurfaceView, open ? "openIMEKeyboard" : "closeIMEKeyboard");
}

void showMessageBoxJNI(const char* message, const char* title) {
    if (message) Platform::CallStatic(kActivity, "showMessageBox", title, message);
}

void terminateProcessJNI() {
    Platform::CallStatic(kActivity, "terminateProcess");
}

std::optional<std::string> getPackageNameJNI() {
    return AskActivity("getGamePackageName", "package name ");
}

std::optional<std::string> getCurrentLanguageJNI() {
    return AskActivity("getCurrentLanguage", "language name ");
}

}  // namespace Zandrel
