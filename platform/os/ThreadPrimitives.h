#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <ctime>

namespace platform {

// The thin thread layer under the engine's own threads, the VM's worker threads and the collectors'
// stack scans. Fallible calls answer whether they succeeded.

using ThreadHandle = pthread_t;
using ThreadAttributes = pthread_attr_t;
using ThreadLocalKey = pthread_key_t;
using ThreadFunction = void* (*)(void* argument);
using PlatformMutex = pthread_mutex_t;
using PlatformCondition = pthread_cond_t;

[[nodiscard]] bool threadLocalKeyCreate(ThreadLocalKey& key);
void threadLocalKeyDelete(ThreadLocalKey key);

// Starts a thread running function(argument); null attributes give the system defaults.
[[nodiscard]] bool threadCreate(ThreadHandle& handle, const ThreadAttributes* attributes, ThreadFunction function,
                                void* argument);
[[nodiscard]] bool threadDetach(ThreadHandle handle);
// Waits until the thread has ended, its own ends (thread-local destructors) included.
[[nodiscard]] bool threadJoin(ThreadHandle handle);
// Whether the handle names the calling thread.
[[nodiscard]] bool isCurrentThread(ThreadHandle handle);
[[nodiscard]] bool threadAttributesInit(ThreadAttributes& attributes);
[[nodiscard]] bool threadAttributesSetStackSize(ThreadAttributes& attributes, size_t bytes);

// Condition waits; the timed wait is relative, measured on the monotonic clock, and answers true when the
// time ran out.
void conditionWait(PlatformCondition& condition, PlatformMutex& mutex);
[[nodiscard]] bool conditionWaitTimed(PlatformCondition& condition, PlatformMutex& mutex, uint32_t millis);
[[nodiscard]] inline bool conditionTimedWait(PlatformCondition& condition, PlatformMutex& mutex, uint32_t millis) {
    return conditionWaitTimed(condition, mutex, millis);
}
// The monotonic-clock instant the given number of milliseconds from now, and the wait up to such an instant
// (true when it passed).
[[nodiscard]] timespec deadlineAfterMillis(uint32_t millis);
[[nodiscard]] bool conditionWaitUntil(PlatformCondition& condition, PlatformMutex& mutex, const timespec& deadline);
void conditionSignal(PlatformCondition& condition);
void conditionBroadcast(PlatformCondition& condition);

// The calling thread's identity as a word: never 0, distinct among the threads alive at one time.
[[nodiscard]] uintptr_t currentThreadIdentity();

// The highest address of the calling thread's stack (its first pushed byte lies just below).
[[nodiscard]] uintptr_t stackTop();
// The lowest address of the calling thread's stack: it may grow down to there and no further (0 when the
// system does not tell).
[[nodiscard]] uintptr_t stackBottom();

void sleepMillis(uint32_t millis);
void yieldThread();

}  // namespace platform
