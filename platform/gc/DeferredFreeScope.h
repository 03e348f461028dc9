#pragma once

#include <cstdint>

namespace pelgc {

class DeferredFreeQueue;

// While one is open on a thread, FixedMalloc::free only queues the block (DeferredFreeQueue); scopes
// nest and the outermost one releases what is still queued when it closes. Every heap entry opens one,
// so blocks queued during one entry are released at its end at the latest.
class DeferredFreeScope {
public:
    // stackBase: where the queue's stack scans stop; 0 for the thread's own stack top.
    explicit DeferredFreeScope(uintptr_t stackBase = 0);
    ~DeferredFreeScope();
    DeferredFreeScope(const DeferredFreeScope&) = delete;
    DeferredFreeScope& operator=(const DeferredFreeScope&) = delete;

    // Makes frees immediate until resume (the thread's slot is cleared); answers the queue to resume.
    [[nodiscard]] static DeferredFreeQueue* suspend();
    static void resume(DeferredFreeQueue* queue);
    // After an out-of-memory abort has jumped past the thread's outermost scope: releases the queued
    // blocks and clears the thread's slot, as the skipped destructor would have.
    static void closeAfterAbort();

private:
    DeferredFreeQueue* queue_;
};

}  // namespace pelgc
