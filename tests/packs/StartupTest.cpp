#include <gtest/gtest.h>

#include <thread>

#include "packs/CFileUtil.h"
#include "packs/FileSystemStartup.h"
#include "pfs/CEnv.h"
#include "pfs/CPacketFileSystem.h"
#include "pfs/FileSystemManager.h"
#include "support/pfs/MountedRoot.h"
#include "support/pfs/ZipBuilder.h"
#include "support/platform/RunCommand.h"

using Zandrel::InitFileSystem;

namespace {

/// A configuration that mounts `device` at "/game".
std::string Mounting(const std::string& device) {
    return "<m><mount dir=\"/game\" device=\"" + device + "\"/></m>";
}

/// Packs the folder "in" with Python's zipfile: the arguments are the package and "stored" or "deflated".
constexpr char kPythonPacker[] = R"(
import pathlib, sys, zipfile
method = zipfile.ZIP_STORED if sys.argv[2] == "stored" else zipfile.ZIP_DEFLATED
with zipfile.ZipFile(sys.argv[1], "w", method) as package:
    package.comment = b"a comment"
    for path in pathlib.Path().rglob("*"):
        package.write(path)
)";

}  // namespace

TEST(Startup, PrefersWhatWasDownloadedToWhatWasInstalled) {
    PfsSandbox box;
    const auto restart = [] {
        PFS::CPacketFileSystem::GetInstance().Clear();
        return InitFileSystem();
    };
    box.apk = box.Write("app.apk", ZipBuilder()
                                       .Deflated("assets/artres/cfg/mount_android.lmx", Mounting("/pkg/assets/game"))
                                       .Stored("assets/game/a", "installed")
                                       .Build());
    box.expansionFile = box.Write("main.obb", ZipBuilder().Stored("b", "expansion").Build());
    ASSERT_TRUE(restart());
    EXPECT_EQ(ReadVirtualFile("/game/a"), "installed");
    EXPECT_EQ(ReadVirtualFile("/su/b"), "expansion");

    box.Write("artres/cfg/mount_android.lmx", Mounting("/doc/game"));
    box.Write("game/a", "downloaded");
    box.Write("artres2.zip", ZipBuilder().Stored("b", "second").Build());
    ASSERT_TRUE(restart());
    EXPECT_EQ(ReadVirtualFile("/game/a"), "downloaded");
    EXPECT_EQ(ReadVirtualFile("/su/b"), "second");
}

TEST(Startup, NeedsAGoodConfigurationAndAGoodApplicationPackageIfThereIsOne) {
    const struct {
        const char* what;
        std::string configuration, apk;
        bool starts;
    } cases[] = {
        {"no packages at all", "<m/>", "", true},
        {"no configuration", "", "", false},
        {"a mount that fails", Mounting("/ext/missing"), "", false},
        {"a configuration of plain text", "mount the packages\n", "", false},
        {"a damaged application package", "<m/>", "not a package", false},
    };
    for (const auto& c : cases) {
        PfsSandbox box;
        if (!c.configuration.empty()) box.Write("artres/cfg/mount_android.lmx", c.configuration);
        if (!c.apk.empty()) box.apk = box.Write("app.apk", c.apk);
        EXPECT_EQ(InitFileSystem(), c.starts) << c.what;
    }
}

TEST(StartupThreads, PackagesOfOtherToolsReadBackFromTwoThreads) {
    const PfsSandbox box;
    const std::map<std::string, std::string> files{
        {"a.txt", "text"}, {"dir/sub/big.bin", SampleData(200000)}, {"dir/runs", std::string(100000, 'r')}};
    ZipBuilder variant;
    for (const auto& [name, data] : files) {
        box.Write("in/" + name, data);
        variant.Deflated(name, data);
    }
    box.Write("artres/variant.mp4", variant.BuildPfsVariant());
    box.Write("pack.py", kPythonPacker);
    const CommandResult packed = RunCommand("cd " + box.Path("in") + R"( &&
        python3 ../pack.py ../artres/pystored.pfs stored && python3 ../pack.py ../artres/pydeflated.pfs deflated &&
        zip -qr ../artres/zip.pfs . && jar cf ../artres/jar.pfs . && cd ../artres &&
        zip -q0 holdsstored.pfs zip.pfs && zip -q9 holdsdeflated.pfs pystored.pfs)");
    ASSERT_EQ(packed.status, 0) << packed.output;

    const struct {
        std::string point, device;
        unsigned flags;
    } mounts[] = {
        {"/native", "/doc/in", 0},
        {"/pystored", "/ext/pystored", 0},
        {"/pydeflated", "/ext/pydeflated", 0},
        {"/zip", "/ext/zip", 0},
        {"/jar", "/ext/jar", 0},
        {"/cached", "/ext/jar", PFS::MF_IMAGECACHE},
        {"/variant", "/ext/variant", 0},
        {"/instored", "/holdsstored/zip", 0},
        {"/indeflated", "/holdsdeflated/pystored", 0},
    };
    std::string entries = R"(<mount dir="/holdsstored" device="/ext/holdsstored"/>
                             <mount dir="/holdsdeflated" device="/ext/holdsdeflated"/>)";
    for (const auto& m : mounts)
        entries += "<mount dir='" + m.point + "' device='" + m.device + "' mt='" + std::to_string(m.flags) + "'/>";
    std::ranges::replace(entries, '\'', '"');
    box.Write("artres/cfg/mount_android.lmx", "<m>" + entries + "</m>");
    ASSERT_TRUE(InitFileSystem());

    const auto readAll = [&] {
        for (int round = 0; round < 5; ++round) {
            for (const auto& m : mounts) {
                Zandrel::XBuffer read;
                EXPECT_FALSE(Zandrel::FileSystemManager::GetInstance().GetFileImage(m.point + "/missing", read));
                for (const auto& [name, data] : files) {
                    EXPECT_TRUE(Zandrel::FileSystemManager::GetInstance().GetFileImage(m.point + '/' + name, read) &&
                                read.view() == data)
                        << m.point << '/' << name;
                }
            }
        }
    };
    const std::jthread other(readAll);
    readAll();
}

TEST(FileUtil, JoinsWithOneSlash) {
    EXPECT_EQ(CFileUtil::MakePath("/data", "/x"), "/data/x");
    EXPECT_EQ(CFileUtil::MakePath("/data/", "x"), "/data/x");
    EXPECT_EQ(CFileUtil::MakePath("", "x"), "");
}

TEST(FileUtil, TheSystemFontIsTheFirstListedOneThatExists) {
    const MountedRoot root;
    EXPECT_EQ(CFileUtil::GetSystemFontPath(), std::pair(std::string(), -1));
    const std::string font = root.Write("font.ttc", "x");
    root.Write("/cfg/system_font_android.cfg", "<fonts><other path=\"" + font + "\"/><font path=\"" + font +
                                                   ".missing\"/><font path=\"" + font +
                                                   "\" index=\"2\"/><font path=\"" + font + "\"/></fonts>");
    EXPECT_EQ(CFileUtil::GetSystemFontPath(), std::pair(font, 2));
}
