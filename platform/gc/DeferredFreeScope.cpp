#include "platform/gc/DeferredFreeScope.h"

#include <new>

#include "platform/gc/DeferredFreeQueue.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"
#include "platform/os/ThreadPrimitives.h"

namespace pelgc {

namespace {

void queueFree(DeferredFreeQueue* queue, void* block, FixedMalloc* owner) { queue->add(block, owner); }

}  // namespace

DeferredFreeScope::DeferredFreeScope(uintptr_t stackBase) {
    FixedMalloc::setDeferredFreeHandler(queueFree);
    queue_ = GCHeap::currentDeferredFreeQueue();
    if (queue_ == nullptr) {
        queue_ = new (systemAlloc(sizeof(DeferredFreeQueue)))
            DeferredFreeQueue(stackBase != 0 ? stackBase : platform::stackTop());
        GCHeap::setCurrentDeferredFreeQueue(queue_);
    }
    ++queue_->nesting_;
}

DeferredFreeScope::~DeferredFreeScope() {
    if (--queue_->nesting_ != 0) return;
    // The outermost scope: every block still queued is released for real.
    if (GCHeap::currentDeferredFreeQueue() == queue_) GCHeap::setCurrentDeferredFreeQueue(nullptr);
    queue_->~DeferredFreeQueue();
    systemFree(queue_);
}

void DeferredFreeScope::closeAfterAbort() {
    DeferredFreeQueue* queue = GCHeap::currentDeferredFreeQueue();
    if (queue == nullptr) return;
    GCHeap::setCurrentDeferredFreeQueue(nullptr);
    queue->~DeferredFreeQueue();
    systemFree(queue);
}

DeferredFreeQueue* DeferredFreeScope::suspend() {
    DeferredFreeQueue* queue = GCHeap::currentDeferredFreeQueue();
    GCHeap::setCurrentDeferredFreeQueue(nullptr);
    return queue;
}

void DeferredFreeScope::resume(DeferredFreeQueue* queue) { GCHeap::setCurrentDeferredFreeQueue(queue); }

}  // namespace pelgc
