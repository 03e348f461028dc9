/*
 * Restores the record top on a catch, since the unlink shared with normal exits doesn't.
 */
#include "vm/core/TryFrame.h"

#include <cassert>

namespace vexcore {

void TryFrame::beginCatch() {
    assert(linked_ && "only a linked frame receives an exception");
    core_->callStack().setRecordTop(savedRecordTop_);
    unlink();
    core_->checkStackRecovery(catchKind_);
}

}  // namespace vexcore
