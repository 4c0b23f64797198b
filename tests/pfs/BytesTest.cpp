#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "pfs/CEnv.h"
#include "pfs/CFileStream.h"
#include "pfs/MemoryFiles.h"
#include "support/pfs/ZipBuilder.h"

using namespace PFS;
using namespace std::string_literals;

namespace {

CDataBlock Block(std::string_view text) {
    return {text.data(), static_cast<unsigned>(text.size())};
}

std::string Text(const CDataBlock& block) {
    return std::string(DataBlockToImageData(block).View());
}

/// Writes a value through a stream, expects those bytes, and reads it back from them.
template <class Stream, class T>
void ExpectEncoding(const T& value, const std::string& bytes) {
    CMemFile file;
    Stream stream(file);
    stream << value;
    EXPECT_EQ(Text(file.GetDataBlock()), bytes);
    file.Seek(0, FSM_BEGIN);
    T read{};
    stream >> read;
    EXPECT_EQ(read, value);

    CMemFile cut(Block(bytes.substr(0, bytes.size() - 1)));
    EXPECT_THROW(Stream(cut) >> read, CFileStreamException);
}

}  // namespace

TEST(DataBlock, NoChangeShowsInCopiesOrImages) {
    const struct {
        std::function<void(CDataBlock&)> change;
        const char* result;
    } cases[] = {
        {[](CDataBlock& b) { b.GetData()[0] = 'x'; }, "xbc"},
        {[](CDataBlock& b) { b.Resize(2); }, "ab"},
        {[](CDataBlock& b) { b.Reserve(100), b.Append("d", 1); }, "abcd"},
        {[](CDataBlock& b) { b.Append(b); }, "abcabc"},
        {[](CDataBlock& b) { b.Unique(), b.Append(b); }, "abcabc"},
        {[](CDataBlock& b) { b.Assign(b.GetData() + 1, 2); }, "bc"},
        {[](CDataBlock& b) { b.Clear(); }, ""},
    };
    for (const auto& c : cases) {
        CDataBlock block = Block("abc");
        const CImageData image = DataBlockToImageData(block);
        EXPECT_EQ(image.GetData(), block.Bytes().data());
        c.change(block);
        EXPECT_EQ(block, Block(c.result));
        EXPECT_EQ(image.View(), "abc");
    }
}

TEST(DataBlock, RefusesSizesThatCannotBeMeant) {
    CDataBlock block(16);
    EXPECT_EQ(block, CDataBlock());
    try {
        block.Resize(kIoFailed);
        ADD_FAILURE();
    } catch (const std::invalid_argument& refusal) {
        EXPECT_STREQ(refusal.what(), "invalid argument: pass -1 as the data size! Resize");
    }
    block.Resize(16);
    EXPECT_THROW(block.Append("", 0xFFFFFFF8), std::bad_alloc);
}

TEST(MemoryFiles, AnImageFileStaysInsideItsImage) {
    CImageFile file(DataBlockToImageData(Block("0123456789")));
    EXPECT_EQ(file.Seek(10, FSM_BEGIN), 10u);
    EXPECT_EQ(file.Seek(-2, FSM_CURRENT), 8u);
    EXPECT_EQ(file.Seek(11, FSM_BEGIN), kSeekFailed);
    EXPECT_EQ(file.Seek(-11, FSM_END), kSeekFailed);
    char buffer[10] = {};
    EXPECT_EQ(file.Read(buffer, 4), 2u);
    EXPECT_STREQ(buffer, "89");
    EXPECT_FALSE(file.ReadAll(buffer, 9));
    EXPECT_EQ(CEnv::GetLastError(), -969);
    EXPECT_EQ(BaseFileToImageData(file).View(), "0123456789");
}

TEST(MemoryFiles, ADataFileOverwritesGrowsAndEnds) {
    CDataFile file(Block("abc"));
    file.Write("X", 1);
    file.Seek(2, FSM_BEGIN);
    file.Write("1234", 4);
    file.Seek(2, FSM_END);
    file.Write("!", 1);
    EXPECT_EQ(file.GetImage().View(), "Xb1234\0\0!"s);
    file.Seek(1, FSM_BEGIN);
    EXPECT_TRUE(file.SetEnd());
    EXPECT_EQ(file.GetImage().View(), "X");

    char byte;
    EXPECT_EQ(file.Read(&byte, 1), kIoFailed);
    EXPECT_EQ(CEnv::GetLastError(), -970);
    file.Seek(-2, FSM_BEGIN);
    EXPECT_EQ(file.Write("1234", 4), kIoFailed);
}

TEST(MemoryFiles, TransfersMoveEverythingOrFail) {
    const std::string data = SampleData(20000);
    CMemFile from(Block(data));
    CMemFile to;
    EXPECT_TRUE(CopyFileData(from, to));
    EXPECT_TRUE(to.GetImage().View() == data);

    std::string read(20001, '\0');
    to.Seek(0, FSM_BEGIN);
    EXPECT_FALSE(Zandrel::FRead(&to, read.data(), 20001));
    EXPECT_TRUE(read.starts_with(data));
    CImageFile readOnly;
    from.Seek(0, FSM_BEGIN);
    EXPECT_FALSE(CopyFileData(from, readOnly));
}

TEST(TypedStream, CompactSizes) {
    const std::pair<unsigned, std::string> cases[] = {{0x7F, "\x7f"},
                                                      {0x80, "\x80\x80"},
                                                      {0x3FFF, "\xbf\xff"},
                                                      {0x4000, "\xc0\0\x40\0"s},
                                                      {0x1FFFFFFF, "\xdf\xff\xff\xff"},
                                                      {0x20000000, "\xe0\x20\0\0\0"s}};
    for (const auto& [size, bytes] : cases) {
        CMemFile file;
        CFileStream(file).push_size(size);
        EXPECT_EQ(Text(file.GetDataBlock()), bytes);
        file.Seek(0, FSM_BEGIN);
        EXPECT_EQ(CFileStream(file).pop_size(), size);
    }
}

TEST(TypedStream, Encodings) {
    ExpectEncoding<CFileStream>(true, "\1");
    ExpectEncoding<CFileStream>(short{-2}, "\xfe\xff");
    ExpectEncoding<CFileStream>(-2L, "\xfe\xff\xff\xff");
    ExpectEncoding<CFileStream>(0x0102030405060708ULL, "\x08\7\6\5\4\3\2\1");
    ExpectEncoding<CFileStream>(1.0, "\0\0\0\0\0\0\xf0\x3f"s);
    ExpectEncoding<CFileStream>("a\x80"s, "\4a\0\x80\xff"s);
    ExpectEncoding<CFileStream>(Block("ab"), "\2ab");
    ExpectEncoding<CFileStreamLE>("ab"s, "\4\0\0\0a\0b\0"s);
    ExpectEncoding<CFileStreamLE>(-0.5, "\x78\xec\xff\xff\xff\xff\xff\xff\4");
    ExpectEncoding<CFileStreamBE>(0x01020304u, "\1\2\3\4");
    ExpectEncoding<CFileStreamBE>("ab"s, "\0\0\0\4\0a\0b"s);
    ExpectEncoding<CFileStreamBE>(1.5, "\0\0\0\0\0\0\x3a\x98\4"s);
}
