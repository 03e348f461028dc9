#include "render/software/ArgbBufferPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace lumio {
namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

// A buffer of exactly `words` words, drawn over.
std::vector<uint32_t> drawnBuffer(std::size_t words) {
    std::vector<uint32_t> buffer;
    buffer.reserve(words);
    buffer.assign(words, 0xFF102030u);
    return buffer;
}

TEST(ArgbBufferPoolTest, ABufferGivenBackIsTakenAgainClear) {
    ArgbBufferPool pool(8 * kMegabyte, 256);
    std::vector<uint32_t> first = pool.take(480);
    std::fill(first.begin(), first.end(), 0xFF102030u);
    const uint32_t* words = first.data();
    pool.giveBack(std::move(first));
    EXPECT_EQ(pool.keptBuffers(), 1u);
    const std::vector<uint32_t> again = pool.take(480);
    EXPECT_EQ(again.data(), words);
    EXPECT_EQ(again.size(), 480u);
    EXPECT_TRUE(std::all_of(again.begin(), again.end(), [](uint32_t word) { return word == 0; }));
    EXPECT_EQ(pool.keptBuffers(), 0u);
    EXPECT_EQ(pool.keptBytes(), 0u);
}

TEST(ArgbBufferPoolTest, TheSmallestBufferThatHoldsTheWordsIsTakenAndNoneMuchLarger) {
    ArgbBufferPool pool(8 * kMegabyte, 256);
    std::vector<const uint32_t*> given;
    for (const std::size_t words : {1000u, 600u, 400u, 2000u}) {
        std::vector<uint32_t> buffer = drawnBuffer(words);
        given.push_back(buffer.data());
        pool.giveBack(std::move(buffer));
    }
    EXPECT_EQ(pool.take(500).data(), given[1]);   // 600 holds 500, 1000 and 2000 too
    EXPECT_EQ(pool.take(1000).data(), given[0]);  // exactly
    EXPECT_EQ(pool.keptBuffers(), 2u);
    // A 2 MB buffer is not handed to a 40 x 12 line.
    std::vector<uint32_t> large = drawnBuffer(kMegabyte / 2);
    const uint32_t* largeWords = large.data();
    pool.giveBack(std::move(large));
    const std::vector<uint32_t> line = pool.take(40 * 12);
    EXPECT_NE(line.data(), largeWords);
    EXPECT_NE(line.data(), given[3]);             // more than twice 480 words and a few pages
    EXPECT_EQ(pool.take(100).data(), given[2]);  // 400 are not
    EXPECT_EQ(pool.keptBuffers(), 2u);
    EXPECT_EQ(pool.keptBytes(), (2000 + kMegabyte / 2) * sizeof(uint32_t));
    // Within twice the words and a few pages it is.
    EXPECT_EQ(pool.take(kMegabyte / 4).data(), largeWords);
}

TEST(ArgbBufferPoolTest, BuffersPastTheCountOrTheBytesAreFreed) {
    ArgbBufferPool pool(8 * kMegabyte, 256);
    for (int i = 0; i < 300; ++i) pool.giveBack(drawnBuffer(16));
    EXPECT_EQ(pool.keptBuffers(), 256u);
    EXPECT_EQ(pool.keptBytes(), 256u * 16 * sizeof(uint32_t));

    ArgbBufferPool bytes(8 * kMegabyte, 256);
    for (int i = 0; i < 3; ++i) bytes.giveBack(drawnBuffer(3 * kMegabyte / sizeof(uint32_t)));
    EXPECT_EQ(bytes.keptBuffers(), 2u);
    EXPECT_EQ(bytes.keptBytes(), 6 * kMegabyte);
    // What is left below the limit still takes a smaller buffer; an empty one is never kept.
    bytes.giveBack(drawnBuffer(kMegabyte / sizeof(uint32_t)));
    bytes.giveBack({});
    EXPECT_EQ(bytes.keptBuffers(), 3u);
    EXPECT_EQ(bytes.keptBytes(), 7 * kMegabyte);
}

}  // namespace
}  // namespace lumio
