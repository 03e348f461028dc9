#include "platform/system/ConditionOnLock.h"
#include "platform/system/CriticalSectionLock.h"
#include "platform/system/ShaderExecutionContext.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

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
