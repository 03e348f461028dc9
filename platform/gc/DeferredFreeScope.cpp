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
// made and released on its own.
thread_local DeferredFreeQueue threadDeferredQueue{0};
thread_local bool threadDeferredQueueInUse = false;

DeferredFreeQueue* makeDeferredFreeQueue(uintptr_t stackBase) {
    if (threadDeferredQueueInUse) return new (systemAlloc(sizeof(DeferredFreeQueue))) DeferredFreeQueue(stackBase);
    threadDeferredQueueInUse = true;
    threadDeferredQueue.setStackBase(stackBase);
    return &threadDeferredQueue;
}

// Releases what the queue still holds; a queue other than the thread's goes with its records.
void closeDeferredFreeQueue(DeferredFreeQueue* queue) {
    if (queue == &threadDeferredQueue) {
        queue->releaseAll();
        threadDeferredQueueInUse = false;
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
