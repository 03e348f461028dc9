#include "platform/gc/EnterFrame.h"

#include <mutex>

#include "platform/gc/AbortUnwindObject.h"

namespace pelgc {

EnterFrame* EnterFrame::current() { return GCHeap::currentEnterFrame(); }

EnterFrame::EnterFrame() {
    // The caller holds the instance lock. A nested entry, or one without a heap, stays inert.
    previous_ = GCHeap::currentEnterFrame();
    if (previous_) return;
    GCHeap* heap = GCHeap::instance();
    if (!heap) return;
    heap_ = heap;
    heapGeneration_ = GCHeap::generation();
    ++heap->enterCount_;
    GCHeap::setCurrentEnterFrame(this);
}

EnterFrame::~EnterFrame() {
    if (!heap_) return;
    GCHeap* heap = heap_;
    heap_ = nullptr;
    unwindHead_ = nullptr;
    // A heap destroyed meanwhile by another thread left nothing to report to.
    if (heapGeneration_ != GCHeap::generation()) return;

    // (a) The first frame to leave after an abort tells the listeners.
    heap->lock();
    if (heap->status_ == MemoryStatus::abort && !heap->abortAnnounced_) {
        heap->abortAnnounced_ = true;
        heap->setStatusLocked(MemoryStatus::abort);
    }
    heap->unlock();

    // (b) Leave; the last frame out after an abort tears the heap down once no player is alive.
    std::lock_guard<platform::SpinLock> guard(GCHeap::instanceLock());
    GCHeap::setCurrentEnterFrame(previous_);
    if (--heap->enterCount_ == 0 && heap->status_ == MemoryStatus::abort && heap->abortAnnounced_ &&
        heap->livePlayerInstances_ == 0) {
        heap->destroyLocked();
    }
}

void EnterFrame::addAbortUnwindObject(AbortUnwindObject* object) {
    if (!object || object->frame_) return;
    object->previous_ = nullptr;
    object->next_ = unwindHead_;
    if (unwindHead_) unwindHead_->previous_ = object;
    unwindHead_ = object;
    object->frame_ = this;
}

void EnterFrame::removeAbortUnwindObject(AbortUnwindObject* object) {
    if (!object || object->frame_ != this) return;
    if (object->previous_) object->previous_->next_ = object->next_;
    if (object->next_) object->next_->previous_ = object->previous_;
    if (unwindHead_ == object) unwindHead_ = object->next_;
    object->next_ = object->previous_ = nullptr;
    object->frame_ = nullptr;
}

void EnterFrame::unwindAll() {
    while (AbortUnwindObject* head = unwindHead_) {
        head->unwind();
        // An unwind that did not unregister its object must not be called again.
        if (unwindHead_ == head) removeAbortUnwindObject(head);
    }
}

}  // namespace pelgc
