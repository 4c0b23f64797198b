#include <gtest/gtest.h>

#include "pfs/CEnv.h"
#include "pfs/MemoryFiles.h"
#include "pfs/native/CNativeFile.h"
#include "pfs/zip/DeflateFiles.h"
#include "pfs/zip/ZipEntry.h"
#include "support/pfs/ZipBuilder.h"
#include "support/platform/RunCommand.h"
#include "support/platform/TempDir.h"

using namespace PFS;
using namespace ZIPFILE;

namespace {

CDataBlock Block(std::string_view bytes) {
    return {bytes.data(), static_cast<unsigned>(bytes.size())};
}

}  // namespace

TEST(ZipRecords, NameHashesTakeBytesAsSigned) {
    EXPECT_EQ(CHash::Hash_JS(""), 1315423911u);
    EXPECT_EQ(CHash::Hash_JS("\xff"), 0x4E67C6A7u ^ (0xCCF8D4E0u - 1 + 0x1399F1A9u));
    EXPECT_EQ(CHash::Hash_ELF("printf"), 0x077905A6u);
    EXPECT_EQ(CHash::Hash_ELF("\xff"), 0x0FFFFF0Fu);
    EXPECT_EQ(CHash::Hash_BKDR("ab"), 3105u);
    EXPECT_EQ(CHash::Hash_BKDR("a\xff"), 97u * 31 - 1);
}

TEST(ZipRecords, WriteThemselvesBackByteForByteWithoutMarkers) {
    const std::string zip = ZipBuilder().Deflated("name", "data").Build("comment");
    CMemFile in(Block(zip));
    CDataFile out;
    const CFileStream reader(in);
    CFileStream writer(out);
    const auto copy = [&](auto record, unsigned bytesBehind) {
        writer << reader.pop_byte_32();
        const uint64_t start = in.GetPos();
        reader >> record;
        EXPECT_EQ(record.GetDataSize(), in.GetPos() - start);
        if constexpr (requires { record.flags; }) record.SetFileModified();
        CDataBlock behind;
        CMarshalData data(behind, bytesBehind);
        reader >> data;
        writer << record << data;
    };
    copy(CFileHeader(), static_cast<unsigned>(RawDeflate("data").size()));
    copy(CFileCentral(), 0);
    copy(CDirCentral(), 0);
    EXPECT_EQ(out.GetImage().View(), zip);
}

TEST(ZipReaders, EditsAreMarkersOnTheRecords) {
    ZipBuilder zip;
    for (const char* name : {"a/", "a/x", "a/y", "a0", "b"}) zip.Stored(name, "");
    CMemFile file(Block(zip.Stored("b", "second of its name").BuildPfsVariant()));
    CFileEditableReader reader;
    reader.SetFileIO(file);
    EXPECT_EQ(reader.GetFileCentral("b")->originalSize, 0u);
    EXPECT_FALSE(reader.IsDirectoryEmpty("a/"));
    EXPECT_FALSE(reader.AddFile("b")->IsFileModified());
    EXPECT_TRUE(reader.AddFile("d/")->IsFileModified());
    EXPECT_FALSE(reader.DeleteFileA("c") || reader.RemoveDirectory("z/") || reader.IsZipFileModified());

    EXPECT_TRUE(reader.RemoveDirectory("a/"));
    EXPECT_TRUE(reader.IsDirectoryEmpty("a/") && reader.IsZipFileModified());
    const CFileCentral* revived = reader.AddFile("a/y");
    EXPECT_TRUE(revived->IsFileModified() && !revived->IsFileDeleted() && revived->method == kMethodStored);
    EXPECT_EQ(reader.CountModifiedFileCentrals(), 2u);

    reader.ClearDeletedFileCentrals();
    std::string names;
    for (const auto& entry : reader.GetFileCentralMap()) names += entry.first + ' ';
    EXPECT_EQ(names, "a/y a0 b d/ ");
}

