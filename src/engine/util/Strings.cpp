/*
 * Splits a path into folder and name, and substitutes text in a copy.
 */
#include "engine/util/Strings.h"

namespace Zandrel {

bool FindPath(const std::string& path, std::string& dir, std::string& name) {
    const size_t last = path.find_last_not_of("/\\");
    if (last == std::string::npos) return false;
    // For "a/b//" last is 2 and split is 1, giving "a" and "b"; in "a/b:c" the colon is met first,
    // so the split is refused.
    const size_t split = path.find_last_of("/\\:", last);
    if (split == std::string::npos || path[split] == ':') return false;

    std::string tail = path.substr(split + 1, last - split);  // First, since `dir` may be `path` itself.
    dir = path.substr(0, split);
    name = std::move(tail);
    return true;
}

std::string replace(const std::string& source, const std::string& pattern, const std::string& with) {
    if (pattern.empty()) return source;
    std::string result;
    size_t copied = 0;
    // Inserted text is not searched again: "aa" to "a" turns "aaa" into "aa".
    for (size_t found; (found = source.find(pattern, copied)) != std::string::npos; copied = found + pattern.size()) {
        result.append(source, copied, found - copied).append(with);
    }
    return result.append(source, copied);
}

}  // namespace Zandrel
