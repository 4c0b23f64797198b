#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The five named entities of XML: &amp; &lt; &gt; &quot; &apos;. Numeric references are not known.
namespace StringHelper {

/// The forms with two arguments answer how many characters or references they replaced.
int EscapeXml(const char* in, std::string& out);
std::string& EscapeXml(std::string& text);
int UnescapeXml(const char* in, std::string& out);
std::string& UnescapeXml(std::string& text);

/// Appends the escaped text; answers how many characters were replaced.
int AppendEscaped(std::string& out, std::string_view text);

struct Unescaped {
    size_t length;
    int references;
};
/// Unescapes within the buffer, and adds no terminator.
Unescaped UnescapeInPlace(char* buffer, size_t length);

/// Removes the leading characters that occur in `chars`.
void TrimLeft(std::string& text, const char* chars);

}  // namespace StringHelper
