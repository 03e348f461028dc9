#pragma once

// Entry points of compiled code for coercions to declared types, conversions between Atoms and
// native values, and the operators whose result depends on the run-time kinds of the operands.
// Conventions as in AotFrames.h. Entry points that may meet objects (whose valueOf or toString is
// script code) or must allocate take the caller's frame; pure conversions of native values and of
// numeric Atoms are inline and take nothing else.

#include <cmath>
#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/VmCore.h"

namespace vexcore {

class CallFrame;
class MethodEnv;
class Namespace;
class String;
class Traits;

// ---- Coercions to declared types ----------------------------------------------------------------------------

// The general coercion (Boolean, int, uint, Number, String, Object convert; class types test).
[[nodiscard]] Atom aotCoerce(MethodEnv* env, Atom value, Traits* type);
// null and undefined pass; an object passes when it is of the class; anything else (every
// primitive too) raises TypeError #1034.
void aotCoerceToClass(MethodEnv* env, Atom value, Traits* type);
// null and undefined give null; TypeError #1034 for anything but a Namespace.
[[nodiscard]] Namespace* aotCoerceNamespace(CallFrame* frame, Atom value);
// null and undefined give null; anything else its string form.
[[nodiscard]] String* aotCoerceToString(CallFrame* frame, Atom value);
// The string form ("null" and "undefined" for those values).
[[nodiscard]] String* aotConvertToString(CallFrame* frame, Atom value);
// The typeof text.
[[nodiscard]] String* aotTypeof(CallFrame* frame, Atom value);
// An object's default value; other values as they are.
[[nodiscard]] Atom aotToPrimitive(CallFrame* frame, Atom value);

// ---- Conversions of any value ---------------------------------------------------------------------------------

[[nodiscard]] double aotToNumber(CallFrame* frame, Atom value);
// ToInt32 and ToUint32.
[[nodiscard]] int32_t aotToInt(CallFrame* frame, Atom value);
[[nodiscard]] uint32_t aotToUint(CallFrame* frame, Atom value);
// An object (or null) is tested inline, as the null test of a reference (`if (!output)`) is; the
// other kinds out of line.
[[nodiscard]] inline bool aotToBoolean(Atom value) {
    if (atomTag(value) == kObjectTag) return value != kNullObjectAtom;
    return VmCore::atomToBoolean(value);
}

// ---- Native values ----------------------------------------------------------------------------------------------

// False for 0, -0 and NaN.
[[nodiscard]] inline bool aotDoubleToBoolean(double value) { return !(value == 0 || std::isnan(value)); }
// ToInt32 (modular).
[[nodiscard]] inline int32_t aotDoubleToInt32(double value) { return VmCore::toInt32(value); }
// Truncation toward zero, saturating: NaN and negatives give 0, 4294967296 and above 4294967295
// (the conversion of typed element indexes, not ToUint32).
[[nodiscard]] uint32_t aotDoubleToUint(double value);
// Atoms known to be numbers (and, for aotAtomToInt, the nulls, which give 0): an integer Atom's
// value; a boxed double truncated toward zero and saturated to the target range (NaN gives 0).
[[nodiscard]] int32_t aotAtomToInt(Atom value);
// An integer Atom's low 32 bits; a boxed double as aotDoubleToUint.
[[nodiscard]] uint32_t aotAtomToUint(Atom value);
[[nodiscard]] inline double aotAtomToDouble(Atom value) { return numericAtomValue(value); }
// The Atom with its tag cleared (the nulls give null).
[[nodiscard]] inline void* aotAtomToPointer(Atom value) { return atomPointer(value); }
[[nodiscard]] inline void* aotUntagAtom(Atom value) { return atomPointer(value); }
[[nodiscard]] inline bool aotIsTrueAtom(Atom value) { return value == kTrueAtom; }
[[nodiscard]] inline Atom aotUndefinedToNull(Atom value) { return value == kUndefinedAtom ? kNullObjectAtom : value; }
// An integer Atom for whole int32 values other than -0, else a new boxed double.
[[nodiscard]] inline Atom aotDoubleToAtom(VmCore* core, double value) { return core->doubleToAtom(value); }
[[nodiscard]] inline Atom aotUintToAtom(uint32_t value) { return VmCore::uintToAtom(value); }
[[nodiscard]] inline Atom aotIntToAtom(int32_t value) { return VmCore::intToAtom(value); }
// Two's-complement negation, wrapping (-2147483648 stays itself).
[[nodiscard]] inline int32_t aotNegate(int32_t value) { return static_cast<int32_t>(0u - static_cast<uint32_t>(value)); }
// The % of two Numbers.
[[nodiscard]] inline double aotFmod(double a, double b) { return std::fmod(a, b); }

// ---- Operators -----------------------------------------------------------------------------------------------

// The + operator. Two numbers add as doubles (an int32-range whole sum is an integer Atom, a
// larger one a boxed double); everything else as the interpreter's + does (strings and dates
// concatenate, two XML values make an XMLList, else the primitives' concatenation or sum).
[[nodiscard]] Atom aotAdd(CallFrame* frame, Atom a, Atom b);
// a followed by b; a null operand reads as "null".
[[nodiscard]] String* aotConcatStrings(CallFrame* frame, String* a, String* b);
// The same string or equal characters, whatever the width of each; two nulls are equal.
[[nodiscard]] bool aotStringEquals(const String* a, const String* b);
// ==, with the XML rules.
[[nodiscard]] bool aotEquals(CallFrame* frame, Atom a, Atom b);
// ===: the nulls of every kind equal each other and not undefined; numbers by value.
[[nodiscard]] bool aotStrictEquals(CallFrame* frame, Atom a, Atom b);
// The relational operators; a comparison with NaN on either side is false.
[[nodiscard]] bool aotLessThan(CallFrame* frame, Atom a, Atom b);
[[nodiscard]] bool aotLessEquals(CallFrame* frame, Atom a, Atom b);
[[nodiscard]] bool aotGreaterThan(CallFrame* frame, Atom a, Atom b);
[[nodiscard]] bool aotGreaterEquals(CallFrame* frame, Atom a, Atom b);

// ---- XML literals ------------------------------------------------------------------------------------------

// The text of an expression embedded in element content and in an attribute value.
[[nodiscard]] String* aotXmlEscapeElement(CallFrame* frame, Atom value);
[[nodiscard]] String* aotXmlEscapeAttribute(CallFrame* frame, Atom value);

}  // namespace vexcore
