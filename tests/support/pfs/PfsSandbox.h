#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/platform/TempDir.h"

/// A temporary folder that stands in for the application's writable root, with an empty mount table. Whatever
/// is mounted meanwhile is forgotten when it dies. One at a time.
class PfsSandbox : public TempDir {
public:
    PfsSandbox();
    ~PfsSandbox();

    /// What the Java half reports; both are empty at first.
    std::string apk;
    std::string expansionFile;
};

/// The bytes at a virtual path, as they are stored; nothing when the file does not open or cannot be read.
std::optional<std::string> ReadVirtualFile(const std::string& path);

/// Creates or replaces the file at a virtual path.
bool WriteVirtualFile(const std::string& path, std::string_view bytes);
