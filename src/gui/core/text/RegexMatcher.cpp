/*
 * Compiles a pattern with PCRE2 in UTF mode and tests whether a text matches it from end to end.
 * setRegexString has to succeed before matchRegex; both turn the String into UTF-8 first, so the
 * offsets that PCRE2 reports count bytes.
 */
#include "gui/core/text/RegexMatcher.h"

// Has to precede the include, since pcre2.h maps its generic names to the 8-bit library by it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "gui/core/support/Exceptions.h"

namespace Gui {
namespace {

PCRE2_SPTR bytesOf(const std::string& text) {
    return reinterpret_cast<PCRE2_SPTR>(text.c_str());
}

}  // namespace

void PCRERegexMatcher::FreeCode::operator()(pcre2_code* code) const {
    pcre2_code_free(code);
}

void PCRERegexMatcher::setRegexString(const String& pattern) {
    const std::string source = pattern.toUtf8();
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    // A failed compilation resets mCode to null, so the previous pattern is gone too.
    mCode.reset(pcre2_compile(bytesOf(source), source.size(), PCRE2_UTF, &error, &errorOffset, nullptr));
    if (mCode) {
        mPattern = pattern;
        return;
    }
    PCRE2_UCHAR reason[256] = {};
    pcre2_get_error_message(error, reason, sizeof reason);
    mPattern.clear();
    throw InvalidRequestException("PCRERegexMatcher::setRegexString: Bad RegEx set: '" + pattern +
                                  "'.  Additional Information: " + reason);
}

bool PCRERegexMatcher::matchRegex(const String& text) const {
    if (!mCode) {
        throw InvalidRequestException("PCRERegexMatcher::matchRegex: Attempt to use invalid RegEx '" + mPattern + "'.");
    }
    const std::string subject = text.toUtf8();
    // One offset pair is enough for the whole match. With capture groups pcre2_match then returns
    // 0, which still counts as a match below.
    const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(pcre2_match_data_create(1, nullptr),
                                                                                    pcre2_match_data_free);
    const int result = pcre2_match(mCode.get(), bytesOf(subject), subject.size(), 0, 0, match.get(), nullptr);
    if (result == PCRE2_ERROR_NOMATCH || result == PCRE2_ERROR_NULL) return false;
    if (result < 0) {
        throw InvalidRequestException(
            "PCRERegexMatcher::matchRegex: An internal error occurred while attempting to match the RegEx '" +
            mPattern + "'.");
    }
    const PCRE2_SIZE* span = pcre2_get_ovector_pointer(match.get());
    // The search is not anchored and its first match decides: "a|ab" on "ab" gives the span 0 to 1
    // of 2 bytes, hence false.
    return span[0] == 0 && span[1] == subject.size();
}

}  // namespace Gui
