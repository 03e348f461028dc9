#include "services/filesystem/ByteQueue.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace lumio {
namespace {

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
            queue.take(out.data(), step.count);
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

}  // namespace
}  // namespace lumio
