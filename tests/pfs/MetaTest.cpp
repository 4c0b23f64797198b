#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "pfs/CEnv.h"
#include "pfs/MemoryFiles.h"
#include "pfs/ReadLimits.h"
#include "pfs/meta/FileHash.h"
#include "pfs/meta/MetaFile.h"
#include "support/base/Allocations.h"
#include "support/pfs/PfsSandbox.h"
#include "support/pfs/ZipBuilder.h"

using namespace PFS;
using namespace std::string_literals;

namespace {

// MD5("abc") is 90015098 3cd24fb0 d6963f7d 28e17f72; these are its halves read as little-endian numbers.
constexpr uint64_t kHashOfAbc = 0xb04fd23c98500190 ^ 0x727fe1287d3f96d6;
constexpr uint32_t kZipTranslator = 0x2050495A;
constexpr uint32_t kOctetsTranslator = 0x204F3258;

std::string Header(unsigned version, unsigned count) {
    return "MF" + LittleEndian(version, 2) + "\x10\0\0\1"s + LittleEndian(count, 4) + LittleEndian(0, 4);
}

/// A record of version 1.0 with method 3, hash 0x11, CRC 0x22 and size 0x133.
std::string Record(std::string_view name, uint32_t translator = 0) {
    std::string bytes(1, static_cast<char>(2 * name.size()));
    for (const char character : name) bytes += {character, '\0'};
    return bytes + '\3' + LittleEndian(0x11, 8) + LittleEndian(translator, 4) + LittleEndian(0x22, 4) + "\x81\x33";
}

/// A record of version 1.0 as Record makes, whose name is `units` times "a": 24 bytes more than two for each.
std::string LongRecord(uint32_t units) {
    std::string length = LittleEndian(2 * units, 4);
    std::ranges::reverse(length);
    std::string bytes = "\xe0" + length;
    for (uint32_t i = 0; i < units; ++i) bytes += "a\0"s;
    return bytes + '\3' + LittleEndian(0x11, 8) + LittleEndian(0, 8) + "\x81\x33";
}

CMetaInfo Info(uint32_t translator, uint64_t size2, uint64_t hash2) {
    CMetaInfo info;
    info.SetMethod(3);
    info.SetFileHash(0x11);
    info.SetTSID(translator);
    info.SetCRC32(0x22);
    info.SetFileSize(0x133);
    info.SetFileSize2(size2);
    info.SetFileHash2(hash2);
    return info;
}

int Read(const std::string& file, MetaInfoMap& infos) {
    CMetaDataRead::DoRead(CDataBlock(file.data(), static_cast<unsigned>(file.size())), infos);
    return CEnv::GetLastError();
}

std::vector<std::string> Keys(const MetaInfoMap& infos) {
    std::vector<std::string> keys;
    for (const auto& entry : infos) keys.push_back(entry.first);
    return keys;
}

}  // namespace

TEST(MetaFile, AgreesWithBytesWrittenByHand) {
    const struct {
        uint16_t version;
        MetaInfoMap infos;
        std::string body;
    } cases[] = {
        {0x100, {}, ""},
        {0x100,
         {{"/ui/a", Info(0, 0, 0)}, {"/ui/icons/a", Info(kZipTranslator, 0, 0)}, {"/ui/icons/b", Info(0, 0, 0)}},
         Record("/ui/a") + Record("/ui/icons/a", kZipTranslator) + Record("*\nb")},
        {0x101,
         {{"/a", Info(kOctetsTranslator, 0x133, 0x11)}, {"/b", Info(kZipTranslator, 5, 6)}},
         Record("/a", kOctetsTranslator) + Record("/b", kZipTranslator) + '\5' + LittleEndian(6, 8)},
    };
    for (const auto& c : cases) {
        const std::string header = Header(c.version, static_cast<unsigned>(c.infos.size()));
        MetaInfoMap read;
        EXPECT_EQ(Read(header + RawDeflate(c.body), read), kOk);
        EXPECT_EQ(read, c.infos);

        CDataBlock block("before", 6);
        ASSERT_TRUE(CMetaDataWrite::DoWriteByVersion(block, c.infos, c.version));
        const std::string written(DataBlockToImageData(block).View());
        EXPECT_EQ(written.substr(0, 22), "before" + header);
        EXPECT_EQ(RawInflate(written.substr(22)), c.body);
    }
}

