#pragma once

#include <mutex>
#include <string>

#include "base/containers/CVector.h"
#include "gui/core/support/NameMap.h"
#include "gui/resources/RawDataContainer.h"

namespace Zandrel {
class XBuffer;
}

namespace Gui {

/// Reads the GUI's files, each named by a file name and a resource group; an empty group is the default one.
/// The main thread and the loading thread may use a provider at the same time.
class ResourceProvider {
public:
    virtual ~ResourceProvider() = default;

    /// Read the whole file. An empty file name throws InvalidRequestException.
    virtual void loadRawDataContainer(const String& filename, RawDataContainer& output,
                                      const String& resourceGroup) = 0;
    virtual void loadRawDataContainer(const String& filename, Zandrel::XBuffer& output,
                                      const String& resourceGroup) = 0;
    virtual void unloadRawDataContainer(RawDataContainer&) {}
    /// Appends the names of the group's files that match a shell pattern, and answers how many.
    virtual size_t getResourceGroupFileNames(Fennibar::CVector<String>& names, const String& pattern,
                                             const String& resourceGroup) = 0;

    String getDefaultResourceGroup() const;
    void setDefaultResourceGroup(const String& resourceGroup);

private:
    mutable std::mutex mDefaultGroupMutex;
    String mDefaultGroup;
};

/// A provider whose groups are directories. A group without one leaves the file name as the whole path.
class DirectoryResourceProvider : public ResourceProvider {
public:
    /// Stored with a trailing "/". An empty directory is ignored.
    void setResourceGroupDirectory(const String& resourceGroup, const String& directory);
    /// Empty for an unknown group.
    String getResourceGroupDirectory(const String& resourceGroup) const;
    void clearResourceGroupDirectory(const String& resourceGroup);
    /// The group's directory followed by the file name as it is.
    String getFinalFilename(const String& filename, const String& resourceGroup) const;

    void unloadRawDataContainer(RawDataContainer& data) override { data.release(); }
    /// Lists the regular files of the group's native directory ("./" without one), in the directory's own order.
    size_t getResourceGroupFileNames(Fennibar::CVector<String>& names, const String& pattern,
                                     const String& resourceGroup) override;

private:
    mutable std::mutex mDirectoriesMutex;
    NameMap<String> mDirectories;
};

/// The application's provider: reads from the packed file system. A missing file leaves the output as it was.
class NativeResourceProvider : public DirectoryResourceProvider {
public:
    void loadRawDataContainer(const String& filename, RawDataContainer& output, const String& resourceGroup) override;
    void loadRawDataContainer(const String& filename, Zandrel::XBuffer& output, const String& resourceGroup) override;

    /// The virtual path in UTF-8, its ASCII letters in lower case: for readers that open the file themselves.
    std::string GetNativeFileName(const String& filename, const String& resourceGroup) const;
    /// One wide character for each unit.
    static std::wstring GUIStringToWString(const String& text) { return {text.begin(), text.end()}; }
};

/// The provider of a System that was given none: reads native files. A missing file throws
/// InvalidRequestException, an unreadable one GenericException; the output is then untouched.
class DefaultResourceProvider : public DirectoryResourceProvider {
public:
    void loadRawDataContainer(const String& filename, RawDataContainer& output, const String& resourceGroup) override;
    void loadRawDataContainer(const String& filename, Zandrel::XBuffer& output, const String& resourceGroup) override;
};

}  // namespace Gui
