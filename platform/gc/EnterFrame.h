#pragma once

#include <csetjmp>
#include <cstdint>

#include "platform/gc/DeferredFreeScope.h"
#include "platform/gc/GCHeap.h"

namespace pelgc {

class AbortUnwindObject;
class GC;

// The record of a thread inside the heap; the out-of-memory abort lands on it. Lives on the stack
// of the code that enters the heap and is built while the heap instance lock is held (see
// runInsideHeap below for the whole entry protocol). A frame built on a thread that already has
// one, or while there is no heap, is inert: it registers nothing and its destructor does nothing.
class EnterFrame {
public:
    EnterFrame();
    ~EnterFrame();
    EnterFrame(const EnterFrame&) = delete;
    EnterFrame& operator=(const EnterFrame&) = delete;

    // The calling thread's current (outermost, non-inert) frame, or null.
    [[nodiscard]] static EnterFrame* current();

    std::jmp_buf& jumpBuffer() { return jumpBuffer_; }
    [[nodiscard]] int32_t jumpResult() const { return jumpResult_; }
    void setJumpResult(int32_t result) { jumpResult_ = result; }

    [[nodiscard]] bool isInert() const { return heap_ == nullptr; }
    [[nodiscard]] GCHeap* heap() const { return heap_; }
    [[nodiscard]] EnterFrame* previous() const { return previous_; }

    // The thread's current collector (set by the collector's owner scope).
    [[nodiscard]] GC* currentGC() const { return currentGC_; }
    void setCurrentGC(GC* gc) { currentGC_ = gc; }

    // Nothing for null or for an object that already has an owning frame.
    void addAbortUnwindObject(AbortUnwindObject* object);
    // Nothing for null or for an object owned by another frame.
    void removeAbortUnwindObject(AbortUnwindObject* object);
    // Calls unwind on the head object until the list is empty; an object that is still the head
    // after its unwind is dropped from the list.
    void unwindAll();

    [[nodiscard]] AbortUnwindObject* abortUnwindHead() const { return unwindHead_; }

private:
    friend class GCHeap;
    void makeInert() { heap_ = nullptr; }

    std::jmp_buf jumpBuffer_;
    int32_t jumpResult_ = 0;
    GCHeap* heap_ = nullptr;
    GC* currentGC_ = nullptr;
    AbortUnwindObject* unwindHead_ = nullptr;
    EnterFrame* previous_ = nullptr;
    uint64_t heapGeneration_ = 0;
};

// The heap entry protocol for code that runs heap work on a thread not yet inside the heap
// (thread bodies, platform callbacks): take the instance lock; when the heap refuses the entry,
// skip the work; otherwise build the frame, release the lock and run the work with the frame as
// the landing point of an out-of-memory abort. Answers true when the work ran to its end, false
// when the entry was refused or an abort ended it. The work must keep nothing with a destructor
// on its stack except abort-unwind objects.
// The work of one heap entry inside its deferred-free scope (see runInsideHeap).
template <typename Work>
void runWithDeferredFree(Work& work) {
    DeferredFreeScope scope;
    work();
}

template <typename Work>
bool runInsideHeap(Work&& work) {
    platform::SpinLock& lock = GCHeap::instanceLock();
    lock.lock();
    if (GCHeap::entryRefused()) {
        lock.unlock();
        return false;
    }
    EnterFrame frame;
    lock.unlock();
    if (setjmp(frame.jumpBuffer()) == 0) {
        runWithDeferredFree(work);
        return true;
    }
    // The abort skipped the deferred-free scope's destructor: close the entry's queue here.
    DeferredFreeScope::closeAfterAbort();
    return false;
}

}  // namespace pelgc
