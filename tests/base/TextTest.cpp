/*
 * Tests the text helpers: formatting into narrow and wide strings, conversion between UTF-8 and
 * wide text, the wide-character counterparts of the C string functions, file base names and number
 * parsing. They are independent functions, so the cases mainly fix the limits: where output is
 * cut, what is padded with zeros, and which value is returned. The local Format wraps FormatString
 * so that the returned length is checked with every formatted result.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/log/MAssert.h"
#include "base/text/MString.h"
#include "base/text/StringUtil.h"
#include "base/text/WideString.h"

using namespace Fennibar;

namespace {

TEST(Printf, AcceptsUpTo2047Bytes) {
    EXPECT_EQ(MString::Printf("%s", ""), "");
    EXPECT_EQ(MCString::Printf("%d-%s", 4, "a"), "4-a");
    // 2047 characters still fit; one more raises the assertion instead of being cut.
    EXPECT_EQ(MString::Printf("%2047s", "").size(), 2047u);
    EXPECT_THROW(MString::Printf("%2048s", ""), MAssertException);
}

TEST(Sprintf, ZeroesTheRestOfTheBuffer) {
    char buffer[] = "xxxxx";
    EXPECT_EQ(Sprintf(buffer, sizeof buffer, "%d", 12), 2);
    // The buffer has six bytes. After "12" the remaining four are zero, not just the one that ends
    // the text.
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("12\0\0\0\0", 6));
}

TEST(Utf, ConvertsBothWaysAtEveryLengthBoundary) {
    // Holds the last value of one encoded length and the first of the next: 0x7F and 0x80, then
    // 0x7FF and 0x800. The lone surrogate 0xD83D is converted like any other unit, into three
    // bytes.
    const std::wstring wide = {0x41, 0x7F, 0x80, 0x7FF, 0x800, 0x20AC, 0xD83D, 0xFFFF};
    const std::string narrow = "A\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xE2\x82\xAC\xED\xA0\xBD\xEF\xBF\xBF";
    EXPECT_EQ(ws2s(wide), narrow);
    EXPECT_EQ(s2ws(narrow), wide);
    EXPECT_EQ(ws2s(L""), "");
    // Only the low 16 bits count, and 0x10041 becomes 0x41.
    EXPECT_EQ(ws2s({0x10041}), "A");
}

TEST(Utf, StopsAtBadInputAndAtAFullDestination) {
    // A four-byte sequence, a stray continuation byte and two sequences cut short. Conversion ends
    // there and keeps what came before, so the "z" is not reached.
    for (const char* text : {"A\xF0\x9F\x98\x80z", "A\x80z", "A\xC3", "A\xE2\x82"}) EXPECT_EQ(s2ws(text), L"A");

    wchar_t units[1];
    EXPECT_EQ(utf8toutf16("A\xC3\xA9", 3, units, 1), 1u);
    char bytes[] = {'-', '-', '-'};
    // After "A" two bytes are free but the next character needs three. Nothing of it is written,
    // and the answer counts the finished part.
    EXPECT_EQ(utf16toutf8(L"A\x20AC", 2, bytes, 3), 1u);
    EXPECT_EQ(std::string(bytes, 3), "A--");
}

template <class... Arguments>
std::wstring Format(const wchar_t* format, Arguments... arguments) {
    // The old contents show that the result replaces them and is not appended.
    std::wstring out = L"stale";
    const int length = FormatString(out, format, arguments...);
    EXPECT_EQ(static_cast<size_t>(length), out.size());
    return out;
}

TEST(WideFormat, KnowsItsConversions) {
    // %s widens narrow text byte by byte, so 0xE9 stays one character and is not decoded as UTF-8.
    // %ls and %S take wide text.
    EXPECT_EQ(Format(L"%s|%ls|%S", "\xE9", L"\x4E2D", L"w"), L"\xE9|\x4E2D|w");
    EXPECT_EQ(Format(L"%03d %-3u| %x %c", -7, 8u, 255, 'z'), L"-07 8  | ff z");
    // The last digit shows the value passing through a float: 0.1 as a double would print
    // 0.100000000.
    EXPECT_EQ(Format(L"%5.2f %.9f", 3.14159, 0.1), L" 3.14 0.100000001");
    EXPECT_EQ(Format(L"%d %lld %Ilu", 1, -5000000000LL, 18000000000000000000ULL),
              L"1 -5000000000 18000000000000000000");
    EXPECT_EQ(Format(L"%s", static_cast<const char*>(nullptr)), L"(null)");
}

TEST(WideFormat, CopiesWhatItDoesNotKnow) {
    // An unknown conversion loses its percent sign, flags and width, and its letters are copied. A
    // width has at most two digits, so %123d ends at the 3, and a percent sign at the end
    // vanishes.
    EXPECT_EQ(Format(L"100%% %-5q %ld %123d %"), L"100% q ld 3d ");
    EXPECT_EQ(Format(nullptr), L"");
}

TEST(WideFormat, NeverWritesThroughAnArgument) {
    int target = -1;
    // %n uses up its argument, so that 5 still belongs to %d, but stores nothing.
    EXPECT_EQ(Format(L"ab%n%d", &target, 5), L"ab5");
    EXPECT_EQ(target, -1);
}

TEST(WideFormat, CutsToTheBuffer) {
    wchar_t buffer[4];
    // The size counts characters including the terminator. The result is the length kept, 3, and
    // not the 6 that the full text would need.
    EXPECT_EQ(SprintfW(buffer, 4, L"abcdef"), 3);
    EXPECT_STREQ(buffer, L"abc");
    EXPECT_EQ(SprintfW(buffer, 4, L"a%d", 12345), 3);
    EXPECT_STREQ(buffer, L"a12");
    EXPECT_EQ(SprintfW(buffer + 3, 1, L"abc"), 0);
    EXPECT_EQ(Format(L"%s", std::string(5000, 'x').c_str()).size(), 1023u);
}

TEST(WideString, ComparisonsAnswerTheDifference) {
    EXPECT_EQ(wcscmp_x(L"abd", L"aba"), 3);
    EXPECT_EQ(wcscmp_x(L"ab", L"abc"), -'c');
    EXPECT_EQ(wcscasecmp_x(L"MeSh", L"mEsH"), 0);
    // Case is ignored for ASCII letters alone, so the two forms of this Cyrillic letter still
    // differ by 0x20.
    EXPECT_EQ(wcscasecmp_x(L"\x0416", L"\x0436"), -0x20);
    EXPECT_EQ(wcsncasecmp_x(L"ABx", L"aby", 2), 0);
    EXPECT_EQ(wcsncasecmp_x(L"ABx", L"aby", 3), -1);
}

TEST(WideString, SearchesAndCopiesAnswerTheirEnd) {
    wchar_t text[] = L"xxxxx";
    // A character that is not found gives the position of the terminator.
    EXPECT_EQ(wcschrnul_x(text, L'q'), text + 5);
    // Fills exactly four characters, two of them zeros, and answers the first zero. The fifth
    // keeps its x, and the next copy continues from that position.
    EXPECT_EQ(wcpncpy_x(text, L"aB", 4), text + 2);
    EXPECT_EQ(std::wstring(text, 5), std::wstring(L"aB\0\0x", 5));
    EXPECT_EQ(wcpcpy_x(text + 2, L"\x0436"), text + 3);
    toupper_x(text);
    EXPECT_STREQ(text, L"AB\x0436");
}

TEST(GetFileBaseName, DropsFoldersAndTheLastExtension) {
    EXPECT_EQ(GetFileBaseName("a/b/mesh.mdl"), "mesh");
    EXPECT_EQ(GetFileBaseName("fire.efct.xml"), "fire.efct");
    // A dot anywhere in the path is enough, here in the folder. Without one the assertion is
    // raised, as in the last case.
    EXPECT_EQ(GetFileBaseName("a.d/mesh"), "mesh");
    EXPECT_THROW(GetFileBaseName("a/mesh"), MAssertException);
}

TEST(NumberParsing, ReadsALeadingNumberOrZero) {
    EXPECT_EQ(_ctoi(" -12px"), -12);
    EXPECT_EQ(_ctoi("px"), 0);
    EXPECT_EQ(_ctol(""), 0);
    EXPECT_EQ(_ctof("2.5f"), 2.5f);
    EXPECT_EQ(_ctoi64("5000000000"), 5000000000LL);
    // Beyond the range of a signed 32-bit number.
    EXPECT_EQ(_ctou("4000000000"), 4000000000UL);
}

}  // namespace
