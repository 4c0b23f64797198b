/*
 * Forwards path operations to CEnv, and work on an open file to the CBaseFile that CEnv::OpenFile
 * returned. Calls on the open file pass RequireOpen first, so with nothing open they report an
 * error and answer their own failure value without touching mFile. Calls that take a path check it
 * with RequireName before Absolute completes it.
 */
#include "pfs/CFile.h"

#include "pfs/CEnv.h"

namespace PFS {
namespace {

bool RequireName(const std::string& path) {
    return !path.empty() || CEnv::Report(kBadFileName);
}

std::string Absolute(const std::string& path) {
    // Needs a non-empty path, as front() of an empty string is undefined. "a/b" becomes "/a/b".
    return path.front() == '/' ? path : '/' + path;
}

}  // namespace

bool CFile::Open(const std::string& path, unsigned mode, FILE_ACCESS access) {
    if (!RequireName(path)) return false;
    // The old file goes before the new one is opened, so the same path can be reopened, and a
    // failed open leaves nothing held. An empty name has already returned and keeps the old file.
    mFile.reset();
    mFile.reset(CEnv::OpenFile(Absolute(path), mode, access));
    return IsOpen();
}

bool CFile::Close() {
    return CEnv::CloseFile(mFile.release());
}

void CFile::AttackBaseFile(CBaseFile* file) {
    // Without this, reset would destroy the held file, even when it is the very one being
    // attached.
    DetackBaseFile();
    mFile.reset(file);
}

bool CFile::RequireOpen() const {
    return IsOpen() || CEnv::Report(kNoFile);
}

unsigned CFile::Read(void* buffer, unsigned size) {
    return RequireOpen() ? mFile->Read(buffer, size) : kIoFailed;
}

unsigned CFile::Write(const void* data, unsigned size) {
    return RequireOpen() ? mFile->Write(data, size) : kIoFailed;
}

uint64_t CFile::GetSize() {
    return RequireOpen() ? mFile->GetSize() : kSeekFailed;
}

uint64_t CFile::Seek(int64_t offset, FILE_SEEK_METHOD method) {
    return RequireOpen() ? mFile->Seek(offset, method) : kSeekFailed;
}

uint64_t CFile::GetPos() {
    return RequireOpen() ? mFile->GetPos() : kSeekFailed;
}

bool CFile::SetEnd() {
    return RequireOpen() && mFile->SetEnd();
}

CImageData CFile::GetImage() {
    return RequireOpen() ? mFile->GetImage() : CImageData();
}

bool CFile::ReadAll(void* buffer, uint64_t size) {
    return RequireOpen() && mFile->ReadAll(buffer, size);
}

bool CFile::IsFileExisting(const std::string& path) {
    return RequireName(path) && CEnv::IsFileExisting(Absolute(path));
}

bool CFile::RemoveFile(const std::string& path) {
    return RequireName(path) && CEnv::RemoveFile(Absolute(path));
}

bool CFile::CopyFile(const std::string& source, const std::string& destination, bool failIfExists) {
    return RequireName(source) && RequireName(destination) &&
           CEnv::FileCopy(Absolute(source), Absolute(destination), failIfExists);
}

}  // namespace PFS
