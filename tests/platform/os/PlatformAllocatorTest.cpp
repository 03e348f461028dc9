#include "platform/os/PlatformAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

TEST(PlatformAllocatorTest, RandomDeviceFillsTheWholeBuffer) {
    std::array<uint8_t, 4096> first{};
    std::array<uint8_t, 4096> second{};
    ASSERT_TRUE(readRandomDevice(first.data(), first.size()));
    ASSERT_TRUE(readRandomDevice(second.data(), second.size()));
    EXPECT_NE(first, second);
    EXPECT_GT(std::count(first.begin(), first.end(), 0), 0);  // about 16 zero bytes expected
    EXPECT_LT(std::count(first.begin(), first.end(), 0), 100);
    EXPECT_TRUE(readRandomDevice(nullptr, 0));
}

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
