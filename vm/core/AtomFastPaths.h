#pragma once

// The typed fast paths of the operators, shared by the interpreter's instructions and the operations
// of compiled code so that both run the same arithmetic. Each operation handles the common typed case
// inline (int atoms, double atoms) and passes everything else to the general case in InterpreterOps.
// Where an operator converts both operands, the right-hand one converts first (valueOf may run
// script code, so the order is observable).

#include <cmath>
#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/InterpreterOps.h"
#include "vm/core/ObjectEquality.h"
#include "vm/core/TextJoin.h"
#include "vm/core/VmCore.h"

namespace vexcore {

// ---- Operand tests and integer conversions --------------------------------------------------------------

// Two int atoms: both tags are the integer tag (the tag's low bit is clear in neither).
[[nodiscard]] inline bool bothIntegerAtoms(Atom a, Atom b) {
    return (a & b & kAtomTagMask) == kIntegerTag && ((a | b) & 1) == 0;
}
// Two double atoms: the double tag has every tag bit set, so both have it when the tags' common bits
// do (the same word the int test reads first, which the compiler then computes once).
static_assert(kDoubleTag == kAtomTagMask);
[[nodiscard]] inline bool bothDoubleAtoms(Atom a, Atom b) { return (a & b & kAtomTagMask) == kDoubleTag; }
// Two numbers that take the double operations: not two ints (whose results the int rules give, or
// the general rules where they leave the int atom range).
[[nodiscard]] inline bool numbersOtherThanTwoInts(Atom a, Atom b) {
    return !bothIntegerAtoms(a, b) && isNumericAtom(a) && isNumericAtom(b);
}

// An int atom whose value lies in the int range (int atoms hold 53 bits: a uint above it or a whole
// Number beyond it is one too).
[[nodiscard]] inline bool isInt32Atom(Atom atom) {
    return isIntegerAtom(atom) && atomIntegerValue(atom) == static_cast<int32_t>(atomIntegerValue(atom));
}

// ToInt32 and ToUint32, with int atoms inline (their low 32 bits).
[[nodiscard]] inline int32_t int32OfAtom(VmCore& core, Atom atom) {
    return isIntegerAtom(atom) ? static_cast<int32_t>(atomIntegerValue(atom)) : core.atomToInt32(atom);
}
[[nodiscard]] inline uint32_t uint32OfAtom(VmCore& core, Atom atom) {
    return isIntegerAtom(atom) ? static_cast<uint32_t>(atomIntegerValue(atom)) : core.toUInt32(atom);
}

// ---- Number arithmetic -----------------------------------------------------------------------------------

// The sum of an int atom and a whole number of magnitude at most 2^53 (an int atom's value or its
// negation, which the 64-bit sum cannot overflow with) while it stays an int atom (false for any
// other lhs and for a sum out of the range).
[[nodiscard]] inline bool addToIntegerAtom(Atom lhs, int64_t rhs, Atom& sum) {
    if (!isIntegerAtom(lhs)) return false;
    const int64_t value = atomIntegerValue(lhs) + rhs;
    if (!fitsIntegerAtom(value)) return false;
    sum = integerAtom(value);
    return true;
}

// The sum of two int atoms while it stays an int atom (false otherwise).
[[nodiscard]] inline bool addIntegerAtoms(Atom lhs, Atom rhs, Atom& sum) {
    return isIntegerAtom(rhs) && addToIntegerAtom(lhs, atomIntegerValue(rhs), sum);
}

// The sum stays an int atom while it fits; two numbers add as doubles; a string and a string or an
// int join in one step; the rest (other strings, objects) follows the general rules.
[[nodiscard]] inline Atom addAtoms(MethodEnv* env, VmCore& core, Atom lhs, Atom rhs) {
    if (Atom sum; addIntegerAtoms(lhs, rhs, sum)) return sum;
    // Two ints whose sum leaves the int atom range take the general rules.
    if (numbersOtherThanTwoInts(lhs, rhs)) return core.doubleToAtom(numericAtomValue(lhs) + numericAtomValue(rhs));
    if (!bothIntegerAtoms(lhs, rhs)) {
        if (Atom joined; (isStringAtom(lhs) || isStringAtom(rhs)) && joinStringAtoms(core, lhs, rhs, joined)) return joined;
    }
    return InterpreterOps::add(env, lhs, rhs);
}

// The difference of two int atoms while it stays an int atom (false otherwise).
[[nodiscard]] inline bool subtractIntegerAtoms(Atom lhs, Atom rhs, Atom& difference) {
    if (!bothIntegerAtoms(lhs, rhs)) return false;
    const int64_t value = atomIntegerValue(lhs) - atomIntegerValue(rhs);
    if (!fitsIntegerAtom(value)) return false;
    difference = integerAtom(value);
    return true;
}

[[nodiscard]] inline Atom subtractAtoms(VmCore& core, Atom lhs, Atom rhs) {
    if (Atom difference; subtractIntegerAtoms(lhs, rhs, difference)) return difference;
    // Two ints whose difference leaves the int atom range take the general rules.
    if (numbersOtherThanTwoInts(lhs, rhs)) {
        return core.doubleToAtom(numericAtomValue(lhs) - numericAtomValue(rhs));
    }
    return InterpreterOps::subtract(core, lhs, rhs);
}

// The product of two int atoms while it is exact in the int atom range (false otherwise, and for a
// zero with a negative factor, which is -0), as a value of that range.
[[nodiscard]] inline bool multiplyIntegerAtoms(Atom lhs, Atom rhs, int64_t& product) {
    if (!bothIntegerAtoms(lhs, rhs)) return false;
    if (__builtin_mul_overflow(atomIntegerValue(lhs), atomIntegerValue(rhs), &product) || !fitsIntegerAtom(product)) {
        return false;
    }
    return product != 0 || (atomIntegerValue(lhs) >= 0 && atomIntegerValue(rhs) >= 0);
}

[[nodiscard]] inline Atom multiplyAtoms(VmCore& core, Atom lhs, Atom rhs) {
    if (int64_t product; multiplyIntegerAtoms(lhs, rhs, product)) return integerAtom(product);
    // Two ints whose product leaves the int atom range (or is -0) take the general rules.
    if (numbersOtherThanTwoInts(lhs, rhs)) {
        return core.doubleToAtom(numericAtomValue(lhs) * numericAtomValue(rhs));
    }
    return InterpreterOps::multiply(core, lhs, rhs);
}

// The remainder of two int atoms (the dividend's sign) while it is an int atom: false for a zero
// divisor (NaN) and for a zero remainder of a negative dividend (-0). Two int32 values take a 32-bit
// divide, several times cheaper than the 64-bit one wider values need; x % -1 is 0 without one (the
// divide would trap on INT32_MIN % -1).
[[nodiscard]] inline bool remainderIntegerAtoms(Atom lhs, Atom rhs, Atom& remainder) {
    if (!bothIntegerAtoms(lhs, rhs)) return false;
    const int64_t dividend = atomIntegerValue(lhs);
    const int64_t divisor = atomIntegerValue(rhs);
    if (divisor == 0) return false;
    int64_t value = 0;
    if (dividend == static_cast<int32_t>(dividend) && divisor == static_cast<int32_t>(divisor)) {
        if (divisor != -1) value = static_cast<int32_t>(dividend) % static_cast<int32_t>(divisor);
    } else {
        value = dividend % divisor;
    }
    if (value == 0 && dividend < 0) return false;
    remainder = integerAtom(value);
    return true;
}

[[nodiscard]] inline Atom moduloAtoms(VmCore& core, Atom lhs, Atom rhs) {
    if (Atom remainder; remainderIntegerAtoms(lhs, rhs, remainder)) return remainder;
    return InterpreterOps::modulo(core, lhs, rhs);
}

// A non-zero int negates in place; zero (whose negation is -0) and everything else take the general path.
[[nodiscard]] inline Atom negateAtom(VmCore& core, Atom value) {
    if (isIntegerAtom(value) && atomIntegerValue(value) != 0) return integerAtom(-atomIntegerValue(value));
    return InterpreterOps::negate(core, value);
}

// ---- 32-bit integer arithmetic (both operands ToInt32 or ToUint32, results wrap) --------------------------

[[nodiscard]] inline Atom negateInt32(VmCore& core, Atom value) {
    return VmCore::intToAtom(static_cast<int32_t>(0u - uint32OfAtom(core, value)));
}
[[nodiscard]] inline Atom incrementInt32(VmCore& core, Atom value, int32_t delta) {
    return VmCore::intToAtom(static_cast<int32_t>(uint32OfAtom(core, value) + static_cast<uint32_t>(delta)));
}
[[nodiscard]] inline Atom bitNotAtom(VmCore& core, Atom value) { return VmCore::intToAtom(~int32OfAtom(core, value)); }

[[nodiscard]] inline Atom shiftLeftAtoms(VmCore& core, Atom value, Atom count) {
    const uint32_t bits = uint32OfAtom(core, count) & 31;
    return VmCore::intToAtom(static_cast<int32_t>(uint32OfAtom(core, value) << bits));
}
[[nodiscard]] inline Atom shiftRightAtoms(VmCore& core, Atom value, Atom count) {
    const uint32_t bits = uint32OfAtom(core, count) & 31;
    return VmCore::intToAtom(int32OfAtom(core, value) >> bits);
}
[[nodiscard]] inline Atom unsignedShiftRightAtoms(VmCore& core, Atom value, Atom count) {
    const uint32_t bits = uint32OfAtom(core, count) & 31;
    return VmCore::uintToAtom(uint32OfAtom(core, value) >> bits);
}

// The bitwise operators over ToInt32 of both operands.
enum class BitwiseOp : uint8_t { kAnd, kOr, kXor };
[[nodiscard]] inline Atom bitwiseAtoms(VmCore& core, BitwiseOp op, Atom lhs, Atom rhs) {
    const int32_t right = int32OfAtom(core, rhs);
    const int32_t left = int32OfAtom(core, lhs);
    switch (op) {
        case BitwiseOp::kAnd: return VmCore::intToAtom(left & right);
        case BitwiseOp::kOr: return VmCore::intToAtom(left | right);
        case BitwiseOp::kXor: break;
    }
    return VmCore::intToAtom(left ^ right);
}

// The wrapping int arithmetic over ToUint32 of both operands.
enum class Int32ArithmeticOp : uint8_t { kAdd, kSubtract, kMultiply };
[[nodiscard]] inline Atom int32ArithmeticAtoms(VmCore& core, Int32ArithmeticOp op, Atom lhs, Atom rhs) {
    const uint32_t right = uint32OfAtom(core, rhs);
    const uint32_t left = uint32OfAtom(core, lhs);
    switch (op) {
        case Int32ArithmeticOp::kAdd: return VmCore::intToAtom(static_cast<int32_t>(left + right));
        case Int32ArithmeticOp::kSubtract: return VmCore::intToAtom(static_cast<int32_t>(left - right));
        case Int32ArithmeticOp::kMultiply: break;
    }
    return VmCore::intToAtom(static_cast<int32_t>(left * right));
}

// The low 1, 8 or 16 bits of ToUint32, sign-extended.
enum class SignExtendWidth : uint8_t { kBit1, kByte, kShort };
[[nodiscard]] inline Atom signExtendAtom(VmCore& core, SignExtendWidth width, Atom value) {
    const uint32_t bits = uint32OfAtom(core, value);
    switch (width) {
        case SignExtendWidth::kBit1: return VmCore::intToAtom(-static_cast<int32_t>(bits & 1));
        case SignExtendWidth::kByte: return VmCore::intToAtom(static_cast<int8_t>(bits & 0xFF));
        case SignExtendWidth::kShort: break;
    }
    return VmCore::intToAtom(static_cast<int16_t>(bits & 0xFFFF));
}

// ---- Comparison ------------------------------------------------------------------------------------------

// lhs < rhs as true, false or (a NaN on either side) undefined. Int atoms compare by their tagged
// words, which order as their values.
[[nodiscard]] inline Atom lessThanAtoms(VmCore& core, Atom lhs, Atom rhs) {
    if (bothIntegerAtoms(lhs, rhs)) return atomFromBool(static_cast<int64_t>(lhs) < static_cast<int64_t>(rhs));
    if (bothDoubleAtoms(lhs, rhs)) {
        const double left = atomDouble(lhs);
        const double right = atomDouble(rhs);
        return std::isnan(left) || std::isnan(right) ? kUndefinedAtom : atomFromBool(left < right);
    }
    return InterpreterOps::lessThan(core, lhs, rhs);
}

// == and ===: equal int atoms are equal words; two doubles compare as numbers (NaN unequal). A value
// tested against null or undefined with ==, the commonest test of a reference, is answered here when
// it is null or undefined too (equal) or an object that compares by identity (unequal).
[[nodiscard]] inline bool equalAtoms(VmCore& core, Atom lhs, Atom rhs) {
    if (bothIntegerAtoms(lhs, rhs)) return lhs == rhs;
    if (bothDoubleAtoms(lhs, rhs)) return atomDouble(lhs) == atomDouble(rhs);
    if (isNullOrUndefinedAtom(rhs)) {
        if (isNullOrUndefinedAtom(lhs)) return true;
        if (isObjectAtom(lhs) && !comparesByContents(lhs)) return false;
    }
    return InterpreterOps::equals(core, lhs, rhs);
}
[[nodiscard]] inline bool strictlyEqualAtoms(VmCore& core, Atom lhs, Atom rhs) {
    if (bothIntegerAtoms(lhs, rhs)) return lhs == rhs;
    if (bothDoubleAtoms(lhs, rhs)) return atomDouble(lhs) == atomDouble(rhs);
    return InterpreterOps::strictEquals(core, lhs, rhs);
}

// The case a lookupswitch value selects: an int as it is, another value by ToNumber truncated; -1
// (the default case) for a value that is not finite or too large to be an index.
[[nodiscard]] inline int64_t switchCaseIndex(VmCore& core, Atom value) {
    if (isIntegerAtom(value)) return atomIntegerValue(value);
    const double number = core.atomToNumber(value);
    return std::isfinite(number) && std::fabs(number) < 9.0e15 ? static_cast<int64_t>(number) : -1;
}

// ---- Conversions -----------------------------------------------------------------------------------------

[[nodiscard]] inline Atom convertToNumberAtom(VmCore& core, Atom value) {
    return isNumericAtom(value) ? value : InterpreterOps::toNumber(core, value);
}

}  // namespace vexcore
