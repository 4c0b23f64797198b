#pragma once

#include <string>

#include "base/log/MAssert.h"

/// The message of the engine assertion that `action` raises, or `otherwise` when it raises none.
template <class Action>
std::string AssertionOf(Action action, const std::string& otherwise = "none") {
    try {
        action();
    } catch (const Fennibar::MAssertException& failure) {
        return failure.GetMessage();
    }
    return otherwise;
}
