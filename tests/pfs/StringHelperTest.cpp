#include <gtest/gtest.h>

#include "pfs/CStringHelper.h"

using PFSX::CStringHelper;

TEST(StringHelper, DigestsAreHexadecimalInMemoryOrder) {
    EXPECT_EQ(CStringHelper::String2Data("aBc"), PFS::CDataBlock("\xAB\x0C", 2));
    EXPECT_EQ(CStringHelper::Data2String(CStringHelper::String2Data("Fg")), "f0");
    EXPECT_EQ(CStringHelper::Hash2String(0xF807060504030201), "01020304050607f8");
    EXPECT_EQ(CStringHelper::String2Hash("01020304050607f8ffff"), 0xF807060504030201);
    EXPECT_EQ(CStringHelper::String2Hash("0102"), 0x0201u);
    EXPECT_EQ(CStringHelper::String2Hash(""), 0u);
}

TEST(StringHelper, NumbersAreDecimal) {
    EXPECT_EQ(CStringHelper::String2Int(" -12x"), -12);
    EXPECT_EQ(CStringHelper::String2Int("x"), 0);
    EXPECT_EQ(CStringHelper::String2FileSize("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(CStringHelper::Double2String(1234567.0), "1.23457e+06");
}

TEST(StringHelper, WideTextIsConvertedInWholeCharacters) {
    EXPECT_EQ(CStringHelper::Wstring2String(L"aé中😀"), "aé中😀");
    EXPECT_EQ(CStringHelper::String2Wstring("aé中😀"), L"aé中😀");
    EXPECT_EQ(CStringHelper::Wstring2String(std::wstring(4095, L'a') + L"é"), std::string(4095, 'a'));
    EXPECT_EQ(CStringHelper::String2Wstring(std::string(5000, 'a')).size(), 4096u);

    const unsigned char cutShort[] = {'a', 0xF0, 0x9F};
    unsigned points[4] = {};
    EXPECT_EQ(CStringHelper::encoded_size(cutShort, 3), 2u);
    EXPECT_EQ(CStringHelper::encode(cutShort, points, 3, 3), 2u);
    EXPECT_EQ(CStringHelper::encoded_size(points), 5u);
}
