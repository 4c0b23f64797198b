#include "base/thread/CSemaphore.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace Fennibar {

CSemaphore::CSemaphore(const char* name) : mName(name ? name : "") {
    sem_init(&mSemaphore, 0, 0);
}

CSemaphore::~CSemaphore() {
    sem_destroy(&mSemaphore);
}

int CSemaphore::wait() {
    // A signal is not a fire: a worker woken by one would look for an item that is not there.
    int result = 0;
    do {
        result = sem_wait(&mSemaphore);
    } while (result != 0 && errno == EINTR);
    return result;
}

int CSemaphore::fire() {
    return sem_post(&mSemaphore);
}

std::string CSemaphore::getRandChars() {
    constexpr size_t kLength = 8;
    constexpr int kLetters = 26;
    constexpr unsigned short kSrand48LowBits = 0x330E;

    // The state that srand48 would set, kept here so that the process-wide generator is left alone.
    const auto seed = static_cast<uint32_t>(std::time(nullptr));
    unsigned short state[] = {kSrand48LowBits, static_cast<uint16_t>(seed), static_cast<uint16_t>(seed >> 16)};

    std::string letters(kLength, ' ');
    for (char& letter : letters) {
        const long offset = nrand48(state) % kLetters;
        letter = static_cast<char>((nrand48(state) % 2 ? 'a' : 'A') + offset);
    }
    return letters;
}

}  // namespace Fennibar
