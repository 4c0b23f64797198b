#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace PFS {

/// Walks the files below a native directory, in the order of the native listing. Links are followed, except
/// those that lead back to a directory being walked.
class CFindFiles {
public:
    explicit CFindFiles(std::string directory) : mDirectory(std::move(directory)) {}
    virtual ~CFindFiles() = default;

    void DoFind() { SearchFiles("/"); }

protected:
    /// `path` is relative, begins with "/" and is in lower case; `nativePath` is the file's real, full name.
    virtual void OnOneFoundFile(const std::string& path, const std::string& nativePath) = 0;

private:
    void SearchFiles(const std::string& relative);

    std::string mDirectory;
    std::vector<std::filesystem::path> mAncestors;
};

}  // namespace PFS
