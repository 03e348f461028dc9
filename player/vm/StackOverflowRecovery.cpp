#include "player/vm/StackOverflowRecovery.h"

#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"

namespace lumio {

void StackOverflowRecovery::setStackBase(uintptr_t base) {
    stackBase_ = base;
    normalLimit_ = base + kGuardMargin;
    core_.setStackLimit(normalLimit_);
}

StackOverflowRecovery::Outcome StackOverflowRecovery::beginOverflow() {
    // An overflow inside the handler: the reserve is spent, no error can be made. The handler that
    // overflowed is abandoned with the script.
    if (handlerDepth_ > 0) {
        handlerDepth_ = 0;
        return Outcome::kUnrecoverable;
    }
    ++overflowCount_;
    core_.setStackLimit(normalLimit_ - kHandlerReserve);
    ++handlerDepth_;
    return overflowCount_ > kCatchableOverflows ? Outcome::kUncatchable : Outcome::kCatchable;
}

void StackOverflowRecovery::endOverflow() {
    --handlerDepth_;
    core_.setStackLimit(normalLimit_ - kPropagationReserve);
}

bool StackOverflowRecovery::caught(int32_t catchKind, uintptr_t stackPosition) {
    if (overflowCount_ <= 0) return true;
    // Unwound out of the reserve: the normal limit is back. The caller of the frame that overflowed
    // catches just above the normal limit; only a catch a whole propagation reserve above it has
    // unwound, so that a script recursing again from its handler meets its fourth overflow (which ends
    // it) instead of retrying at the limit for ever.
    if (stackPosition >= normalLimit_ + kPropagationReserve) {
        overflowCount_ = 0;
        core_.setStackLimit(normalLimit_);
        return true;
    }
    // Handlers that clean up and pass the exception on, and script handlers, are still unwinding.
    if (catchKind == vexcore::TryFrame::kCleanupAndRethrow || catchKind == vexcore::TryFrame::kScriptHandlers) {
        return true;
    }
    return overflowCount_ <= kCatchableOverflows && stackPosition + kHandlerReserve >= normalLimit_;
}

void StackOverflowRecovery::reset() {
    overflowCount_ = 0;
    handlerDepth_ = 0;
    core_.setStackLimit(normalLimit_);
}

}  // namespace lumio
