#include "platform/os/ThreadPrimitives.h"

#include <sched.h>

#include <cerrno>
#include <ctime>
#include <thread>

namespace platform {

namespace {

timespec millisAsSpan(uint32_t millis) {
    return {static_cast<time_t>(millis / 1000), static_cast<long>(millis % 1000) * 1'000'000};
}

}  // namespace

bool threadLocalKeyCreate(ThreadLocalKey& key) { return pthread_key_create(&key, nullptr) == 0; }

void threadLocalKeyDelete(ThreadLocalKey key) { pthread_key_delete(key); }

bool threadCreate(ThreadHandle& handle, const ThreadAttributes* attributes, ThreadFunction function, void* argument) {
    return pthread_create(&handle, attributes, function, argument) == 0;
}

bool threadDetach(ThreadHandle handle) { return pthread_detach(handle) == 0; }

bool threadJoin(ThreadHandle handle) { return pthread_join(handle, nullptr) == 0; }

bool isCurrentThread(ThreadHandle handle) { return pthread_equal(handle, pthread_self()) != 0; }

bool threadAttributesInit(ThreadAttributes& attributes) { return pthread_attr_init(&attributes) == 0; }

bool threadAttributesSetStackSize(ThreadAttributes& attributes, size_t bytes) {
    return pthread_attr_setstacksize(&attributes, bytes) == 0;
}

void conditionWait(PlatformCondition& condition, PlatformMutex& mutex) { pthread_cond_wait(&condition, &mutex); }

timespec deadlineAfterMillis(uint32_t millis) {
    // Deadlines are taken on the monotonic clock so that a change of the wall clock does not move them.
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    timespec span = millisAsSpan(millis);
    deadline.tv_sec += span.tv_sec;
    deadline.tv_nsec += span.tv_nsec;
    if (deadline.tv_nsec >= 1'000'000'000) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1'000'000'000;
    }
    return deadline;
}

bool conditionWaitUntil(PlatformCondition& condition, PlatformMutex& mutex, const timespec& deadline) {
    return pthread_cond_clockwait(&condition, &mutex, CLOCK_MONOTONIC, &deadline) == ETIMEDOUT;
}

bool conditionWaitTimed(PlatformCondition& condition, PlatformMutex& mutex, uint32_t millis) {
    return conditionWaitUntil(condition, mutex, deadlineAfterMillis(millis));
}

void conditionSignal(PlatformCondition& condition) { pthread_cond_signal(&condition); }

void conditionBroadcast(PlatformCondition& condition) { pthread_cond_broadcast(&condition); }

uintptr_t currentThreadIdentity() {
    // A thread's handle is what std::thread::id compares; glibc's handles are addresses, never 0.
    static_assert(sizeof(pthread_t) <= sizeof(uintptr_t));
    return static_cast<uintptr_t>(pthread_self());
}

namespace {

// The calling thread's stack bounds [low, high), asked of the system once per thread: on the main thread
// the system reads the process's memory map to answer, which is slow enough to matter on every script
// entry. The cache lives in the thread's own storage, so a thread started later (even on the reused stack
// of one that ended) asks afresh.
struct ThreadStackBounds {
    uintptr_t low = 0;
    uintptr_t high = 0;
};

const ThreadStackBounds& callingThreadStackBounds() {
    thread_local const ThreadStackBounds bounds = [] {
        ThreadStackBounds asked;
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0) return asked;
        void* lowest = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attributes, &lowest, &size) == 0) {
            asked.low = reinterpret_cast<uintptr_t>(lowest);
            asked.high = asked.low + size;
        }
        pthread_attr_destroy(&attributes);
        return asked;
    }();
    return bounds;
}

}  // namespace

uintptr_t stackTop() { return callingThreadStackBounds().high; }

uintptr_t stackBottom() { return callingThreadStackBounds().low; }

void sleepMillis(uint32_t millis) {
    timespec span = millisAsSpan(millis);
    while (nanosleep(&span, &span) != 0 && errno == EINTR) {
    }
}

void yieldThread() { sched_yield(); }

}  // namespace platform
