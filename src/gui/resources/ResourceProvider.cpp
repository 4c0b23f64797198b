/*
 * Turns a file name and a resource group into a path and reads the file there, either from the
 * packed file system or from native files. Both providers build the path with getFinalFilename.
 * The default group and the directory table have a mutex each, held only while a value is copied
 * in or out and never during file access.
 */
#include "gui/resources/ResourceProvider.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

#include "gui/core/support/Exceptions.h"
#include "pfs/FileSystemManager.h"

namespace Gui {

String ResourceProvider::getDefaultResourceGroup() const {
    const std::lock_guard lock(mDefaultGroupMutex);
    // The copy is made before the lock is released, so a reader never sees a string that is being
    // changed.
    return mDefaultGroup;
}

void ResourceProvider::setDefaultResourceGroup(const String& resourceGroup) {
    const std::lock_guard lock(mDefaultGroupMutex);
    mDefaultGroup = resourceGroup;
}

void DirectoryResourceProvider::setResourceGroupDirectory(const String& resourceGroup, const String& directory) {
    // Adding the slash would otherwise turn an empty directory into "/", the root.
    if (directory.empty()) return;
    const std::lock_guard lock(mDirectoriesMutex);
    mDirectories[resourceGroup] = directory.view().ends_with(u'/') ? directory : directory + "/";
}

String DirectoryResourceProvider::getResourceGroupDirectory(const String& resourceGroup) const {
    const std::lock_guard lock(mDirectoriesMutex);
    const auto found = mDirectories.find(resourceGroup);
    // Returns a copy, as another thread may clear the entry once the lock is gone.
    return found == mDirectories.end() ? String() : found->second;
}

void DirectoryResourceProvider::clearResourceGroupDirectory(const String& resourceGroup) {
    const std::lock_guard lock(mDirectoriesMutex);
    mDirectories.erase(resourceGroup);
}

String DirectoryResourceProvider::getFinalFilename(const String& filename, const String& resourceGroup) const {
    // The first lock is released before the second is taken, so the two cannot deadlock. If
    // "skins" maps to "ui/skins/", the file "a.xml" becomes "ui/skins/a.xml"; for an unknown group
    // it stays "a.xml".
    return getResourceGroupDirectory(resourceGroup.empty() ? getDefaultResourceGroup() : resourceGroup) + filename;
}

size_t DirectoryResourceProvider::getResourceGroupFileNames(Fennibar::CVector<String>& names, const String& pattern,
                                                            const String& resourceGroup) {
    const std::string directory = getFinalFilename({}, resourceGroup).toUtf8();
    const std::string wildcard = pattern.toUtf8();
    // The caller's list may already hold names, which must not be counted.
    const size_t before = names.size();
    std::error_code error;
    // Errors go into the code instead of being thrown, and make the iterator equal to the end. A
    // directory that cannot be opened therefore adds no names and answers 0.
    for (std::filesystem::directory_iterator entry(directory.empty() ? "./" : directory, error), end; entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Without flags, "*" also matches names that begin with a dot.
        if (entry->is_regular_file(error) && fnmatch(wildcard.c_str(), name.c_str(), 0) == 0) {
            names.push_back(String::fromUtf8(name));
        }
    }
    return names.size() - before;
}

std::string NativeResourceProvider::GetNativeFileName(const String& filename, const String& resourceGroup) const {
    String path = getFinalFilename(filename, resourceGroup);
    // Lowers the directory part as well as the file name: "UI/Main.XML" becomes "ui/main.xml".
    // Letters outside A to Z stay as they are.
    for (utf16& unit : path) {
        if (unit >= u'A' && unit <= u'Z') unit += u'a' - u'A';
    }
    return path.toUtf8();
}

void NativeResourceProvider::loadRawDataContainer(const String& filename, Zandrel::XBuffer& output,
                                                  const String& resourceGroup) {
    // An empty name would leave the group's directory alone as the path.
    if (filename.empty()) {
        throw InvalidRequestException(
            "NativeResourceProvider::load - Filename supplied for data loading must be valid");
    }
    Zandrel::FileSystemManager::GetInstance().GetFileImage(GetNativeFileName(filename, resourceGroup), output);
}

void NativeResourceProvider::loadRawDataContainer(const String& filename, RawDataContainer& output,
                                                  const String& resourceGroup) {
    Zandrel::XBuffer image;
    loadRawDataContainer(filename, image, resourceGroup);
    // A missing file leaves the fresh buffer empty, and a file without content looks the same
    // here. In both cases the output keeps what it held before.
    if (image.empty()) return;
    // The container must own its bytes, while the image goes away at the end of this function.
    auto bytes = std::make_unique<uint8_t[]>(image.size());
    std::copy(image.constbegin(), image.constend(), bytes.get());
    output.setData(std::move(bytes), image.size());
}

void DefaultResourceProvider::loadRawDataContainer(const String& filename, RawDataContainer& output,
                                                   const String& resourceGroup) {
    if (filename.empty()) {
        throw InvalidRequestException(
            "DefaultResourceProvider::load - Filename supplied for data loading must be valid");
    }
    const std::string path = getFinalFilename(filename, resourceGroup).toUtf8();
    std::ifstream file(path, std::ios::binary);
    if (!file) throw InvalidRequestException("DefaultResourceProvider::load - " + filename + " does not exist");

    std::error_code error;  // a directory opens as a stream, but has no size
    const auto size = std::filesystem::file_size(path, error);
    // The stream takes a signed length and the container a 32-bit one; a size up to 2147483647
    // fits both.
    if (!error && size <= uintmax_t{std::numeric_limits<int32_t>::max()}) {
        auto bytes = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
        // A file that has become shorter since its size was taken makes the read fail. The output
        // is set only after a full read, so a failure leaves it untouched.
        if (file.read(reinterpret_cast<char*>(bytes.get()), static_cast<std::streamsize>(size))) {
            return output.setData(std::move(bytes), static_cast<uint32_t>(size));
        }
    }
    throw GenericException("DefaultResourceProvider::loadRawDataContainer - Problem reading " + filename);
}

void DefaultResourceProvider::loadRawDataContainer(const String& filename, Zandrel::XBuffer& output,
                                                   const String& resourceGroup) {
    RawDataContainer data;
    // Loads into a local container first: the checks and exceptions are those of the other
    // overload, and the output is assigned only once the read has succeeded.
    loadRawDataContainer(filename, data, resourceGroup);
    output = Zandrel::XBuffer(data.getDataPtr(), data.getSize());
}

}  // namespace Gui
