/*
 * Registers the object with the thread's current heap entry frame, but takes it off through the
 * frame that owns it, which need not be current then.
 */
#include "render/bitmap/HeapAbortUnwind.h"

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCHeap.h"

namespace lumio {

void HeapAbortUnwind::enterHeapFrame() {
    if (pelgc::GCHeap::instance() == nullptr) return;
    if (pelgc::EnterFrame* frame = pelgc::EnterFrame::current()) frame->addAbortUnwindObject(this);
}

void HeapAbortUnwind::leaveHeapFrame() {
    if (pelgc::EnterFrame* frame = owningFrame()) frame->removeAbortUnwindObject(this);
}

void HeapAbortUnwind::unwind() {
    leaveHeapFrame();
    abortUnwind();
}

}  // namespace lumio
