/*
 * Checks text conversion between UTF-8 and UTF-16 in both directions, bad input included, and the
 * empty answers of Java calls made when there is no VM.
 */
#include "platform/java/JavaCall.h"

#include <gtest/gtest.h>

#include "platform/java/JavaText.h"

namespace Platform {
namespace {

TEST(JavaText, EveryLengthOfCharacterSurvivesBothWays) {
    // The explicit lengths keep the embedded zero, which would end a plain literal. The bytes add
    // up as 1+1+2+3+4 = 11; the last character needs two UTF-16 units, hence 6.
    const std::string utf8("a\0\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", 11);
    const std::u16string units(u"a\0\u00E9\u4E2D\U0001F600", 6);
    EXPECT_EQ(ToJavaText(utf8), units);
    EXPECT_EQ(FromJavaText(units), utf8);
}

TEST(JavaText, WhatIsNotTextIsReplaced) {
    const struct {
        const char* what;
        std::string utf8;
        std::u16string units;
    } cases[] = {
        {"lone continuation", "a\x80z", u"a\uFFFDz"},
        {"cut at the end", "a\xE4\xB8", u"a\uFFFD\uFFFD"},
        {"cut by a letter", "\xE4zz", u"\uFFFDzz"},
        {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"past the last character", "\xF7\xBF\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToJavaText(c.utf8), c.units) << c.what;
    EXPECT_EQ(FromJavaText(std::u16string{0xD83D, u'z', 0xDE00}), "\xEF\xBF\xBDz\xEF\xBF\xBD");
}

TEST(JavaCall, WithoutAVmCallsAnswerNothing) {
    EXPECT_EQ(CallStatic<std::string>("a/B", "c", 1, 2LL, "text", 0.5f), "");
    EXPECT_EQ(TryCallStatic("a/B", "c").status, JavaStatus::NoEnvironment);
}

}  // namespace
}  // namespace Platform
