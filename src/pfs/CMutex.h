#pragma once

#include <mutex>

namespace PFS {

/// The file system's lock; std::scoped_lock holds it for a scope.
class CMutex : public std::mutex {
public:
    void Lock() { lock(); }
    void UNLock() { unlock(); }
};

}  // namespace PFS