TEST(MetaFile, ManyLongAndOddNamesSurvive) {
    MetaInfoMap infos{{"*star", {}}, {"/\xe5\x9b\xbe", {}}};
    for (int i = 0; i < 500; ++i)
        infos["/" + std::string(200, 'd') + std::to_string(i)].SetFileHash(i * 0x9E3779B97F4A7C15);
    CDataBlock block;
    MetaInfoMap read;
    ASSERT_TRUE(CMetaDataWrite::DoWrite(block, infos) && CMetaDataRead::DoRead(block, read));
    EXPECT_TRUE(read == infos);
}

TEST(MetaFile, DamagedFilesAreRefusedAndChangeNothing) {
    const std::string two = RawDeflate(Record("/a") + Record("/b"));
    const struct {
        const char* what;
        std::string file;
        int code;
    } cases[] = {
        {"short header", Header(0x100, 0).substr(0, 15), -967},
        {"magic", "X" + Header(0x100, 0).substr(1), -967},
        {"header size", Header(0x100, 0).replace(4, 1, "\x11"), -967},
        {"version", Header(0x102, 0), -966},
        {"fewer records than counted", Header(0x100, 3) + two, -967},
        {"huge count", Header(0x100, 0xFFFFFFFF) + two, -967},
        {"one name twice", Header(0x100, 2) + RawDeflate(Record("/a") + Record("/a")), -967},
        {"not deflate data", Header(0x100, 1) + "\7\7\7\7", -967},
        {"huge name", Header(0x100, 1) + RawDeflate("\xe0\xff\xff\xff\xf0"), -967},
        {"mark without a length", Header(0x100, 1) + RawDeflate(Record("*")), -967},
        {"prefix longer than the last name", Header(0x100, 2) + RawDeflate(Record("/a") + Record("*\5b")), -967},
    };
    for (const auto& c : cases) {
        MetaInfoMap infos;
        EXPECT_EQ(Read(c.file, infos), c.code) << c.what;
        EXPECT_TRUE(infos.empty()) << c.what;
    }
}

TEST(MetaFile, ABodyLongerThanTheFileSizeLimitIsRefusedWithinIt) {
    const std::string record = LongRecord(1 << 18);
    const std::string body = RawDeflate(record);
    constexpr uint64_t kBombLimit = 1 << 20;
    const std::string bomb = RawDeflate(LongRecord(32 << 20));
    ASSERT_LT(bomb.size(), kBombLimit / 8) << "only the inflated body passes the limit";
    const struct {
        const char* what;
        const std::string& body;
        uint64_t maxFileSize;
        int code;
    } cases[] = {
        {"a body of the limit's size", body, record.size(), kOk},
        {"a body a byte longer than the limit", body, record.size() - 1, kBadMetaFile},
        {"a body that inflates to 64 times the limit", bomb, kBombLimit, kBadMetaFile},
    };
    for (const auto& c : cases) {
        const std::string file = Header(0x100, 1) + c.body;
        const CDataBlock block(file.data(), static_cast<unsigned>(file.size()));
        ReadLimits::Set({.maxFileSize = c.maxFileSize});
        MetaInfoMap infos;
        const auto held = MostBytesHeldBy([&] { CMetaDataRead::DoRead(block, infos); });
        EXPECT_EQ(CEnv::GetLastError(), c.code) << c.what;
        EXPECT_EQ(infos.size(), c.code == kOk ? 1u : 0u) << c.what;
        // The name's bytes as they arrive, the name made of them and one inflated piece: the whole bomb would
        // take about 100 times the limit.
        if (held) {
            EXPECT_LT(*held, 4 * c.maxFileSize) << c.what;
        }
    }
    ReadLimits::Set({});
}

