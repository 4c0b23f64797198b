#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <thread>

#include "packs/CMountManager.h"
#include "pfs/CEnv.h"
#include "pfs/CFile.h"
#include "support/base/LogCapture.h"
#include "support/pfs/PfsSandbox.h"
#include "support/platform/RunCommand.h"
#include "xml/Types.h"

using PFS::CEnv;

namespace {

/// The sandbox is mounted at "/ext".
class MountConfiguration : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CEnv::Mount("/ext", mFiles.Path(), PFS::FS_NATIVE, 0)); }

    int Perform(const std::string& entries) {
        mFiles.Write("mount.lmx", "<any>\n" + entries + "\n</any>");
        return mManager.MountDevicesFromXML("/ext/mount.lmx");
    }

    void Run(const std::string& command) {
        const CommandResult result = RunCommand("cd " + mFiles.Path() + " && " + command);
        ASSERT_EQ(result.status, 0) << result.output;
    }

    LogCapture mLog;
    PfsSandbox mFiles;
    PFSX::CMountManager mManager;
};

/// One set of files, packed by each tool and in each way, and every package mounted under its own name.
class ForeignPackagesThreads : public MountConfiguration {
protected:
    void SetUp() override {
        MountConfiguration::SetUp();
        std::string noise, prose;
        for (uint32_t state = 1; noise.size() < 150'000;) noise += char((state = state * 1664525 + 1013904223) >> 24);
        for (int line = 0; line < 20'000; ++line) prose += "line " + std::to_string(line) + '\n';
        mContents = {{"empty", ""}, {"one", "1"}, {"art/noise.bin", noise}, {"art/deep/中文.txt", prose}};
        for (const auto& [name, bytes] : mContents) mFiles.Write("files/" + name, bytes);

        mFiles.Write("pack.py", R"py(
import pathlib, zipfile
def pack(name, method, root, pattern):
    with zipfile.ZipFile(name, 'w', method) as package:
        for path in pathlib.Path(root).glob(pattern):
            package.write(path, path.relative_to(root))
pack('stored.pfs', zipfile.ZIP_STORED, 'files', '**/*')
pack('deflated.mp4', zipfile.ZIP_DEFLATED, 'files', '**/*')
pack('outer_stored.pfs', zipfile.ZIP_STORED, '.', 'deflated.mp4')
pack('outer_deflated.pfs', zipfile.ZIP_DEFLATED, '.', 'stored.pfs')
variant = pathlib.Path('deflated.mp4').read_bytes()
for standard, own in (b'PK\3\4', b'PFSH'), (b'PK\1\2', b'PFSF'), (b'PK\5\6', b'PFSD'):
    variant = variant.replace(standard, own)
pathlib.Path('variant.pfs').write_bytes(variant)
)py");
        Run("export LC_ALL=C.UTF-8 && python3 pack.py && jar --create --file jar.pfs -C files . && "
            "cd files && zip -qr ../zip.pfs . && zip -qr0 ../zip0.pfs .");

        std::string entries =
            R"(<mount device="/ext/outer_stored" dir="/os"/><mount device="/ext/outer_deflated" dir="/od"/>)";
        for (const auto& [device, dir] : kMounts) entries += "<mount device=\"" + device + "\" dir=\"" + dir + "\"/>";
        ASSERT_EQ(Perform(entries), 0);
    }

    void ExpectEverythingReadsBack() const {
        for (const auto& [device, dir] : kMounts) {
            for (const auto& [name, bytes] : mContents) {
                EXPECT_TRUE(ReadVirtualFile(dir + '/' + name) == bytes) << name << " of " << device;
            }
        }
    }

    const std::vector<std::pair<std::string, std::string>> kMounts = {
        {"/ext/stored", "/a"}, {"/ext/deflated", "/b"}, {"/ext/variant", "/c"}, {"/ext/jar", "/d"},  {"/ext/zip", "/e"},
        {"/ext/zip0", "/f"},   {"/os/deflated", "/g"},  {"/od/stored", "/h"},   {"/ext/files", "/i"}};
    std::map<std::string, std::string> mContents;
};

}  // namespace

TEST_F(ForeignPackagesThreads, ReadBackByteForByteFromTwoThreads) {
    std::thread other([this] { ExpectEverythingReadsBack(); });
    ExpectEverythingReadsBack();
    other.join();
    EXPECT_TRUE(mManager.Unmount());
}

TEST_F(MountConfiguration, PrefersAPackageToADisguisedOneToTheDirectory) {
    for (const char* kind : {"pfs", "mp4"}) {
        mFiles.Write("data/which", kind);
        Run(std::string("zip -qj data.") + kind + " data/which");
    }
    mFiles.Write("data/which", "directory");
    for (const std::string expected : {"pfs", "mp4", "directory"}) {
        EXPECT_EQ(Perform(R"(<MOUNT device="/ext/data" dir="/data"/>)"), 0);
        EXPECT_EQ(ReadVirtualFile("/data/which"), expected);
        EXPECT_TRUE(mManager.Unmount());
        std::filesystem::remove(mFiles.Path("data." + expected));
    }
}

TEST_F(MountConfiguration, AWritablePackageIsCommittedWhenUnmounted) {
    mFiles.Write("patch.pfs", "");
    const std::string writable = R"(<mount device="/ext/patch" dir="/patch" mt="1"/>)";
    EXPECT_EQ(Perform(writable), PFS::kReadOnly);
    ASSERT_TRUE(CEnv::Unmount("/ext", false) && CEnv::Mount("/ext", mFiles.Path(), PFS::FS_NATIVE, PFS::MF_WRITABLE));
    ASSERT_EQ(Perform(writable), 0);
    EXPECT_TRUE(WriteVirtualFile("/patch/ui/a", "patched") && mManager.Unmount());
    EXPECT_EQ(RunCommand("unzip -p " + mFiles.Path("patch.pfs") + " ui/a").output, "patched");
}

TEST_F(MountConfiguration, SetsFiltersOptionsAndPathPoints) {
    for (const char* name : {"base/a", "base/b", "patch/a", "extra/c", "hidden/d"}) mFiles.Write(name, name);
    EXPECT_EQ(Perform(R"(
        <Option name="base-filter" value="true"/>
        <mount device="/ext/patch" dir="/patch"/>
        <mount device="/ext/base" dir="/base" filter="/patch"/>
        <mount device="/ext/extra" dir="/extra" filter="bad"/>
        <mount device="/ext/hidden" dir="/hidden"/>
        <!--mount--> <unknown/>
        <path name="/all"><point dir="/base"/><point dir="/extra"/><Point dir="/hidden"/></path>)"),
              0);
    EXPECT_EQ(ReadVirtualFile("/base/a"), "patch/a");
    EXPECT_EQ(ReadVirtualFile("/all/b"), "base/b");
    EXPECT_EQ(ReadVirtualFile("/all/c"), "extra/c");
    EXPECT_FALSE(CEnv::IsFileExisting("/all/d"));
    EXPECT_TRUE(mLog.Contains("WARN: set base filter for /extra as bad failed!\n"));
}

TEST_F(MountConfiguration, AnswersTheLastFailureThatIsNotIgnorable) {
    mFiles.Write("broken.pfs", "not a package, though long enough to be one");
    const std::string broken = R"(<mount device="/ext/broken" dir="/broken"/>)", badOption = R"(<option group="5"/>)";
    const struct {
        std::string entries;
        int code;
        const char* logged;
    } cases[] = {
        {broken + R"(<option name="base-filter" value="false"/>)", PFS::kBadPackage,
         "ERROR: Mount /ext/broken to /broken failed!\n"},
        {broken + badOption, PFS::kBadOptionGroup, "ERROR: Mount"},
        {R"(<mount device="/ext/broken" dir="/broken" mt="16"/>)", 0, nullptr},
        {R"(<option group="05" name="n" value="v" ignorable="TRUE"/>)", 0,
         "WARN: invalid option: group=\"05\" name=\"n\" value=\"v\".\n"},
        {"<unclosed>", XMLIO::kFailed, nullptr},
    };
    for (const auto& c : cases) {
        mLog.Clear();
        EXPECT_EQ(Perform(c.entries), c.code) << c.entries;
        EXPECT_EQ(mLog.Contains(c.logged ? c.logged : "ERROR: Mount"), c.logged != nullptr) << c.entries;
    }
    EXPECT_EQ(mManager.MountDevicesFromXML("missing-native-file.lmx"), XMLIO::kBadNativeFile);
}

TEST_F(MountConfiguration, AFailureIsLoggedWithWhatFailedAndWhy) {
    mFiles.Write("broken.pfs", "not a package, though long enough to be one");
    mFiles.Write("plain.lmx", "mount the packages\n");
    const struct {
        std::string configuration;
        int code;
        const char* logged;
    } cases[] = {
        {"<any><mount device=\"/ext/broken\" dir=\"/broken\"/></any>", PFS::kBadPackage,
         "/ext/broken.pfs: cannot be mounted at /broken: not a package, or a damaged one (-999)"},
        {"mount the packages\n", XMLIO::kFailed, "/ext/mount.lmx: not a mount configuration (-1)"},
        {"", XMLIO::kFailed, "/ext/mount.lmx: not a mount configuration"},
    };
    for (const auto& c : cases) {
        mLog.Clear();
        mFiles.Write("mount.lmx", c.configuration);
        EXPECT_EQ(mManager.MountDevicesFromXML("/ext/mount.lmx"), c.code) << c.configuration;
        EXPECT_TRUE(mLog.Contains(c.logged)) << c.configuration;
    }
}

TEST_F(MountConfiguration, ABusyMountIsUnmountedLater) {
    mFiles.Write("a/file", "a");
    mFiles.Write("b/file", "b");
    ASSERT_EQ(Perform(R"(<mount device="/ext/a" dir="/a"/><mount device="/ext/b" dir="/b"/>)"), 0);
    PFS::CFile open;
    ASSERT_TRUE(open.Open("/b/file", PFS::FM_OPEN, PFS::FA_READ));
    EXPECT_FALSE(mManager.Unmount());
    EXPECT_FALSE(CEnv::IsFileExisting("/a/file"));
    EXPECT_TRUE(CEnv::IsFileExisting("/b/file"));

    open.Close();
    EXPECT_TRUE(mManager.Unmount());
    EXPECT_FALSE(CEnv::IsFileExisting("/b/file"));
}
