/*
 * Wraps one recursive pthread mutex and one condition variable. lock, wait, timedWait and
 * waitUntil go through the safepoint-aware helpers, which mark the thread's running record blocked
 * while it sleeps; the IgnoringSafepoints variants call the primitives directly and leave the
 * record alone.
 */
#include "vm/workers/RecursiveMonitor.h"

#include "vm/workers/SafepointBlocking.h"

namespace vexcore {

RecursiveMonitor::RecursiveMonitor() {
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) == 0) {
        // The flag turns true only when both steps succeed, and it decides whether the destructor
        // destroys the mutex.
        initialised_ = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
                       pthread_mutex_init(&mutex_, &attributes) == 0;
        pthread_mutexattr_destroy(&attributes);
    }
    pthread_cond_init(&condition_, nullptr);
}

RecursiveMonitor::~RecursiveMonitor() {
    pthread_cond_destroy(&condition_);
    if (initialised_) pthread_mutex_destroy(&mutex_);
}

void RecursiveMonitor::lock() { lockSafepointAware(mutex_); }

// The mutex is recursive, so this also succeeds for a thread that already holds it; each success
// needs its own unlock.
bool RecursiveMonitor::tryLock() { return pthread_mutex_trylock(&mutex_) == 0; }

void RecursiveMonitor::unlock() { pthread_mutex_unlock(&mutex_); }

void RecursiveMonitor::lockIgnoringSafepoints() { pthread_mutex_lock(&mutex_); }

void RecursiveMonitor::wait() { waitSafepointAware(condition_, mutex_); }

bool RecursiveMonitor::timedWait(uint32_t millis) {
    // The relative time becomes an absolute deadline before the thread blocks.
    return waitUntilSafepointAware(condition_, mutex_, platform::deadlineAfterMillis(millis));
}

bool RecursiveMonitor::waitUntil(const timespec& deadline) {
    return waitUntilSafepointAware(condition_, mutex_, deadline);
}

void RecursiveMonitor::waitIgnoringSafepoints() { platform::conditionWait(condition_, mutex_); }

bool RecursiveMonitor::timedWaitIgnoringSafepoints(uint32_t millis) {
    return platform::conditionWaitTimed(condition_, mutex_, millis);
}

void RecursiveMonitor::signal() { platform::conditionSignal(condition_); }

void RecursiveMonitor::broadcast() { platform::conditionBroadcast(condition_); }

}  // namespace vexcore
