#include "vm/core/TryFrame.h"

#include <cassert>

#include "platform/gc/GC.h"
#include "vm/core/VmCore.h"

namespace vexcore {

void TryFrame::beginTry(VmCore& core) {
    // 1. Chain onto the core's innermost frame.
    core_ = &core;
    previous_ = core.innermostTryFrame();
    // 2. The outermost region of this core on this thread fixes the native stack base.
    if (previous_ == nullptr) core.setStackBaseFromThread();
    // 3. Become the innermost frame and record what a catch restores.
    core.setInnermostTryFrame(this);
    savedRecordTop_ = core.callStack().recordTop();
    catchKind_ = kScriptHandlers;
    savedScratchTop_ = core.gc()->scratchStack().top();
    savedFrameList_ = core.innermostFrame();
    linked_ = true;
}

void TryFrame::beginCatch() {
    assert(linked_ && "only a linked frame receives an exception");
    core_->callStack().setRecordTop(savedRecordTop_);
    unlink();
    core_->checkStackRecovery(catchKind_);
}

void TryFrame::unlink() {
    assert(core_->innermostTryFrame() == this && "frames unlink in the reverse order of linking");
    core_->setInnermostTryFrame(previous_);
    // Release the scratch memory the region took, popping the segments it pushed (most regions took
    // none and leave the top where it was).
    pelgc::ScratchStack& scratch = core_->gc()->scratchStack();
    if (scratch.top() != savedScratchTop_) scratch.release(savedScratchTop_);
    core_->setInnermostFrame(savedFrameList_);
    linked_ = false;
}

}  // namespace vexcore
