#pragma once

/// Makes the device's storage fail while it lives. It counts the process's writes to regular files, its syncs and
/// its renames; from number `firstFailure` on (counted from 0) they fail with ENOSPC.
class FailingDisk {
public:
    enum Kind {
        kOnce,  ///< only that call fails
        kFull,  ///< that call, if a write, moves half of its bytes; all later ones fail
    };

    FailingDisk(int firstFailure, Kind kind);
    ~FailingDisk();

    bool HasFailed() const;
};
