/*
 * Checks that platformMalloc's block can be given to platformFree, and that platformGetenv follows
 * setenv and unsetenv, with null for a removed variable.
 */
#include "platform/os/PlatformAllocator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

TEST(PlatformAllocatorTest, AllocatorAndEnvironment) {
    void* block = platformMalloc(100);
    ASSERT_NE(block, nullptr);
    platformFree(block);
    setenv("LUMIO_PLATFORM_TEST_VARIABLE", "value", 1);
    EXPECT_STREQ(platformGetenv("LUMIO_PLATFORM_TEST_VARIABLE"), "value");
    unsetenv("LUMIO_PLATFORM_TEST_VARIABLE");
    EXPECT_EQ(platformGetenv("LUMIO_PLATFORM_TEST_VARIABLE"), nullptr);
}

}  // namespace
}  // namespace platform
