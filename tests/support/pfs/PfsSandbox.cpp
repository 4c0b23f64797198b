/*
 * Gives each test an empty mount table and its own application directories, and clears both again
 * at the end. Two helpers read and write whole files by virtual path.
 */
#include "support/pfs/PfsSandbox.h"

#include "pfs/CFile.h"
#include "pfs/CPacketFileSystem.h"
#include "platform/AppDirectories.h"

using Platform::AppDirectory;

PfsSandbox::PfsSandbox() {
    PFS::CPacketFileSystem::GetInstance().Clear();
    // The members are looked up at each call, so a test can set apk after construction. The
    // destructor must drop this provider, as it holds this.
    Platform::SetAppDirectoryProvider([this](AppDirectory which) {
        return which == AppDirectory::AssetsOut ? Path() : which == AppDirectory::Apk ? apk : expansionFile;
    });
}

PfsSandbox::~PfsSandbox() {
    PFS::CPacketFileSystem::GetInstance().Clear();
    Platform::SetAppDirectoryProvider({});
}

std::optional<std::string> ReadVirtualFile(const std::string& path) {
    PFS::CFile file;
    if (!file.Open(path, PFS::FM_OPEN, PFS::FA_READ)) return std::nullopt;
    const PFS::CImageData image = file.GetImage();
    // An image of another size than the file counts as a failed read.
    if (image.GetSize() != file.GetSize()) return std::nullopt;
    return std::string(image.View());
}

bool WriteVirtualFile(const std::string& path, std::string_view bytes) {
    PFS::CFile file;
    return file.Open(path, PFS::FM_REPLACE, PFS::FA_WRITE) &&
           Zandrel::FWrite(&file, bytes.data(), static_cast<unsigned>(bytes.size()));
}
