/*
 * Exercises an index block through its stream operators, in both directions. Blocks come from the
 * Python writer or are laid out by hand, go through ReadBlock, and are judged by index size, count
 * and values, or by the assertion that reading them raises. The last test writes one object twice
 * to show that writing leaves nothing behind that changes the next write.
 */
#include <gtest/gtest.h>

#include "base/log/MAssert.h"
#include "mesh/data/MIndexData.h"
#include "support/base/MemoryStream.h"
#include "support/scene/FormatFiles.h"

using namespace Fennibar;

namespace {

MIndexData ReadBlock(const Bytes& bytes) {
    MemoryStream in(bytes);
    MIndexData data;
    in << data;
    return data;
}

}  // namespace

TEST(IndexData, BlocksReadAsTheirByteSizePerIndexSays) {
    const NamedBytes blocks = RunFormats(R"(
from formats.mesh import index_block
emit("short", index_block([1, 2, 3, 4, 5, 65535], 2))
emit("long", index_block([1, 2, 3, 4, 5, 70000], 4))
emit("empty", index_block([], 2))
)");
    const MIndexData shortIndices = ReadBlock(blocks.at("short"));
    EXPECT_EQ(shortIndices.GetIndexSize(), 2);
    EXPECT_EQ(shortIndices.GetIndexCount(), 6);
    EXPECT_EQ(shortIndices.GetIndexAt(5), 65535);
    const MIndexData longIndices = ReadBlock(blocks.at("long"));
    EXPECT_EQ(longIndices.GetIndexSize(), 4);
    EXPECT_EQ(longIndices.GetIndexAt(5), 70000);
    // Index 6 is one past the end and -1 is before the start; both answer -1 instead of asserting.
    EXPECT_EQ(longIndices.GetIndexAt(6), -1);
    EXPECT_EQ(longIndices.GetIndexAt(-1), -1);
    const MIndexData empty = ReadBlock(blocks.at("empty"));
    // With no indices there are no bytes to divide among them, so the size reads as 0 although the
    // writer was asked for 2.
    EXPECT_EQ(empty.GetIndexSize(), 0);
    EXPECT_EQ(empty.GetIndexCount(), 0);
}

TEST(IndexData, BlocksWhoseSizeDoesNotFitTheCountAreRefused) {
    auto block = [](unsigned count, unsigned size) {
        // The header is 12 bytes: four left at zero, the count at offset 4 and the byte size at
        // offset 8. The payload follows, so count 6 with size 18 means three bytes an index.
        Bytes bytes(12 + size, 0);
        std::memcpy(bytes.data() + 4, &count, 4);
        std::memcpy(bytes.data() + 8, &size, 4);
        return bytes;
    };
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"three bytes an index", block(6, 18)},
        {"a count without bytes", block(6, 0)},
        {"bytes without a count", block(0, 12)},
        {"eight bytes an index", block(1, 8)},
    };
    for (const auto& c : cases) EXPECT_THROW(ReadBlock(c.bytes), MAssertException) << c.what;
}

TEST(IndexData, WritingTwiceGivesTheSameBytesWithAZeroFlag) {
    MIndexData data = ReadBlock(RunFormats(R"(
from formats.mesh import index_block
emit("block", index_block([0, 1, 2], 2))
)")
                                    .at("block"));
    // Setting the flag gives the first write something to clear. That write puts out four zero
    // bytes and leaves the object's own flag at 0.
    data.SetDynamic(1);
    MemoryStream first, second;
    first << data;
    EXPECT_EQ(data.IsDynamic(), 0);
    second << data;
    EXPECT_EQ(first.Bytes(), second.Bytes());
    EXPECT_EQ(Bytes(first.Bytes().begin(), first.Bytes().begin() + 4), Bytes(4, 0));
}
