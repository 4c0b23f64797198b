#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include "FailingDisk.h"
#include "pfs/CEnv.h"
#include "pfs/CPacketFileSystem.h"
#include "pfs/MemoryFiles.h"
#include "pfs/device/CDevice.h"
#include "pfs/zip/ZipWriter.h"
#include "support/base/LogCapture.h"
#include "support/pfs/PfsSandbox.h"
#include "support/pfs/ZipBuilder.h"
#include "support/platform/RunCommand.h"

using namespace PFS;

namespace {

using Files = std::map<std::string, std::string>;

constexpr unsigned kPlain = MF_WRITABLE | MF_NOMETA;

std::string Noise(size_t size, unsigned seed = 1) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>((seed = seed * 1664525 + 1013904223) >> 24);
    return bytes;
}

/// Large enough for a package to be rewritten in place.
std::string Ballast() {
    return std::string(11 << 20, 'b');
}

bool Put(CBaseFile& file, std::string_view bytes) {
    return file.Write(bytes.data(), static_cast<unsigned>(bytes.size())) == bytes.size();
}

std::string Take(CBaseFile& file, unsigned size) {
    std::string bytes(size, '\0');
    const unsigned count = file.Read(bytes.data(), size);
    return count == kIoFailed ? "failed" : bytes.substr(0, count);
}

int OpenCode(const std::string& path, unsigned mode, FILE_ACCESS access) {
    return FilePtr(CEnv::OpenFile(path, mode, access)) ? kOk : CEnv::GetLastError();
}

/// "p.zip" is mounted at "/p".
class WritablePackage : public testing::Test {
protected:
    void Mount(const std::string& bytes, unsigned flags = kPlain) {
        CEnv::Unmount("/p", false);
        ASSERT_TRUE(CEnv::Mount("/p", mBox.Write("p.zip", bytes), FS_ZIP, flags));
    }

    static CPFSBase& FileSystem() {
        std::string path = "/p";
        return *CPacketFileSystem::GetInstance().FindPFSBase(path);
    }

    static void ExpectHolds(const std::string& point, const Files& files) {
        for (const auto& [name, bytes] : files) EXPECT_TRUE(ReadVirtualFile(point + '/' + name) == bytes) << name;
    }

    /// Asks the read-only file system and unzip about the package file as it is now.
    void ExpectStored(const Files& files) {
        // Under a second name, since a package that is mounted writable cannot be mounted again.
        std::filesystem::remove(mBox.Path("link.zip"));
        std::filesystem::create_hard_link(mBox.Path("p.zip"), mBox.Path("link.zip"));
        ASSERT_TRUE(CEnv::Mount("/copy", mBox.Path("link.zip"), FS_RUNZIP, MF_NOMETA));
        ExpectHolds("/copy", files);
        EXPECT_TRUE(CEnv::Unmount("/copy", false));
        ExpectUnzipAccepts(mBox.Path("p.zip"));
    }

    static void ExpectUnzipAccepts(const std::string& path) {
        const CommandResult result = RunCommand("unzip -tq " + path);
        EXPECT_EQ(result.status, 0) << result.output;
    }

    size_t CountFiles(const std::string& directory) const {
        const auto isFile = [](const auto& entry) { return entry.is_regular_file(); };
        return static_cast<size_t>(std::ranges::count_if(std::filesystem::directory_iterator(directory), isFile));
    }

    PfsSandbox mBox;
};

enum Place { kSmallFile, kLargeFile, kInsidePackage };

class PackageModel : public WritablePackage, public testing::WithParamInterface<std::tuple<Place, unsigned>> {
protected:
    void SetUp() override {
        std::tie(mPlace, mFlags) = GetParam();
        ASSERT_TRUE(CEnv::Mount("/ext", mBox.Path("ext"), FS_NATIVE, kPlain));
        if (mPlace == kInsidePackage) {
            ASSERT_TRUE(CEnv::Mount("/outer", "/ext/outer.zip", FS_ZIP, kPlain));
        }
        mDevice = mPlace == kInsidePackage ? "/outer/p.zip" : mPlace == kLargeFile ? mBox.Path("p.zip") : "/ext/p.zip";
        ASSERT_TRUE(CEnv::Mount("/p", mDevice, FS_ZIP, mFlags));
        if (mPlace == kLargeFile) {
            ASSERT_TRUE(CEnv::Unmount("/p", false));
            mBox.Write("p.zip", ZipBuilder().Stored("ballast", Ballast()).Build());
            ASSERT_TRUE(CEnv::Mount("/p", mDevice, FS_ZIP, mFlags));
        }
    }

