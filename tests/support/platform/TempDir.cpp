/*
 * Keeps a uniquely named folder under /tmp for the life of an object, with helpers to write and
 * read files in it.
 */
#include "support/platform/TempDir.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TempDir::TempDir() {
    const std::string stem = "/tmp/selkor-" + std::to_string(getpid()) + "-";
    int attempt = 0;
    do {
        // The call answers false for a folder that exists, so the next number is tried.
        mPath = stem + std::to_string(attempt++);
    } while (!fs::create_directory(mPath));
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(mPath, ignored);
}

std::string TempDir::Path(std::string_view relative) const {
    return mPath + (relative.starts_with('/') ? "" : "/") + std::string(relative);
}

std::string TempDir::Write(std::string_view relative, std::string_view bytes) const {
    const fs::path path = Path(relative);
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete when its
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string TempDir::Read(std::string_view relative) const {
    return ReadNativeFile(Path(relative));
}

std::string ReadNativeFile(const std::string& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}
