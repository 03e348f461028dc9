#include "platform/gc/DeferredFreeScope.h"

#include <new>

#include "platform/gc/DeferredFreeQueue.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"
#include "platform/os/ThreadPrimitives.h"

namespace pelgc {

namespace {

void queueFree(DeferredFreeQueue* queue, void* block, FixedMalloc* owner) { queue->add(block, owner); }

// Room for the queue of the thread's outermost scope: a heap entry per frame should not allocate the
// queue each time. A queue made while this one is in use (suspended) gets memory of its own.
alignas(DeferredFreeQueue) thread_local unsigned char deferredQueueStorage[sizeof(DeferredFreeQueue)];
thread_local bool deferredQueueStorageInUse = false;

DeferredFreeQueue* makeDeferredFreeQueue(uintptr_t stackBase) {
    void* room = deferredQueueStorage;
    if (deferredQueueStorageInUse) {
        room = systemAlloc(sizeof(DeferredFreeQueue));
    } else {
        deferredQueueStorageInUse = true;
    }
    return new (room) DeferredFreeQueue(stackBase);
}

// Releases what the queue still holds and the queue itself.
void closeDeferredFreeQueue(DeferredFreeQueue* queue) {
    queue->~DeferredFreeQueue();
    if (static_cast<void*>(queue) == deferredQueueStorage) {
        deferredQueueStorageInUse = false;
    } else {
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
