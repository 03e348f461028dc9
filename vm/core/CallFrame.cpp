#include "vm/core/CallFrame.h"

#include <cassert>

#include "vm/core/VmCore.h"

namespace vexcore {

void CallFrame::enterMethod(VmCore& core, MethodEnv* env) {
    assert((reinterpret_cast<uintptr_t>(env) & kFlagMask) == 0 && "environments are aligned to 4 bytes");
    enter(core, reinterpret_cast<uintptr_t>(env));
}

void CallFrame::enterContext(VmCore& core, CodeContext* context) {
    assert((reinterpret_cast<uintptr_t>(context) & kFlagMask) == 0 && "contexts are aligned to 4 bytes");
    enter(core, reinterpret_cast<uintptr_t>(context) | kContextBit);
}

void CallFrame::enter(VmCore& core, uintptr_t word) {
    previous_ = core.innermostFrame();
    environment_ = word;
    defaultXmlNamespace_ = nullptr;
    core.setInnermostFrame(this);
}

void CallFrame::exit(VmCore& core) {
    assert(core.innermostFrame() == this && "frames leave in the order they entered");
    core.setInnermostFrame(previous_);
}

}  // namespace vexcore
