#pragma once

#include <atomic>
#include <thread>

namespace lumio::classic {

// The lock rasteriser workers take around glyph-bitmap creation and release while they paint:
// test-and-test-and-set, spinning on a plain load so that waiting workers do not fight over the
// cache line.
class GlyphSpinLock {
public:
    void lock() {
        while (flag_.test_and_set(std::memory_order_acquire)) {
            while (flag_.test(std::memory_order_relaxed)) std::this_thread::yield();
        }
    }
    void unlock() { flag_.clear(std::memory_order_release); }

private:
    std::atomic_flag flag_;
};

}  // namespace lumio::classic
