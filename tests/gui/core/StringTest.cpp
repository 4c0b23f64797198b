/*
 * Checks the 16-bit string class, then the word, trimming and regex helpers built around it. The
 * string tests cover conversion from and to UTF-8, which overloads decode bytes and which widen
 * them, ordering, capacity, editing, searching and refused arguments. Editing is compared step by
 * step with std::u16string, while the other tests use tables or single cases chosen at the edges.
 */
#include <gmock/gmock.h>

#include <random>
#include <sstream>

#include "gui/core/support/Exceptions.h"
#include "gui/core/text/RegexMatcher.h"
#include "gui/core/text/String.h"
#include "gui/core/text/TextUtils.h"

namespace Gui {
namespace {

using namespace std::literals;
using testing::HasSubstr;
using testing::StrEq;
using testing::ThrowsMessage;

// Picks the utf8 overloads, which decode, where a plain char pointer might be widened byte by
// byte.
const utf8* Utf8(const char* text) {
    return reinterpret_cast<const utf8*>(text);
}

TEST(GuiString, DecodesUtf8ByLeadBytes) {
    // The lead byte alone decides how many bytes are taken, and continuation bytes are not
    // verified. So 0x81 starts a pair with 0x41: (0x81 & 0x1F) << 6 | (0x41 & 0x3F) = 0x41, the
    // letter A. The overlong pair gives a real zero unit, which is why its expected text needs an
    // explicit length.
    const struct {
        std::string_view bytes;
        std::u16string_view units;
    } cases[] = {
        {"a\xC3\xA9\xE4\xB8\xAD", u"a\u00E9\u4E2D"},
        {"\xF0\x9F\x98\x80x", u"x"},  // beyond 16 bits: dropped
        {"ok\xE4\xB8", u"ok"},        // cut short
        {"\x81\x41z", u"Az"},         // a stray continuation byte leads a pair
        {"\xC0\x80!", u"\0!"sv},      // overlong
    };
    for (const auto& c : cases) {
        // An exact heap block, so that the sanitizer sees any read past the given length.
        const std::vector<utf8> block(c.bytes.begin(), c.bytes.end());
        const auto size = static_cast<String::size_type>(block.size());
        // Assigning must replace the old text and appending must keep it, also when nothing or
        // only part of the input decodes.
        EXPECT_TRUE(String("old").assign(block.data(), size).view() == c.units) << c.bytes;
        EXPECT_TRUE(String("p").append(block.data(), size).view() == u"p" + std::u16string(c.units)) << c.bytes;
    }
}

TEST(GuiString, EncodesEveryUnitSoThatItReadsBack) {
    // The units sit on both sides of the borders between one, two and three bytes. A lone
    // surrogate is encoded as three bytes like its neighbours, which strict UTF-8 forbids but the
    // round trip below needs.
    EXPECT_STREQ(String(u"\x7F\x80\u07FF\u0800\xD800").c_str(), "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\xA0\x80");
    EXPECT_STREQ(String().c_str(), "");

    std::u16string all;
    // Zero is left out because reading back from c_str() would stop there. The counter is wider
    // than 16 bits, since a utf16 one would wrap at 0xFFFF and never end the loop.
    for (unsigned unit = 1; unit <= 0xFFFF; ++unit) all += static_cast<utf16>(unit);
    String text("short");
    text.c_str();  // leaves a buffer that is too small for what follows
    text = String(all);
    EXPECT_TRUE(String(text.c_str()).view() == all);
    EXPECT_EQ(text.toUtf8(), text.c_str());
}

TEST(GuiString, OnlySomeOverloadsDecode) {
    // Two bytes that decode to one unit or widen to two, so each result shows which path an
    // overload takes. Constructing from a char pointer and putting one on the left of + decode;
    // assigning one or adding it on the right widens, as std::string does.
    const char* bytes = "\xC3\xA9";
    const String decoded(u"\u00E9");
    const String widened(u"\u00C3\u00A9");
    EXPECT_EQ(String(bytes), decoded);
    EXPECT_EQ(bytes + String(), decoded);
    EXPECT_EQ(String() + Utf8(bytes), decoded);
    EXPECT_EQ(String() = bytes, widened);
    EXPECT_EQ(String() + bytes, widened);
    EXPECT_EQ(std::string(bytes) + String(), widened);
    EXPECT_TRUE(decoded == Utf8(bytes) && decoded != bytes && widened == bytes && widened == std::string(bytes));
    EXPECT_EQ(widened.find("\xA9"), 1u);
    // The search text is widened to two units, which the single decoded unit cannot contain.
    EXPECT_EQ(decoded.find(bytes), String::npos);
    // The last 1 counts decoded units, not bytes; one byte would be half a character.
    EXPECT_EQ(decoded.compare(0, 1, Utf8("\xC3\xA9 and more"), 1), 0);
    // Where wchar_t has 32 bits, each element is cut to its low 16: 0x14E2D becomes 0x4E2D.
    EXPECT_EQ(String(L"\U00014E2D"), String(u"\u4E2D"));
}

TEST(GuiString, OrdersByUnitButKeysByLengthFirst) {
    EXPECT_TRUE(String("ab") < "abc" && "abc" > String("ab") && String("b") > String("abc"));
    EXPECT_TRUE("ab" <= String("ab") && !("ab" < String("ab")) && !("ab" > String("ab")));
    EXPECT_TRUE(String("z") < "\xE9");  // whether or not char is signed
    // Exactly -1, not the distance between the units.
    EXPECT_EQ(String("a").compare(String("z")), -1);
    const String::FastLessCompare less;
    // The shorter key comes first whatever it contains, so this order suits lookup but not
    // display.
    EXPECT_TRUE(less("b", "ab"));
    EXPECT_TRUE(less(String(u"\u0100"), "a"));  // low byte first
}

TEST(GuiString, GrowsExactlyAndTrimsBack) {
    // 31 units is the capacity a string has without extra storage; one more unit grows it to just
    // 32, with no spare room.
    String text(31, u'x');
    EXPECT_EQ(text.capacity(), 31u);
    text += u'y';
    EXPECT_EQ(text.capacity(), 32u);
    // The result tells whether the storage changed, so the same request is true once and then
    // false.
    EXPECT_TRUE(text.grow(100));
    EXPECT_FALSE(text.grow(100));
    text.trim();
    EXPECT_EQ(text.capacity(), 32u);
    // Removing 29 of 32 units leaves three, and reserving 0 lets the text return to the built-in
    // 31.
    text.erase(2, 29).reserve(0);
    EXPECT_EQ(text.capacity(), 31u);
    EXPECT_EQ(text, "xxy");
}

TEST(GuiString, EditsLikeTheStandardStringEvenFromItself) {
    // A fixed seed replays the same steps after a failure. The remainder is used because the
    // standard distributions may differ between libraries, and the draws stand in separate
    // declarators so that their order is fixed.
    std::mt19937 random(7);
    const auto upTo = [&](size_t most) { return static_cast<String::size_type>(random() % (most + 1)); };
    String texts[2];
    std::u16string models[2];
    for (int step = 0; step < 5000; ++step) {
        const unsigned to = upTo(1), from = upTo(1);
        String& text = texts[to];
        std::u16string& model = models[to];
        // Copied first: when both indexes are equal the String edits itself, while the model must
        // work from the text as it was before the edit.
        const std::u16string source = models[from];
        // Positions stay within the text, so nothing throws, but lengths may run past its end and
        // must be clipped. Lengths around 40 also push texts back and forth across the 31-unit
        // capacity.
        const auto pos = upTo(model.size()), len = upTo(40), sourcePos = upTo(source.size()), sourceLen = upTo(50);
        const auto unit = static_cast<utf16>(u'a' + upTo(25));
        // Draws 0 to 8, so replace, the most involved edit, gets both 7 and 8.
        switch (upTo(8)) {
            case 0: text.insert(pos, len, unit), model.insert(pos, len, unit); break;
            case 1: text.erase(pos, len), model.erase(pos, len); break;
            case 2: text.resize(len, unit), model.resize(len, unit); break;
            case 3: text.append(texts[from], sourcePos, sourceLen), model.append(source, sourcePos, sourceLen); break;
            case 4: text.assign(texts[from], sourcePos, sourceLen), model.assign(source, sourcePos, sourceLen); break;
            case 5: swap(text, texts[from]), model.swap(models[from]); break;
            case 6: text.trim(); break;
            default:
                text.replace(pos, len, texts[from], sourcePos, sourceLen);
                model.replace(pos, len, source, sourcePos, sourceLen);
        }
        // Both strings are checked, as a swap changes two, and the zero after the last unit must
        // survive every edit.
        for (int i : {0, 1}) ASSERT_TRUE(texts[i].view() == models[i] && *texts[i].end() == 0) << "step " << step;
    }
}

TEST(GuiString, SearchesAtTheEdges) {
    const String text("abcabc");
    EXPECT_EQ(text.find("", 5), 5u);
    // Unlike std::string, an empty text is not found at the very end by find, though rfind does
    // find it there.
    EXPECT_EQ(text.find("", 6), String::npos);
    // The third argument limits the pattern to its first two units, bc, and the search starts at
    // 2, past the first bc.
    EXPECT_EQ(text.find("bcX", 2, 2), 4u);
    EXPECT_EQ(text.rfind("", 99), 6u);
    // The position bounds where a match may start: the bc at 4 lies beyond 3, so the one at 1 is
    // found.
    EXPECT_EQ(text.rfind("bc", 3), 1u);
    EXPECT_EQ(text.rfind("abcabcd"), String::npos);
    EXPECT_EQ(text.find_first_of("c", String::npos), String::npos);
    EXPECT_EQ(text.find_last_of("ab", 99, 1), 3u);
    EXPECT_EQ(String().find_last_not_of("a"), String::npos);
    EXPECT_EQ(String(u"a\u4E2D\0b"sv).GetCharLength(), 3u);
}

TEST(GuiString, RefusesBadRangesAndStaysUnchanged) {
    String text("hello");
    // Messages are compared whole, so any change of wording fails here.
    const auto outOfRange = [](const char* message) { return ThrowsMessage<std::out_of_range>(StrEq(message)); };
    const auto badLength = [](const char* message) { return ThrowsMessage<std::length_error>(StrEq(message)); };
    EXPECT_THAT([&] { text.erase(6); }, outOfRange("Index is out of range foe Gui::String"));
    EXPECT_THAT([&] { text.at(5); }, outOfRange("Index is out of range for Gui::String"));
    // The start 3 lies beyond the two units of the replacement; it has to be noticed before the
    // five old units are removed.
    EXPECT_THAT([&] { text.replace(0, 5, "ab", 3); }, outOfRange("Index is out of range for Gui::String"));
    EXPECT_THAT([&] { text.assign(text, 6); }, outOfRange("Index was out of range for Gui::String object"));
    EXPECT_THAT([&] { text.insert(0, String::npos, u'x'); }, badLength("Code point count can not be 'npos'"));
    EXPECT_THAT([&] { text.append("x", String::npos); }, badLength("Length for char array can not be 'npos'"));
    EXPECT_THAT([&] { text.grow(0x7FFFFFFF); }, badLength("Resulting Gui::String would be too big"));
    // Added in 32 bits, 5 + 0xFFFFFFFE wraps to 3, so a limit tested on the sum alone would let
    // this through.
    EXPECT_THAT([&] { text.append(0xFFFFFFFE, u'x'); }, badLength("Resulting Gui::String would be too big"));
    EXPECT_EQ(text, "hello");
}

TEST(TextUtils, FindsWordBoundaries) {
    //                 0123456789012
    const String text("ab1, (cd)  ef");
    // Letters and digits form one kind of word and punctuation another, and blanks belong to the
    // word before them: from the comma at 3 the next word is the bracket at 5.
    const unsigned next[] = {3, 3, 3, 5, 5, 6, 8, 8, 11, 11, 11, 13, 13, 13};
    // Looks at what lies before the index, so a position at the start of a word gives the previous
    // one: 5 leads back over the blank to the comma at 3.
    const unsigned start[] = {0, 0, 0, 0, 3, 3, 5, 6, 6, 8, 8, 8, 11, 11};
    for (unsigned i = 0; i <= text.length(); ++i) {
        EXPECT_EQ(TextUtils::getNextWordStartIdx(text, i), next[i]) << i;
        EXPECT_EQ(TextUtils::getWordStartIdx(text, i), start[i]) << i;
    }
    // Leading delimiters are returned with the word, and a rest made only of delimiters is
    // returned whole.
    EXPECT_EQ(TextUtils::getNextWord("  ab cd", 0, TextUtils::DefaultWrapDelimiters), "  ab");
    EXPECT_EQ(TextUtils::getNextWord("ab  ", 2), "  ");
}

TEST(TextUtils, Trims) {
    String text(" \tab c\n");
    TextUtils::trimLeadingChars(text, TextUtils::DefaultWhitespace);
    EXPECT_EQ(text, "ab c\n");
    TextUtils::trimTrailingChars(text, TextUtils::DefaultWhitespace);
    EXPECT_EQ(text, "ab c");
    String blank(40, u' ');
    TextUtils::trimTrailingChars(blank, " ");
    // Trimming everything away also gives up the storage that 40 units needed.
    EXPECT_TRUE(blank.empty() && blank.capacity() == 31);
}

TEST(RegexMatcher, TheFirstMatchMustCoverTheWholeText) {
    // Only the first match counts. For a|ab on ab it is a, one unit long, and the longer
    // alternative is not tried. The pattern of two dots shows that a dot takes a whole character,
    // not a byte.
    const struct {
        const char* pattern;
        const char* text;
        bool matches;
    } cases[] = {
        {"\\d*", "123", true}, {"\\d*", "", true},         {"\\d*", "123a", false}, {"\\d+", "a123", false},
        {"a|ab", "ab", false}, {"(a)(b)(c)", "abc", true}, {"..", "中é", true},     {"x", "y", false},
    };
    PCRERegexMatcher matcher;
    for (const auto& c : cases) {
        matcher.setRegexString(c.pattern);
        EXPECT_EQ(matcher.matchRegex(c.text), c.matches) << c.pattern << " on " << c.text;
    }
}

TEST(RegexMatcher, ReportsBadPatternsAndBadTexts) {
    PCRERegexMatcher matcher;
    matcher.setRegexString(".*");
    // A lone surrogate encodes to bytes that PCRE rejects as UTF-8, so matching itself fails, not
    // the pattern.
    EXPECT_THAT([&] { matcher.matchRegex(String(u"\xD800")); },
                ThrowsMessage<InvalidRequestException>(HasSubstr("An internal error occurred")));
    // The expected text stops at "miss" because PCRE releases word the rest differently.
    EXPECT_THAT([&] { matcher.setRegexString("("); },
                ThrowsMessage<InvalidRequestException>(HasSubstr("Bad RegEx set: '('.  Additional Information: miss")));
    // The failed pattern has also discarded the earlier one, so even .* no longer applies.
    EXPECT_THAT([&] { matcher.matchRegex(""); },
                ThrowsMessage<InvalidRequestException>(HasSubstr("Attempt to use invalid RegEx ''.")));
}

}  // namespace
}  // namespace Gui
