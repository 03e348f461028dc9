#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

namespace vexcore {

class Traits;

// What the verifier knows of one value: its static type (null: `*`), whether it is known not to be
// null, and whether it is a `with` scope.
struct VerifierValue {
    Traits* type = nullptr;
    bool notNull = false;
    bool isWith = false;

    bool operator==(const VerifierValue&) const = default;
};

// The frame of a method at one code position: the local registers, then the scope stack, then the
// operand stack, each with its declared size; the two depths say how much of the stacks is live.
// The verifier keeps one current state and one per block start.
class VerifierState {
public:
    VerifierState(int32_t localCount, int32_t scopeRange, int32_t maxStack);

    [[nodiscard]] int32_t frameSize() const { return static_cast<int32_t>(values_.size()); }
    [[nodiscard]] int32_t scopeBase() const { return scopeBase_; }
    [[nodiscard]] int32_t stackBase() const { return stackBase_; }
    [[nodiscard]] int32_t localCount() const { return scopeBase_; }
    [[nodiscard]] int32_t scopeRange() const { return stackBase_ - scopeBase_; }
    [[nodiscard]] int32_t maxStack() const { return frameSize() - stackBase_; }

    // Every access stays inside the frame: the rules check the room before they touch it.
    [[nodiscard]] VerifierValue& value(int32_t index) {
        assert(index >= 0 && index < frameSize());
        return values_[static_cast<std::size_t>(index)];
    }
    [[nodiscard]] const VerifierValue& value(int32_t index) const {
        assert(index >= 0 && index < frameSize());
        return values_[static_cast<std::size_t>(index)];
    }
    [[nodiscard]] VerifierValue& local(int32_t index) { return value(index); }
    [[nodiscard]] VerifierValue& scopeValue(int32_t index) { return value(scopeBase_ + index); }
    [[nodiscard]] const VerifierValue& scopeValue(int32_t index) const { return value(scopeBase_ + index); }
    // The value depth entries below the top of the operand stack (0: the top) and its index.
    [[nodiscard]] int32_t stackIndex(int32_t depth) const { return stackBase_ + stackDepth - 1 - depth; }
    [[nodiscard]] VerifierValue& peek(int32_t depth = 0) { return value(stackIndex(depth)); }
    [[nodiscard]] const VerifierValue& peek(int32_t depth = 0) const { return value(stackIndex(depth)); }

    // The verifier checks the room first.
    void push(const VerifierValue& v) { value(stackBase_ + stackDepth++) = v; }
    void push(Traits* type, bool notNull) { push(VerifierValue{type, notNull, false}); }
    void pop(int32_t count = 1) { stackDepth -= count; }

    // Copies depths, the with index, the two target flags and all values (pc and queued stay).
    void copyFrom(const VerifierState& other);

    uint32_t pc = 0;
    int32_t scopeDepth = 0;
    int32_t stackDepth = 0;
    // Index of the first `with` scope on the scope stack; -1 when none.
    int32_t withBase = -1;
    bool backwardTarget = false;
    bool catchTarget = false;
    bool queued = false;

private:
    std::vector<VerifierValue> values_;
    int32_t scopeBase_;
    int32_t stackBase_;
};

}  // namespace vexcore
