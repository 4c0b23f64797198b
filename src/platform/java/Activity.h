#pragma once

#include <optional>
#include <string>

// What the Java half's activity and surface view do for us. Each call does nothing when its method is missing.

namespace Zandrel {

/// Opens or closes the soft keyboard.
void setKeyboardStateJNI(bool open);

/// Shows nothing for a null message; a null title is an empty one.
void showMessageBoxJNI(const char* message, const char* title);

void terminateProcessJNI();

/// Empty when the Java method is missing.
std::optional<std::string> getPackageNameJNI();

/// A language code such as "en"; empty when the Java method is missing.
std::optional<std::string> getCurrentLanguageJNI();

}  // namespace Zandrel
