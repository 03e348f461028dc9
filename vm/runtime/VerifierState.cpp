#include "vm/runtime/VerifierState.h"

namespace vexcore {

VerifierState::VerifierState(int32_t localCount, int32_t scopeRange, int32_t maxStack)
    : values_(static_cast<std::size_t>(localCount) + static_cast<std::size_t>(scopeRange) +
              static_cast<std::size_t>(maxStack)),
      scopeBase_(localCount),
      stackBase_(localCount + scopeRange) {}

void VerifierState::copyFrom(const VerifierState& other) {
    scopeDepth = other.scopeDepth;
    stackDepth = other.stackDepth;
    withBase = other.withBase;
    backwardTarget = other.backwardTarget;
    catchTarget = other.catchTarget;
    values_ = other.values_;
}

}  // namespace vexcore