TEST(MetaInfo, IsWrittenBackOnlyWhenItChanged) {
    const PfsSandbox box;
    const auto mount = [&] { return CEnv::Mount("/doc", box.Path(), FS_NATIVE, MF_WRITABLE); };
    const std::string metaFile = box.Path("files.meta");
    ASSERT_TRUE(mount() && WriteVirtualFile("/doc/a", "abc") && CEnv::Unmount("/doc", false));
    EXPECT_FALSE(std::filesystem::exists(metaFile));

    const CMetaInfo info = Info(0, 0, 0);
    ASSERT_TRUE(mount());
    EXPECT_FALSE(CEnv::SetFileMetaInfo("/doc/a", info));
    EXPECT_EQ(CEnv::GetLastError(), -991);
    ASSERT_TRUE(WriteVirtualFile("/doc/a", "abc") && CEnv::SetFileMetaInfo("/doc/a", info) &&
                CEnv::Unmount("/doc", true));

    MetaInfoMap infos;
    uint64_t hash = 0;
    ASSERT_TRUE(mount() && CEnv::GetMetaInfos("/doc", infos) && CEnv::GetMetaFileHash("/doc", hash));
    EXPECT_EQ(infos, (MetaInfoMap{{"/a", info}}));
    EXPECT_EQ(hash, CEnv::MakeStringHash(box.Read("files.meta")));
    std::filesystem::remove(metaFile);
    EXPECT_TRUE(CEnv::SetFileMetaInfo("/doc/a", info) && CEnv::Commit("/doc"));
    EXPECT_FALSE(std::filesystem::exists(metaFile));

    // A failed commit is reported, and tried again.
    std::filesystem::remove(box.Path("a"));
    EXPECT_FALSE(CEnv::RemoveFile("/doc/a"));
    std::filesystem::create_directory(metaFile);
    EXPECT_FALSE(CEnv::Commit("/doc"));
    EXPECT_EQ(CEnv::GetLastError(), EISDIR);
    EXPECT_FALSE(CEnv::Unmount("/doc", true));
    EXPECT_EQ(CEnv::GetLastError(), -974);
    std::filesystem::remove(metaFile);
    EXPECT_TRUE(CEnv::Unmount("/doc", true));
    EXPECT_EQ(box.Read("files.meta").substr(0, 16), Header(0x100, 0));
}

TEST(MetaInfo, AWalkHashesEveryFileOnceAndMountsShareTheRecords) {
    const PfsSandbox box;
    box.Write("ext/UI/Icons/A.png", "abc");
    box.Write("ext/save/slot", "");
    box.Write("ext/savex", "");
    box.Write("other/a.png", "deeper");
    std::filesystem::create_directory_symlink(box.Path("ext"), box.Path("ext/UI/loop"));
    ASSERT_TRUE(CEnv::Mount("/ext", box.Path("ext"), FS_NATIVE, 0) && CEnv::Mount("/doc", "/ext/save", FS_NATIVE, 0));

    MetaInfoMap infos;
    ASSERT_TRUE(CEnv::GetMetaInfos("/ext", infos));
    EXPECT_EQ(Keys(infos), (std::vector{"/save/slot"s, "/savex"s, "/ui/icons/a.png"s}));
    EXPECT_EQ(infos["/ui/icons/a.png"].GetFileHash(), kHashOfAbc);
    ASSERT_TRUE(CEnv::GetMetaInfos("/doc", infos));
    EXPECT_EQ(Keys(infos), std::vector{"/slot"s});

    ASSERT_TRUE(CEnv::Mount("/ext/ui/icons", box.Path("other"), FS_NATIVE, MF_WRITABLE));
    ASSERT_TRUE(CEnv::CheckMetaInfo("/ext/ui/icons") && CEnv::GetMetaInfosEx("/ext/ui", infos));
    EXPECT_EQ(Keys(infos), std::vector{"/icons/a.png"s});
    EXPECT_EQ(infos["/icons/a.png"].GetFileSize(), 6u);
    EXPECT_EQ(box.Read("other/files.meta").substr(0, 16), Header(0x100, 1));
}

TEST(MetaInfo, TheHashMethodCanBeReplaced) {
    struct SizeAsHash : CFileHashMethod {
        std::unique_ptr<CFileHashMethod> Clone() const override { return std::make_unique<SizeAsHash>(); }
        bool MakeFileHash(CBaseFile& file, uint64_t& hash) const override { return (hash = file.GetSize()) > 0; }
    };
    CMemFile file(CDataBlock("abc", 3));
    CMetaInfo info;
    CEnv::SetFileHashMethod(SizeAsHash());
    EXPECT_TRUE(CFileMetaInfo::GetInstance().MakeFileMetaInfoBoth(file, info));
    CEnv::SetDefaultFileHashMethod();
    EXPECT_TRUE(CFileMetaInfo::GetInstance().MakeFileMetaInfo2(file, info));
    EXPECT_EQ(info.GetFileHash(), 3u);
    EXPECT_EQ(info.GetFileHash2(), kHashOfAbc);

    helper::CFileNameHash nameHash;
    nameHash.Update("/a", 0x62);
    uint64_t hash = 0;
    nameHash.Final(hash);
    EXPECT_EQ(hash, CEnv::MakeStringHash("/a" + LittleEndian(0x62, 8)));
}
