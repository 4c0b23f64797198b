#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// The rules for paths and names.
namespace PFS {

/// Each check logs the name when it refuses it.
/// A mount point or directory: "/" and more, no "/" at the end, no capitals, no backslash.
bool CheckDirFileStringFormat(const std::string& name);
/// A file path: "/" and more, no "/" at the end. `lowered` receives it in lower case.
bool CheckDirFileStringFormatEx(const std::string& name, std::string& lowered);
/// A device: not empty, not beginning with ".", and without backslashes when it begins with "/".
bool CheckDeviceStringFormat(const std::string& name);

/// Makes every run of separators one "/", drops "." and resolves "..". Fails for a zero byte, and for a ".."
/// that would climb above the beginning or out of a directory for which `isBoundary` answers true.
std::optional<std::string> NormalizePath(std::string path,
                                         const std::function<bool(std::string_view)>& isBoundary = {});

/// What follows `directory` in `path` (empty, or beginning with a separator); nothing when `path` lies elsewhere.
std::optional<std::string_view> PathBelow(std::string_view path, std::string_view directory);

/// `base`, then "/" unless `path` begins with a separator, then `path`.
std::string JoinPath(const std::string& base, std::string_view path);

std::string WithForwardSlashes(std::string path);
/// Changes ASCII letters only.
std::string Lowered(std::string text);

/// Compare ignoring case: the difference of the first pair of (signed) bytes that differs, or 0.
int wcscasecmp(const char* left, const char* right);
int wcsncasecmp(const char* left, const char* right, unsigned limit);

}  // namespace PFS
