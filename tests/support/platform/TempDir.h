#pragma once

#include <string>
#include <string_view>

/// A fresh folder that is removed, with all it holds, when this object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder's absolute path, all in lower case and without a closing slash.
    const std::string& Path() const { return mPath; }
    std::string Path(std::string_view relative) const;

    /// Writes a file, making the folders above it, and answers its absolute path.
    std::string Write(std::string_view relative, std::string_view bytes) const;

    /// A file's bytes; empty when it is missing.
    std::string Read(std::string_view relative) const;

private:
    std::string mPath;
};

/// The bytes of the file at a native path; empty when it is missing.
std::string ReadNativeFile(const std::string& path);
