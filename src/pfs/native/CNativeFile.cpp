/*
 * Wraps a CFileIO so that its exceptions become return values plus a last error, and adds
 * whole-file access through mappings. The operations on an open file run inside Guarded, apart
 * from GetImage, which falls back to ordinary reading instead. CTempFile builds on this with a
 * generated name and removes its file on closing. Its names come from one counter shared by all
 * threads.
 */
#include "pfs/native/CNativeFile.h"

#include <algorithm>
#include <atomic>

#include "pfs/CEnv.h"
#include "pfs/Log.h"
#include "pfs/native/FileImages.h"
#include "platform/AppDirectories.h"

namespace PFSX {

using namespace PFS;

// Runs the operation and turns a CFileIOException into onFailure, with the code in the last error.
// The check for a closed file throws inside the try block, so it takes the same way out.
template <class Result, class Operation>
Result CNativeFile::Guarded(Result onFailure, Operation operation) {
    try {
        if (!mFile) throw CFileIOException(kNoFile);
        return operation();
    } catch (const CFileIOException& failure) {
        CEnv::SetLastError(failure.GetCode());
        return onFailure;
    }
}

bool CNativeFile::Open(const std::string& name, unsigned mode, FILE_ACCESS access) {
    return OpenWithCode(name, mode, access) == kOk;
}

int CNativeFile::OpenWithCode(const std::string& name, unsigned mode, FILE_ACCESS access) {
    // Released before the new open, so after a failure no file is held, not even the former one.
    mFile.reset();
    try {
        mFile = std::make_unique<CFileIO>(name, mode, access);
        return kOk;
    } catch (const CFileIOException& failure) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "ERROR: CNativeFile::Open(name:%s, mode:%d,access:%d)(%d)\n",
                         name.c_str(), static_cast<int>(mode), access, failure.GetCode());
        CEnv::SetLastError(failure.GetCode());
        return failure.GetCode();
    }
}

unsigned CNativeFile::Read(void* buffer, unsigned size) {
    return Guarded(kIoFailed, [&] { return mFile->Read(buffer, size); });
}

unsigned CNativeFile::Write(const void* data, unsigned size) {
    return Guarded(kIoFailed, [&] { return mFile->Write(data, size); });
}

uint64_t CNativeFile::GetSize() {
    return Guarded(kSeekFailed, [&] { return mFile->GetSize(); });
}

uint64_t CNativeFile::Seek(int64_t offset, FILE_SEEK_METHOD method) {
    return Guarded(kSeekFailed, [&] { return mFile->Seek(offset, method); });
}

uint64_t CNativeFile::GetPos() {
    return Guarded(kSeekFailed, [&] { return mFile->GetPos(); });
}

bool CNativeFile::SetEnd() {
    return Guarded(false, [&] { return mFile->SetEnd(); });
}

CImageData CNativeFile::GetImage() {
    if (!mFile) return {};
    try {
        const CFileImageHandle handle(*mFile);
        // Mapping zero bytes fails, and CFileImage would print an error for it.
        if (handle.GetSize() == 0) return {};
        // The image owns its mapping, so the data outlives this file object.
        return CImageData(new CRawImageData(std::make_unique<CFileImage>(handle)));
    } catch (const CFileIOException&) {
        return BaseFileToImageData(*this);
    }
}

bool CNativeFile::ReadAll(void* buffer, uint64_t size) {
    return Guarded(false, [&] {
        const CFileImageHandle handle(*mFile);
        if (!FitsBuffer(handle.GetSize(), size)) return false;
        // An empty file cannot be mapped, but reading all of it still succeeds.
        if (handle.GetSize() > 0) {
            const CFileImage image(handle);
            std::copy_n(image.GetData(), image.GetSize(), static_cast<uint8_t*>(buffer));
        }
        return true;
    });
}

}  // namespace PFSX

namespace PFS {

CTempFile::~CTempFile() {
    // The base destructor would close the file without deleting it.
    CTempFile::Close();
}

bool CTempFile::Open() {
    // Must come before the new name is made, because deleting the former file needs the old
    // mFileName.
    Close();
    MakeTempFileName(mFileName);
    return CNativeFile::Open(mFileName, FM_REPLACE, FA_READWRITE);
}

void CTempFile::Close() {
    // Without an open file there is nothing to delete, so a second Close, or one after a failed
    // Open, does no harm to a file of that name.
    if (!GetRawFileIO()) return;
    CNativeFile::Close();
    if (const int code = CFileIO::DeleteFileA(mFileName)) CEnv::SetLastError(code);
}

int CTempFile::MakeTempFileName(std::string& name) {
    constexpr unsigned kNamesPerPrefix = 65535;
    constexpr unsigned kPrefixes = 'z' - 'p' + 1;
    static constinit std::atomic<unsigned> sNamesMade{0};

    const std::string directory = Platform::GetAppTempDirectory();
    do {
        const unsigned serial = sNamesMade++;
        // Serial 0 gives "pfs1", 65534 gives "pfs65535" and 65535 gives "qfs1". After 11 * 65535
        // serials the letters begin again at 'p'.
        const auto initial = static_cast<char>('p' + serial / kNamesPerPrefix % kPrefixes);
        name = directory + '/' + initial + "fs" + std::to_string(serial % kNamesPerPrefix + 1);
    } while (CFileIO::IsDirectoryExisting(name));
    return kOk;
}

}  // namespace PFS
