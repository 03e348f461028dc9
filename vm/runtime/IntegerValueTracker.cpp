/*
 * Follows upper bounds on the magnitude of integer values along a block, one entry per operand
 * stack position counted from the bottom. step reads the operands' bounds through bound, combines
 * them with sumBound or productBound and puts the result's in their place, so it has to run while
 * state still holds the operands. An instruction it does not handle clears what was known.
 */
#include "vm/runtime/IntegerValueTracker.h"

#include <algorithm>

#include "vm/core/BuiltinType.h"
#include "vm/core/InstructionDecoder.h"
#include "vm/core/Traits.h"
#include "vm/runtime/VerifierState.h"

namespace vexcore {

namespace {

// The magnitude of the lowest int, -2147483648.
constexpr uint64_t kIntBound = uint64_t{1} << 31;

}  // namespace

uint64_t IntegerValueTracker::sumBound(uint64_t a, uint64_t b) {
    // The operands are tested before they are added, since kUnbounded + 1 would wrap to 0.
    if (a >= kExactLimit || b >= kExactLimit || a + b >= kExactLimit) return kUnbounded;
    return a + b;
}

uint64_t IntegerValueTracker::productBound(uint64_t a, uint64_t b) {
    if (a >= kExactLimit || b >= kExactLimit) return kUnbounded;
    // Dividing avoids an overflowing product: for a = 2^31 the quotient is 2^22, so b = 2^31 is
    // refused.
    if (a != 0 && b >= kExactLimit / a) return kUnbounded;
    return a * b;
}

uint64_t IntegerValueTracker::bound(const VerifierState& state, int32_t depth) const {
    if (depth >= state.stackDepth) return kUnbounded;
    const auto position = static_cast<std::size_t>(state.stackDepth - 1 - depth);
    const uint64_t followed = position < bounds_.size() ? bounds_[position] : kUnbounded;
    const Traits* type = state.peek(depth).type;
    if (type != nullptr && type->isBuiltin(BuiltinType::kInt)) return std::min(followed, kIntBound);
    return followed;
}

void IntegerValueTracker::step(const VerifierState& state, const DecodedInstruction& instruction) {
    const auto depth = static_cast<std::size_t>(state.stackDepth);
    switch (instruction.opcode) {
        case Opcode::PushByte: {
            const int32_t value = static_cast<int8_t>(instruction.firstByte);
            bounds_.resize(depth, kUnbounded);
            bounds_.push_back(static_cast<uint64_t>(value < 0 ? -value : value));
            return;
        }
        case Opcode::PushShort:
        case Opcode::PushInt:
        case Opcode::GetLocal0:
        case Opcode::GetLocal1:
        case Opcode::GetLocal2:
        case Opcode::GetLocal3:
        case Opcode::GetLocal:
            // (The pushed value's own type tells its bound.)
            bounds_.resize(depth, kUnbounded);
            bounds_.push_back(kUnbounded);
            return;
        case Opcode::Add:
        case Opcode::Subtract:
        case Opcode::Multiply: {
            if (depth < 2) break;
            const uint64_t lhs = bound(state, 1);
            const uint64_t rhs = bound(state, 0);
            // Drops the two operands, or pads positions not followed, so that the result lands at
            // index depth - 2.
            bounds_.resize(depth - 2, kUnbounded);
            bounds_.push_back(instruction.opcode == Opcode::Multiply ? productBound(lhs, rhs) : sumBound(lhs, rhs));
            return;
        }
        default: break;
    }
    restart();
}

}  // namespace vexcore
