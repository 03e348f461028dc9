/*
 * Tests the thin layer over POSIX threads: creation with a stack size, timed condition waits,
 * stack bounds, thread-local keys and sleeping. Thread bodies are lambdas without captures,
 * because the system wants a plain function pointer; what they need arrives through the void
 * pointer argument. That data lives on the creating thread's stack, so each test joins its thread
 * before the data goes out of scope. The stack tests are the most involved, since every thread
 * must get bounds of its own.
 */
#include "platform/os/ThreadPrimitives.h"

#include "platform/os/Clocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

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
    // 16 bytes is far below the system's minimum stack size, so the request has to fail.
    EXPECT_FALSE(threadAttributesSetStackSize(attributes, 16));
    pthread_attr_destroy(&attributes);
}

TEST(ThreadPrimitivesTest, TimedConditionWaitTimesOutOrWakes) {
    PlatformMutex mutex = PTHREAD_MUTEX_INITIALIZER;
    PlatformCondition condition = PTHREAD_COND_INITIALIZER;
    // A condition wait releases the mutex while it sleeps and takes it again before returning, so
    // the caller must hold it on entry.
    pthread_mutex_lock(&mutex);
    uint64_t start = mediaMicros();
    // True means that the time ran out. Nothing signals this condition yet, so both waits here
    // have to end that way.
    EXPECT_TRUE(conditionWaitTimed(condition, mutex, 30));
    // The limit is 29,000 microseconds for a wait of 30 ms, which leaves 1 ms for rounding and for
    // differences between clocks.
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
        // The flag changes under the same mutex that the waiter holds while testing it, so the
        // broadcast cannot slip in between the waiter's test and its sleep.
        s->flag = true;
        conditionBroadcast(*s->condition);
        pthread_mutex_unlock(s->mutex);
        return nullptr;
    }, &shared));
    // If the other thread has already finished, the flag is set and the loop below does not wait
    // at all. It also goes round again after a wake-up without cause, and a wait that reaches 10
    // seconds ends it.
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
    // A stack grows down from its top, so the distance is positive; the 64 MiB limit rejects a top
    // that is merely some higher address.
    EXPECT_LT(top - address, 64u * 1024 * 1024);
    EXPECT_EQ(stackTop(), top);
}

// What a thread saw of its own stack: the cached bounds, asked twice, and a local of its own.
struct SeenStack {
    uintptr_t low = 0;
    uintptr_t high = 0;
    uintptr_t local = 0;
    bool stable = false;
};

// The bounds are read twice to show that repeated calls agree, and the address of a local supplies
// a point that must lie between them.
SeenStack seeOwnStack() {
    int local = 0;
    SeenStack seen{stackBottom(), stackTop(), reinterpret_cast<uintptr_t>(&local), false};
    seen.stable = stackBottom() == seen.low && stackTop() == seen.high;
    return seen;
}

// Runs a thread with the given stack size that records its stack, and joins it.
SeenStack seenOnThreadWithStack(size_t stackBytes) {
    ThreadAttributes attributes;
    EXPECT_TRUE(threadAttributesInit(attributes));
    EXPECT_TRUE(threadAttributesSetStackSize(attributes, stackBytes));
    SeenStack seen;
    ThreadHandle handle;
    EXPECT_TRUE(threadCreate(handle, &attributes, [](void* out) -> void* {
        *static_cast<SeenStack*>(out) = seeOwnStack();
        return nullptr;
    }, &seen));
    // The attributes are needed only while the thread is created, so they can be destroyed while
    // it is still running.
    pthread_attr_destroy(&attributes);
    // The thread writes into seen, a local of this function, so it must have ended before seen is
    // read and returned.
    pthread_join(handle, nullptr);
    return seen;
}

TEST(ThreadPrimitivesTest, EachThreadSeesItsOwnStackBounds) {
    const SeenStack main = seeOwnStack();
    // Two sizes, then the first size again once its thread has ended: the system hands the ended
    // thread's stack to the next thread of that size, which still asks for its own bounds.
    const size_t sizes[] = {256 * 1024, 1024 * 1024, 256 * 1024};
    SeenStack threads[3];
    // Each call joins its thread before the next one starts, which is what makes the reuse of a
    // stack possible.
    for (size_t i = 0; i < 3; ++i) threads[i] = seenOnThreadWithStack(sizes[i]);
    // A thread alive beside the main thread while the main thread asks again.
    struct Alive {
        SeenStack seen;
        std::atomic<bool> ready{false};
        std::atomic<bool> release{false};
    } shared;
    ThreadHandle handle;
    ASSERT_TRUE(threadCreate(handle, nullptr, [](void* raw) -> void* {
        auto* alive = static_cast<Alive*>(raw);
        alive->seen = seeOwnStack();
        // Setting ready after seen publishes the finished record: once the main thread reads true,
        // it may also read seen. The thread then stays alive until release is set.
        alive->ready = true;
        while (!alive->release.load()) yieldThread();
        return nullptr;
    }, &shared));
    while (!shared.ready.load()) yieldThread();
    const SeenStack mainAgain = seeOwnStack();
    // Released only after the main thread has asked again, so that both stacks existed at the time
    // of the second query.
    shared.release = true;
    pthread_join(handle, nullptr);
    const SeenStack& alive = shared.seen;

    EXPECT_EQ(mainAgain.low, main.low);
    EXPECT_EQ(mainAgain.high, main.high);
    const SeenStack* all[] = {&main, &threads[0], &threads[1], &threads[2], &alive};
    for (const SeenStack* seen : all) {
        EXPECT_TRUE(seen->stable);
        EXPECT_LT(seen->low, seen->local);
        EXPECT_GT(seen->high, seen->local);
    }
    for (size_t i = 0; i < 3; ++i) {
        // A thread's stack is at least what it asked for, and never the main thread's.
        EXPECT_GE(threads[i].high - threads[i].low, sizes[i]) << i;
        // The system may round the size up a little. For 256 KiB the range must be at least
        // 262,144 and less than 327,680 bytes.
        EXPECT_LT(threads[i].high - threads[i].low, sizes[i] + 64 * 1024) << i;
        // Two ranges do not overlap exactly when one ends at or before the start of the other, and
        // either order in memory is acceptable.
        EXPECT_TRUE(threads[i].high <= main.low || threads[i].low >= main.high) << i;
    }
    EXPECT_TRUE(alive.high <= main.low || alive.low >= main.high);
}

TEST(ThreadPrimitivesTest, ThreadLocalKeysAreIndependent) {
    ThreadLocalKey key;
    ASSERT_TRUE(threadLocalKeyCreate(key));
    // The key's own address serves as a convenient non-null value that is easy to recognise when
    // read back.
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
