/*
 * Runs walkBlocks with a callback that records its arguments, then checks the order of the calls,
 * the pointers handed to each and where the walk's own pointers end up.
 */
#include "platform/os/BlockWalk.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace platform {
namespace {

struct BlockCall {
    const uint8_t* source;
    int64_t pitch;
    uint8_t* destination;
};
// The callback is a plain function that captures nothing, so its records live here and each walk
// must start by clearing them.
std::vector<BlockCall> blockCalls;

void recordBlock(const uint8_t* source, int64_t pitch, uint8_t* destination) {
    blockCalls.push_back({source, pitch, destination});
}

TEST(RenderJobBlockWalkTest, EmptyWalksCallNothing) {
    uint8_t destination[8];
    const uint8_t source[64] = {};
    // No rows, no blocks and a negative row count all make an empty walk, which also leaves the
    // walk's pointers where they were.
    for (auto [rows, blocks] : {std::pair{0, 3}, std::pair{2, 0}, std::pair{-1, 2}}) {
        blockCalls.clear();
        BlockWalk walk{recordBlock, rows, blocks, 1, destination, source, 16};
        walkBlocks(walk);
        EXPECT_TRUE(blockCalls.empty());
        EXPECT_EQ(walk.destination, destination);
        EXPECT_EQ(walk.source, source);
    }
}

TEST(RenderJobBlockWalkTest, BlocksAreVisitedRowByRow) {
    // An image of 12 x 8 pixels: two rows of three blocks; eight bytes out per block.
    constexpr int64_t kPitch = 12 * 4;
    std::vector<uint8_t> image(kPitch * 8);
    std::vector<uint8_t> out(6 * 8);
    blockCalls.clear();
    BlockWalk walk{recordBlock, 2, 3, 1, out.data(), image.data(), kPitch};
    walkBlocks(walk);
    ASSERT_EQ(blockCalls.size(), 6u);
    for (int row = 0; row < 2; ++row) {
        for (int block = 0; block < 3; ++block) {
            const BlockCall& call = blockCalls[row * 3 + block];
            // A block covers 4 by 4 pixels of 4 bytes, so the next one is 16 bytes to the right
            // and the next row of blocks four lines down. Row 1, block 2 reads from 4 * 48 + 32 =
            // 224 and writes to 5 * 8 = 40.
            EXPECT_EQ(call.source, image.data() + row * 4 * kPitch + block * 16);
            EXPECT_EQ(call.pitch, kPitch);
            EXPECT_EQ(call.destination, out.data() + (row * 3 + block) * 8);
        }
    }
    // The walk advances its own pointers past everything it used: 48 bytes out and 384 bytes in.
    EXPECT_EQ(walk.destination, out.data() + out.size());
    EXPECT_EQ(walk.source, image.data() + image.size());
}

}  // namespace
}  // namespace platform
