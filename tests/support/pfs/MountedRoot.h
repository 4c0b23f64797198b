#pragma once

#include "support/pfs/PfsSandbox.h"

/// A temporary folder mounted, writable, as the whole virtual name space:
///
///     MountedRoot root(MountedRoot::kWithData);
///     root.Write("/ui/a.layout", text);  // now readable as "/ui/a.layout", beside "/shader/..." of data/
///
/// As every absolute path is now a virtual one, further mounts name their devices by virtual path.
class MountedRoot : public PfsSandbox {
public:
    enum Content {
        kEmpty,
        kWithData,  ///< files that the folder lacks come from the repository's data/, then from the build's
    };

    explicit MountedRoot(Content content = kEmpty);

    /// Both take a virtual path, in any case, with or without its leading "/". Write answers the native path.
    std::string Write(std::string_view path, std::string_view bytes) const;
    std::string Read(std::string_view path) const;
};
