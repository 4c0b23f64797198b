/*
 * Walks a native directory depth first and hands each entry that is not a directory to
 * OnOneFoundFile, while mAncestors holds the canonical paths from the start down to the current
 * one.
 */
#include "pfs/native/CFindFiles.h"

#include <algorithm>

#include "pfs/Names.h"

namespace PFS {

namespace fs = std::filesystem;

void CFindFiles::SearchFiles(const std::string& relative) {
    std::error_code error;
    const fs::path directory = fs::canonical(mDirectory + relative, error);
    // A link back to an ancestor would recurse without end.
    if (error || std::ranges::find(mAncestors, directory) != mAncestors.end()) return;

    mAncestors.push_back(directory);
    for (fs::directory_iterator entry(directory, error), end; entry != end; entry.increment(error)) {
        const std::string path = relative + entry->path().filename().string();
        if (entry->is_directory(error))
            SearchFiles(path + '/');
        else
            OnOneFoundFile(Lowered(path), mDirectory + path);
    }
    mAncestors.pop_back();
}

}  // namespace PFS
