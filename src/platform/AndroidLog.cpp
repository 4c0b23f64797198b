#include "platform/AndroidLog.h"

#include <mutex>
#include <utility>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace Platform {
namespace {

struct ObserverSlot {
    std::mutex mutex;
    LogObserver observer;
};

// Never destroyed, because static destructors log too.
ObserverSlot& Slot() {
    static auto* slot = new ObserverSlot;
    return *slot;
}

}  // namespace

void WriteAndroidLog(LogPriority priority, const char* tag, const char* text) {
#ifdef __ANDROID__
    __android_log_print(static_cast<int>(priority), tag, "%s", text);
#endif
    const std::lock_guard lock(Slot().mutex);
    if (Slot().observer) Slot().observer(priority, tag, text);
}

LogObserver SetAndroidLogObserver(LogObserver observer) {
    const std::lock_guard lock(Slot().mutex);
    return std::exchange(Slot().observer, std::move(observer));
}

}  // namespace Platform
