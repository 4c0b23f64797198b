/*
 * Reads files through a reader supplied by the host program. A prototype is registered under a
 * type number; for each file the stream side asks it for an instance, reads through that and
 * releases it when done. TableInput plays the host, serving bytes from a map and counting
 * instances made and released. The registry and the default stream type are process-wide, so the
 * fixture puts both back after each test.
 */
#include "framework/host/GFileInput.h"

#include <map>

#include <gtest/gtest.h>

#include "base/stream/MIOException.h"
#include "pfs/streams/MFileStreamManager.h"

namespace Fennibar {
namespace {

constexpr int kHostType = 77;

/// Serves files from a table; counts the readers it made and released.
class TableInput final : public GFileInput {
public:
    // Kept outside the readers, because they delete themselves and the totals must survive them.
    struct Counts {
        int made = 0, released = 0;
    };

    // The defaults make the prototype, which has no content and is not valid; CreateInstance fills
    // both in for a real file.
    TableInput(const std::map<std::string, std::string>& files, Counts& counts, std::string content = {},
               bool valid = false)
        : mFiles(files), mCounts(counts), mContent(std::move(content)), mValid(valid) {}

    GFileInput* CreateInstance(const MString& path) override {
        ++mCounts.made;
        const auto found = mFiles.find(path.c_str());
        // A missing file still gives a reader, one whose IsValid is false, so it has to be
        // released like any other.
        return new TableInput(mFiles, mCounts, found == mFiles.end() ? "" : found->second, found != mFiles.end());
    }
    void Release() override {
        ++mCounts.released;
        // The reader ends here, so no member may be touched after this statement.
        delete this;
    }
    bool Read(unsigned char* buffer, unsigned size) override {
        // A read gives all the bytes or none. With 6 bytes and 4 already read, asking for 4 more
        // fails and leaves the position at 4.
        if (mRead + size > mContent.size()) return false;
        std::copy_n(mContent.data() + mRead, size, buffer);
        mRead += size;
        return true;
    }
    unsigned GetFileSize() override { return static_cast<unsigned>(mContent.size()); }
    bool IsValid() override { return mValid; }

private:
    const std::map<std::string, std::string>& mFiles;
    Counts& mCounts;
    std::string mContent;
    bool mValid;
    size_t mRead = 0;
};

class HostFileInput : public testing::Test {
protected:
    ~HostFileInput() override {
        // The default type is reset before the prototype that it may name is removed.
        MFileStreamManager::GetInstance()->SetDefaultFileInputStreamType(FST_BufferedInput);
        // A prototype still registered at the end is deleted here, so it must come from new. A
        // test that registers a local object has to unregister it itself.
        if (GFileInput* prototype = GFileInput::Unregister(kHostType)) delete prototype;
    }

    std::map<std::string, std::string> mFiles{{"/a.bin", "abcdef"}};
    TableInput::Counts mCounts;
};

TEST_F(HostFileInput, StreamsOfTheTypeReadThroughTheHostAndReleaseTheirReaders) {
    auto* const prototype = new TableInput(mFiles, mCounts);
    ASSERT_TRUE(GFileInput::Register(kHostType, prototype));
    {
        const auto stream = MFileStreamManager::GetInstance()->CreateFileInputStream(kHostType, "/a.bin");
        ASSERT_TRUE(stream && stream->IsValid());
        EXPECT_EQ(stream->GetFileSize(), 6u);
        unsigned char bytes[4] = {};
        EXPECT_EQ(stream->Serialize(bytes, 4), 4);
        EXPECT_EQ(std::string(bytes, bytes + 4), "abcd");
        // The refused read comes back as 0 bytes, not as the two that remain.
        EXPECT_EQ(stream->Serialize(bytes, 4), 0) << "only two bytes are left";
    }
    EXPECT_EQ(mCounts.made, 1);
    EXPECT_EQ(mCounts.released, 1);

    EXPECT_EQ(GFileInput::Unregister(kHostType), prototype);
    EXPECT_EQ(mCounts.released, 1) << "the prototype is the caller's again";
    delete prototype;
}

TEST_F(HostFileInput, UnknownTypesGiveNothing) {
    EXPECT_EQ(GFileInput::Unregister(kHostType + 1), nullptr);
    EXPECT_FALSE(GFileInput::SetDefaultType(kHostType + 1));
}

TEST_F(HostFileInput, AFileExistsWhenTheDefaultReaderCanReadIt) {
    ASSERT_TRUE(GFileInput::Register(kHostType, new TableInput(mFiles, mCounts)));
    // IsFileExist asks the default reader, so without this line the table would not be consulted.
    ASSERT_TRUE(GFileInput::SetDefaultType(kHostType));
    EXPECT_TRUE(IsFileExist("/a.bin"));
    EXPECT_FALSE(IsFileExist("/missing.bin"));
    // The reader made for the missing file has to be released as well.
    EXPECT_EQ(mCounts.released, mCounts.made);
}

TEST_F(HostFileInput, AFileIsMissingWhenTheDefaultReaderThrowsForIt) {
    /// Throws for every file.
    struct ThrowingInput final : GFileInput {
        // The exception must not leave IsFileExist; it counts as "no such file".
        GFileInput* CreateInstance(const MString& path) override { throw MIOException(path + " is not there", 0); }
        void Release() override {}
        bool Read(unsigned char*, unsigned) override { return false; }
        unsigned GetFileSize() override { return 0; }
        bool IsValid() override { return false; }
    } prototype;
    ASSERT_TRUE(GFileInput::Register(kHostType, &prototype));
    ASSERT_TRUE(GFileInput::SetDefaultType(kHostType));
    EXPECT_FALSE(IsFileExist("/a.bin"));
    // The prototype is a local object, so it is taken out of the registry before the fixture could
    // delete it.
    EXPECT_EQ(GFileInput::Unregister(kHostType), &prototype);
}

}  // namespace
}  // namespace Fennibar
