/*
 * Tests native files and native mounts against real folders on disk: how open modes, seeks and
 * truncation act, how mapped pieces keep to the file, how temporary names are chosen, and what a
 * mount allows. The file tests use CNativeFile and the image classes directly, while the mount
 * tests go through the table of CPacketFileSystem. Codes are either the system's errno values or
 * negative numbers of the file system itself.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "pfs/CEnv.h"
#include "pfs/CPacketFileSystem.h"
#include "pfs/native/CNativeFile.h"
#include "pfs/native/FileImages.h"
#include "support/base/LogCapture.h"
#include "support/pfs/PfsSandbox.h"
#include "support/pfs/ZipBuilder.h"

using namespace PFS;
using PFSX::CNativeFile;
namespace fs = std::filesystem;

TEST(NativeFile, TheModeDecidesAboutCreatingAndEmptying) {
    const TempDir dir;
    const struct {
        unsigned mode;
        bool creates, empties;
    } cases[] = {{0, false, false}, {1, false, false}, {2, true, false}, {3, true, true},   {4, false, true},
                 {5, false, true},  {6, true, true},   {7, true, true},  {12, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CNativeFile file;
        // The folders above the file are missing as well, so a creating mode has to make them; the
        // other modes report ENOENT.
        EXPECT_EQ(file.OpenWithCode(dir.Path(std::to_string(c.mode) + "/a/new"), c.mode, FA_WRITE),
                  c.creates ? 0 : ENOENT);
        ASSERT_TRUE(file.Open(dir.Write("old", "abc"), c.mode, FA_READWRITE));
        EXPECT_EQ(file.GetSize(), c.empties ? 0u : 3u);
    }
    EXPECT_EQ(fs::status(dir.Path("2/a/new")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(NativeFile, ReadsWritesSeeksAndTruncates) {
    const TempDir dir;
    CNativeFile file;
    ASSERT_TRUE(file.Open(dir.Write("a", "0123456789"), FM_OPEN, FA_READWRITE));
    std::string buffer(20, '.');
    EXPECT_FALSE(file.ReadAll(buffer.data(), 9));
    EXPECT_EQ(CEnv::GetLastError(), -969);
    EXPECT_TRUE(file.ReadAll(buffer.data(), 20));
    EXPECT_EQ(buffer, "0123456789..........");

    EXPECT_EQ(file.Seek(-4, FSM_END), 6u);
    EXPECT_EQ(file.Write("x", 1), 1u);
    // The write at 6 left the position at 7, so this seek aims at -1. It fails without moving, and
    // SetEnd then cuts at 7, which leaves 012345x.
    EXPECT_EQ(file.Seek(-8, FSM_CURRENT), kSeekFailed);
    EXPECT_EQ(CEnv::GetLastError(), EINVAL);
    EXPECT_TRUE(file.SetEnd());
    const CImageData image = file.GetImage();
    file.Close();
    EXPECT_EQ(image.View(), "012345x");
    EXPECT_FALSE(file.ReadAll(buffer.data(), 20));
    EXPECT_EQ(CEnv::GetLastError(), -971);
}

TEST(NativeFile, AFailedOpenIsLogged) {
    const TempDir dir;
    LogCapture log;
    EXPECT_FALSE(CNativeFile().Open(dir.Path("missing"), FM_OPEN, FA_READ));
    EXPECT_EQ(CEnv::GetLastError(), ENOENT);
    EXPECT_TRUE(log.Contains("ERROR: CNativeFile::Open(name:" + dir.Path("missing") + ", mode:1,access:1)(2)"));
}

TEST(NativeFile, MappingsStayInsideTheFileAndNeverChangeIt) {
    const TempDir dir;
    const std::string data = SampleData(20100);
    CFileIO file(dir.Write("a", data), FM_OPEN, FA_READ);
    const CFileImageHandle handle(file);

    // 20000 is no multiple of a 4,096-byte page, and the piece ends exactly at the file's end,
    // 20100.
    const CImageData piece(new CRawImageData(std::make_unique<CPieceFileImage>(handle, 20000, 100)));
    EXPECT_EQ(piece.View(), data.substr(20000));
    EXPECT_THROW(CPieceFileImage(handle, 20000, 101), CFileIOException);
    // The sum of offset and length wraps round to 1, so a plain check of the end would let it
    // pass.
    EXPECT_THROW(CPieceFileImage(handle, ~uint64_t{0}, 2), CFileIOException);
    EXPECT_THROW(CFileImage{CFileImageHandle()}, CFileIOException);

    // Flipping a bit surely changes the byte, so an unchanged file shows that writes stay in the
    // mapping.
    CFileWritableImage(handle).GetData()[0] ^= 1;
    EXPECT_TRUE(dir.Read("a") == data);
}

TEST(NativeFile, TemporaryFilesAvoidTakenNamesAndVanish) {
    const PfsSandbox box;
    std::string name;
    // Names are a letter, fs and a number. Using them up to 65535 makes the next name take the
    // following letter and start again at 1, so the test can take fs1 beforehand and expect fs2.
    do {
        CTempFile::MakeTempFileName(name);
    } while (!name.ends_with("fs65535"));
    const char prefix = static_cast<char>(name[name.rfind('/') + 1] + 1);
    box.Write(std::string("temp/") + prefix + "fs1", "taken");
    {
        CTempFile file;
        ASSERT_TRUE(file.Open());
        name = file.GetFileName();
        EXPECT_EQ(name, box.Path("temp/") + prefix + "fs2");
        EXPECT_EQ(file.Write("abc", 3), 3u);
        EXPECT_EQ(ReadNativeFile(name), "abc");
    }
    EXPECT_FALSE(fs::exists(name));
}

TEST(NativeMount, ChangesNeedAWritableMount) {
    const PfsSandbox box;
    box.Write("ext/sub/a", "a");
    auto& table = CPacketFileSystem::GetInstance();
    ASSERT_EQ(table.Mount("/ext", box.Path("ext"), FS_NATIVE, 0), kOk);
    CPFSBase& ext = *table.FindMounted("/ext");

    FilePtr file;
    EXPECT_EQ(ext.OpenFile("/sub/a", FM_REPLACE, FA_WRITE, file), -990);
    // Emptying counts as a change even when only read access is asked for.
    EXPECT_EQ(ext.OpenFile("/sub/a", FM_TRUNC, FA_READ, file), -990);
    EXPECT_EQ(ext.RemoveFile("/sub/a"), -990);
    EXPECT_EQ(ext.CreateDirectory("/new", false), -990);
    EXPECT_EQ(ext.RemoveDirectory("/sub", false), -990);
    EXPECT_EQ(table.Mount("/doc", "/ext/sub", FS_NATIVE, MF_WRITABLE), -990);
    EXPECT_EQ(table.Mount("/doc", "/ext/missing", FS_NATIVE, 0), -988);
    EXPECT_EQ(table.Mount("/doc", "/ext/Sub", FS_NATIVE, 0), -998);
    EXPECT_FALSE(ext.IsFileExisting("/sub"));
    EXPECT_EQ(table.Unmount("/ext", true), kOk);
}

TEST(NativeMount, ManagesDirectoriesAlsoFromInsideAnotherMount) {
    const PfsSandbox box;
    box.Write("outside/keep", "k");
    box.Write("doc/stale", "s");
    auto& table = CPacketFileSystem::GetInstance();
    ASSERT_EQ(table.Mount("/doc", box.Path("doc"), FS_NATIVE, MF_WRITABLE | MF_RECREATE), kOk);
    EXPECT_TRUE(fs::is_empty(box.Path("doc")));
    // Written after the first mount, which would have emptied it away; the second mount reaches
    // the folder through a virtual path.
    box.Write("doc/cache/stale", "s");
    ASSERT_EQ(table.Mount("/cache", "/doc/cache", FS_NATIVE, MF_WRITABLE | MF_RECREATE), kOk);
    EXPECT_TRUE(fs::is_empty(box.Path("doc/cache")));

    CPFSBase& cache = *table.FindMounted("/cache");
    EXPECT_EQ(cache.CreateDirectory("/a/b", true), kOk);
    EXPECT_EQ(cache.CreateDirectory("/a/b", true), -978);
    EXPECT_EQ(cache.CreateDirectory("/a/b", false), kOk);
    fs::create_directory_symlink(box.Path("outside"), box.Path("doc/cache/a/link"));
    // True refuses a folder that is not empty, false removes the whole tree. The link must be
    // deleted, not followed, or outside/keep would be lost.
    EXPECT_EQ(cache.RemoveDirectory("/a", true), ENOTEMPTY);
    EXPECT_EQ(cache.RemoveDirectory("/a", false), kOk);
    EXPECT_EQ(cache.RemoveDirectory("/a", false), ENOENT);
    EXPECT_EQ(box.Read("outside/keep"), "k");
}
