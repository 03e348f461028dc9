#pragma once

#include "platform/gc/AbortUnwindObject.h"

namespace lumio {

// An abort-unwind object that registers with the calling thread's heap entry frame, when the thread is
// inside a heap, between enterHeapFrame and leaveHeapFrame. An out-of-memory abort skips destructors
// on its way back to the frame; it calls abortUnwind instead, after taking the object off the frame.
class HeapAbortUnwind : public pelgc::AbortUnwindObject {
public:
    void enterHeapFrame();
    void leaveHeapFrame();
    void unwind() final;

protected:
    // What must be undone when an abort passes through while the object is registered.
    virtual void abortUnwind() = 0;
};

}  // namespace lumio
