#pragma once

#include "gui/core/text/String.h"

namespace Gui {

/// Word boundaries and trimming. A word is a run of ASCII letters and digits, or a run of other non-blank units.
class TextUtils {
public:
    static const String DefaultWhitespace;
    static const String DefaultAlphanumerical;
    static const String DefaultWrapDelimiters;

    /// From `start` to the end of the next word, leading delimiters included.
    static String getNextWord(const String& text, String::size_type start = 0,
                              const String& delimiters = DefaultWhitespace);
    /// Where the word after the one at `index` starts; the length when there is none.
    static String::size_type getNextWordStartIdx(const String& text, String::size_type index);
    /// Where the last word before `index` starts.
    static String::size_type getWordStartIdx(const String& text, String::size_type index);

    static void trimLeadingChars(String& text, const String& chars);
    static void trimTrailingChars(String& text, const String& chars);
};

}  // namespace Gui
