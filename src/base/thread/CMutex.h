#pragma once

#include <mutex>

namespace Fennibar {

/// The standard mutex; `CMutex::Scoped lock(mutex);` holds it for a scope.
class CMutex : public std::mutex {
public:
    using Scoped = std::lock_guard<std::mutex>;
};

}  // namespace Fennibar
