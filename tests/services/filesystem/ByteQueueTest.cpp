#include "services/filesystem/ByteQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace lumio {
namespace {

// Copies the first count bytes into out and drops them, as a reader of the queue does.
void takeBytes(ByteQueue& queue, uint8_t* out, std::size_t count) {
    queue.visitFront(count, [&out](const uint8_t* bytes, std::size_t length) {
        std::copy_n(bytes, length, out);
        out += length;
    });
    queue.drop(count);
}

// Takes and drops that start and end inside blocks, span several and run past the end leave the bytes
// in order and the count right.
TEST(ByteQueueTest, TakesAndDropsAcrossBlockEdgesInOrder) {
    std::vector<uint8_t> source(100);
    std::iota(source.begin(), source.end(), uint8_t{0});
    ByteQueue queue;
    queue.append(source.data(), 10);
    queue.append(source.data() + 10, 0);
    queue.append(source.data() + 10, 30);
    queue.append(source.data() + 40, 60);
    ASSERT_EQ(queue.size(), 100u);

    struct Step {
        bool take;
        std::size_t count;
        std::size_t firstByte;
    };
    std::size_t next = 0;
    for (const Step& step : {Step{true, 3, 0}, Step{false, 5, 3}, Step{true, 12, 8}, Step{false, 40, 20}, Step{true, 40, 60}}) {
        SCOPED_TRACE(next);
        std::vector<uint8_t> out(step.count, 0xff);
        if (step.take) {
            takeBytes(queue, out.data(), step.count);
            for (std::size_t i = 0; i < step.count; ++i) ASSERT_EQ(out[i], step.firstByte + i);
        } else {
            queue.drop(step.count);
        }
        next = step.firstByte + step.count;
        EXPECT_EQ(queue.size(), 100 - next);
    }
    EXPECT_TRUE(queue.empty());
    queue.append(source.data(), 4);
    queue.drop(10);
    EXPECT_TRUE(queue.empty());
    queue.append(source.data(), 4);
    queue.clear();
    EXPECT_EQ(queue.size(), 0u);
}

// visitFront names the pieces of the first bytes, from inside a partly taken head block across whole
// blocks to inside a later one, and leaves the bytes queued.
TEST(ByteQueueTest, VisitsTheFirstBytesPieceByPieceWithoutTakingThem) {
    std::vector<uint8_t> source(30);
    std::iota(source.begin(), source.end(), uint8_t{0});
    ByteQueue queue;
    queue.append(source.data(), 10);
    queue.append(source.data() + 10, 5);
    queue.append(source.data() + 15, 15);
    queue.drop(4);
    for (const std::size_t count : {std::size_t{0}, std::size_t{3}, std::size_t{6}, std::size_t{14}, std::size_t{40}}) {
        SCOPED_TRACE(count);
        std::vector<uint8_t> seen;
        std::vector<std::size_t> lengths;
        queue.visitFront(count, [&](const uint8_t* bytes, std::size_t length) {
            seen.insert(seen.end(), bytes, bytes + length);
            lengths.push_back(length);
        });
        const std::size_t expected = std::min<std::size_t>(count, 26);
        EXPECT_EQ(seen, std::vector<uint8_t>(source.begin() + 4, source.begin() + 4 + static_cast<std::ptrdiff_t>(expected)));
        EXPECT_EQ(lengths.size(), expected == 0 ? 0u : expected <= 6 ? 1u : expected <= 11 ? 2u : 3u);
    }
    EXPECT_EQ(queue.size(), 26u);
}

// Emptied blocks of the spares' size come back from spareBlock (at most kSpareBlocks of them), their bytes
// already taken; a request of another size, or with no spare left, gets a new block.
TEST(ByteQueueTest, HandsBackEmptiedBlocksOfTheSpareSize) {
    constexpr std::size_t kBlock = 64;
    ByteQueue queue;
    std::vector<const uint8_t*> adopted;
    for (std::size_t i = 0; i < ByteQueue::kSpareBlocks + 1; ++i) {
        std::unique_ptr<uint8_t[]> block = queue.spareBlock(kBlock);
        std::fill_n(block.get(), kBlock, static_cast<uint8_t>(i));
        adopted.push_back(block.get());
        queue.adopt(std::move(block), kBlock / 2, kBlock);
    }
    std::vector<uint8_t> out(kBlock / 2);
    takeBytes(queue, out.data(), out.size());
    EXPECT_EQ(out, std::vector<uint8_t>(kBlock / 2, 0));
    queue.clear();

    std::unique_ptr<uint8_t[]> otherSize = queue.spareBlock(kBlock / 2);
    std::vector<std::unique_ptr<uint8_t[]>> reused;
    for (std::size_t i = 0; i < ByteQueue::kSpareBlocks; ++i) {
        reused.push_back(queue.spareBlock(kBlock));
        EXPECT_NE(std::find(adopted.begin(), adopted.end(), reused.back().get()), adopted.end()) << i;
    }
    const std::unique_ptr<uint8_t[]> fresh = queue.spareBlock(kBlock);
    for (const auto& block : reused) EXPECT_NE(block.get(), fresh.get());
    EXPECT_EQ(std::find(adopted.begin(), adopted.end(), otherSize.get()), adopted.end());
}

}  // namespace
}  // namespace lumio
