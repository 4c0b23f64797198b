/*
 * Tests how virtual paths find their way to mounts: which names the mount table accepts, which
 * mount serves a path, and how path points and base filters redirect a lookup. Files are written
 * into the sandbox natively, folders or packages of it are mounted, and the results are read
 * through virtual paths or checked on disk. The mount table and the last error are shared state,
 * so the order of mounts, calls and checks within a test matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "pfs/CEnv.h"
#include "pfs/CFile.h"
#include "pfs/CPacketFileSystem.h"
#include "pfs/Names.h"
#include "support/base/LogCapture.h"
#include "support/pfs/PfsSandbox.h"
#include "support/pfs/ZipBuilder.h"

using namespace PFS;
using namespace std::string_literals;

namespace {

/// The reason of an operation that should fail.
int Refusal(bool succeeded) {
    // The last error is consulted after a failure only, so a call that succeeds gives kOk whatever
    // code an earlier one left behind.
    return succeeded ? kOk : CEnv::GetLastError();
}

class MountTable : public testing::Test {
protected:
    /// Mounts the sandbox's folder of the same name as the point.
    void Mount(const std::string& point, unsigned flags = MF_NOMETA) {
        ASSERT_TRUE(CEnv::Mount(point, mBox.Path() + point, FS_NATIVE, flags));
    }

    PfsSandbox mBox;
};

}  // namespace

TEST_F(MountTable, RefusesBadNamesWithTheirCodeAndMessage) {
    LogCapture log;
    for (const char* point : {"", "/", "/Ext", "/ext/", "ext", "/a\\b"})
        EXPECT_EQ(Refusal(CEnv::Mount(point, mBox.Path(), FS_NATIVE, 0)), -997) << point;
    for (const char* device : {"", "./a", "/a\\b"})
        EXPECT_EQ(Refusal(CEnv::Mount("/ext", device, FS_NATIVE, 0)), -998) << device;
    for (const char* path : {"", "/", "a", "/a/"}) EXPECT_EQ(Refusal(CEnv::RemoveFile(path)), -981) << path;
    EXPECT_EQ(Refusal(CEnv::AddPathPoint("p", "/a")), -997);
    EXPECT_EQ(Refusal(CEnv::AddPathPoint("/p", "/A")), -964);
    // Each message ends with the offending name and a newline, so the six texts can be told apart,
    // and the count of one also catches a message logged twice. The Chinese ones call a directory,
    // device name, file name, PATH and mount point name illegal.
    for (const char* line : {" error : /Ext\n", "不合法的目录格式!/Ext\n", "不合法的设备名!./a\n",
                             "不合法的文件名格式!/a/\n", "不合法的PATH!p\n", "不合法的MOUNT点名称!/A\n"})
        EXPECT_EQ(log.Count(line), 1) << line;

    Mount("/ext");
    EXPECT_EQ(Refusal(CEnv::Mount("/ext", mBox.Path(), FS_NATIVE, 0)), -1000);
    EXPECT_EQ(Refusal(CEnv::Mount("/net", mBox.Path(), FS_INETHTTP, 0)), -996);
    EXPECT_EQ(Refusal(CEnv::Unmount("/net", true)), -995);
    EXPECT_EQ(Refusal(CFile().Open("/nowhere/a", FM_OPEN, FA_READ)), -992);
}

TEST_F(MountTable, TheDeepestMountServesTheNormalisedPath) {
    mBox.Write("ext/ui/a", "covered");
    mBox.Write("ext/uix/a", "outer");
    mBox.Write("ext/.hidden", "hidden");
    mBox.Write("skin/a", "inner");
    Mount("/ext");
    ASSERT_TRUE(CEnv::Mount("/ext/ui", mBox.Path("skin"), FS_NATIVE, MF_NOMETA));

    // The path is normalised before a mount is chosen: "/ext/uix/../ui/a" starts outside the inner
    // mount and must still end in it.
    for (const char* path :
         {"/ext/ui/a", "/EXT/Ui/A", "ext/ui/a", "//ext//ui/./a/.", "/ext\\ui\\a", "/ext/ui/b/../a", "/ext/uix/../ui/a"})
        EXPECT_EQ(ReadVirtualFile(path), "inner") << path;
    // /ext/uix begins with the letters of /ext/ui but is another folder, so a mount has to match
    // whole path components.
    EXPECT_EQ(ReadVirtualFile("/ext/uix/a"), "outer");
    EXPECT_EQ(ReadVirtualFile("/ext/.hidden"), "hidden");
}

TEST_F(MountTable, NoPathLeavesItsMount) {
    mBox.Write("secret", "s");
    mBox.Write("doc/secret", "s");
    mBox.Write("ext/sub/a", "a");
    Mount("/ext", MF_WRITABLE);
    Mount("/doc", MF_WRITABLE);
    CEnv::AddPathPoint("/p", "/ext");

    // A ".." may not remove the first component, even where the rest, such as /doc/secret, names a
    // mounted file. The last path keeps its zero byte through the s suffix; cut there, it would
    // name the existing /ext/sub/a.
    for (const std::string& path : {"/ext/../secret"s, "/ext/sub/../../secret"s, "/ext\\..\\secret"s,
                                    "/ext/../doc/secret"s, "/p/../doc/secret"s, "/../doc/secret"s, "/ext/sub/a\0/x"s}) {
        EXPECT_FALSE(CEnv::IsFileExisting(path)) << path;
        EXPECT_EQ(Refusal(WriteVirtualFile(path, "x")), kNoMountPoint) << path;
        EXPECT_EQ(Refusal(CEnv::RemoveFile(path)), kNoMountPoint) << path;
    }
    EXPECT_EQ(Refusal(CEnv::SetBaseFilter("/doc", "/ext/..")), kBadBaseFilter);
}

TEST_F(MountTable, PathPointsAreSearchedInOrder) {
    mBox.Write("a/both", "a");
    mBox.Write("b/both", "b");
    mBox.Write("b/x", "b");
    mBox.Write("p/own", "p");
    // The points are added as a, b but mounted as b, a, so finding "a" in both shows that the
    // order of adding counts. /unmounted has no mount and must be passed over.
    for (const char* point : {"/unmounted", "/a", "/b"}) CEnv::AddPathPoint("/p", point);
    for (const char* point : {"/b", "/a", "/p"}) Mount(point);

    EXPECT_EQ(ReadVirtualFile("/p/both"), "a");
    EXPECT_EQ(ReadVirtualFile("/p/x"), "b");
    EXPECT_EQ(ReadVirtualFile("/p/own"), "p");
    EXPECT_FALSE(CEnv::IsFileExisting("/px"));
}

TEST_F(MountTable, AnEnabledFilterOverlaysItsMount) {
    mBox.Write("ui/a", "old");
    mBox.Write("ui/b", "old");
    mBox.Write("doc/patch/a", "new");
    Mount("/ui");
    Mount("/doc");
    ASSERT_TRUE(CEnv::SetBaseFilter("/ui", "/doc/patch"));
    EXPECT_EQ(ReadVirtualFile("/ui/a"), "old");
    CEnv::EnableBaseFilter(true);
    EXPECT_EQ(ReadVirtualFile("/ui/a"), "new");
    EXPECT_EQ(ReadVirtualFile("/ui/b"), "old");

    // A filter outside every mount sends even the paths of deeper mounts to the filtered one.
    mBox.Write("ui/deep/a", "filtered");
    ASSERT_TRUE(CEnv::Mount("/ui/deep", mBox.Path("doc/patch"), FS_NATIVE, MF_NOMETA));
    // With the filter inside a mount, the deeper mount still serves its own paths, here from
    // doc/patch/a.
    EXPECT_EQ(ReadVirtualFile("/ui/deep/a"), "new");
    ASSERT_TRUE(CEnv::SetBaseFilter("/ui", "/nowhere"));
    EXPECT_EQ(ReadVirtualFile("/ui/deep/a"), "filtered");
}

TEST_F(MountTable, OptionsAreCheckedAndReadBack) {
    Mount("/ext");
    // The rows run in order on one mount table, and readBack is what the option holds after the
    // attempt. A refused value leaves the old one: the version stays 1.0 through three bad values
    // until 1.1 is accepted. An empty readBack means that GetOption must fail as well.
    const struct {
        int group;
        const char *name, *value;
        int code;
        const char* readBack;
    } cases[] = {
        {0, "base-filter", "yes", -1197, "false"},
        {0, "base-filter", "1", 0, "true"},
        {0, "other", "1", -1198, ""},
        {2, "base-filter", "1", -1198, ""},
        {7, "base-filter", "1", -1199, ""},
        {10, "/ext", "/ext", -1098, ""},
        {10, "/ext", "/Patch", -1098, ""},
        {10, "/none", "/patch", -1099, ""},
        {10, "/ext", "/patch", 0, "/patch"},
        {11, "/ext", "1.2", -1197, "1.0"},
        {11, "/ext", "2.0", -1197, "1.0"},
        {11, "/ext", "1.", -1197, "1.0"},
        {11, "/ext", "1.1", 0, "1.1"},
        {11, "/none", "1.1", -1198, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << ' ' << c.name << '=' << c.value);
        EXPECT_EQ(Refusal(CEnv::SetOption(c.group, c.name, c.value)), c.code);
        std::string value;
        EXPECT_EQ(CEnv::GetOption(c.group, c.name, value), *c.readBack != '\0');
        EXPECT_EQ(value, c.readBack);
    }

    ASSERT_EQ(CPacketFileSystem::GetInstance().SetBaseFilesMetaVersion("/", "1.1"), kOk);
    Mount("/later");
    EXPECT_EQ(CPacketFileSystem::GetInstance().FindMounted("/later")->GetFilesMetaVersion(), 0x101);
}

TEST_F(MountTable, OpenFilesAndEveryMountOnTopKeepAMountBusy) {
    mBox.Write("ext/save/a", "a");
    Mount("/ext");
    for (const char* point : {"/one", "/two"}) ASSERT_TRUE(CEnv::Mount(point, "/ext/save", FS_NATIVE, 0));
    {
        CFile file;
        ASSERT_TRUE(file.Open("/one/a", FM_OPEN, FA_READ));
        EXPECT_EQ(Refusal(CEnv::Unmount("/one", false)), kBusy);
    }
    // A failed open must give back its hold on the mount, or the next Unmount would be refused.
    EXPECT_FALSE(CFile().Open("/one/missing", FM_OPEN, FA_READ));
    EXPECT_TRUE(CEnv::Unmount("/one", false));
    EXPECT_EQ(Refusal(CEnv::Unmount("/ext", false)), kBusy);
    EXPECT_TRUE(CEnv::Unmount("/two", false));
    EXPECT_TRUE(CEnv::Unmount("/ext", false));
}

TEST_F(MountTable, NamesConvertThroughMountedDirectoriesButNotPackages) {
    mBox.Write("ext/save/a", "a");
    mBox.Write("ext/p.zip", ZipBuilder().Stored("dir/", "").Build());
    Mount("/ext");
    ASSERT_TRUE(CEnv::Mount("/doc", "/ext/save", FS_NATIVE, 0) && CEnv::Mount("/zip", "/ext/p.zip", FS_RUNZIP, 0) &&
                CEnv::Mount("/inzip", "/zip/dir", FS_NATIVE, 0));

    // A mounted package is itself a native file, but what lies inside it has no native name. An
    // empty expectation stands for that refusal, -986.
    const std::pair<const char*, std::string> toNative[] = {{"/ext", mBox.Path("ext")},
                                                            {"/doc/a", mBox.Path("ext/save/a")},
                                                            {"/zip", mBox.Path("ext/p.zip")},
                                                            {"/zip/dir", ""},
                                                            {"/inzip/a", ""},
                                                            {"/none/a", ""}};
    for (const auto& [path, expected] : toNative) {
        std::string native;
        EXPECT_EQ(Refusal(CEnv::PFSFileNameToNativeFileName(path, native)), expected.empty() ? -986 : 0) << path;
        EXPECT_EQ(native, expected);
    }

    std::string path;
    // Capitals and backslashes are accepted, and of the two mounts that hold the file the deeper
    // one, /doc, gives the name.
    EXPECT_TRUE(CEnv::NativeFileNameToPFSFileName(mBox.Path("EXT\\Save\\A"), path));
    EXPECT_EQ(path, "/doc/a");
    EXPECT_EQ(Refusal(CEnv::NativeFileNameToPFSFileName(mBox.Path("extra/a"), path)), -986);
}

TEST_F(MountTable, ConversionEndsWhenAMountPointLooksLikeItsOwnDirectory) {
    // The native result again reads as a path below this mount point, so converting until no mount
    // matches would not end. Points with capitals are refused, so the sandbox's path must have
    // none.
    ASSERT_TRUE(CEnv::Mount(mBox.Path(), mBox.Path(), FS_NATIVE, MF_NOMETA));
    std::string converted;
    EXPECT_TRUE(CEnv::PFSFileNameToNativeFileName(mBox.Path("a"), converted));
    EXPECT_EQ(converted, mBox.Path("a"));
    EXPECT_TRUE(CEnv::NativeFileNameToPFSFileName(mBox.Path("b"), converted));
    EXPECT_EQ(converted, mBox.Path("b"));
}

TEST_F(MountTable, CopiesBytesAndMetaInformation) {
    const std::string data = SampleData(100000);
    mBox.Write("doc/a", data);
    mBox.Write("doc/old", "old");
    Mount("/doc", MF_WRITABLE);
    CMetaInfo info;
    info.SetCRC32(7);
    CEnv::AddFileMetaInfo("/doc/a", info);

    EXPECT_EQ(Refusal(CEnv::FileCopy("/doc/a", "/doc/old", true)), -987);
    EXPECT_FALSE(CEnv::FileCopy("/doc/missing", "/doc/old", false));
    EXPECT_EQ(mBox.Read("doc/old"), "old");

    EXPECT_TRUE(CFile::CopyFile("doc/a", "doc/new/b", true));
    EXPECT_TRUE(CEnv::FileCopyWithoutWMeta("/doc/a", "/doc/old", false));
    EXPECT_TRUE(mBox.Read("doc/new/b") == data && mBox.Read("doc/old") == data);
    EXPECT_TRUE(CEnv::GetFileMetaInfo("/doc/new/b", info) && info.GetCRC32() == 7);
    // info still holds 7 from the line before, so the 0 must come from this call.
    EXPECT_TRUE(CEnv::GetFileMetaInfo("/doc/old", info) && info.GetCRC32() == 0);
}

TEST_F(MountTable, CopyingAFileOntoItselfIsRefusedUnderEveryName) {
    std::filesystem::create_symlink(mBox.Write("doc/sub/a", "precious"), mBox.Path("doc/link"));
    Mount("/doc", MF_WRITABLE);
    ASSERT_TRUE(CEnv::Mount("/inner", "/doc/sub", FS_NATIVE, MF_WRITABLE) &&
                CEnv::Mount("/again", mBox.Path("doc/sub"), FS_NATIVE, MF_WRITABLE));
    // False permits replacing an existing target, so the refusal shows that both names were
    // recognised as one file. Opening the target for writing first could empty the source.
    for (const char* alias : {"/doc/sub/a", "/DOC//sub/./A", "/inner/a", "/again/a", "/doc/link"})
        EXPECT_EQ(Refusal(CEnv::FileCopy("/doc/sub/a", alias, false)), kDestinationExists) << alias;
    EXPECT_EQ(mBox.Read("doc/sub/a"), "precious");
}

TEST(Names, CompareIgnoringCase) {
    EXPECT_EQ(PFS::wcscasecmp("aBc", "AbC"), 0);
    EXPECT_EQ(PFS::wcscasecmp("aB", "Ad"), -2);
    // Against the end of the string, a 0, the letter keeps its case: 0 - 66, not 0 - 98.
    EXPECT_EQ(PFS::wcscasecmp("a", "aB"), -'B');
    // The byte 0xff counts as -1, a signed char, and 'a' is not raised to 'A': -1 - 97 = -98.
    EXPECT_EQ(PFS::wcscasecmp("\xff", "a"), -1 - 'a');
    EXPECT_EQ(PFS::wcsncasecmp("abX", "ABY", 2), 0);
}
