#include "pfs/FileSystemManager.h"

#include <gtest/gtest.h>

#include "pfs/CEnv.h"
#include "pfs/ReadLimits.h"
#include "support/base/LogCapture.h"
#include "support/pfs/MountedRoot.h"

using namespace std::string_literals;
using Zandrel::FileSystemManager;
using Zandrel::XBuffer;

TEST(FileSystemManager, DeliversWholeFilesAndUnscramblesTaggedOnes) {
    const MountedRoot root(MountedRoot::kWithData);
    const struct {
        std::string stored, delivered;
    } cases[] = {{"plain", "plain"}, {"ECYT", "ECYT"}, {"ECYT\x00\xff"s, "\xff\x00"s}};
    for (const auto& c : cases) {
        root.Write("/Dir/File.bin", c.stored);
        for (const char* path : {"/dir/file.bin", "DIR/File.bin", "\\dir\\file.bin"}) {
            XBuffer buffer;
            ASSERT_TRUE(FileSystemManager::GetInstance().GetFileImage(path, buffer)) << path;
            EXPECT_EQ(buffer.view(), c.delivered);
        }
    }
}

TEST(FileSystemManager, FailedReadsLeaveTheBufferAlone) {
    const MountedRoot root;
    root.Write("/dir/empty", "");
    for (const char* path : {"", "/missing", "/dir/empty", "/dir"}) {
        XBuffer buffer("old", 3);
        EXPECT_FALSE(FileSystemManager::GetInstance().GetFileImage(path, buffer)) << path;
        EXPECT_EQ(buffer.view(), "old");
    }
}

TEST(FileSystemManager, AFileLargerThanAWholeReadMayHoldIsRefusedByName) {
    const MountedRoot root;
    const LogCapture log;
    root.Write("/big.bin", std::string(1000, 'x'));
    PFS::ReadLimits::Set({.maxFileSize = 999});
    XBuffer buffer;
    EXPECT_FALSE(FileSystemManager::GetInstance().GetFileImage("/big.bin", buffer));
    EXPECT_EQ(PFS::CEnv::GetLastError(), PFS::kFileTooLarge);
    EXPECT_EQ(log.Count("/big.bin: 1000 bytes, more than a whole read may hold"), 1);
    PFS::ReadLimits::Set({});
    EXPECT_TRUE(FileSystemManager::GetInstance().GetFileImage("/big.bin", buffer));
}

TEST(FileSystemManager, ImagesAreSharedAndReadOnly) {
    const MountedRoot root;
    root.Write("/a", "abc");
    XBuffer buffer;
    ASSERT_TRUE(FileSystemManager::GetInstance().GetFileImage("/a", buffer));
    XBuffer copy = buffer;
    copy.octets().SetTick(7);
    copy.append("d", 1);
    copy.clear();
    EXPECT_EQ(copy.begin(), nullptr);
    EXPECT_EQ(copy.view(), "abc");
    EXPECT_EQ(copy.constbegin(), buffer.constbegin());
    EXPECT_EQ(buffer.octets().GetRef(), 2);
    EXPECT_EQ(buffer.octets().GetTick(), 7);
}
