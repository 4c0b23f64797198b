#include <gtest/gtest.h>

#include "base/stream/MIOException.h"
#include "pfs/streams/MBufferStream.h"
#include "pfs/streams/MFileStreamManager.h"
#include "support/base/LogCapture.h"
#include "support/pfs/MountedRoot.h"

using namespace Fennibar;
using Origin = MStream::_ESeekOrig;

namespace {

/// Every write to it fails for lack of space.
constexpr const char* kFullDevice = "/dev/full";

std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

std::string ReadFrom(MStream& stream, unsigned count) {
    std::string bytes(count, '?');
    stream.SerializeBlock(bytes.data(), count);
    return bytes;
}

int WriteTo(MStream& stream, std::string bytes) {
    return stream.SerializeBlock(bytes.data(), static_cast<unsigned>(bytes.size()));
}

/// The message and count of the MIOException that `transfer` throws.
template <class Transfer>
std::pair<std::string, int> FailureOf(Transfer transfer) {
    try {
        transfer();
    } catch (const MIOException& failure) {
        return {failure.what(), failure.GetTransferred()};
    }
    return {"nothing was thrown", -1};
}

class FileStream : public testing::Test {
protected:
    MountedRoot mRoot;
    MFileStreamManager& mStreams = *MFileStreamManager::GetInstance();
};

}  // namespace

TEST_F(FileStream, BufferedReadsCrossBlocksAndThrowAtTheEnd) {
    const std::string file = Pattern(2 * kDefaultStreamBufferSize + 6);
    mRoot.Write("/a.bin", file);
    const auto in = mStreams.CreateDefaultFileInputStream("/a.bin");
    EXPECT_EQ(in->GetFileSize(), file.size());

    std::string read;
    while (in->GetBytesLeft() >= 3) read += ReadFrom(*in, 3);
    EXPECT_EQ(read, file.substr(0, file.size() - 2));
    EXPECT_EQ(FailureOf([&] { ReadFrom(*in, 3); }), std::pair(std::string("Stream reaches end."), 2));
    EXPECT_EQ(ReadFrom(*mStreams.CreateDefaultFileInputStream("/a.bin"), file.size()), file);
}

TEST_F(FileStream, FilesThatDoNotOpenGiveInvalidStreams) {
    for (const int type : {FST_Input, FST_BufferedInput, FST_ZipInput}) {
        const auto in = mStreams.CreateFileInputStream(type, "/missing.bin");
        EXPECT_FALSE(in->IsValid());
        EXPECT_EQ(in->GetFileSize(), 0u);
        EXPECT_EQ(in->Tell(), -1);
    }
    for (const int type : {FST_Output, FST_BufferedOutput, FST_ZipOutput}) {
        EXPECT_FALSE(mStreams.CreateFileOutputStream(type, mRoot.Path("no/folder"))->IsValid());
    }
}

TEST_F(FileStream, DirectInputSeeksWithinTheFile) {
    mRoot.Write("/a.bin", "0123456789");
    const auto in = mStreams.CreateFileInputStream(FST_Input, "/a.bin");
    const struct {
        Origin origin;
        int offset;
        bool moves;
        int position;
    } steps[] = {
        {Origin::End, 4, true, 6},      {Origin::End, -1, false, 6},           {Origin::Start, 10, true, 10},
        {Origin::Start, 11, false, 10}, {Origin::Current, INT_MAX, false, 10}, {Origin::Current, -2, true, 8},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(in->Seek(step.origin, step.offset), step.moves) << &step - steps;
        EXPECT_EQ(in->Tell(), step.position) << &step - steps;
    }
    EXPECT_EQ(ReadFrom(*in, 4), "89??");
    EXPECT_THROW(in->Seek(static_cast<Origin>(3), 0), MAssertException);
}

