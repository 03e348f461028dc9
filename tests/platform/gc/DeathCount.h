#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/os/ThreadPrimitives.h"

namespace pelgc::testing {

// Test objects count their deaths into an int of the test. A fixture that tears its collector down
// still runs the destructors of whatever the test left alive, after the test body has returned: an int
// of the body's frame is gone by then, and a count written there lands in whichever frame holds that
// stack slot now (the collector's own, as it finalizes). Such a count is not written and fails the test;
// a counter of the fixture, or one the body reads before it destroys the collector itself, counts.

// Set while a fixture destroys its collector after the test body.
inline bool& fixtureTearsCollectorDown() {
    static bool tearingDown = false;
    return tearingDown;
}

inline void countDeath(int* deaths) {
    if (deaths == nullptr) return;
    const auto address = reinterpret_cast<uintptr_t>(deaths);
    if (fixtureTearsCollectorDown() && address >= platform::stackBottom() && address < platform::stackTop()) {
        ADD_FAILURE() << "an object outlived its test and counted its death into the finished test's stack";
        return;
    }
    ++*deaths;
}

}  // namespace pelgc::testing
