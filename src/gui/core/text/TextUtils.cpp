#include "gui/core/text/TextUtils.h"

#include <algorithm>

namespace Gui {

const String TextUtils::DefaultWhitespace(" \n\t\r");
const String TextUtils::DefaultAlphanumerical("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890");
const String TextUtils::DefaultWrapDelimiters(" \n\t\r");

namespace {

enum class UnitKind { Blank, Alphanumerical, Other };

UnitKind kindOf(utf16 unit) {
    if (TextUtils::DefaultWhitespace.find(unit) != String::npos) return UnitKind::Blank;
    return TextUtils::DefaultAlphanumerical.find(unit) != String::npos ? UnitKind::Alphanumerical : UnitKind::Other;
}

}  // namespace

String TextUtils::getNextWord(const String& text, String::size_type start, const String& delimiters) {
    const auto word = text.find_first_not_of(delimiters, start);
    const auto end = std::min(text.find_first_of(delimiters, word), text.length());
    return text.substr(start, end - start);
}

String::size_type TextUtils::getNextWordStartIdx(const String& text, String::size_type index) {
    if (index >= text.length()) return text.length();
    const UnitKind kind = kindOf(text[index]);
    while (index < text.length() && kindOf(text[index]) == kind) ++index;
    return std::min(text.find_first_not_of(DefaultWhitespace, index), text.length());
}

String::size_type TextUtils::getWordStartIdx(const String& text, String::size_type index) {
    index = std::min(index, text.length());
    while (index > 0 && kindOf(text[index - 1]) == UnitKind::Blank) --index;
    if (index == 0) return 0;
    const UnitKind kind = kindOf(text[index - 1]);
    while (index > 0 && kindOf(text[index - 1]) == kind) --index;
    return index;
}

void TextUtils::trimLeadingChars(String& text, const String& chars) {
    const auto first = text.find_first_not_of(chars);
    if (first == String::npos) return text.clear();
    text.erase(0, first);
}

void TextUtils::trimTrailingChars(String& text, const String& chars) {
    const auto last = text.find_last_not_of(chars);
    if (last == String::npos) return text.clear();
    text.resize(last + 1);
}

}  // namespace Gui
