#pragma once

#include <semaphore.h>

#include <string>

namespace Fennibar {

/// A counting semaphore of this process, starting at 0. The name is only a label.
class CSemaphore {
public:
    explicit CSemaphore(const char* name);
    ~CSemaphore();
    CSemaphore(const CSemaphore&) = delete;
    CSemaphore& operator=(const CSemaphore&) = delete;

    /// Blocks until the count is above 0, and lowers it. 0 on success, else -1.
    int wait();
    /// Raises the count. 0 on success, else -1.
    int fire();

    const std::string& getName() const { return mName; }

    /// Eight ASCII letters to append to a name; they change once a second.
    static std::string getRandChars();

private:
    std::string mName;
    sem_t mSemaphore;
};

}  // namespace Fennibar
