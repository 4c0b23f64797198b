#include <gtest/gtest.h>

#include "base/memory/MResBuffer.h"
#include "support/base/MemoryStream.h"

using namespace Fennibar;
using Bytes = std::vector<unsigned char>;

namespace {

template <class T>
T Read(const Bytes& bytes, T value = {}) {
    MemoryStream in(bytes);
    in << value;
    EXPECT_EQ(in.GetBytesLeft(), 0u);
    return value;
}

template <class T>
void ExpectEncoding(T value, const Bytes& bytes) {
    MemoryStream out;
    out << value;
    EXPECT_EQ(out.Bytes(), bytes);
    EXPECT_EQ(Read<T>(bytes), value);
}

TEST(Stream, EncodesValuesLittleEndian) {
    ExpectEncoding<unsigned char>(200, {200});
    ExpectEncoding(-2, {0xFE, 0xFF, 0xFF, 0xFF});
    ExpectEncoding(0x01020304u, {4, 3, 2, 1});
    ExpectEncoding(1.0f, {0, 0, 0x80, 0x3F});
    ExpectEncoding(true, {1, 0, 0, 0});
    ExpectEncoding(MCString("a\0b", 3), {3, 0, 0, 0, 'a', 0, 'b'});
    ExpectEncoding(MVector<unsigned short>{1, 0x0302}, {2, 0, 0, 0, 1, 0, 2, 3});
    ExpectEncoding(MSet<int>{9, 5}, {2, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0});
    ExpectEncoding(MTreeMap<float, float>{{2, 1}}, {1, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0x80, 0x3F});
    EXPECT_TRUE(Read<bool>({0, 0, 0, 2}));
    EXPECT_EQ((Read<MArray<unsigned char, 2>>({7, 8})[1]), 8);
}

TEST(Stream, ReadingAddsToContainers) {
    using Small = unsigned char;
    EXPECT_EQ(Read({1, 0, 0, 0, 2}, MVector<Small>{1}), (MVector<Small>{1, 2}));
    EXPECT_EQ(Read({2, 0, 0, 0, 1, 3}, MSet<Small>{1, 2}), (MSet<Small>{1, 2, 3}));
    EXPECT_EQ((Read<MTreeMap<Small, Small>>({2, 0, 0, 0, 1, 5, 1, 6})), (MTreeMap<Small, Small>{{1, 6}}));
}

TEST(Stream, TextIsReadFromUtf16AndNeverWritten) {
    EXPECT_EQ(Read<MString>({2, 0, 0, 0, 'A', 0, 0xAC, 0x20}, "old"), "A\xE2\x82\xAC");
    EXPECT_EQ(Read<MString>({0, 0, 0, 0}, "old"), "");
    MemoryStream out;
    MString text;
    EXPECT_THROW(out << text, MAssertException);
}

template <class T>
void ExpectRefusedBeforeAnyElement(const Bytes& count) {
    Bytes bytes = count;
    bytes.resize(count.size() + 9);
    MemoryStream in(bytes);
    T value;
    EXPECT_THROW(in << value, MIOException);
    EXPECT_TRUE(value.empty());
    EXPECT_EQ(in.GetBytesLeft(), 9u);
}

TEST(Stream, ACountThatCannotFitIsRefused) {
    ExpectRefusedBeforeAnyElement<MCString>({10, 0, 0, 0});
    ExpectRefusedBeforeAnyElement<MString>({0, 0, 0, 0x80});
    ExpectRefusedBeforeAnyElement<MVector<int>>({3, 0, 0, 0});
    ExpectRefusedBeforeAnyElement<MVector<MCString>>({0xFF, 0xFF, 0xFF, 0xFF});
    ExpectRefusedBeforeAnyElement<MSet<int>>({0, 0, 0, 0x40});
    ExpectRefusedBeforeAnyElement<MTreeMap<float, float>>({2, 0, 0, 0});
}

TEST(Stream, ABufferIsFilledToItsOwnSize) {
    MSafeRefCountPtr<IMResBuffer> buffer;
    MemoryStream in({1, 2, 3});
    EXPECT_THROW(in << buffer, MAssertException);

    buffer = MakeSafeRefCounted<MBlockResBuffer>(2u);
    in << buffer;
    MemoryStream out;
    out << buffer;
    EXPECT_EQ(out.Bytes(), (Bytes{1, 2}));
}

}  // namespace
