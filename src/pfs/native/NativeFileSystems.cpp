/*
 * Holds the two places where a mounted directory can lie: on the device, reached through CFileIO
 * and CNativeFile, or inside another mount, reached through that mount's own operations. Both put
 * mBasePath before the path they are given and report failures as codes. Opened files are wrapped
 * so that they know the owning mount, and files with a native file behind them stay mappable.
 * Records for the device come from the meta file and a hashing search, those for an inner mount
 * from its base.
 */
#include "pfs/native/NativeFileSystems.h"

#include <cerrno>

#include "pfs/CFile.h"
#include "pfs/Names.h"
#include "pfs/meta/FileHash.h"
#include "pfs/meta/MetaFile.h"
#include "pfs/native/CFindFiles.h"
#include "pfs/native/CNativeFile.h"

namespace PFS {
namespace {

/// Gives every file that has no record yet one with its size and hash.
class CCheckMetaInfoFindFiles final : public CFindFiles {
public:
    CCheckMetaInfoFindFiles(const std::string& directory, MetaInfoMap& infos) : CFindFiles(directory), mInfos(infos) {}

private:
    void OnOneFoundFile(const std::string& path, const std::string& nativePath) override {
        // The record is inserted before the file is opened, so a file that does not open keeps an
        // empty one. Paths arrive in lower case: of two names that differ only in case, the one
        // listed first is hashed.
        const auto [record, isNew] = mInfos.try_emplace(path);
        if (PFSX::CNativeFile file; isNew && file.Open(nativePath, FM_OPEN, FA_READ))
            CFileMetaInfo::GetInstance().MakeFileMetaInfo(file, record->second);
    }

    MetaInfoMap& mInfos;
};

/// A file of the base file system, handed on.
class CMountFile : public COwnedFile<CFile> {
public:
    CMountFile(CPFSBase& owner, FilePtr inner) : COwnedFile(owner) { AttackBaseFile(inner.release()); }
};

/// The same for a native one, which stays mappable.
class CNativeMountFile final : public CMountFile, public PFSX::IGetFileIO {
public:
    CNativeMountFile(CPFSBase& owner, FilePtr inner, const IGetFileIO& native)
        : CMountFile(owner, std::move(inner)), mNative(native) {}

    CFileIO* GetRawFileIO() const override { return mNative.GetRawFileIO(); }

private:
    // Another interface of the wrapped file itself. Moving the FilePtr does not move the object,
    // so the reference holds as long as that file lives.
    const IGetFileIO& mNative;
};

}  // namespace

std::string CNativeAbstractFileSystem::GetRealFileName(const std::string& path) const {
    return JoinPath(mBasePath, path);
}

int CNativeDirectoryFileSystem::Prepare() {
    if (!mOwner.HasFlags(MF_WRITABLE | MF_RECREATE)) return kOk;
    // True for an entry of any kind, so a plain file in the directory's place goes to
    // RemoveDirectory too.
    if (CFileIO::IsDirectoryExisting(mBasePath)) {
        if (const int code = CFileIO::RemoveDirectory(mBasePath, false)) return code;
    }
    // CheckCreateDirectory leaves its reason in errno, which must be read before another call
    // changes it.
    return CFileIO::CheckCreateDirectory(mBasePath) ? kOk : errno;
}

int CNativeDirectoryFileSystem::OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access, FilePtr& file) {
    auto native = std::make_unique<COwnedFile<PFSX::CNativeFile>>(mOwner);
    // The code is taken from the call itself, as another thread may set the last error in between.
    // On failure `file` stays untouched.
    if (const int code = native->OpenWithCode(GetRealFileName(path), mode, access)) return code;
    file.reset(native.release());
    return kOk;
}

int CNativeDirectoryFileSystem::RemoveFile(const std::string& path) {
    return CFileIO::DeleteFileA(GetRealFileName(path));
}

