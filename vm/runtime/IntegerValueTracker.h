#pragma once

#include <cstdint>
#include <vector>

namespace vexcore {

struct DecodedInstruction;
class VerifierState;

// What the verifier's emit pass knows of the operand stack's values along the straight code of a
// block, for the interpreter's integer arithmetic forms (see InterpreterCode.h): a bound on the
// magnitude of a value that is an int atom. A value the verifier typed as int is one of at most 2^31
// (registers and stack values of that type hold int atoms of 32-bit values, see TypeCheck::kInt), a
// pushbyte's of its own; so
// is a sum, difference or product of two such values whose bounds keep it below 2^53, which the
// general rules give exactly, as an int atom, though the verifier types it as Number (a product of
// zero and a negative int is -0, a double: the forms test the tags they take). Whatever the tracker
// does not follow (every instruction but a few pushes and the arithmetic) forgets what it knew of
// the stack, and so does every block start, where paths meet.
class IntegerValueTracker {
public:
    // No bound known.
    static constexpr uint64_t kUnbounded = UINT64_MAX;
    // Every bound the tracker gives stays below this: a sum or product of values within it is exact.
    static constexpr uint64_t kExactLimit = uint64_t{1} << 53;

    // Forgets every value (the body's start, a block's start).
    void restart() { bounds_.clear(); }
    // The bound of the value at depth below the top of state's stack, or kUnbounded.
    [[nodiscard]] uint64_t bound(const VerifierState& state, int32_t depth) const;
    // The bounds after the instruction, whose operands state holds.
    void step(const VerifierState& state, const DecodedInstruction& instruction);

    // The bound of a sum or difference, and of a product, of values within a and b (kUnbounded when
    // either is, or the result may reach kExactLimit).
    [[nodiscard]] static uint64_t sumBound(uint64_t a, uint64_t b);
    [[nodiscard]] static uint64_t productBound(uint64_t a, uint64_t b);

private:
    // Per stack position, first at the bottom: the bound of a value that the tracker followed
    // (kUnbounded: none; a value typed as int has its type's too); positions past the end have none.
    std::vector<uint64_t> bounds_;
};

}  // namespace vexcore
