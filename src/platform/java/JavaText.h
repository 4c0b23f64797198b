#pragma once

#include <string>
#include <string_view>

namespace Platform {

/// UTF-8 as Java's UTF-16. Each byte that starts no valid sequence becomes U+FFFD.
std::u16string ToJavaText(std::string_view utf8);

/// Java's UTF-16 as UTF-8. Half a surrogate pair becomes U+FFFD.
std::string FromJavaText(std::u16string_view units);

}  // namespace Platform