int CNativeDirectoryFileSystem::CreateDirectory(const std::string& path, bool failIfExists) {
    const std::string directory = GetRealFileName(path);
    // Decided here because CheckCreateDirectory has no way to treat an existing directory as a
    // failure.
    if (CFileIO::IsDirectoryExisting(directory)) return failIfExists ? kDirectoryExists : kOk;
    return CFileIO::CheckCreateDirectory(directory) ? kOk : errno;
}

int CNativeDirectoryFileSystem::RemoveDirectory(const std::string& path, bool onlyIfEmpty) {
    return CFileIO::RemoveDirectory(GetRealFileName(path), onlyIfEmpty);
}

bool CNativeDirectoryFileSystem::IsDirectoryExisting(const std::string& path) const {
    return CFileIO::IsDirectoryExisting(GetRealFileName(path));
}

bool CNativeDirectoryFileSystem::IsFileExisting(const std::string& path) const {
    return CFileIO::IsFileExisting(GetRealFileName(path));
}

void CNativeDirectoryFileSystem::InitMetaInfoFromMetaFile(MetaInfoMap& infos) {
    if (PFSX::CNativeFile file; file.Open(GetRealFileName(kMetaFileName), FM_OPEN, FA_READ))
        CMetaFileRead::DoRead(file, infos);
}

void CNativeDirectoryFileSystem::MakeMetaInfo(MetaInfoMap& infos) {
    // Stored records go in first, so the search hashes only the files they do not cover. They are
    // not compared with the files.
    InitMetaInfoFromMetaFile(infos);
    CCheckMetaInfoFindFiles(mBasePath, infos).DoFind();
}

void CNativeDirectoryFileSystem::CheckMetaInfo(MetaInfoMap& infos) {
    CCheckMetaInfoFindFiles(mBasePath, infos).DoFind();
    // The right to write is checked before the open, since FM_REPLACE empties the file. If the
    // open fails, the records in `infos` are still good for the caller.
    if (PFSX::CNativeFile file; mOwner.IsWritable() && file.Open(GetRealFileName(kMetaFileName), FM_REPLACE, FA_WRITE))
        CMetaFileWrite::DoWrite(file, infos);
}

int CNativeMountFileSystem::Prepare() {
    // Refused at mounting, before anything in the base is removed or created.
    if (mOwner.IsWritable() && !mBase.IsWritable()) return kReadOnly;
    // An empty path means the root of the base, which is taken to exist without asking.
    if (mBasePath.empty() || mBase.IsDirectoryExisting(mBasePath)) {
        if (!mOwner.HasFlags(MF_WRITABLE | MF_RECREATE)) return kOk;
        if (const int code = mBase.RemoveDirectory(mBasePath, false)) return code;
    }
    // Reached when the directory is missing or was just removed. A mount that is not writable
    // cannot make it and fails, whereas a missing directory of the device is accepted.
    return mOwner.IsWritable() ? mBase.CreateDirectory(mBasePath, false) : kDeviceMissing;
}

int CNativeMountFileSystem::OpenFile(const std::string& path, unsigned mode, FILE_ACCESS access, FilePtr& file) {
    FilePtr inner;
    if (const int code = mBase.OpenFile(GetRealFileName(path), mode, access, inner)) return code;
    // CNativeMountFile offers this interface as well, so a file stays mappable through several
    // mounts stacked on each other.
    if (const auto* native = dynamic_cast<PFSX::IGetFileIO*>(inner.get()))
        file.reset(new CNativeMountFile(mOwner, std::move(inner), *native));
    else
        file.reset(new CMountFile(mOwner, std::move(inner)));
    return kOk;
}

void CNativeMountFileSystem::MakeMetaInfo(MetaInfoMap& infos) {
    // When the base is a CNativeFS without records, this call first makes it gather them, which
    // may hash its files.
    for (const auto& [name, info] : mBase.GetMetaInfoMap()) {
        // Keys become relative to mBasePath. Names outside it have no key, and an empty one would
        // stand for the directory itself. A record already in `infos` is kept.
        if (const auto key = PathBelow(name, mBasePath); key && !key->empty()) infos.emplace(*key, info);
    }
}

}  // namespace PFS
