#include "platform/os/BlockWalk.h"
#include "platform/os/ConditionOnLock.h"
#include "platform/os/CriticalSectionLock.h"
#include "platform/os/ShaderExecutionContext.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(RenderJobConditionTest, ZeroMillisecondsAnswersFalseAtOnce) {
    LockCondition condition;
    PlatformCriticalSection lock;
    CriticalSectionLock guard(lock);
    EXPECT_FALSE(waitConditionOnLock(condition, lock, 0));
    EXPECT_FALSE(waitConditionOnLock(condition, lock, 5));
}

TEST(RenderJobConditionTest, SignalEndsTheWaitAndTheLockIsHeldAgain) {
    for (uint32_t timeout : {kWaitForever, 60'000u}) {
        LockCondition condition;
        PlatformCriticalSection lock;
        bool ready = false;
        std::thread signaller([&] {
            CriticalSectionLock guard(lock);
            ready = true;
            condition.notify_all();
        });
        {
            CriticalSectionLock guard(lock);
            while (!ready) ASSERT_TRUE(waitConditionOnLock(condition, lock, timeout));
            EXPECT_EQ(lock.enterCount(), 0u);  // outside the heap no level is counted, yet the lock is held
        }
        signaller.join();
    }
}

struct BlockCall {
    const uint8_t* source;
    int64_t pitch;
    uint8_t* destination;
};
std::vector<BlockCall> blockCalls;

void recordBlock(const uint8_t* source, int64_t pitch, uint8_t* destination) {
    blockCalls.push_back({source, pitch, destination});
}

TEST(RenderJobBlockWalkTest, EmptyWalksCallNothing) {
    uint8_t destination[8];
    const uint8_t source[64] = {};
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
            EXPECT_EQ(call.source, image.data() + row * 4 * kPitch + block * 16);
            EXPECT_EQ(call.pitch, kPitch);
            EXPECT_EQ(call.destination, out.data() + (row * 3 + block) * 8);
        }
    }
    EXPECT_EQ(walk.destination, out.data() + out.size());
    EXPECT_EQ(walk.source, image.data() + image.size());
}

TEST(RenderJobShaderContextTest, SingleSetIsOneContextInOneAllocation) {
    const int live = ShaderExecutionContext::liveContexts();
    const int program = 0;
    const int parameters = 0;
    ShaderExecutionContext* first = createShaderContexts(&program, 3, &parameters, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ShaderExecutionContext::liveContexts(), live + 1);
    EXPECT_EQ(first->contexts()[0], first);
    for (int i = 1; i < ShaderExecutionContext::kParallelContexts; ++i) EXPECT_EQ(first->contexts()[i], nullptr);
    EXPECT_EQ(first->program(), &program);
    EXPECT_EQ(first->jobParameters(), &parameters);
    EXPECT_EQ(first->inputCount(), 3u);
    // The context follows the four input records and its second word is 16-byte aligned.
    const auto* base = static_cast<const uint8_t*>(first->allocation());
    const auto* place = reinterpret_cast<const uint8_t*>(first);
    EXPECT_GE(place, base + 4 * 16);
    EXPECT_LT(place, base + 4 * 16 + 16);
    EXPECT_EQ((reinterpret_cast<uintptr_t>(place) + 8) % 16, 0u);
    EXPECT_EQ(first->inputRecords(), base);
    destroyShaderContexts(first);
    EXPECT_EQ(ShaderExecutionContext::liveContexts(), live);
    destroyShaderContexts(nullptr);
}

TEST(RenderJobShaderContextTest, ParallelSetHasSeventeenContexts) {
    const int live = ShaderExecutionContext::liveContexts();
    ShaderExecutionContext* first = createShaderContexts(nullptr, 0, nullptr, true);
    EXPECT_EQ(ShaderExecutionContext::liveContexts(), live + ShaderExecutionContext::kParallelContexts);
    std::set<void*> allocations;
    for (ShaderExecutionContext* context : first->contexts()) {
        ASSERT_NE(context, nullptr);
        allocations.insert(context->allocation());
        EXPECT_EQ((reinterpret_cast<uintptr_t>(context) + 8) % 16, 0u);
    }
    EXPECT_EQ(allocations.size(), size_t(ShaderExecutionContext::kParallelContexts));
    destroyShaderContexts(first);
    EXPECT_EQ(ShaderExecutionContext::liveContexts(), live);
}

}  // namespace
}  // namespace platform