TEST_F(FileStream, WrittenBytesReachTheFileWhenTheStreamDies) {
    for (const size_t size : {100u, kDefaultStreamBufferSize, 3 * kDefaultStreamBufferSize + 1}) {
        WriteTo(*mStreams.CreateDefaultFileOutputStream(mRoot.Path("out")), Pattern(size));
        EXPECT_EQ(mRoot.Read("out"), Pattern(size));
    }
    {
        const auto out = mStreams.CreateFileOutputStream(FST_Output, mRoot.Path("out"));
        EXPECT_EQ(WriteTo(*out, "abcdef"), 6);
        EXPECT_TRUE(out->Seek(Origin::End, -2));
        EXPECT_EQ(out->Tell(), 4);
        WriteTo(*out, "X");
    }
    MFileIOStream in(mRoot.Path("out"), true);
    EXPECT_EQ(ReadFrom(in, 5), "abcdX");
    EXPECT_EQ(in.GetBytesLeft(), 1u);
    EXPECT_EQ(FailureOf([&] { ReadFrom(in, 2); }).first, mRoot.Path("out") + " read/write failed.");
}

TEST_F(FileStream, AShortWriteIsNeverSilent) {
    const std::string large = Pattern(3 * kDefaultStreamBufferSize);
    EXPECT_EQ(FailureOf([&] { WriteTo(*mStreams.CreateFileOutputStream(FST_Output, kFullDevice), large); }).first,
              "/dev/full write failed.");
    EXPECT_EQ(FailureOf([&] { WriteTo(*mStreams.CreateDefaultFileOutputStream(kFullDevice), large); }),
              std::pair(std::string("Not all data written to stream."), int{kDefaultStreamBufferSize}));

    const LogCapture log;
    WriteTo(*mStreams.CreateDefaultFileOutputStream(kFullDevice), "fails only on closing");
    EXPECT_TRUE(log.Contains("/dev/full write failed."));
}

TEST_F(FileStream, FramedFilesAreRecognisedButHaveNoCodec) {
    EXPECT_THROW(WriteTo(*mStreams.CreateFileOutputStream(FST_ZipOutput, mRoot.Path("out")), "x"), MAssertException);
    EXPECT_EQ(mRoot.Read("out"), std::string("ZIP\0", 4));

    mRoot.Write("/framed", "ZIP!data");
    mRoot.Write("/plain", "ZI-data");
    EXPECT_THROW(ReadFrom(*mStreams.CreateFileInputStream(FST_ZipInput, "/framed"), 1), MAssertException);
    EXPECT_EQ(ReadFrom(*mStreams.CreateFileInputStream(FST_ZipInput, "/plain"), 7), "ZI-data");
}

TEST_F(FileStream, RegisteredPrototypesServeTheirTypeAndCannotThrowOut) {
    struct Throwing : MFileInputStream {
        MFileInputStreamPtr CreateInstance(const MString&) const override { throw std::bad_alloc(); }
    };
    constexpr int kType = 7;
    const auto prototype = MakeSafeRefCounted<Throwing>();
    mRoot.Write("/a.bin", "a");

    EXPECT_FALSE(mStreams.RegisterFileInputStream(FST_BufferedInput, prototype));
    EXPECT_FALSE(mStreams.RegisterFileInputStream(kType, nullptr));
    EXPECT_FALSE(mStreams.SetDefaultFileInputStreamType(kType));
    EXPECT_FALSE(mStreams.CreateFileInputStream(kType, "/a.bin"));
    EXPECT_TRUE(mStreams.CreateDefaultFileInputStream("/a.bin")->IsValid());

    ASSERT_TRUE(mStreams.RegisterFileInputStream(kType, prototype));
    EXPECT_TRUE(mStreams.SetDefaultFileInputStreamType(kType));
    EXPECT_FALSE(mStreams.CreateDefaultFileInputStream("/a.bin")->IsValid());

    mStreams.SetDefaultFileInputStreamType(FST_BufferedInput);
    EXPECT_EQ(mStreams.UnregisterFileInputStream(kType), prototype);
    EXPECT_FALSE(mStreams.UnregisterFileInputStream(kType));
}
