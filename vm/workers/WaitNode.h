#pragma once

#include <cstdint>

namespace vexcore {

class WaitList;
class WorkerContext;

// One thread's place in a wait list's queue (it lives on the waiting thread's stack).
struct WaitNode {
    WaitNode* next = nullptr;
    // Set by an interruption broadcast; consumed by the node's own thread.
    bool marked = false;
    // Raised by every notification that reaches the node; a wait ends when it changes.
    uint32_t notifications = 0;
    // Whether a notifyOne may still pick this node (it takes one notifyOne at most).
    bool awaitsNotifyOne = true;
};

// One blocking operation of a worker thread: the outcome flags and where the thread waits.
struct Waiter {
    explicit Waiter(WorkerContext* workerContext) : context(workerContext) {}
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;

    // The worker was terminated or its script timed out while it waited.
    bool interrupted = false;
    // The last wait ended because its time ran out.
    bool timedOut = false;
    // The waiting thread's worker, or null for a thread that belongs to none.
    WorkerContext* context;
    WaitList* list = nullptr;
    WaitNode node;
};

}  // namespace vexcore