TEST(ZipReaders, FullRecordsLeadToTheDataWithAndWithoutAHandle) {
    // zip gives the local headers longer extra fields than the central ones.
    const TempDir dir;
    const std::string data = SampleData(50000);
    dir.Write("a.raw", data);
    dir.Write("b.txt", data);
    ASSERT_EQ(RunCommand("cd " + dir.Path() + " && zip -q -n .raw p.zip b.txt a.raw").status, 0);
    PFSX::CNativeFile package;
    ASSERT_TRUE(package.Open(dir.Path("p.zip"), FM_OPEN, FA_READWRITE));
    CFileReader reader;
    reader.SetFileIO(package);

    for (const char* name : {"a.raw", "b.txt"}) {
        for (const auto& handle : {CFileImageHandle(), CFileImageHandle(*package.GetRawFileIO())}) {
            CZipSystemReadFile entry(reader, *reader.GetFileCentral(name), handle, name);
            EXPECT_TRUE(entry.GetImage().View() == data) << name;
            EXPECT_TRUE(BaseFileToImageData(entry).View() == data) << name;
            EXPECT_EQ(entry.GetImage(7, 3).View(), handle.IsValid() ? data.substr(7, 3) : "") << name;
            EXPECT_THROW(entry.Write("", 0), CZipReadError);
        }
    }

    CDataBlock stored;
    CFileCentralRead(package, *reader.GetFileCentral("b.txt")).ReadOrg(stored, 1 << 20);
    EXPECT_TRUE(RawInflate(DataBlockToImageData(stored).View()) == data);

    // Without a handle the package may be rewritten, which must not reach the images.
    const CImageData image = CFileCentralRead(package, *reader.GetFileCentral("a.raw")).GetImage();
    ASSERT_TRUE(package.SetEnd());
    EXPECT_TRUE(image.View() == data);
}

TEST(DeflateFiles, WriteWhatZlibReads) {
    const std::string data = SampleData(30000);
    CDataFile target(Block(std::string(40000, 'x')));
    {
        PFSX::CZipWriteFile file(target, 9);
        for (unsigned at = 0, size = 1; at < data.size(); at += size, size *= 3)
            ASSERT_NE(file.Write(&data[at], std::min<unsigned>(size, 30000 - at)), kIoFailed);
        EXPECT_EQ(file.GetSize(), data.size());
    }
    EXPECT_LT(target.GetSize(), 20000u);
    EXPECT_TRUE(RawInflate(target.GetImage().View()) == data);

    CImageFile readOnly;
    PFSX::CZipWriteFile failing(readOnly, 9);
    EXPECT_FALSE(failing.SetEnd() || failing.SetEnd());
    CDataBlock end;
    EXPECT_EQ(ZIPFILE::helper::CZipStreamDeflate().End(end), 0u);
}

TEST(DeflateFiles, ReadWhatZlibWroteAndRefuseWhatIsCutShortOrRunsLong) {
    const std::string data = SampleData(30000) + std::string(3 << 20, 'z');
    const std::string deflated = RawDeflate(data);
    std::string buffer(data.size(), '\0');

    CMemFile whole(Block(deflated));
    PFSX::CZipReadFile file(whole, data.size(), true);
    EXPECT_EQ(file.Read(buffer.data(), 10), 10u);
    EXPECT_TRUE(file.GetImage().View() == data);
    EXPECT_EQ(file.Read(buffer.data(), 10), 0u);
    EXPECT_TRUE(file.ReadAll(buffer.data(), buffer.size()) && buffer == data);
    EXPECT_FALSE(PFSX::CZipReadFile(whole, PFSX::CZipReadFile::kUndeclaredSize, true).ReadAll(buffer.data(), 1));
    EXPECT_EQ(CEnv::GetLastError(), -968);

    // Data past a declared size is damage, and is not made: eight megabytes that declare a hundred bytes.
    CMemFile zeros(Block(RawDeflate(std::string(8 << 20, '\0'))));
    PFSX::CZipReadFile claiming(zeros, 100, true);
    CEnv::SetLastError(kOk);
    uint64_t read = 0;
    for (unsigned count; (count = claiming.Read(buffer.data(), 4096)) != 0 && count != kIoFailed;) read += count;
    EXPECT_LE(read, 100u);
    EXPECT_EQ(CEnv::GetLastError(), -985);

    CMemFile half(Block(deflated.substr(0, deflated.size() / 2)));
    PFSX::CZipReadFile cut(half, data.size(), true);
    EXPECT_EQ(cut.GetImage().GetSize(), 0u);
    EXPECT_FALSE(cut.ReadAll(buffer.data(), buffer.size()));
    EXPECT_EQ(CEnv::GetLastError(), -985);
}
