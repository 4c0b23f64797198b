/*
 * Tests zip packages from the outside: they are built or damaged with ZipBuilder or made by
 * command line tools, mounted, and read whole, into a buffer or in streamed pieces. Damage to the
 * directory shows when mounting, damage to an entry when it is read, and the ways of reading must
 * agree on the error. Many tests repeat this over runtime, cached and writable mounts, which must
 * refuse alike. The last error, the mount table and the read limits are shared state, so tests
 * that change the limits put them back.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "pfs/CEnv.h"
#include "pfs/CFile.h"
#include "pfs/CPacketFileSystem.h"
#include "pfs/ReadLimits.h"
#include "pfs/meta/MetaFile.h"
#include "support/base/LogCapture.h"
#include "support/pfs/PfsSandbox.h"
#include "support/pfs/ZipBuilder.h"
#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"

using namespace PFS;

namespace {

const std::string kText = SampleData(1000);

ZipBuilder SmallZip() {
    return ZipBuilder().Stored("stored", kText).Deflated("deflated", kText);
}

/// A package whose one entry "a" has had its headers or data changed.
template <class Change>
std::string Tampered(bool deflated, Change change) {
    ZipBuilder zip;
    change((deflated ? zip.Deflated("a", kText) : zip.Stored("a", kText)).Last());
    return zip.Build();
}

// The patch replaces as many bytes as it has, so the size stays the same. Positions count from the
// end because the records worth damaging lie there, whatever the length of the data before them.
std::string Patched(std::string bytes, size_t fromEnd, std::string_view patch) {
    return bytes.replace(bytes.size() - fromEnd, patch.size(), patch);
}

/// A package of one deflated entry "a", the largest file size a read may take, and the error that
/// reading "a" leaves.
struct LimitCase {
    const char* what;
    std::string file;
    uint64_t maxFileSize;
    int code;
};

/// Deflate makes at most 1,032 bytes of each byte: a match of 258 bytes costs two bits at least.
constexpr uint64_t kMaxDeflateRatio = 1032;

/// The entries that whole reads and streamed reads refuse, or let through, alike.
std::vector<LimitCase> InflationLimitCases() {
    const std::string zeros((1 << 20) + 1, '\0');  // deflates a thousandfold
    const std::string text = SampleData(100000);
    ZipBuilder unreachable;
    ZipBuilder::Entry& claiming = unreachable.Deflated("a", zeros).Last();
    // One byte more than the stream could yield at best: 1,100 stored bytes would claim 1,135,201.
    // The stream itself is left as it was, so nothing but the claim can cause the refusal.
    claiming.originalSize = static_cast<uint32_t>(kMaxDeflateRatio * claiming.compressedSize + 1);
    // The limit applies to the inflated size and is inclusive: 100,000 bytes pass a limit of
    // 100,000 and fail one of 99,999.
    return {
        {"a thousandfold inflation", ZipBuilder().Deflated("a", zeros).Build(), ReadLimits::kDefaultMaxFileSize, kOk},
        {"more than deflate can make of its bytes", unreachable.Build(), ReadLimits::kDefaultMaxFileSize,
         kInflateFailed},
        {"deflated and too large", ZipBuilder().Deflated("a", text).Build(), text.size() - 1, kFileTooLarge},
        {"deflated and just small enough", ZipBuilder().Deflated("a", text).Build(), text.size(), kOk},
    };
}

/// How a package is mounted.
struct MountKind {
    const char* what;
    FS_TYPE type;
    unsigned flags;
};
// The first two differ in caching, the third opens the package through the writable type. A check
// that guards just one of these roads shows up as a failure of the others.
const MountKind kMountKinds[] = {
    {"runtime", FS_RUNZIP, MF_NOMETA},
    {"runtime, cached", FS_RUNZIP, MF_NOMETA | MF_IMAGECACHE},
    {"writable", FS_ZIP, MF_NOMETA | MF_WRITABLE},
};

/// A file read to its end in pieces; nothing when it does not open or a read fails.
std::optional<std::string> ReadStreamed(const std::string& path) {
    CFile file;
    if (!file.Open(path, FM_OPEN, FA_READ)) return std::nullopt;
    std::string read, piece(4096, '\0');
    // A count of 0 is the end of the file. kIoFailed is a count, too, as far as the type goes, so
    // it must be caught before it is used as a length.
    for (unsigned count; (count = file.Read(piece.data(), 4096)) != 0;) {
        if (count == kIoFailed) return std::nullopt;
        read.append(piece, 0, count);
    }
    return read;
}

class Package : public testing::Test {
protected:
    int Mount(const std::string& bytes, unsigned flags = MF_NOMETA) { return Mount(bytes, {"", FS_RUNZIP, flags}); }
    int Mount(const std::string& bytes, const MountKind& kind) {
        // The old package is released before p.zip is rewritten beneath it. On the first call
        // nothing is mounted and the failure is ignored.
        CEnv::Unmount("/p", false);
        CEnv::Mount("/p", mBox.Write("p.zip", bytes), kind.type, kind.flags);
        // The code of the Unmount above may still be set, so this relies on a successful
        // CEnv::Mount resetting the last error to kOk.
        return CEnv::GetLastError();
    }

    PfsSandbox mBox;
};

}  // namespace

TEST_F(Package, TheDirectoryIsFoundBehindPaddingAndComments) {
    // The size is 1,022: a local header of 31 bytes with the name, 922 of data, a directory entry
    // of 47 and an end record of 22. So 1,000 zeros are fewer bytes than the package and 1,100 are
    // more.
    const std::string zip = ZipBuilder().Stored("a", std::string(922, 'x')).Build();
    ASSERT_EQ(zip.size(), 1022u);
    const std::string empty = ZipBuilder().Build();
    // The patches hit fields counted from the end. In the 22-byte end record, 12 is the number of
    // entries and 6 the directory's offset; in the directory entry before it, 27 is the offset of
    // the local header and 41 the length of the name. A file without a single byte counts as an
    // empty package, while one of 21 bytes is too short.
    const struct {
        const char* what;
        std::string file;
        int code;
    } cases[] = {
        {"zeros up to half the file", zip + std::string(1000, '\0'), kOk},
        {"an odd number of zeros", zip + std::string(7, '\0'), kOk},
        {"more zeros than package", zip + std::string(1100, '\0'), kBadPackage},
        {"only zeros", std::string(100, '\0'), kBadPackage},
        {"a comment", SmallZip().Build(std::string(100, 'c')), kOk},
        {"no bytes", "", kOk},
        {"only an end record", empty, kOk},
        {"an end record that claims an entry", Patched(empty, 12, "\1"), kBadPackage},
        {"too short", empty.substr(1), kBadPackage},
        {"text", kText, kBadPackage},
        {"cut inside the end record", zip.substr(0, zip.size() - 3), kBadPackage},
        {"directory past the end", Patched(zip, 6, LittleEndian(1 << 30, 4)), kBadPackage},
        {"directory at a local header", Patched(zip, 6, LittleEndian(0, 4)), kBadPackage},
        {"local header past the end", Patched(zip, 27, LittleEndian(0xFFFFFFF0, 4)), kBadPackage},
        {"name past the end", Patched(zip, 41, LittleEndian(0xFFFF, 2)), kBadPackage},
    };
    for (const auto& c : cases) EXPECT_EQ(Mount(c.file), c.code) << c.what;
}

TEST_F(Package, DamagedEntriesFailHoweverTheyAreRead) {
    using Entry = ZipBuilder::Entry;
    const struct {
        const char* what;
        std::string file;
        int code;
    } cases[] = {
        {"stored past the end", Tampered(false, [](Entry& e) { e.compressedSize = e.originalSize = 1 << 20; }),
         kBadPackage},
        {"deflated past the end", Tampered(true, [](Entry& e) { e.compressedSize = 0xFFFFFFFF; }), kBadPackage},
        {"stream cut short", Tampered(true, [](Entry& e) { e.compressedSize /= 2; }), kInflateFailed},
        {"no stream at all", Tampered(true, [](Entry& e) { e.compressedSize = 0; }), kInflateFailed},
        {"less data than claimed", Tampered(true, [](Entry& e) { ++e.originalSize; }), kInflateFailed},
        {"more data than claimed", Tampered(true, [](Entry& e) { --e.originalSize; }), kInflateFailed},
        {"impossibly much claimed", Tampered(true, [](Entry& e) { e.originalSize = 0xFFFFFFF0; }), kInflateFailed},
        {"not deflate data", Tampered(true, [](Entry& e) { e.stored[0] = 7; }), kInflateFailed},
        {"stored, with differing sizes", Tampered(false, [](Entry& e) { ++e.originalSize; }), kInflateFailed},
    };
    for (const unsigned flags : {0u, unsigned{MF_IMAGECACHE}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_EQ(Mount(c.file, flags), kOk);
            // Started after the mount, so it holds messages of the reads alone. Errors that end in
            // kBadPackage must not produce the line about the entry, which is why the last check
            // compares in both directions.
            const LogCapture log;
            EXPECT_EQ(ReadVirtualFile("/p/a"), std::nullopt);
            EXPECT_EQ(CEnv::GetLastError(), c.code);

            CFile file;
            ASSERT_TRUE(file.Open("/p/a", FM_OPEN, FA_READ));
            // Some entries claim nearly 4 GiB, so the buffer is capped at 1 MiB. For these ReadAll
            // has to fail in any case, as the buffer is smaller than the file.
            std::string buffer(std::min<uint64_t>(file.GetSize(), 1 << 20), '\0');
            EXPECT_FALSE(file.ReadAll(buffer.data(), buffer.size()));
            buffer.resize(4096);
            EXPECT_EQ(file.Read(buffer.data(), 4096), kIoFailed);
            // Reads that find the data damaged say which entry it is.
            EXPECT_EQ(log.Contains(mBox.Path("p.zip") + "$/a: cannot be read: "), c.code == kInflateFailed);
        }
    }
}

TEST_F(Package, SizesThatDeflateCannotMakeAreRefusedByNameBeforeInflating) {
    const auto claiming = [](uint64_t (*size)(uint64_t stored)) {
        return Tampered(true,
                        [&](ZipBuilder::Entry& e) { e.originalSize = static_cast<uint32_t>(size(e.compressedSize)); });
    };
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"one byte out of reach", claiming([](uint64_t stored) { return kMaxDeflateRatio * stored + 1; })},
        {"all ones", claiming([](uint64_t) { return uint64_t{0xFFFFFFFF}; })},
    };
    for (const MountKind& kind : kMountKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.what) + ", " + c.what);
            CEnv::Unmount("/p", false);
            ASSERT_TRUE(CEnv::Mount("/p", mBox.Write("p.zip", c.file), kind.type, kind.flags));
            const std::string named = mBox.Path("p.zip") + "$/a: cannot be read: it declares ";
            LogCapture log;
            bool inflated = false;
            // Checks one way of reading and then clears the log, so that the next has to report
            // the refusal itself. inflated gathers up signs of the inflater having run, which the
            // refusal must forestall.
            const auto expectRefused = [&](const char* road) {
                EXPECT_EQ(CEnv::GetLastError(), kInflateFailed) << road;
                EXPECT_TRUE(log.Contains(named)) << road;
                inflated |= log.Contains("CZipStreamException");
                log.Clear();
            };
            EXPECT_EQ(ReadVirtualFile("/p/a"), std::nullopt);
            expectRefused("whole");
            CFile file;
            ASSERT_TRUE(file.Open("/p/a", FM_OPEN, FA_READ));
            // The claim of all ones would need a buffer of 4 GiB and is left out here. The other
            // one fits: 1,000 stored bytes would claim 1,032,001, below 1,048,576.
            if (file.GetSize() <= 1 << 20) {
                std::string buffer(file.GetSize(), '\0');
                EXPECT_FALSE(file.ReadAll(buffer.data(), buffer.size()));
                expectRefused("into a buffer");
            }
            EXPECT_EQ(ReadStreamed("/p/a"), std::nullopt);
            expectRefused("streamed");
            EXPECT_FALSE(inflated);
        }
    }
    CEnv::Unmount("/p", false);
}

TEST_F(Package, WholeReadsOfEntriesThatWouldFillMemoryAreRefused) {
    for (const MountKind& kind : kMountKinds) {
        for (const auto& c : InflationLimitCases()) {
            SCOPED_TRACE(std::string(kind.what) + ", " + c.what);
            // The limit is global and not part of the mount, so it is put back to the defaults
            // after the loops.
            ReadLimits::Set({.maxFileSize = c.maxFileSize});
            ASSERT_EQ(Mount(c.file, kind), kOk);
            const auto read = ReadVirtualFile("/p/a");
            EXPECT_EQ(CEnv::GetLastError(), c.code);
            EXPECT_EQ(read.has_value(), c.code == kOk);
        }
    }
    ReadLimits::Set({});
    CEnv::Unmount("/p", false);
}

TEST_F(Package, StreamedReadsAreBoundedAsWholeReadsAre) {
    const auto claiming = [](unsigned size) {
        ZipBuilder zip;
        // Eight megabytes of zeros under a claim of 100 bytes: the stream goes on after the
        // claimed size is reached, and that has to be noticed before the first bytes are handed
        // out.
        zip.Deflated("a", std::string(8 << 20, '\0')).Last().originalSize = size;
        return zip.Build();
    };
    auto cases = InflationLimitCases();
    cases.push_back(
        {"eight megabytes that claim a hundred bytes", claiming(100), ReadLimits::kDefaultMaxFileSize, kInflateFailed});
    for (const MountKind& kind : kMountKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.what) + ", " + c.what);
            ReadLimits::Set({.maxFileSize = c.maxFileSize});
            ASSERT_EQ(Mount(c.file, kind), kOk);
            CFile file;
            ASSERT_TRUE(file.Open("/p/a", FM_OPEN, FA_READ));
            CEnv::SetLastError(kOk);
            std::string piece(4096, '\0');
            uint64_t read = 0;
            for (unsigned count; (count = file.Read(piece.data(), 4096)) != 0 && count != kIoFailed;) read += count;
            EXPECT_EQ(CEnv::GetLastError(), c.code);
            EXPECT_EQ(read, c.code == kOk ? file.GetSize() : 0) << "refused before anything is delivered";
        }
    }
    ReadLimits::Set({});
    CEnv::Unmount("/p", false);
}

TEST_F(Package, FilesThatDeflateShrinksAThousandfoldAreReadWholeAndStreamed) {
    // The && chain stops at the first command that fails, so one status covers the script and both
    // zip runs, which pack the same zeros at levels 6 and 9.
    const CommandResult made = RunCommand("python3 -BS '" + SourcePath("tests/support/pfs/packed_files.py") + "' '" +
                                          SourcePath("tools") + "' " + mBox.Path() + " && cd " + mBox.Path("files") +
                                          " && zip -q -6 ../zip6.zip zeros.bin && zip -q -9 ../zip9.zip zeros.bin");
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string mask = mBox.Read("files/mask.tga"), dds = mBox.Read("files/flat.dds");
    const std::string zeros = mBox.Read("files/zeros.bin");

    // Each match of the densest stream makes 258 bytes of a 1-bit length and a 1-bit distance: 1,031 bytes of each.
    const std::string densest = mBox.Read("densest.deflate");
    const std::string densestData(1 + 258 * 65025, '\0');
    ZipBuilder densestZip;
    ZipBuilder::Entry& entry = densestZip.Deflated("densest", "").Last();
    entry.stored = densest;
    entry.compressedSize = static_cast<uint32_t>(densest.size());
    entry.originalSize = static_cast<uint32_t>(densestData.size());
    // Guards the sample itself: with 16,776,451 bytes of output the stream may take 16,272 bytes
    // at most, or it would no longer test the edge of the ratio.
    ASSERT_GT(densestData.size(), (kMaxDeflateRatio - 1) * densest.size());

    const struct {
        const char* package;
        std::vector<std::pair<const char*, const std::string*>> entries;
    } cases[] = {
        {"packed.zip", {{"mask.tga", &mask}, {"flat.dds", &dds}, {"zeros.bin", &zeros}}},
        {"zip6.zip", {{"zeros.bin", &zeros}}},
        {"zip9.zip", {{"zeros.bin", &zeros}}},
        {"densest.zip", {{"densest", &densestData}}},
    };
    mBox.Write("densest.zip", densestZip.Build());
    for (const MountKind& kind : kMountKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.what) + ", " + c.package);
            CEnv::Unmount("/p", false);
            ASSERT_TRUE(CEnv::Mount("/p", mBox.Path(c.package), kind.type, kind.flags));
            for (const auto& [name, data] : c.entries) {
                // Comparing inside EXPECT_TRUE keeps megabytes out of the failure message. A
                // failed read holds no value and so is unequal to every string.
                EXPECT_TRUE(ReadVirtualFile(std::string("/p/") + name) == *data) << name << " whole";
                EXPECT_TRUE(ReadStreamed(std::string("/p/") + name) == *data) << name << " streamed";
            }
        }
    }
    CEnv::Unmount("/p", false);
}

TEST_F(Package, EntriesThatAPackageCannotHoldAreRefusedByName) {
    const CommandResult made =
        RunCommand("python3 -BS '" + SourcePath("tests/support/pfs/packed_files.py") + "' '" + SourcePath("tools") +
                   "' " + mBox.Path() + " && cd " + mBox.Path("files") +
                   " && zip -q -P secret ../encrypted.zip a && zip -q -0 -P secret ../encryptedstored.zip a");
    ASSERT_EQ(made.status, 0) << made.output;
    const struct {
        const char* package;
        const char* why;
    } cases[] = {
        {"bzip2.zip", "its method is 12, and a package holds stored (0) and deflated (8) entries only"},
        {"lzma.zip", "its method is 14, and a package holds stored (0) and deflated (8) entries only"},
        {"encrypted.zip", "it is encrypted, and a package holds no encrypted entries"},
        {"encryptedstored.zip", "it is encrypted, and a package holds no encrypted entries"},
    };
    for (const MountKind& kind : kMountKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.what) + ", " + c.package);
            CEnv::Unmount("/p", false);
            ASSERT_TRUE(CEnv::Mount("/p", mBox.Path(c.package), kind.type, kind.flags));
            const LogCapture log;
            EXPECT_EQ(ReadVirtualFile("/p/a"), std::nullopt);
            EXPECT_EQ(CEnv::GetLastError(), kInflateFailed);
            EXPECT_EQ(ReadStreamed("/p/a"), std::nullopt);
            EXPECT_EQ(CEnv::GetLastError(), kInflateFailed);
            EXPECT_GE(log.Count(mBox.Path(c.package) + "$/a: cannot be read: " + c.why), 2) << "once for each read";
        }
    }
    CEnv::Unmount("/p", false);
}

TEST_F(Package, StreamsFillEveryReadAndRewindWhileTheyCan) {
    const std::string data = SampleData(300000);
    ASSERT_EQ(Mount(ZipBuilder().Stored("stored", data).Deflated("deflated", data).Build()), kOk);
    for (const char* path : {"/p/stored", "/p/deflated"}) {
        SCOPED_TRACE(path);
        CFile file;
        ASSERT_TRUE(file.Open(path, FM_OPEN, FA_READ));
        char piece[4096];
        EXPECT_EQ(file.Read(piece, 100), 100u);
        // After 100 bytes a seek to the start works and one to byte 1 does not. Once everything
        // has been read, even the start is out of reach.
        EXPECT_EQ(file.Seek(1, FSM_BEGIN), kSeekFailed);
        EXPECT_EQ(file.Seek(0, FSM_BEGIN), 0u);

        std::string read;
        while (const unsigned count = file.Read(piece, sizeof piece)) {
            // Every read must be full except the last: 300,000 is 73 pieces of 4,096 and one of
            // 992. A count of 0 ends the loop.
            ASSERT_EQ(count, std::min(sizeof piece, data.size() - read.size()));
            read.append(piece, count);
            ASSERT_EQ(file.GetPos(), read.size());
        }
        EXPECT_TRUE(read == data);
        EXPECT_EQ(file.Seek(0, FSM_BEGIN), kSeekFailed);
        EXPECT_EQ(file.Write(piece, 1), kIoFailed);
        EXPECT_FALSE(file.SetEnd());
    }
}

TEST_F(Package, WholeReadsAndPiecesStayInsideTheEntry) {
    ASSERT_EQ(Mount(SmallZip().Build()), kOk);
    for (const std::string name : {"stored", "deflated"}) {
        SCOPED_TRACE(name);
        const FilePtr file(CEnv::OpenFile("/p/" + name, FM_OPEN, FA_READ));
        std::string buffer(1001, '\0');
        EXPECT_FALSE(file->ReadAll(buffer.data(), 999));
        EXPECT_EQ(CEnv::GetLastError(), kBufferTooSmall);
        EXPECT_TRUE(file->ReadAll(buffer.data(), 1000));
        EXPECT_EQ(buffer.substr(0, 1000), kText);
        // A count beyond the entry's size is accepted for a deflated entry and refused for a
        // stored one.
        EXPECT_EQ(file->ReadAll(buffer.data(), 1001), name == "deflated");
        EXPECT_EQ(file->GetImage(990, 10).View(), kText.substr(990));
        EXPECT_EQ(file->GetImage(990, 11).GetSize(), 0u);
    }
}

TEST_F(Package, StoredAndCachedEntriesAreSharedAndOutliveTheMount) {
    // The file is closed again when the lambda returns, so the images have to live without it.
    const auto image = [](const char* path) { return FilePtr(CEnv::OpenFile(path, FM_OPEN, FA_READ))->GetImage(); };
    ASSERT_EQ(Mount(SmallZip().Deflated("inner", SmallZip().Build()).Build(), MF_IMAGECACHE), kOk);
    ASSERT_TRUE(CEnv::Mount("/inner", "/p/inner", FS_RUNZIP, 0));

    std::vector<CImageData> kept;
    for (const char* path : {"/p/stored", "/p/deflated", "/inner/stored"}) {
        kept.push_back(image(path));
        // Equal addresses, not just equal bytes: the second open must hand out the memory that
        // kept still holds.
        EXPECT_EQ(image(path).GetData(), kept.back().GetData()) << path;
    }
    // /inner is mounted from a file in /p, so it has to go first. The kept images, unlike open
    // files, do not hold up either Unmount.
    EXPECT_FALSE(CEnv::Unmount("/p", false));
    ASSERT_TRUE(CEnv::Unmount("/inner", false) && CEnv::Unmount("/p", false));
    for (const CImageData& survivor : kept) EXPECT_EQ(survivor.View(), kText);
}

TEST_F(Package, OpenFilesKeepItMounted) {
    for (const unsigned flags : {0u, unsigned{MF_IMAGECACHE}}) {
        ASSERT_EQ(Mount(SmallZip().Build(), flags), kOk);
        CFile file;
        ASSERT_TRUE(file.Open("/p/deflated", FM_OPEN, FA_READ));
        EXPECT_FALSE(CEnv::Unmount("/p", false));
        EXPECT_EQ(CEnv::GetLastError(), kBusy);
        file.Close();
        EXPECT_TRUE(CEnv::Unmount("/p", false));
    }
}

TEST_F(Package, KnowsItsNamesAndRefusesChanges) {
    ASSERT_EQ(Mount(ZipBuilder().Stored("data/", "").Stored("ui/a.png", "x").Stored("Upper", "x").Build()), kOk);
    CPFSBase& fs = *CPacketFileSystem::GetInstance().FindMounted("/p");
    // /data is known from its entry and the /assets names are accepted without one, even /assetsx;
    // /ui is not a directory, as no entry names it.
    for (const char* path : {"/assets", "/assets/ui", "/assetsx", "/data"})
        EXPECT_TRUE(fs.IsDirectoryExisting(path)) << path;
    for (const char* path : {"", "/ui", "/ui/a.png"}) EXPECT_FALSE(fs.IsDirectoryExisting(path)) << path;
    EXPECT_TRUE(CEnv::IsFileExisting("/P/UI/A.png"));
    // Lookups go by the lower-case path, so an entry stored with a capital cannot be reached.
    EXPECT_FALSE(CEnv::IsFileExisting("/p/Upper"));
    EXPECT_EQ(fs.GetNativeFilePath("/ui/a.png"), mBox.Path("p.zip") + "$/ui/a.png");

    FilePtr file;
    EXPECT_EQ(fs.OpenFile("//ui/a.png", FM_OPEN, FA_READ, file), kOk);
    EXPECT_EQ(fs.OpenFile("/missing", FM_OPEN, FA_READ, file), kNotFound);
    EXPECT_EQ(fs.OpenFile("/ui/a.png", FM_OPEN, FA_READWRITE, file), kAccessDenied);
    EXPECT_EQ(fs.OpenFile("/ui/a.png", FM_CREATE, FA_READ, file), kAccessDenied);
    EXPECT_EQ(fs.RemoveFile("/ui/a.png"), kReadOnly);

    auto& table = CPacketFileSystem::GetInstance();
    // FS_RUNZIP refuses a writable mount outright. A writable mount of P.ZIP is refused as busy
    // because that name, capitals aside, is the package already at /p; mounting it a second time
    // for reading is allowed.
    EXPECT_EQ(table.Mount("/q", mBox.Write("q.zip", ""), FS_RUNZIP, MF_WRITABLE), kReadOnly);
    EXPECT_EQ(table.Mount("/q", mBox.Path("P.ZIP"), FS_ZIP, MF_WRITABLE), kBusy);
    EXPECT_EQ(table.Mount("/q", mBox.Path("missing.zip"), FS_RUNZIP, 0), ENOENT);
    EXPECT_EQ(table.Mount("/q", mBox.Path("p.zip"), FS_RUNZIP, 0), kOk);
}

TEST_F(Package, ADamagedInnerPackageIsNotAnEmptyOne) {
    // A file of no bytes is a valid empty package, so an inner package whose data cannot be
    // inflated must not be taken for one. The refused mount must also leave no hold on /p.
    ASSERT_EQ(Mount(Tampered(true, [](ZipBuilder::Entry& e) { e.compressedSize /= 2; })), kOk);
    EXPECT_FALSE(CEnv::Mount("/inner", "/p/a", FS_RUNZIP, 0));
    EXPECT_EQ(CEnv::GetLastError(), kBadPackage);
    EXPECT_TRUE(CEnv::Unmount("/p", false));
}

TEST_F(Package, ReadsItsMetaFileUnlessToldNotTo) {
    CMetaInfo stored;
    stored.SetFileSize(1000);
    CDataBlock meta;
    ASSERT_TRUE(CMetaDataWrite::DoWrite(meta, {{"/stored", stored}}));
    // The same bytes are mounted twice, so the flag alone decides whether files.meta is read.
    const std::string zip = SmallZip().Deflated("files.meta", DataBlockToImageData(meta).View()).Build();

    CMetaInfo read;
    ASSERT_EQ(Mount(zip, MF_NOMETA), kOk);
    EXPECT_FALSE(CEnv::GetFileMetaInfo("/p/stored", read));
    ASSERT_EQ(Mount(zip, 0), kOk);
    EXPECT_TRUE(CEnv::GetFileMetaInfo("/p/stored", read));
    EXPECT_EQ(read, stored);
}
