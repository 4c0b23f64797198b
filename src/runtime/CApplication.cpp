/*
 * Passes the application's requests on to the Java half, and maps the language code that it
 * reports to a LanguageType through a small table.
 */
#include "runtime/CApplication.h"

#include <cstdio>

#include "platform/java/Activity.h"
#include "platform/java/FrameLoop.h"

namespace Zandrel {
namespace {

constexpr struct {
    const char* code;
    LanguageType language;
} kLanguages[] = {
    {"zh", kLanguageChinese}, {"fr", kLanguageFrench},  {"it", kLanguageItalian},
    {"de", kLanguageGerman},  {"es", kLanguageSpanish}, {"ru", kLanguageRussian},
};

}  // namespace

void CApplication::setAnimationInterval(double seconds) {
    // A failure is only printed: the caller gets no result, and the director keeps the interval
    // that it asked for.
    if (!Platform::SetAnimationInterval(seconds))
        std::printf("%s %d: error to get methodInfo\n", __FILE_NAME__, __LINE__);
}

int CApplication::getCurrentLanguage() {
    const auto current = getCurrentLanguageJNI();
    for (const auto& [code, language] : kLanguages) {
        if (current == code) return language;
    }
    return kLanguageEnglish;
}

void CApplication::onEngineInitEnd() {
    Platform::NotifyEngineInitFinished();
}

}  // namespace Zandrel
