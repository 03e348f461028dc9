/*
 * Keeps the listed threads packed at the front of a fixed array, with one lock around every
 * operation.
 */
#include "platform/system/ThreadList.h"

#include "platform/system/CriticalSectionLock.h"
#include "platform/system/TSafeThread.h"

#include <algorithm>

namespace platform {

bool ThreadList::add(TSafeThread* thread) {
    CriticalSectionLock hold(lock_);
    if (count_ >= kCapacity) return false;
    threads_[count_++] = thread;
    return true;
}

void ThreadList::remove(TSafeThread* thread) {
    CriticalSectionLock hold(lock_);
    TSafeThread** end = threads_ + count_;
    TSafeThread** found = std::find(threads_, end, thread);
    if (found == end) return;
    // Closes the gap: with 4 threads and the match at index 1, entries 2 and 3 move down and slot
    // 3 becomes null.
    std::copy(found + 1, end, found);
    threads_[--count_] = nullptr;
}

void ThreadList::markAllSuspend() {
    CriticalSectionLock hold(lock_);
    // Takes just each thread's suspend mutex, not its lock_, which an ending body holds while it
    // calls remove.
    for (int i = 0; i < count_; ++i) threads_[i]->markSuspend();
}

void ThreadList::resumeAll() {
    CriticalSectionLock hold(lock_);
    for (int i = 0; i < count_; ++i) threads_[i]->resume();
}

int ThreadList::count() {
    CriticalSectionLock hold(lock_);
    return count_;
}

bool ThreadList::contains(TSafeThread* thread) {
    CriticalSectionLock hold(lock_);
    return std::find(threads_, threads_ + count_, thread) != threads_ + count_;
}

}  // namespace platform
