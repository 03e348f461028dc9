#pragma once

#include <cstdint>

#include "text/fonts/FontStatus.h"

namespace lumio::fonts {

constexpr FontStatus kStackFullInteger = fontCode(70, FontComponent::OperandStacks, FailureKind::IndexOutOfRange);
constexpr FontStatus kStackFullFixed = fontCode(84, FontComponent::OperandStacks, FailureKind::IndexOutOfRange);
constexpr FontStatus kStackFullFraction = fontCode(98, FontComponent::OperandStacks, FailureKind::IndexOutOfRange);
constexpr FontStatus kStackPopInteger = fontCode(112, FontComponent::OperandStacks, FailureKind::IndexOutOfRange);
constexpr FontStatus kStackPopFixed = fontCode(126, FontComponent::OperandStacks, FailureKind::IndexOutOfRange);
constexpr FontStatus kStackPopFraction = fontCode(147, FontComponent::OperandStacks, FailureKind::IndexOutOfRange);
constexpr FontStatus kStackArgument = fontCode(190, FontComponent::OperandStacks, FailureKind::IndexOutOfRange);
constexpr FontStatus kStackDrop = fontCode(226, FontComponent::OperandStacks, FailureKind::IndexOutOfRange);

enum class OperandKind : uint8_t { Fixed = 0, Fraction = 1, Integer = 2 };

// The typed operand stack of DICT parsing and charstring interpretation: 48 signed 32-bit values,
// each a 16.16 fixed value, a 2.30 fraction or an integer. Failures go to the status cell.
class CffOperandStack {
public:
    static constexpr uint32_t kCapacity = 48;

    explicit CffOperandStack(FontStatus* status) : status_(status) {}

    void pushInteger(int32_t v) { push(v, OperandKind::Integer, kStackFullInteger); }
    void pushFixed(int32_t v) { push(v, OperandKind::Fixed, kStackFullFixed); }
    void pushFraction(int32_t v) { push(v, OperandKind::Fraction, kStackFullFraction); }
    [[nodiscard]] int32_t popInteger();
    [[nodiscard]] int32_t popFixed();
    [[nodiscard]] int32_t popFraction();
    // Entry i from the bottom as 16.16.
    [[nodiscard]] int32_t argFixed(uint32_t i);
    void drop(uint32_t n);
    void clear() { depth_ = 0; }
    [[nodiscard]] uint32_t depth() const { return depth_; }
    [[nodiscard]] OperandKind kindAt(uint32_t i) const { return kinds_[i]; }

private:
    void push(int32_t v, OperandKind kind, FontStatus fullCode);

    FontStatus* status_;
    uint32_t depth_ = 0;
    int32_t values_[kCapacity]{};
    OperandKind kinds_[kCapacity]{};
};

}  // namespace lumio::fonts
