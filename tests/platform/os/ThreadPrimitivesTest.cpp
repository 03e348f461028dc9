#include "platform/os/ThreadPrimitives.h"

#include "platform/os/Clocks.h"

#include <gtest/gtest.h>

#include <atomic>

namespace platform {
namespace {

TEST(ThreadPrimitivesTest, ThreadWithAStackSizeRuns) {
    ThreadAttributes attributes;
    ASSERT_TRUE(threadAttributesInit(attributes));
    ASSERT_TRUE(threadAttributesSetStackSize(attributes, 256 * 1024));
    std::atomic<int> ran{0};
    ThreadHandle handle;
    ASSERT_TRUE(threadCreate(handle, &attributes, [](void* flag) -> void* {
        static_cast<std::atomic<int>*>(flag)->store(1);
        return nullptr;
    }, &ran));
    pthread_join(handle, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(ran.load(), 1);
}

TEST(ThreadPrimitivesTest, TooSmallStackSizeIsRefused) {
    ThreadAttributes attributes;
    ASSERT_TRUE(threadAttributesInit(attributes));
    EXPECT_FALSE(threadAttributesSetStackSize(attributes, 16));
    pthread_attr_destroy(&attributes);
}

TEST(ThreadPrimitivesTest, TimedConditionWaitTimesOutOrWakes) {
    PlatformMutex mutex = PTHREAD_MUTEX_INITIALIZER;
    PlatformCondition condition = PTHREAD_COND_INITIALIZER;
    pthread_mutex_lock(&mutex);
    uint64_t start = mediaMicros();
    EXPECT_TRUE(conditionWaitTimed(condition, mutex, 30));
    EXPECT_GE(mediaMicros() - start, 29'000u);
    EXPECT_TRUE(conditionTimedWait(condition, mutex, 0));
    pthread_mutex_unlock(&mutex);

    struct Shared {
        PlatformMutex* mutex;
        PlatformCondition* condition;
        bool flag = false;
    } shared{&mutex, &condition};
    ThreadHandle signaller;
    ASSERT_TRUE(threadCreate(signaller, nullptr, [](void* argument) -> void* {
        auto* s = static_cast<Shared*>(argument);
        pthread_mutex_lock(s->mutex);
        s->flag = true;
        conditionBroadcast(*s->condition);
        pthread_mutex_unlock(s->mutex);
        return nullptr;
    }, &shared));
    pthread_mutex_lock(&mutex);
    bool timedOut = false;
    while (!shared.flag && !timedOut) timedOut = conditionWaitTimed(condition, mutex, 10'000);
    pthread_mutex_unlock(&mutex);
    pthread_join(signaller, nullptr);
    EXPECT_FALSE(timedOut);
}

TEST(ThreadPrimitivesTest, StackTopLiesAboveTheCallersLocals) {
    int local = 0;
    uintptr_t top = stackTop();
    auto address = reinterpret_cast<uintptr_t>(&local);
    EXPECT_GT(top, address);
    EXPECT_LT(top - address, 64u * 1024 * 1024);
    EXPECT_EQ(stackTop(), top);
}

TEST(ThreadPrimitivesTest, ThreadLocalKeysAreIndependent) {
    ThreadLocalKey key;
    ASSERT_TRUE(threadLocalKeyCreate(key));
    pthread_setspecific(key, &key);
    EXPECT_EQ(pthread_getspecific(key), &key);
    threadLocalKeyDelete(key);
}

TEST(ThreadPrimitivesTest, SleepLastsAtLeastTheRequest) {
    uint64_t start = mediaMicros();
    sleepMillis(15);
    EXPECT_GE(mediaMicros() - start, 15'000u);
    yieldThread();
}

}  // namespace
}  // namespace platform
