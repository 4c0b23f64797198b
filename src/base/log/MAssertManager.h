#pragma once

#include <vector>

#include "base/log/MAssert.h"

namespace Fennibar {

/// Told of every failed MAssert, on the failing thread, before the exception is thrown.
class MAssertListener {
public:
    virtual ~MAssertListener() = default;
    virtual void OnAssert() = 0;
};

/// The process-wide list of assertion listeners. It does not own them, and it is not locked:
/// change it during set-up only.
class MAssertManager {
public:
    static MAssertManager* GetInstance();

    /// Appends the listener, or moves it to the end when it is there already. Ignores null.
    void RegisterListener(MAssertListener* listener);
    void UnregisterListener(MAssertListener* listener);

    /// Notifies the listeners in the order of their registration.
    void Assert();

private:
    std::vector<MAssertListener*> mListeners;
};

}  // namespace Fennibar
