#pragma once

// The wait of tests that watch another thread: poll a condition until it holds or a time-out passes.
// Declared once so that tests compiled together in one translation unit share it.

#include <chrono>
#include <functional>
#include <thread>

namespace lumio::testing {

// Polls the condition every 5 ms until it holds or the time-out passed; answers whether it held.
inline bool eventually(const std::function<bool()>& condition, int timeoutMillis = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

}  // namespace lumio::testing
