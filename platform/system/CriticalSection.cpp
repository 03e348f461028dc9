#include "platform/system/CriticalSection.h"

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCHeap.h"

namespace platform {

namespace {

// The calling thread's frame when it is inside a live heap, else null.
pelgc::EnterFrame* currentFrameInsideHeap() {
    if (pelgc::GCHeap::instance() == nullptr) return nullptr;
    return pelgc::EnterFrame::current();
}

}  // namespace

void CriticalSection::enter() {
    lock();
    // Count the level (and register on the first one) only inside the heap; the count is touched only by
    // the thread that holds the lock.
    if (pelgc::EnterFrame* frame = currentFrameInsideHeap()) {
        if (enterCount_++ == 0) frame->addAbortUnwindObject(this);
    }
}

void CriticalSection::dropEnter() {
    if (enterCount_ == 0 || currentFrameInsideHeap() == nullptr) return;
    releaseLevel();
}

void CriticalSection::leave() {
    dropEnter();
    unlock();
}

void CriticalSection::unwind() {
    // The abort calls this on its way out of the heap; each counted level was one lock.
    while (enterCount_ != 0) {
        releaseLevel();
        unlock();
    }
}

void CriticalSection::releaseLevel() {
    if (--enterCount_ != 0) return;
    if (pelgc::EnterFrame* frame = owningFrame()) frame->removeAbortUnwindObject(this);
}

}  // namespace platform
