#include "net/peer/PeerRandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace lumio {
namespace {

// fill answers the platform generator's outcome: bytes for a buffer, false for none.
TEST(PeerRandomSourceTest, FillAnswersWhetherThePlatformGaveBytes) {
    auto* source = new PeerRandomSource();
    std::array<uint8_t, 64> bytes{};
    EXPECT_TRUE(source->fill(bytes.data(), bytes.size()));
    EXPECT_FALSE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(source->fill(bytes.data(), 0));
    EXPECT_FALSE(source->fill(nullptr, 16));
    source->release();
}

// The maker's hold counts one; the transport's retain keeps the source after the maker lets go.
TEST(PeerRandomSourceTest, ARetainedSourceOutlivesItsMakersRelease) {
    auto* source = new PeerRandomSource();
    EXPECT_EQ(source->count(), 1);
    source->retain();
    source->release();
    EXPECT_EQ(source->count(), 1);
    std::array<uint8_t, 4> bytes{};
    EXPECT_TRUE(source->fill(bytes.data(), bytes.size()));
    source->release();
}

}  // namespace
}  // namespace lumio
