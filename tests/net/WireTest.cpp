#include <gtest/gtest.h>

#include "net/wire/Marshal.h"
#include "support/net/Bytes.h"

using Wire::Marshal;
using Wire::Octets;
using Wire::OctetsStream;

namespace {

TEST(Octets, CopiesShareUntilOneIsWritten) {
    const Octets first("abcdef");
    const std::pair<void (*)(Octets&), const char*> writes[] = {
        {[](Octets& o) { *o.begin() = 'x'; }, "xbcdef"},
        {[](Octets& o) { o.clear(); }, ""},
        {[](Octets& o) { o.resize(2); }, "ab"},
        {[](Octets& o) { o.erase(std::as_const(o).begin() + 1, std::as_const(o).begin() + 3); }, "adef"},
        {[](Octets& o) { o.insert(std::as_const(o).begin() + 1, "12", 2); }, "a12bcdef"},
        {[](Octets& o) { o.replace("xy", 2); }, "xy"},
    };
    for (const auto& [write, result] : writes) {
        Octets copy = first;
        EXPECT_EQ(std::as_const(copy).begin(), first.begin());
        write(copy);
        EXPECT_EQ(copy.view(), result);
        EXPECT_EQ(first.view(), "abcdef");
    }
}

TEST(Octets, GrowsInPowersOfTwoAlsoFromItsOwnBytes) {
    Octets bytes("0123456789");
    EXPECT_EQ(bytes.capacity(), 10u);
    bytes.insert(bytes.begin() + 1, bytes.begin(), bytes.end());
    EXPECT_EQ(bytes.capacity(), 32u);
    bytes.insert(bytes.begin(), bytes.begin() + 2, 3);
    EXPECT_EQ(bytes.view(), "12300123456789123456789");
    EXPECT_THROW(bytes.insert(bytes.end() + 1, "a", 1), std::out_of_range);
    EXPECT_THROW(bytes.erase(bytes.end(), bytes.begin()), std::out_of_range);
}

TEST(OctetsStream, CompactNumbersChangeFormAtTheirLimits) {
    const std::pair<uint32_t, const char*> unsignedCases[] = {
        {0x7F, "7f"},
        {0x80, "8080"},
        {0x3FFF, "bfff"},
        {0x4000, "c0004000"},
        {0x1FFFFFFF, "dfffffff"},
        {0x20000000, "e020000000"},
        {0xFFFFFFFF, "e0ffffffff"},
    };
    for (const auto& [value, bytes] : unsignedCases) {
        OctetsStream stream;
        stream.compact_uint32(value);
        EXPECT_EQ(ToHex(stream), bytes);
        EXPECT_EQ(stream.uncompact_uint32(), value);
        EXPECT_TRUE(stream.eos());
    }
    const std::pair<int32_t, const char*> signedCases[] = {
        {63, "3f"},
        {64, "8040"},
        {0x1FFF, "9fff"},
        {0x2000, "c0002000"},
        {0x10000000, "e010000000"},
        {-1, "41"},
        {-63, "7f"},
        {-64, "a040"},
        {-0x1FFF, "bfff"},
        {-0x2000, "d0002000"},
        {-0x0FFFFFFF, "dfffffff"},
        {-0x10000000, "f010000000"},
        {INT32_MIN, "f080000000"},
    };
    for (const auto& [value, bytes] : signedCases) {
        OctetsStream stream;
        stream.compact_sint32(value);
        EXPECT_EQ(ToHex(stream), bytes);
        EXPECT_EQ(stream.uncompact_sint32(), value);
        EXPECT_TRUE(stream.eos());
    }
}

TEST(OctetsStream, ValuesHaveTheirBytes) {
    OctetsStream stream;
    stream << -2.0 << Octets("hi") << std::wstring(L"\U00012345") << std::map<int, char>{{2, 'b'}, {1, 'a'}};
    EXPECT_EQ(stream.getdata(), FromHex("c000000000000000 026869 024523 02 0000000161 0000000262"));

    const OctetsStream input(FromHex("07 03 0501 0502 0303"));
    EXPECT_TRUE(input.read<bool>());
    EXPECT_EQ((input.read<std::map<char, char>>()), (std::map<char, char>{{3, 3}, {5, 1}}));
}

TEST(OctetsStream, ReadsPastTheEndFailWithTheirText) {
    const struct {
        const char* bytes;
        void (*read)(const OctetsStream&);
        const char* text;
    } cases[] = {
        {"010203", [](auto& s) { s.template read<int>(); }, "marshal::pop_byte\n"},
        {"", [](auto& s) { s.uncompact_uint32(); }, "marshal::pop_byte\n"},
        {"", [](auto& s) { s.uncompact_sint32(); }, "uncompact_sint32\n"},
        {"e0ffffffff61", [](auto& s) { s.template read<Octets>(); }, ""},
        {"03616263", [](auto& s) { s.template read<std::wstring>(); }, ""},
        {"e0ffffffff00", [](auto& s) { s.template read<std::vector<int>>(); }, "marshal::pop_byte\n"},
    };
    for (const auto& c : cases) {
        try {
            c.read(OctetsStream(FromHex(c.bytes)));
            ADD_FAILURE() << c.bytes;
        } catch (const Marshal::Exception& exception) {
            EXPECT_STREQ(exception.what(), c.text) << c.bytes;
        }
    }
}

TEST(OctetsStream, PositionsFollowTransactionsAndAssignment) {
    const OctetsStream stream(Octets(std::string(16390, 'a')));
    stream.pop_octets(16383);
    stream >> Marshal::Commit >> Marshal::Begin;
    stream.read<int>();
    stream >> Marshal::Rollback;
    EXPECT_EQ(stream.position(), 16383u);

    OctetsStream copy(stream);
    EXPECT_EQ(copy.position(), 0u);
    EXPECT_EQ((copy = stream).position(), 16383u);

    stream.read<char>();
    stream >> Marshal::Commit;
    EXPECT_EQ(stream.position(), 0u);
    EXPECT_EQ(stream.size(), 6u);
}

}  // namespace
