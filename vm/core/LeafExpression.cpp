#include "vm/core/LeafExpression.h"

#include <algorithm>

#include "vm/core/ModularInt32.h"

namespace vexcore {

namespace {

// ToInt32 of a number: a value in the int range truncated at once, any other (NaN, the infinities,
// beyond the range) by modularInt32. Neither calls a function, so that the steps keep their values in
// registers a call would not preserve (the evaluator then saves none of its caller's).
[[gnu::always_inline]] inline int32_t int32Of(double value) {
    if (value >= -2147483648.0 && value <= 2147483647.0) return static_cast<int32_t>(value);
    return modularInt32(value);
}

[[gnu::always_inline]] inline uint32_t shiftCount(double value) { return static_cast<uint32_t>(int32Of(value)) & 31; }

// The binary operations on numbers, by the language's rules (the shifts and bitwise operations of ints
// wrap as 32-bit words).
template <LeafOp op>
[[gnu::always_inline]] inline double binary(double lhs, double rhs) {
    if constexpr (op == LeafOp::kAdd) return lhs + rhs;
    if constexpr (op == LeafOp::kSubtract) return lhs - rhs;
    if constexpr (op == LeafOp::kMultiply) return lhs * rhs;
    if constexpr (op == LeafOp::kDivide) return lhs / rhs;
    if constexpr (op == LeafOp::kLeftShift) {
        return static_cast<int32_t>(static_cast<uint32_t>(int32Of(lhs)) << shiftCount(rhs));
    }
    if constexpr (op == LeafOp::kRightShift) return int32Of(lhs) >> shiftCount(rhs);
    if constexpr (op == LeafOp::kUnsignedRightShift) return static_cast<uint32_t>(int32Of(lhs)) >> shiftCount(rhs);
    if constexpr (op == LeafOp::kBitAnd) return int32Of(lhs) & int32Of(rhs);
    if constexpr (op == LeafOp::kBitOr) return int32Of(lhs) | int32Of(rhs);
    if constexpr (op == LeafOp::kBitXor) return int32Of(lhs) ^ int32Of(rhs);
}

template <LeafOp op>
[[gnu::always_inline]] inline double unary(double value) {
    if constexpr (op == LeafOp::kNegate) return -value;
    if constexpr (op == LeafOp::kIncrement) return value + 1;
    if constexpr (op == LeafOp::kDecrement) return value - 1;
    if constexpr (op == LeafOp::kToInt32) return int32Of(value);
    if constexpr (op == LeafOp::kToUint32) return static_cast<uint32_t>(int32Of(value));
}

}  // namespace

LeafExpression::LeafExpression(int32_t argumentCount, bool returnsInt, std::span<const LeafStep> steps)
    : argumentCount_(argumentCount), returnsInt_(returnsInt), steps_{} {
    std::copy(steps.begin(), steps.end(), steps_);
}

int32_t LeafExpression::differenceOrder() const {
    const LeafStep& first = steps_[0];
    const LeafStep& second = steps_[1];
    if (argumentCount_ != 2 || first.op != LeafOp::kArgument || second.op != LeafOp::kSubtractArgument ||
        steps_[2].op != LeafOp::kReturn) {
        return 0;
    }
    if (first.argument == 1 && second.argument == 2) return 1;
    if (first.argument == 2 && second.argument == 1) return -1;
    return 0;
}

double LeafExpression::evaluate(const Atom* args) const {
    // Each step's code goes to the next one's through the table, in the order of LeafOp.
    static constexpr const void* kSteps[] = {
        &&argument, &&constant, &&finish,
#define LUMIO_LEAF_BINARY_LABELS(name) &&name##Stack, &&name##Argument, &&name##Constant,
        LUMIO_LEAF_BINARY_OPERATIONS(LUMIO_LEAF_BINARY_LABELS)
#undef LUMIO_LEAF_BINARY_LABELS
#define LUMIO_LEAF_UNARY_LABEL(name) &&name,
        LUMIO_LEAF_UNARY_OPERATIONS(LUMIO_LEAF_UNARY_LABEL)
#undef LUMIO_LEAF_UNARY_LABEL
    };
    // The arguments as doubles, read once; the value on top of the stack kept apart from those below.
    double arguments[kMaxArguments + 1];
    for (int32_t i = 1; i <= argumentCount_; ++i) arguments[i] = numericAtomValue(args[i]);
    double below[kMaxDepth];
    double* under = below - 1;
    double top = 0;
    const LeafStep* step = steps_;
#define LUMIO_NEXT_LEAF_STEP() goto* kSteps[static_cast<uint8_t>((++step)->op)]
    goto* kSteps[static_cast<uint8_t>(step->op)];
argument:
    *++under = top;
    top = arguments[step->argument];
    LUMIO_NEXT_LEAF_STEP();
constant:
    *++under = top;
    top = step->constant;
    LUMIO_NEXT_LEAF_STEP();
#define LUMIO_LEAF_BINARY_CODE(name)                                 \
    name##Stack:                                                     \
    top = binary<LeafOp::k##name>(*under--, top);                    \
    LUMIO_NEXT_LEAF_STEP();                                          \
    name##Argument:                                                  \
    top = binary<LeafOp::k##name>(top, arguments[step->argument]);   \
    LUMIO_NEXT_LEAF_STEP();                                          \
    name##Constant:                                                  \
    top = binary<LeafOp::k##name>(top, step->constant);              \
    LUMIO_NEXT_LEAF_STEP();
    LUMIO_LEAF_BINARY_OPERATIONS(LUMIO_LEAF_BINARY_CODE)
#undef LUMIO_LEAF_BINARY_CODE
#define LUMIO_LEAF_UNARY_CODE(name)        \
    name:                                  \
    top = unary<LeafOp::k##name>(top);     \
    LUMIO_NEXT_LEAF_STEP();
    LUMIO_LEAF_UNARY_OPERATIONS(LUMIO_LEAF_UNARY_CODE)
#undef LUMIO_LEAF_UNARY_CODE
#undef LUMIO_NEXT_LEAF_STEP
finish:
    return returnsInt_ ? int32Of(top) : top;
}

}  // namespace vexcore
