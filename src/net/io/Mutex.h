#pragma once

#include <mutex>

namespace aio {

/// The recursive mutex of the network client. Its locks are taken in this order: login, timer, manager, session.
class Mutex : public std::recursive_mutex {
public:
    using Scoped = std::lock_guard<std::recursive_mutex>;
};

}  // namespace aio
