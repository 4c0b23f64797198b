#pragma once

#include <string>

namespace Zandrel {

/// Splits a path at its last slash or backslash, ignoring those at its end. False, with `dir` and `name` left
/// as they were, when there is none or the name holds a colon.
bool FindPath(const std::string& path, std::string& dir, std::string& name);

/// Replaces every occurrence of `pattern`, left to right. An empty pattern occurs nowhere.
std::string replace(const std::string& source, const std::string& pattern, const std::string& with);

/// Empty, whatever it is given.
inline std::string CharArrayToUString(const char* /*text*/, int /*length*/) {
    return {};
}

}  // namespace Zandrel
