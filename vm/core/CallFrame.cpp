/*
 * Links a frame for an explicit context, whose tag bit tells it from a method environment.
 */
#include "vm/core/CallFrame.h"

namespace vexcore {

void CallFrame::enterContext(VmCore& core, CodeContext* context) {
    assert((reinterpret_cast<uintptr_t>(context) & kFlagMask) == 0 && "contexts are aligned to 4 bytes");
    enter(core, reinterpret_cast<uintptr_t>(context) | kContextBit);
}

}  // namespace vexcore
