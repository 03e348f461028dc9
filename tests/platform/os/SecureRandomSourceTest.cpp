/*
 * Checks that SecureRandomSource refuses a null buffer, even for zero bytes, and otherwise fills
 * the buffer with data that differs from call to call.
 */
#include "platform/os/SecureRandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {
namespace {

using Result = SecureRandomSource::Result;

TEST(SecureRandomSourceTest, NullBufferIsRefusedWhateverTheLength) {
    const SecureRandomSource source;
    EXPECT_EQ(source.getRandomBytes(nullptr, 0), Result::kNullBuffer);
    EXPECT_EQ(source.getRandomBytes(nullptr, 1024), Result::kNullBuffer);
}

TEST(SecureRandomSourceTest, SuccessfulFillsDiffer) {
    const SecureRandomSource source;
    // Both arrays start as zeros, so a fill that reports success but writes nothing would leave
    // them equal and fail below.
    std::array<uint8_t, 1024> first{};
    std::array<uint8_t, 1024> second{};
    ASSERT_EQ(source.getRandomBytes(first.data(), first.size()), Result::kSuccess);
    ASSERT_EQ(source.getRandomBytes(second.data(), second.size()), Result::kSuccess);
    // For 1024 random bytes an equal pair is too unlikely to matter.
    EXPECT_NE(first, second);
    EXPECT_FALSE(std::all_of(first.begin(), first.end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace platform
