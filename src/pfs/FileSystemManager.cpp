#include "pfs/FileSystemManager.h"

#include <algorithm>
#include <limits>

#include "pfs/CDataBlock.h"
#include "pfs/CEnv.h"
#include "pfs/CFile.h"
#include "pfs/Log.h"
#include "pfs/Names.h"
#include "pfs/ReadLimits.h"
#include "pfs/XFileOctets.h"
#include "pfs/native/CFileIO.h"
#include "platform/AppDirectories.h"

namespace Zandrel {
namespace {

using namespace PFS;
using Platform::AppDirectory;
using Platform::GetAppDirectory;

constexpr std::string_view kScrambledTag = "ECYT";

/// Unpacked game files take precedence over those in the application's package.
constexpr const char* kMountConfigurations[] = {"/ext/cfg/mount_android.lmx",
                                                "/pkg/assets/artres/cfg/mount_android.lmx"};

bool LogMount(const char* what, bool succeeded) {
    if (succeeded)
        MLogManager::Log(nullptr, ELogLevel::Debug, "mount %s succ.\n", what);
    else
        MLogManager::Log(nullptr, ELogLevel::Error, "mount %s error.\n", what);
    return succeeded;
}

/// A downloaded second package takes the place of the expansion file.
std::string SecondPackage(const std::string& home) {
    std::string downloaded = home + "/artres2.zip";
    if (CFileIO::IsFileExisting(downloaded)) return downloaded;
    const std::string expansion = GetAppDirectory(AppDirectory::ExpansionFile);
    return expansion.empty() ? downloaded : expansion;
}

bool MountAppDirectories() {
    const std::string home = GetAppDirectory(AppDirectory::AssetsOut);
    const std::string root = home + "/artres";
    const std::string apk = GetAppDirectory(AppDirectory::Apk);
    MLogManager::Log(nullptr, ELogLevel::Debug, "%s", root.c_str());
    MLogManager::Log(nullptr, ELogLevel::Debug, "%s", apk.c_str());

    if (!LogMount("root", CEnv::Mount("/ext", root, FS_NATIVE, MF_NOMETA))) return false;
    LogMount("pkg2", CEnv::Mount("/su", SecondPackage(home), FS_RUNZIP, MF_NOMETA));
    return LogMount("doc", CEnv::Mount("/doc", home, FS_NATIVE, MF_NOMETA)) &&
           LogMount("apk", apk.empty() || CEnv::Mount("/pkg", apk, FS_RUNZIP, MF_NOMETA));
}

CImageData Unscrambled(const CImageData& image) {
    const auto content = image.Bytes().subspan(kScrambledTag.size());
    CDataBlock plain;
    plain.Resize(static_cast<unsigned>(content.size()));
    simple_crypt(content.data(), plain.GetData(), static_cast<int>(content.size()));
    return DataBlockToImageData(plain);
}

}  // namespace

FileSystemManager& FileSystemManager::GetInstance() {
    static FileSystemManager instance;
    return instance;
}

bool FileSystemManager::Init(const MountConfigurationLoader& load) {
    if (!MountAppDirectories()) return false;

    const auto* chosen = std::ranges::find_if(kMountConfigurations,
                                              [](const char* path) { return CFile().Open(path, FM_OPEN, FA_READ); });
    if (chosen == std::end(kMountConfigurations)) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "no mount configuration: neither %s nor %s opens\n",
                         kMountConfigurations[0], kMountConfigurations[1]);
        return false;
    }
    MLogManager::Log(nullptr, ELogLevel::Debug, "%s", *chosen);

    if (load(*chosen) != kOk) {
        MLogManager::Log(nullptr, ELogLevel::Error, "mount xml android err.\n");
        return false;
    }
    MLogManager::Log(nullptr, ELogLevel::Debug, "mount xml android succ.\n");
    MLogManager::Log(nullptr, ELogLevel::Debug, "file system init succ.\n");
    return true;
}

bool FileSystemManager::GetFileImage(const std::string& path, XBuffer& out) {
    CFile file;
    if (path.empty() || !file.Open(WithForwardSlashes(path), FM_OPEN, FA_READ)) return false;
    if (file.GetSize() > std::numeric_limits<int>::max() || !ReadLimits::AdmitSize(file.GetSize())) {
        CEnv::SetLastError(kFileTooLarge);
        MLogManager::Log(kEngineLog, ELogLevel::Error, "%s: %llu bytes, more than a whole read may hold\n",
                         path.c_str(), static_cast<unsigned long long>(file.GetSize()));
        return false;
    }

    CImageData image = file.GetImage();
    if (image.GetSize() == 0) {
        if (file.GetSize() != 0) {
            MLogManager::Log(kEngineLog, ELogLevel::Error, "%s: cannot be read (%d)\n", path.c_str(),
                             CEnv::GetLastError());
        }
        return false;
    }
    if (image.GetSize() > kScrambledTag.size() && image.View().starts_with(kScrambledTag)) image = Unscrambled(image);
    out = XBuffer(std::make_unique<XFileOctets>(std::move(image)));
    return true;
}

bool FileSystemManager::IsFileExisting(const std::string& path) {
    return CFile::IsFileExisting(path);
}

void simple_crypt(const unsigned char* source, unsigned char* destination, int size) {
    for (int i = 0; i < size; ++i) destination[i] = static_cast<unsigned char>(~source[i]);
}

}  // namespace Zandrel
