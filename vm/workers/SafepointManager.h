#pragma once

#include "vm/bytearray/SafepointTask.h"
#include "vm/workers/RecursiveMonitor.h"
#include "vm/workers/SafepointRecord.h"

#include <vector>

namespace vexcore {

// The safepoints of one worker group: the records of the threads that run its script code, and the
// runner of tasks that must see every other such thread stopped (resizing bytes the workers share).
// A thread counts as stopped when its record is blocked: it waits in a safepoint-aware lock or wait, it
// answered a poll request, or it entered an inner record.
//
// Invariant: while a task runs, every registered record of another thread is blocked, and a blocked
// thread turns running again only under the manager's monitor once no task runs.
class SafepointManager {
public:
    SafepointManager() = default;
    SafepointManager(const SafepointManager&) = delete;
    SafepointManager& operator=(const SafepointManager&) = delete;

    // Registers the record for the calling thread and makes it the thread's current record; an outer
    // record of the thread counts as blocked until this one leaves.
    void enter(SafepointRecord& record);
    // Unregisters the record (it must be the thread's current one) and resumes the outer record.
    void leave(SafepointRecord& record);

    // Asks every other registered thread to poll, waits until all of them are blocked, runs the task and
    // lets them go on. Runners take turns; the task may throw, the threads are released all the same.
    void runExclusive(SafepointTask& task);

    // The calling thread's answer to a poll request: when its current record's request word asks for a
    // poll, it is marked blocked until the task has run, then clears the word.
    static void poll();

    // Wakes a runner that waits for threads to block. It never blocks: a runner that misses it sees the
    // record at its next check.
    void noteBlocked();
    // The end of a safepoint-aware block: the blocked record turns running once no task runs.
    void resumeAfterBlocking(SafepointRecord& record);

    [[nodiscard]] int32_t registeredCount();

private:
    [[nodiscard]] bool othersBlocked(const SafepointRecord* self) const;
    void answerPoll(SafepointRecord& record);
    void waitForTaskOfAnotherThread();

    RecursiveMonitor monitor_;
    std::vector<SafepointRecord*> records_;
    bool taskRunning_ = false;
    pthread_t runner_{};
};

}  // namespace vexcore
