// Mounts the input as a package, and reads every entry in every way. Whatever succeeds must agree.

#include <cstdlib>

#include "pfs/CEnv.h"
#include "pfs/MemoryFiles.h"
#include "pfs/zip/ZipEntry.h"
#include "support/pfs/PfsSandbox.h"

using namespace PFS;

namespace {

constexpr int kMaxEntries = 16;

void Require(bool condition) {
    if (!condition) std::abort();
}

void ReadEveryWay(CBaseFile& file) {
    const CImageData image = file.GetImage();
    Require(image.GetSize() == 0 || image.GetSize() == file.GetSize());
    file.GetImage(1, 2);

    CMemFile streamed;
    const bool streams = CopyFileData(file, streamed);
    if (streams) Require(streamed.GetSize() == file.GetSize());
    if (image.GetSize() > 0) Require(streams && streamed.GetImage().View() == image.View());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const PfsSandbox box;
    CMemFile package(CDataBlock(data, static_cast<unsigned>(size)));
    const std::string path = box.Write("input.zip", package.GetImage().View());
    Require(CEnv::Mount("/p", path, FS_RUNZIP, size % 2 ? unsigned{MF_IMAGECACHE} : 0) ||
            CEnv::GetLastError() == kBadPackage);

    // Only the full reader keeps names. What it read before a failure serves as well.
    ZIPFILE::CFileReader reader;
    try {
        reader.SetFileIO(package);
    } catch (const ZIPFILE::CZipFileBadFormat&) {
    }
    int entries = 0;
    for (const auto& [name, record] : reader.GetFileCentralMap()) {
        if (++entries > kMaxEntries) break;
        ZIPFILE::CZipSystemReadFile direct(reader, record, {}, name);
        ReadEveryWay(direct);
        if (const FilePtr mounted{CEnv::OpenFile("/p/" + name, FM_OPEN, FA_READ)}) ReadEveryWay(*mounted);
    }
    Require(CEnv::Unmount("/p", false) || CEnv::GetLastError() == kNotMounted);
    return 0;
}
