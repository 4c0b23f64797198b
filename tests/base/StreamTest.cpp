/*
 * Pins down the byte format that the stream operators read and write, and what they do with input
 * that is short, not finite or too long. The same operator serves both directions: a MemoryStream
 * built from bytes reads, and one built without them collects what is written. ExpectEncoding
 * checks a value both ways through Read, while the refusal tests also look at how far the stream
 * was consumed and whether the target was touched.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/math/MVector3.h"
#include "base/memory/MResBuffer.h"
#include "base/stream/MIOException.h"
#include "support/base/MemoryStream.h"

using namespace Fennibar;
using Bytes = std::vector<unsigned char>;

namespace {

// Reads into a value that may already have contents, which lets tests tell replacing from adding.
// Bytes left over count as a failure.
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
    // A bool travels as a four-byte word. On reading, a bit in any of its bytes means true, as the
    // case with 2 in the last byte shows.
    ExpectEncoding(true, {1, 0, 0, 0});
    // The count is stored in front and there is no terminator, so a zero byte inside the text
    // survives.
    ExpectEncoding(MCString("a\0b", 3), {3, 0, 0, 0, 'a', 0, 'b'});
    ExpectEncoding(MVector<unsigned short>{1, 0x0302}, {2, 0, 0, 0, 1, 0, 2, 3});
    // Sets are written in their sorted order, 5 before 9, not in the order of insertion.
    ExpectEncoding(MSet<int>{9, 5}, {2, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0});
    ExpectEncoding(MTreeMap<float, float>{{2, 1}}, {1, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0x80, 0x3F});
    EXPECT_TRUE(Read<bool>({0, 0, 0, 2}));
    // A fixed array has no count in front; its two elements are the whole input.
    EXPECT_EQ((Read<MArray<unsigned char, 2>>({7, 8})[1]), 8);
}

TEST(Stream, ReadingAddsToContainers) {
    using Small = unsigned char;
    EXPECT_EQ(Read({1, 0, 0, 0, 2}, MVector<Small>{1}), (MVector<Small>{1, 2}));
    EXPECT_EQ(Read({2, 0, 0, 0, 1, 3}, MSet<Small>{1, 2}), (MSet<Small>{1, 2, 3}));
    // Key 1 occurs twice in the input, and the later value 6 replaces 5.
    EXPECT_EQ((Read<MTreeMap<Small, Small>>({2, 0, 0, 0, 1, 5, 1, 6})), (MTreeMap<Small, Small>{{1, 6}}));
}

TEST(Stream, TextTravelsAsUtf16Units) {
    // The count is in 16-bit units, not bytes. The three bytes E2 82 AC are the one unit 0x20AC,
    // written low byte first.
    ExpectEncoding(MString("A\xE2\x82\xAC"), {2, 0, 0, 0, 'A', 0, 0xAC, 0x20});
    // Unlike the containers above, a text is replaced by what is read, even by an empty one.
    EXPECT_EQ(Read<MString>({0, 0, 0, 0}, "old"), "");
    // A zero inside the text and a character that does not fit one 16-bit unit cannot be written,
    // and the assertion is raised instead.
    for (const MString& unwritable : {MString("a\0b", 3), MString("\xF0\x9F\x98\x80")}) {
        MemoryStream out;
        MString text = unwritable;
        EXPECT_THROW(out << text, MAssertException);
    }
}

/// Answers a short read with the bytes it has, as the direct file and memory streams do.
class ShortReadingStream : public MStream {
public:
    explicit ShortReadingStream(Bytes bytes) : MStream(true), mBytes(std::move(bytes)) {}
    // Reports the shortfall through its return value and does not throw, so noticing it is left to
    // the operators under test.
    int Serialize(unsigned char* data, unsigned length) override {
        const size_t count = std::min<size_t>(length, GetBytesLeft());
        std::copy_n(mBytes.begin() + mPosition, count, data);
        mPosition += count;
        return static_cast<int>(count);
    }
    size_t GetBytesLeft() override { return mBytes.size() - mPosition; }

private:
    Bytes mBytes;
    size_t mPosition = 0;
};

TEST(Stream, AShortReadOfAnyValueThrows) {
    const auto expectShort = [](const Bytes& bytes, auto value) {
        ShortReadingStream in(bytes);
        EXPECT_THROW(in << value, MIOException) << bytes.size();
    };
    expectShort({1, 2, 3}, 0);
    expectShort({1, 2, 3}, 0.0f);
    expectShort({}, static_cast<unsigned char>(0));
    expectShort({1, 0, 0}, false);
    // The buffer wants its own 4 bytes and gets 3.
    MSafeRefCountPtr<IMResBuffer> buffer = MakeSafeRefCounted<MBlockResBuffer>(4u);
    expectShort({1, 2, 3}, buffer);
}

TEST(Stream, ANumberThatIsNotFiniteIsRefusedAlsoInABlock) {
    // As little-endian words these are 0x7FC00000, 0x7F800000 and 0xFF7FFFFF. The last is the
    // lowest finite float and must be accepted.
    const Bytes nan{0, 0, 0xC0, 0x7F}, infinity{0, 0, 0x80, 0x7F}, lowest{0xFF, 0xFF, 0x7F, 0xFF};
    const auto refused = [](const Bytes& bytes, auto value) {
        MemoryStream in(bytes);
        try {
            in << value;
            ADD_FAILURE() << "read";
        } catch (const MIOException& failure) {
            EXPECT_STREQ(failure.what(), "a number is not finite");
        }
    };
    refused(nan, 0.0f);
    refused(infinity, MVector3());
    // A count of 2, then 1.0 and infinity: the bad number comes second, so checking just the first
    // element would miss it.
    Bytes floats{2, 0, 0, 0, 0, 0, 0x80, 0x3F};
    floats.insert(floats.end(), infinity.begin(), infinity.end());
    refused(floats, MVector<float>());
    EXPECT_EQ(Read<float>(lowest), -3.4028235e38f);
    MemoryStream out;
    float written = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NO_THROW(out << written) << "what is written is the writer's";
}

template <class T>
void ExpectRefusedBeforeAnyElement(const Bytes& count) {
    Bytes bytes = count;
    // Nine bytes follow the count. They must all remain unread, which shows that the count was
    // refused before any element was taken or any room filled.
    bytes.resize(count.size() + 9);
    MemoryStream in(bytes);
    T value;
    EXPECT_THROW(in << value, MIOException);
    EXPECT_TRUE(value.empty());
    EXPECT_EQ(in.GetBytesLeft(), 9u);
}

TEST(Stream, ACountThatCannotFitIsRefused) {
    ExpectRefusedBeforeAnyElement<MCString>({10, 0, 0, 0});
    // 0x80000000 units of two bytes are 2^32 bytes, which would wrap to 0 in 32 bits and seem to
    // fit. The set below does the same with 0x40000000 elements of four bytes.
    ExpectRefusedBeforeAnyElement<MString>({0, 0, 0, 0x80});
    ExpectRefusedBeforeAnyElement<MVector<int>>({3, 0, 0, 0});
    ExpectRefusedBeforeAnyElement<MVector<MCString>>({0xFF, 0xFF, 0xFF, 0xFF});
    ExpectRefusedBeforeAnyElement<MSet<int>>({0, 0, 0, 0x40});
    ExpectRefusedBeforeAnyElement<MTreeMap<float, float>>({2, 0, 0, 0});
    // Each of these takes more bytes than one: a vector its three floats, a text at least its count.
    ExpectRefusedBeforeAnyElement<MVector<MVector3>>({1, 0, 0, 0});
    ExpectRefusedBeforeAnyElement<MVector<MString>>({3, 0, 0, 0});
}

TEST(Stream, ABufferIsFilledToItsOwnSize) {
    MSafeRefCountPtr<IMResBuffer> buffer;
    MemoryStream in({1, 2, 3});
    // There is no buffer to say how much to read, so the assertion comes before any byte is
    // consumed.
    EXPECT_THROW(in << buffer, MAssertException);

    // The buffer takes two of the three bytes, and is written back without a count.
    buffer = MakeSafeRefCounted<MBlockResBuffer>(2u);
    in << buffer;
    MemoryStream out;
    out << buffer;
    EXPECT_EQ(out.Bytes(), (Bytes{1, 2}));
}

}  // namespace