    unsigned Below(size_t limit) { return static_cast<unsigned>(mRandom() % limit); }

    std::string SomeBytes() {
        const size_t size = Below(6) == 0 ? 0 : Below(8) == 0 ? Below(150'000) : Below(600);
        return Below(2) ? Noise(size, Below(1000)) : SampleData(size, Below(1000) + 1);
    }

    void Edit(const std::string& name) {
        CFile file;
        const unsigned mode = Below(2) ? FM_OPEN : FM_CREATE;
        ASSERT_EQ(file.Open("/p/" + name, mode, FA_READWRITE), mode == FM_CREATE || mModel.contains(name));
        if (!file.IsOpen()) return;
        std::string& model = mModel[name];
        const size_t at = 1 + Below(model.size() + 20);
        ASSERT_EQ(file.Seek(static_cast<int64_t>(at), FSM_BEGIN), at);
        if (Below(3) == 0) {
            ASSERT_TRUE(file.SetEnd());
            model.resize(at);
            return;
        }
        const std::string bytes = SomeBytes() + '.';
        ASSERT_TRUE(Put(file, bytes));
        model.resize(std::max(model.size(), at));
        model.replace(at, bytes.size(), bytes);
    }

    void Remount(bool commit) {
        ASSERT_TRUE(CEnv::Unmount("/p", commit));
        if (commit) mCommitted = mModel;
        mModel = mCommitted;
        for (const FS_TYPE type : {FS_ZIP, FS_RUNZIP}) {
            ASSERT_TRUE(CEnv::Mount("/p", mDevice, type, 0));
            ExpectAgreement();
            ASSERT_TRUE(CEnv::Unmount("/p", true));
        }
        if (!(mFlags & MF_PFSFORMAT) && !mModel.empty()) {
            const auto nested = mPlace == kLargeFile ? std::nullopt : ReadVirtualFile(mDevice);
            ExpectUnzipAccepts(nested ? mBox.Write("copy.zip", *nested) : mDevice);
        }
        ASSERT_TRUE(CEnv::Mount("/p", mDevice, FS_ZIP, mFlags));
        if (mFlags & MF_RECREATE) mModel = mCommitted = {};
    }

    void Step() {
        const std::string name = kNames[Below(kNames.size())];
        const unsigned choice = Below(20);
        if (choice < 7) {
            ASSERT_TRUE(WriteVirtualFile("/p/" + name, mModel[name] = SomeBytes()));
        } else if (choice < 12) {
            Edit(name);
        } else if (choice < 15) {
            ASSERT_EQ(CEnv::RemoveFile("/p/" + name), mModel.erase(name) == 1);
        } else if (choice < 18) {
            ASSERT_TRUE(CEnv::Commit("/p"));
            mCommitted = mModel;
        } else {
            Remount(Below(3) > 0);
        }
    }

    void ExpectAgreement() const {
        ExpectHolds("/p", mModel);
        for (const auto& name : kNames) EXPECT_EQ(CEnv::IsFileExisting("/p/" + name), mModel.contains(name)) << name;
    }

    const std::vector<std::string> kNames{"a", "b", ".setup.meta", "d/a", "d/b", "d/e/f", "g/h/i", "z"};
    Place mPlace{};
    unsigned mFlags = 0;
    std::string mDevice;
    std::mt19937 mRandom{std::get<0>(GetParam()) * 10'000 + std::get<1>(GetParam())};
    Files mModel;
    Files mCommitted;
};

}  // namespace

TEST_P(PackageModel, RandomChangesAgreeWithAMap) {
    const LogCapture log(Fennibar::ELogLevel::Info);
    for (int step = 0; step < 150 && !HasFailure(); ++step) {
        SCOPED_TRACE(step);
        Step();
        ExpectAgreement();
    }
    const bool inPlace = mPlace == kInsidePackage || (mPlace == kLargeFile && !(mFlags & MF_RECREATE));
    EXPECT_EQ(log.Contains("INFO: UnCompact END"), inPlace);
    EXPECT_EQ(log.Contains("INFO: Compact END"), !inPlace);
}

INSTANTIATE_TEST_SUITE_P(, PackageModel,
                         testing::Combine(testing::Values(kSmallFile, kLargeFile, kInsidePackage),
                                          testing::Values<unsigned>(MF_WRITABLE, kPlain, MF_WRITABLE | MF_PFSFORMAT,
                                                                    kPlain | MF_PFSFORMAT, MF_WRITABLE | MF_RECREATE)));

TEST_F(WritablePackage, AFailedCompactionKeepsThePackageAndTheChanges) {
    const std::string old = ZipBuilder().Stored("gone", "g").Deflated("kept", Noise(20'000)).Stored("x", "1").Build();
    const Files changed{{"kept", Noise(20'000)}, {"new/file", Noise(20'000, 2)}, {"x", "2"}};
    for (const auto kind : {FailingDisk::kOnce, FailingDisk::kFull}) {
        int call = 0;
        for (bool failed = true; failed && !HasFailure(); ++call) {
            SCOPED_TRACE(call);
            Mount(old, MF_WRITABLE);
            ASSERT_TRUE(CEnv::RemoveFile("/p/gone") && WriteVirtualFile("/p/x", "2") &&
                        WriteVirtualFile("/p/new/file", changed.at("new/file")));
            const size_t files = CountFiles(mBox.Path());
            {
                const FailingDisk disk(call, kind);
                const bool committed = CEnv::Commit("/p");
                failed = disk.HasFailed();
                ASSERT_NE(committed, failed);
            }
            EXPECT_EQ(mBox.Read("p.zip") == old, failed);
            EXPECT_EQ(CountFiles(mBox.Path()), files);
            ExpectHolds("/p", changed);
            ASSERT_TRUE(CEnv::Commit("/p"));
            ExpectStored(changed);
        }
        EXPECT_GT(call, 15);
    }
}

TEST_F(WritablePackage, AFailedRewriteInPlaceIsMadeGoodByTheNextCommit) {
    const std::string old = ZipBuilder().Stored("a", Noise(900)).Stored("ballast", Ballast()).Stored("z", "z").Build();
    const Files changed{{"a", "fits its hole"}, {"d/new", Noise(2000)}, {"z", "z"}};
    for (int call = 0;; ++call) {
        Mount(old);
        ASSERT_TRUE(WriteVirtualFile("/p/a", changed.at("a")) && WriteVirtualFile("/p/d/new", changed.at("d/new")));
        if (const FailingDisk disk(call, FailingDisk::kFull); CEnv::Unmount("/p", true)) {
            EXPECT_FALSE(disk.HasFailed());
            EXPECT_GT(call, 5);
            break;
        }
        ExpectHolds("/p", changed);
        ASSERT_TRUE(CEnv::Commit("/p"));
        ExpectStored(changed);
    }
}

TEST_F(WritablePackage, IncompressibleDataNeverOverrunsItsHole) {
    // The new data grows by a little more than one deflate call's bound; the holes lie around that size.
    const std::string noise = Noise(20 * 65536);
    for (const size_t slack : {420, 900}) {
        const std::string hole(noise.size() + slack, 'h');
        Mount(ZipBuilder().Stored("a", hole).Stored("next", "intact").Stored("ballast", Ballast()).Build());
        const auto size = std::filesystem::file_size(mBox.Path("p.zip"));
        ASSERT_TRUE(CEnv::RemoveFile("/p/a") && WriteVirtualFile("/p/b", noise) && CEnv::Commit("/p"));
        ExpectStored({{"b", noise}, {"next", "intact"}});
        if (slack == 900) {
            EXPECT_EQ(std::filesystem::file_size(mBox.Path("p.zip")), size);
        }
    }
}

TEST_F(WritablePackage, MuchDeadSpaceIsCompactedAway) {
    Mount(ZipBuilder().Stored("dead", std::string(4 << 20, 'd')).Stored("ballast", Ballast()).Build());
    ASSERT_TRUE(CEnv::RemoveFile("/p/dead") && CEnv::Commit("/p"));
    EXPECT_LT(std::filesystem::file_size(mBox.Path("p.zip")), Ballast().size() + 1000);
}

TEST_F(WritablePackage, EntriesWithDataDescriptorsSurviveBothWays) {
    mBox.Write("files/a", "first");
    mBox.Write("files/z", "last");
    for (const std::string& large : {std::string("small"), Ballast()}) {
        mBox.Write("files/m", large);
        ASSERT_EQ(RunCommand("cd " + mBox.Path("files") + " && zip -q0 - a m z | cat > ../piped.zip").status, 0);
        const std::string piped = mBox.Read("piped.zip");
        ASSERT_EQ(piped[6] & 8, 8);
        Mount(piped);
        ASSERT_TRUE(WriteVirtualFile("/p/new", Noise(300)) && WriteVirtualFile("/p/empty", "") && CEnv::Commit("/p"));
        ExpectStored({{"a", "first"}, {"z", "last"}, {"new", Noise(300)}, {"empty", ""}});
        EXPECT_EQ(RunCommand("zipinfo -v " + mBox.Path("p.zip") + " | grep -c 'extended local header: *yes'").output,
                  large.size() > 5 ? "3\n" : "0\n");
    }
}

TEST_F(WritablePackage, ThePfsFormatTakesDeflatedFilesOnlyWhenTheirRecordFits) {
    Mount("", MF_WRITABLE | MF_PFSFORMAT);
    const std::string text = SampleData(5000), deflated = RawDeflate(text);
    CMetaInfo info;
    info.SetTSID(kZpdTranslator);
    info.SetFileSize(text.size());
    for (const auto& [name, bytes] : Files{{"fits", deflated}, {"plain", text}, {"cut", deflated.substr(0, 99)}})
        ASSERT_TRUE(WriteVirtualFile("/p/" + name, bytes) && CEnv::SetFileMetaInfo("/p/" + name, info));
    ASSERT_TRUE(CEnv::Commit("/p"));

    ExpectHolds("/p", {{"fits", text}, {"plain", text}, {"cut", deflated.substr(0, 99)}});
    std::string package = mBox.Read("p.zip");
    EXPECT_NE(package.find(deflated), std::string::npos);
    for (const auto& [own, standard] : Files{{"PFSH", "PK\3\4"}, {"PFSF", "PK\1\2"}, {"PFSD", "PK\5\6"}}) {
        EXPECT_EQ(package.find(standard), std::string::npos);
        for (size_t at; (at = package.find(own)) != std::string::npos;) package.replace(at, 4, standard);
    }
    ExpectUnzipAccepts(mBox.Write("standard.zip", package));
}

TEST_F(WritablePackage, RefusalsHaveTheirCodes) {
    ZipBuilder zip = ZipBuilder().Stored("a", "text").Deflated("damaged", SampleData(1000));
    zip.Last().stored.replace(0, 4, "\xFF\xFF\xFF\xFF");
    Mount(zip.Build(), 0);
    EXPECT_EQ(OpenCode("/p/a", FM_OPEN, FA_READWRITE), -990);
    EXPECT_EQ(FileSystem().RemoveFile("/a"), -990);
    EXPECT_EQ(FileSystem().CreateDirectory("/d", false), -990);

    Mount(zip.Build());
    EXPECT_EQ(OpenCode("/p/missing", FM_OPEN, FA_READWRITE), -991);
    EXPECT_EQ(OpenCode("/p/damaged", FM_CREATE, FA_WRITE), -989);
    EXPECT_EQ(OpenCode("/p", FM_CREATE, FA_WRITE), kBadFileName);
    CFile file;
    ASSERT_TRUE(file.Open("/p/a", FM_OPEN, FA_READ));
    EXPECT_EQ(OpenCode("/p/a", FM_OPEN, FA_READ), 0);
    EXPECT_EQ(OpenCode("/p/a", FM_OPEN, FA_WRITE), -989);
    EXPECT_EQ(FileSystem().RemoveFile("/a"), -975);
    const auto refusal = [](bool succeeded) { return succeeded ? kOk : CEnv::GetLastError(); };
    EXPECT_EQ(refusal(Put(file, "x")), -984);
    EXPECT_EQ(refusal(file.SetEnd()), -985);
    EXPECT_EQ(refusal(CEnv::Commit("/p")), -993);
    EXPECT_EQ(file.Seek(-2, FSM_END), 2u);
    EXPECT_EQ(refusal(file.SetEnd()), -984);
    EXPECT_EQ(Take(file, 9), "xt");
}

TEST_F(WritablePackage, DirectoriesAreWrittenOnlyAsParents) {
    Mount(ZipBuilder().Stored("d/", "").Stored("d/x", "x").Stored("t/", "").Stored("t/y", "y").Build());
    CPFSBase& fs = FileSystem();
    EXPECT_EQ(fs.CreateDirectory("/d", true), -978);
    EXPECT_EQ(fs.RemoveDirectory("/d", true), -977);
    EXPECT_EQ(fs.RemoveFile("/d/x"), 0);
    EXPECT_EQ(fs.RemoveDirectory("/d", true), 0);
    EXPECT_EQ(fs.RemoveDirectory("/d", true), -979);
    EXPECT_EQ(fs.RemoveDirectory("/t", false), 0);
    EXPECT_EQ(fs.CreateDirectory("/empty", true), 0);
    ASSERT_TRUE(WriteVirtualFile("/p/.list", "l") && WriteVirtualFile("/p/a/b/c", "c") && CEnv::Commit("/p"));

    EXPECT_TRUE(fs.IsDirectoryExisting("/empty") && fs.IsDirectoryExisting("/a/b"));
    EXPECT_EQ(RunCommand("zipinfo " + mBox.Path("p.zip") + " | awk '/ (stor|def.) / {print $NF}'").output,
              ".list\na/\na/b/\na/b/c\n");
    EXPECT_GT(mBox.Read("p.zip").find(".list"), mBox.Read("p.zip").find("a/b/c"));
}

TEST_F(WritablePackage, OpenFilesKeepToTheirOwnBytesAndPositions) {
    Mount("");
    ASSERT_TRUE(WriteVirtualFile("/p/a", "abcdef") && WriteVirtualFile("/p/b", "uvwxyz"));
    CFile a, again, b, first, second;
    ASSERT_TRUE(a.Open("/p/a", FM_OPEN, FA_READ) && b.Open("/p/b", FM_OPEN, FA_READ));
    ASSERT_TRUE(first.Open("/p/1", FM_CREATE, FA_WRITE) && second.Open("/p/2", FM_CREATE, FA_WRITE));
    std::string read = Take(a, 2);
    ASSERT_TRUE(again.Open("/p/a", FM_OPEN, FA_READ));
    for (CFile* file : {&b, &again, &a, &b}) {
        ASSERT_TRUE(Put(first, "1") && Put(second, "2"));
        read += Take(*file, 2);
    }
    EXPECT_EQ(read, "abuvabcdwx");
    for (CFile* file : {&a, &again, &b, &first, &second}) file->Close();

    ASSERT_TRUE(CEnv::Commit("/p"));
    ExpectStored({{"1", "1111"}, {"2", "2222"}, {"a", "abcdef"}});
    EXPECT_EQ(CountFiles(mBox.Path("temp")), 0u);
}

TEST_F(WritablePackage, AFailedCopyLeavesTheEntryAsItWas) {
    Mount(ZipBuilder().Deflated("packed", "old").Build());
    ASSERT_TRUE(WriteVirtualFile("/p/pending", "new"));
    for (const char* path : {"/p/packed", "/p/pending"}) {
        const FailingDisk disk(0, FailingDisk::kFull);
        EXPECT_EQ(OpenCode(path, FM_CREATE, FA_WRITE), ENOSPC);
    }
    ASSERT_TRUE(CEnv::Commit("/p"));
    ExpectStored({{"packed", "old"}, {"pending", "new"}});
}

TEST_F(WritablePackage, MetaInformationIsRebuiltFromOldAndNewEntries) {
    Mount(ZipBuilder().Stored(".hidden", "h").Stored("gone", "g").Deflated("old", "abc").Build(), MF_WRITABLE);
    ASSERT_TRUE(CEnv::RemoveFile("/p/gone") && WriteVirtualFile("/p/d/new", "de") && CEnv::CheckMetaInfo("/p"));
    ASSERT_TRUE(CEnv::Unmount("/p", true) && CEnv::Mount("/p", mBox.Path("p.zip"), FS_RUNZIP, 0));
    MetaInfoMap infos;
    ASSERT_TRUE(CEnv::GetMetaInfos("/p", infos));
    EXPECT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos["/old"].GetFileHash(), CEnv::MakeStringHash("abc"));
    EXPECT_EQ(infos["/d/new"].GetFileSize(), 2u);
}

TEST_F(WritablePackage, ADeviceStaysMountedUntilItsCommitSucceeds) {
    CDevice device;
    ASSERT_TRUE(device.Mount(mBox.Write("p.zip", ""),
                             MF_WRITABLE | CDeviceFactory::kExplicitType | FS_ZIP << CDeviceFactory::kTypeShift));
    ASSERT_TRUE(Put(*FilePtr(device.OpenFile("a", FM_REPLACE, FA_WRITE)), "text"));
    {
        const FailingDisk disk(0, FailingDisk::kFull);
        EXPECT_FALSE(device.Unmount());
    }
    EXPECT_TRUE(device.Unmount());
    ExpectStored({{"a", "text"}});
}

TEST(ZipWriter, RefusesMoreEntriesThanTheDirectoryCanCount) {
    CMemFile package;
    ZIPFILE::CFileWriter writer;
    writer.SetFileIO(package);
    ZIPFILE::CFileCentral record;
    for (int i = 0; i < 65534; ++i) {
        record.name = std::to_string(i);
        writer.AddFileCentral(record);
    }
    record.name = "the last";
    EXPECT_TRUE(writer.WriteNextCentral(record));
    record.name = "one too many";
    EXPECT_FALSE(writer.WriteNextCentral(record));
    EXPECT_EQ(CEnv::GetLastError(), kFileTooLarge);
    writer.AddFileCentral(record);
    EXPECT_FALSE(writer.WriteEnd());
}
