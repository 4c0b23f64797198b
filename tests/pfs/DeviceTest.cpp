#include <gtest/gtest.h>

#include <filesystem>

#include "pfs/CEnv.h"
#include "pfs/device/CDevice.h"
#include "support/pfs/PfsSandbox.h"
#include "support/pfs/ZipBuilder.h"

using namespace PFS;

namespace {

unsigned OfType(unsigned type) {
    return CDeviceFactory::kExplicitType | type << CDeviceFactory::kTypeShift;
}

}  // namespace

TEST(Device, TheFactoryChoosesByWhatIsAtThePath) {
    const PfsSandbox box;
    box.Write("ext/dir/p.zip", "");
    ASSERT_TRUE(CEnv::Mount("/ext", box.Path("ext"), FS_NATIVE, 0));
    const struct {
        std::string path;
        unsigned flags;
        int typeOrCode;
    } cases[] = {
        {"", 0, -1300},
        {"/ext/missing", 0, -1297},
        {"/ext/dir", 0, FS_NATIVE},
        {"/ext/dir/p.zip", 0, FS_ZIP},
        {"/ext/dir/p.zip", OfType(FS_RUNZIP), FS_RUNZIP},
        {"missing/new.pak", MF_WRITABLE, FS_ZIP},
        {"missing/new.pak", MF_WRITABLE | MF_DIRDEVICE, FS_NATIVE},
        {"missing.d/newdir", MF_WRITABLE, FS_NATIVE},
    };
    for (const auto& c : cases) {
        std::string path = c.path;
        const auto device = CDeviceFactory::CreateDeviceObject(path, c.flags);
        EXPECT_EQ(device ? device->GetFSType() : CEnv::GetLastError(), c.typeOrCode) << c.path;
    }
    for (const unsigned type : {2u, 4u, 9u}) {
        EXPECT_FALSE(CDevice().Mount("a", OfType(type)));
        EXPECT_EQ(CEnv::GetLastError(), -996);
    }
}

TEST(Device, ReadsAPackageInsideAnotherMount) {
    const PfsSandbox box;
    const std::string outer = ZipBuilder().Stored("inner", ZipBuilder().Deflated("a", "text").Build()).Build();
    ASSERT_TRUE(CEnv::Mount("/p", box.Write("p.zip", outer), FS_RUNZIP, 0));
    CDevice device;
    ASSERT_TRUE(device.Mount("/p/inner", 0));
    EXPECT_FALSE(device.Mount("/p/inner", 0));
    EXPECT_EQ(CEnv::GetLastError(), -1295);

    CDeviceFile file;
    EXPECT_FALSE(file.Open(&device, "/missing", FM_OPEN, FA_READ));
    ASSERT_TRUE(file.Open("a", FM_OPEN, FA_READ));
    EXPECT_EQ(file.GetImage().View(), "text");
    EXPECT_FALSE(device.Unmount());
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(device.Unmount());
    EXPECT_FALSE(device.IsFileExisting("/a"));
    EXPECT_EQ(CEnv::GetLastError(), -1296);
    EXPECT_TRUE(CEnv::Unmount("/p", false));
}

TEST(Device, OpensAPackageFileForReadingOrForWriting) {
    const PfsSandbox box;
    box.Write("ext/p.zip", ZipBuilder().Deflated("old", "text").Build());
    ASSERT_TRUE(CEnv::Mount("/ext", box.Path("ext"), FS_NATIVE, MF_WRITABLE));
    CDevice device;
    ASSERT_TRUE(device.Mount("/ext/p.zip", MF_WRITABLE));
    EXPECT_TRUE(CDeviceFile().Open(&device, "new", FM_REPLACE, FA_WRITE));
    ASSERT_TRUE(device.Unmount() && CEnv::Unmount("/ext", false));

    ASSERT_TRUE(CEnv::Mount("/ext", box.Path("ext"), FS_NATIVE, 0) && device.Mount("/ext/p.zip", 0));
    EXPECT_TRUE(device.IsFileExisting("old") && device.IsFileExisting("new"));
    EXPECT_FALSE(device.RemoveFile("old"));
}

TEST(Device, KeepsPathsInsideAndCommitsAtTheEnd) {
    const PfsSandbox box;
    box.Write("secret", "s");
    box.Write("dir/old", "o");
    {
        CDevice device;
        ASSERT_TRUE(device.Mount(box.Path("dir"), MF_WRITABLE));
        for (const char* path : {"../secret", "/../secret", "a/../../secret", "\\..\\secret"}) {
            EXPECT_FALSE(device.IsFileExisting(path) || device.IsDirectoryExisting(path) || device.RemoveFile(path));
            EXPECT_EQ(device.OpenFile(path, FM_REPLACE, FA_WRITE), nullptr);
            EXPECT_EQ(CEnv::GetLastError(), kBadFileName) << path;
        }
        EXPECT_TRUE(device.RemoveFile("old"));
        EXPECT_TRUE(CDeviceFile().Open(&device, "/new", FM_REPLACE, FA_WRITE));
    }
    EXPECT_EQ(box.Read("secret"), "s");
    EXPECT_TRUE(std::filesystem::exists(box.Path("dir/files.meta")));
}
