/*
 * Remembers the record top at construction and registers with the current collector frame, if
 * there is one, so that an abort can call unwind to restore it.
 */
#include "vm/core/CallStackGuard.h"

#include "platform/gc/EnterFrame.h"
#include "vm/core/CallStack.h"

namespace vexcore {

CallStackGuard::CallStackGuard(CallStack& callStack)
    : callStack_(callStack), savedRecordTop_(callStack.recordTop()) {
    if (pelgc::EnterFrame* frame = pelgc::EnterFrame::current()) frame->addAbortUnwindObject(this);
}

void CallStackGuard::unwind() {
    callStack_.setRecordTop(savedRecordTop_);
    if (pelgc::EnterFrame* frame = owningFrame()) frame->removeAbortUnwindObject(this);
}

}  // namespace vexcore
