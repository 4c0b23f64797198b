/*
 * Polls a condition every 200 microseconds or so until it holds or time runs out.
 */
#pragma once

#include <chrono>
#include <thread>

/// Asks until the condition holds; false after 30 seconds.
template <class Condition>
bool Eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is asked before the clock, so it runs at least once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}
