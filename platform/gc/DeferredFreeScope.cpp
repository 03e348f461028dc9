#include "platform/gc/DeferredFreeScope.h"

#include <new>

#include "platform/gc/DeferredFreeQueue.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"
#include "platform/os/ThreadPrimitives.h"

namespace pelgc {

namespace {

void queueFree(DeferredFreeQueue* queue, void* block, FixedMalloc* owner) { queue->add(block, owner); }

// The queue of the thread's outermost scope, kept with its records for the thread's life: a heap entry
// per frame should allocate neither each time. A queue made while this one is in use (suspended) is
// made and released on its own. A thread that ends (or a process that exits) inside a scope leaves the
// queue in the heap's thread slot: the slot lets go of it before it goes, so that a block freed later
// on the thread is released at once rather than queued in freed records.
struct ThreadDeferredQueue {
    DeferredFreeQueue queue{0};
    bool inUse = false;
    ThreadDeferredQueue() = default;
    ThreadDeferredQueue(const ThreadDeferredQueue&) = delete;
    ThreadDeferredQueue& operator=(const ThreadDeferredQueue&) = delete;
    ~ThreadDeferredQueue() {
        if (GCHeap::currentDeferredFreeQueue() == &queue) GCHeap::setCurrentDeferredFreeQueue(nullptr);
    }
};
thread_local ThreadDeferredQueue threadDeferred;

DeferredFreeQueue* makeDeferredFreeQueue(uintptr_t stackBase) {
    if (threadDeferred.inUse) return new (systemAlloc(sizeof(DeferredFreeQueue))) DeferredFreeQueue(stackBase);
    threadDeferred.inUse = true;
    threadDeferred.queue.setStackBase(stackBase);
    return &threadDeferred.queue;
}

// Releases what the queue still holds; a queue other than the thread's goes with its records.
void closeDeferredFreeQueue(DeferredFreeQueue* queue) {
    if (queue == &threadDeferred.queue) {
        queue->releaseAll();
        threadDeferred.inUse = false;
    } else {
        queue->~DeferredFreeQueue();
        systemFree(queue);
    }
}

}  // namespace

DeferredFreeScope::DeferredFreeScope(uintptr_t stackBase) {
    FixedMalloc::setDeferredFreeHandler(queueFree);
    queue_ = GCHeap::currentDeferredFreeQueue();
    if (queue_ == nullptr) {
        queue_ = makeDeferredFreeQueue(stackBase != 0 ? stackBase : platform::stackTop());
        GCHeap::setCurrentDeferredFreeQueue(queue_);
    }
    ++queue_->nesting_;
}

DeferredFreeScope::~DeferredFreeScope() {
    if (--queue_->nesting_ != 0) return;
    // The outermost scope: every block still queued is released for real.
    if (GCHeap::currentDeferredFreeQueue() == queue_) GCHeap::setCurrentDeferredFreeQueue(nullptr);
    closeDeferredFreeQueue(queue_);
}

void DeferredFreeScope::closeAfterAbort() {
    DeferredFreeQueue* queue = GCHeap::currentDeferredFreeQueue();
    if (queue == nullptr) return;
    GCHeap::setCurrentDeferredFreeQueue(nullptr);
    closeDeferredFreeQueue(queue);
}

DeferredFreeQueue* DeferredFreeScope::suspend() {
    DeferredFreeQueue* queue = GCHeap::currentDeferredFreeQueue();
    GCHeap::setCurrentDeferredFreeQueue(nullptr);
    return queue;
}

void DeferredFreeScope::resume(DeferredFreeQueue* queue) { GCHeap::setCurrentDeferredFreeQueue(queue); }

}  // namespace pelgc
