/*
 * Checks path and device strings and rewrites paths into one form. The three checks share small
 * character tests and pass their verdict through one logger. Normalising tries a quick scan first
 * and rebuilds a path only when that scan meets something that may need changing. No state is kept
 * between calls, and the case rules cover ASCII letters alone.
 */
#include "pfs/Names.h"

#include <algorithm>
#include <limits>

#include "pfs/Log.h"

namespace PFS {
namespace {

bool IsSeparator(char character) {
    return character == '/' || character == '\\';
}

bool IsCapital(char character) {
    return character >= 'A' && character <= 'Z';
}

char ToLower(char character) {
    return IsCapital(character) ? static_cast<char>(character - 'A' + 'a') : character;
}

bool HasBackslash(const std::string& name) {
    return name.find('\\') != std::string::npos;
}

// A lone "/" fails, since it also ends with the separator, and so does an empty name.
bool IsRootedName(const std::string& name) {
    return name.starts_with('/') && !name.ends_with('/');
}

bool LogUnless(bool valid, const std::string& name) {
    if (!valid) MLogManager::Log(kEngineLog, ELogLevel::Error, " error : %s\n", name.c_str());
    return valid;
}

/// True for nearly every path that is ever asked for, which then needs no rebuilding.
bool IsPlainlyNormal(std::string_view path) {
    char previous = '\0';
    for (const char character : path) {
        if (character == '\\' || character == '\0') return false;
        // A dot after a slash may be harmless, as in "/.rc", but it takes the slow route, which
        // gives such a path back unchanged.
        if (previous == '/' && (character == '/' || character == '.')) return false;
        previous = character;
    }
    return path.starts_with('/') && previous != '/';
}

}  // namespace

bool CheckDirFileStringFormat(const std::string& name) {
    return LogUnless(IsRootedName(name) && !HasBackslash(name) && std::ranges::none_of(name, IsCapital), name);
}

bool CheckDirFileStringFormatEx(const std::string& name, std::string& lowered) {
    if (!LogUnless(IsRootedName(name), name)) return false;
    lowered = Lowered(name);
    return true;
}

bool CheckDeviceStringFormat(const std::string& name) {
    return LogUnless(!name.empty() && name.front() != '.' && !(name.front() == '/' && HasBackslash(name)), name);
}

// Takes "/a//b/../c" apart and rebuilds it as "/a/c"; "/" and "" both come out empty.
std::optional<std::string> NormalizePath(std::string path, const std::function<bool(std::string_view)>& isBoundary) {
    if (IsPlainlyNormal(path)) return path;
    if (path.find('\0') != std::string::npos) return std::nullopt;

    std::string normal;
    for (size_t begin = 0, end; begin < path.size(); begin = end + 1) {
        end = std::min(path.find_first_of("/\\", begin), path.size());
        const std::string_view component = std::string_view(path).substr(begin, end - begin);
        if (component == "..") {
            // While it is rebuilt, the path carries a leading slash even if the input had none, so
            // `isBoundary` sees "/a" for "a/..", and the rfind below has a slash to cut at.
            if (normal.empty() || (isBoundary && isBoundary(normal))) return std::nullopt;
            normal.erase(normal.rfind('/'));
        } else if (!component.empty() && component != ".") {
            normal.append("/").append(component);
        }
    }
    // Takes that slash off again for a relative path: "a/./b" ends as "a/b".
    if (!normal.empty() && !IsSeparator(path.front())) normal.erase(0, 1);
    return normal;
}

std::optional<std::string_view> PathBelow(std::string_view path, std::string_view directory) {
    if (!path.starts_with(directory)) return std::nullopt;
    path.remove_prefix(directory.size());
    // Without this test "/database" would count as lying below "/data".
    if (!path.empty() && !IsSeparator(path.front())) return std::nullopt;
    return path;
}

std::string JoinPath(const std::string& base, std::string_view path) {
    std::string joined = base;
    if (path.empty() || !IsSeparator(path.front())) joined += '/';
    return joined.append(path);
}

std::string WithForwardSlashes(std::string path) {
    std::ranges::replace(path, '\\', '/');
    return path;
}

std::string Lowered(std::string text) {
    for (char& character : text) character = ToLower(character);
    return text;
}

int wcscasecmp(const char* left, const char* right) {
    return PFS::wcsncasecmp(left, right, std::numeric_limits<unsigned>::max());
}

int wcsncasecmp(const char* left, const char* right, unsigned limit) {
    for (; limit > 0; --limit, ++left, ++right) {
        // Equal strings end here with 0. A shorter right string differs at its terminator below,
        // so neither pointer runs past an end.
        if (*left == '\0') return -static_cast<signed char>(*right);
        const int difference = static_cast<signed char>(ToLower(*left)) - static_cast<signed char>(ToLower(*right));
        if (difference != 0) return difference;
    }
    return 0;
}

}  // namespace PFS
