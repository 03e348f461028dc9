#pragma once

#include <cstdint>

namespace vexcore {

class Namespace;
class ScriptObject;
class String;

// A script value: one 64-bit word whose low three bits are its kind.
//
//   tag 0  no value (the word 0 reads as null)
//   tag 1  object: pointer to a ScriptObject
//   tag 2  string: pointer to a String
//   tag 3  namespace: pointer to a Namespace
//   tag 4  undefined (the only value is 4)
//   tag 5  boolean: bit 3 is the value (false 5, true 13)
//   tag 6  integer: signed value in bits 3..63, always within -2^53 <= v < 2^53
//   tag 7  boxed double: pointer to an 8-byte collected cell
//
// The words 0 to 3 are the nulls of the pointer kinds and every conversion reads them as the one
// script null. Compiled code inlines the integer encoding (v << 3 | 6) and the unboxing (clear the
// low three bits), so this layout is part of the compiled-code interface and must not change.
using Atom = uint64_t;

inline constexpr Atom kAtomTagMask = 7;

inline constexpr Atom kObjectTag = 1;
inline constexpr Atom kStringTag = 2;
inline constexpr Atom kNamespaceTag = 3;
inline constexpr Atom kUndefinedTag = 4;
inline constexpr Atom kBooleanTag = 5;
inline constexpr Atom kIntegerTag = 6;
inline constexpr Atom kDoubleTag = 7;

inline constexpr Atom kNoAtom = 0;
inline constexpr Atom kNullObjectAtom = 1;
inline constexpr Atom kNullStringAtom = 2;
inline constexpr Atom kNullNamespaceAtom = 3;
inline constexpr Atom kUndefinedAtom = 4;
inline constexpr Atom kFalseAtom = 5;
inline constexpr Atom kTrueAtom = 13;

// The range of integer atoms: every one converts to a double exactly.
inline constexpr int64_t kAtomIntegerMin = -(int64_t{1} << 53);
inline constexpr int64_t kAtomIntegerMax = (int64_t{1} << 53) - 1;

[[nodiscard]] constexpr Atom atomTag(Atom atom) { return atom & kAtomTagMask; }

// Any of the four null words.
[[nodiscard]] constexpr bool isNullAtom(Atom atom) { return atom < 4; }
[[nodiscard]] constexpr bool isNullOrUndefinedAtom(Atom atom) { return atom <= kUndefinedAtom; }

// The pointer kinds answer true only for a non-null pointer. The object test is forced inline: the
// C++ compiler otherwise calls it out of line from large compiled methods, which test it at every
// typed call and every instance kept off the heap.
[[nodiscard, gnu::always_inline]] constexpr bool isObjectAtom(Atom atom) {
    return atomTag(atom) == kObjectTag && atom >= 8;
}
[[nodiscard]] constexpr bool isStringAtom(Atom atom) { return atomTag(atom) == kStringTag && atom >= 8; }
[[nodiscard]] constexpr bool isNamespaceAtom(Atom atom) { return atomTag(atom) == kNamespaceTag && atom >= 8; }
[[nodiscard]] constexpr bool isUndefinedAtom(Atom atom) { return atom == kUndefinedAtom; }
[[nodiscard]] constexpr bool isBooleanAtom(Atom atom) { return atomTag(atom) == kBooleanTag; }
[[nodiscard]] constexpr bool isIntegerAtom(Atom atom) { return atomTag(atom) == kIntegerTag; }
[[nodiscard]] constexpr bool isDoubleAtom(Atom atom) { return atomTag(atom) == kDoubleTag; }
[[nodiscard]] constexpr bool isNumericAtom(Atom atom) { return atomTag(atom) >= kIntegerTag; }
// Atoms whose word holds a counted reference while stored (objects, strings, namespaces).
[[nodiscard]] constexpr bool isCountedAtom(Atom atom) { return atomTag(atom) - 1 < 3 && atom >= 8; }

[[nodiscard]] constexpr bool fitsIntegerAtom(int64_t value) {
    return value >= kAtomIntegerMin && value <= kAtomIntegerMax;
}
// The caller guarantees fitsIntegerAtom(value).
[[nodiscard]] constexpr Atom integerAtom(int64_t value) { return (static_cast<uint64_t>(value) << 3) | kIntegerTag; }
[[nodiscard]] constexpr int64_t atomIntegerValue(Atom atom) { return static_cast<int64_t>(atom) >> 3; }
[[nodiscard]] constexpr Atom atomFromBool(bool value) { return value ? kTrueAtom : kFalseAtom; }
[[nodiscard]] constexpr bool atomBooleanValue(Atom atom) { return (atom & 8) != 0; }

[[nodiscard]] inline void* atomPointer(Atom atom) { return reinterpret_cast<void*>(atom & ~kAtomTagMask); }
[[nodiscard]] inline ScriptObject* atomObject(Atom atom) { return static_cast<ScriptObject*>(atomPointer(atom)); }
[[nodiscard]] inline String* atomString(Atom atom) { return static_cast<String*>(atomPointer(atom)); }
[[nodiscard]] inline Namespace* atomNamespace(Atom atom) { return static_cast<Namespace*>(atomPointer(atom)); }
// The value of a boxed double.
[[nodiscard]] inline double atomDouble(Atom atom) { return *static_cast<const double*>(atomPointer(atom)); }

[[nodiscard]] inline Atom pointerAtom(const void* pointer, Atom tag) { return reinterpret_cast<Atom>(pointer) | tag; }
[[nodiscard]] inline Atom objectAtom(const ScriptObject* object) { return pointerAtom(object, kObjectTag); }
[[nodiscard]] inline Atom stringAtom(const String* string) { return pointerAtom(string, kStringTag); }
[[nodiscard]] inline Atom namespaceAtom(const Namespace* ns) { return pointerAtom(ns, kNamespaceTag); }

// The numeric value of an integer or double atom.
[[nodiscard]] inline double numericAtomValue(Atom atom) {
    return isIntegerAtom(atom) ? static_cast<double>(atomIntegerValue(atom)) : atomDouble(atom);
}

}  // namespace vexcore
