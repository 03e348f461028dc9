#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "vm/core/Atom.h"

namespace vexcore {

// The operations of a leaf expression that take two values and give one, and those that take one.
#define LUMIO_LEAF_BINARY_OPERATIONS(X) \
    X(Add) X(Subtract) X(Multiply) X(Divide) X(LeftShift) X(RightShift) X(UnsignedRightShift) X(BitAnd) X(BitOr) X(BitXor)
#define LUMIO_LEAF_UNARY_OPERATIONS(X) X(Negate) X(Increment) X(Decrement) X(ToInt32) X(ToUint32)

// One step of a leaf expression, on a stack of doubles: push an argument (args[argument]) or a
// constant; replace the value on top by an operation's result on it and (a binary operation) the
// value below it, or an argument or a constant (the push before the operation, taken in the same
// step); or end with the value on top.
enum class LeafOp : uint8_t {
    kArgument,
    kConstant,
    kReturn,
#define LUMIO_LEAF_BINARY_STEPS(name) k##name, k##name##Argument, k##name##Constant,
    LUMIO_LEAF_BINARY_OPERATIONS(LUMIO_LEAF_BINARY_STEPS)
#undef LUMIO_LEAF_BINARY_STEPS
#define LUMIO_LEAF_UNARY_STEP(name) k##name,
    LUMIO_LEAF_UNARY_OPERATIONS(LUMIO_LEAF_UNARY_STEP)
#undef LUMIO_LEAF_UNARY_STEP
};

// The step of a binary operation that takes its second value from the push step before it (of an
// argument or a constant); kReturn for any other pair.
constexpr LeafOp fusedOperationStep(LeafOp push, LeafOp operation) {
    switch (operation) {
#define LUMIO_LEAF_FUSED_STEP(name)                                 \
    case LeafOp::k##name:                                           \
        return push == LeafOp::kArgument   ? LeafOp::k##name##Argument \
               : push == LeafOp::kConstant ? LeafOp::k##name##Constant \
                                           : LeafOp::kReturn;
        LUMIO_LEAF_BINARY_OPERATIONS(LUMIO_LEAF_FUSED_STEP)
#undef LUMIO_LEAF_FUSED_STEP
        default: return LeafOp::kReturn;
    }
}

struct LeafStep {
    LeafOp op;
    uint8_t argument;
    double constant;
};

// A method whose whole body computes a number from its int and Number parameters and constants, in
// straight code that calls nothing, reads no name and cannot throw (only pushes of parameters and
// constants, arithmetic, shifts and bitwise operations and their conversions, then the return): kept
// as its steps on doubles, which give every such result exactly as the language's rules for numbers
// do (an int value is one of the doubles, and the interpreter's int forms give the same numbers).
// The interpreter evaluates it in place of running the body in a frame of its own, where nothing
// could tell the two apart (see the typed-arguments call forms in Interpreter.cpp, and interpret(),
// which every call from native code goes through).
// Made once, as the method is prepared for the interpreter, in memory of the method's collector
// (it holds no pointers).
class LeafExpression {
public:
    static constexpr std::size_t kMaxSteps = 32;
    static constexpr std::size_t kMaxDepth = 8;
    static constexpr int32_t kMaxArguments = 8;

    // Steps (at most kMaxSteps, the last a return) that leave one value, the stack never deeper than
    // kMaxDepth, for at most kMaxArguments arguments.
    LeafExpression(int32_t argumentCount, bool returnsInt, std::span<const LeafStep> steps);

    // The parameters the method declares, every one of which a call must pass.
    [[nodiscard]] int32_t argumentCount() const { return argumentCount_; }
    // Whether the method's return type is int (its result then an int), else Number.
    [[nodiscard]] bool returnsInt() const { return returnsInt_; }
    // The value of the body for args[1 .. argumentCount], numbers of the parameters' types (int atoms for
    // int parameters): a whole int32 when returnsInt().
    [[nodiscard]] double evaluate(const Atom* args) const;
    // For an expression of two arguments that is their difference alone: 1 for the first minus the
    // second, -1 for the second minus the first, the sign of the value then the order it gives two
    // numbers (read as an int, only while the difference stays in the int range); 0 for any other.
    [[nodiscard]] int32_t differenceOrder() const;

private:
    int32_t argumentCount_;
    bool returnsInt_;
    LeafStep steps_[kMaxSteps];
};

static_assert(std::is_trivially_destructible_v<LeafExpression>);

}  // namespace vexcore
