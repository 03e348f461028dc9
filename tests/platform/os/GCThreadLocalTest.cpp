/*
 * Checks that a thread-local slot starts at zero or null, returns what was set, and keeps the
 * values of two threads apart.
 */
#include "platform/os/GCThreadLocal.h"

#include <gtest/gtest.h>

#include <thread>

namespace platform {
namespace {

TEST(GCThreadLocalTest, EachThreadSeesItsOwnValue) {
    GCThreadLocal<int32_t> nesting;
    ASSERT_TRUE(nesting.isCreated());
    EXPECT_EQ(nesting.get(), 0);
    nesting.set(-3);
    // 99 is stored by neither thread, so a 0 afterwards was really read in the other one.
    int32_t seenByOther = 99;
    std::thread other([&] {
        seenByOther = nesting.get();
        nesting.set(7);
    });
    // Joining first makes it valid to read seenByOther here.
    other.join();
    EXPECT_EQ(seenByOther, 0);
    EXPECT_EQ(nesting.get(), -3);
}

TEST(GCThreadLocalTest, HoldsPointers) {
    int target = 0;
    GCThreadLocal<int*> current;
    EXPECT_EQ(current.get(), nullptr);
    current.set(&target);
    EXPECT_EQ(current.get(), &target);
}

}  // namespace
}  // namespace platform
