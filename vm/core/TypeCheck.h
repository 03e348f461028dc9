#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/BuiltinType.h"

namespace vexcore {

// What a declared type asks of a value for the value to pass unchanged (coercing it would answer it
// as it is), as one test of the value's word: it passes when (value + offset) & mask is 0. Signatures
// work theirs out once, so that a call tests its arguments and its result without reading the types.
struct TypeCheck {
    Atom offset;
    Atom mask;

    // No declared type: everything passes.
    static const TypeCheck kNone;
    // Number: an integer or a double (tags 6 and 7 both become 0 or 1 after adding 2).
    static const TypeCheck kNumber;
    // int: an integer atom in [-2^31, 2^31): moved up by 2^31 steps of 8 and its tag cleared, the word
    // is a multiple of 8 below 2^35.
    static const TypeCheck kInt;
    // uint: an integer atom in [0, 2^32): its tag cleared, a multiple of 8 below 2^35.
    static const TypeCheck kUint;
    // Boolean: the boolean tag.
    static const TypeCheck kBoolean;
    // String: the string tag, which the null string (what null coerces to) also has.
    static const TypeCheck kString;
    // Any other type, which always takes the general coercion: only the word 2^63 would pass, and no
    // atom has it (its tag is 0, which only the word 0 has).
    static const TypeCheck kCoerce;

    friend constexpr bool operator==(const TypeCheck&, const TypeCheck&) = default;
};

inline constexpr Atom kIntegerRangeMask = ~((Atom{1} << 35) - 1) | kAtomTagMask;

inline constexpr TypeCheck TypeCheck::kNone{0, 0};
inline constexpr TypeCheck TypeCheck::kNumber{2, 6};
inline constexpr TypeCheck TypeCheck::kInt{(Atom{1} << 34) - kIntegerTag, kIntegerRangeMask};
inline constexpr TypeCheck TypeCheck::kUint{Atom{0} - kIntegerTag, kIntegerRangeMask};
inline constexpr TypeCheck TypeCheck::kBoolean{kAtomTagMask + 1 - kBooleanTag, kAtomTagMask};
inline constexpr TypeCheck TypeCheck::kString{kAtomTagMask + 1 - kStringTag, kAtomTagMask};
inline constexpr TypeCheck TypeCheck::kCoerce{Atom{1} << 63, ~Atom{0}};

// The check of a declared type other than none.
[[nodiscard]] constexpr TypeCheck typeCheckOf(BuiltinType type) {
    switch (type) {
        case BuiltinType::kNumber: return TypeCheck::kNumber;
        case BuiltinType::kInt: return TypeCheck::kInt;
        case BuiltinType::kUint: return TypeCheck::kUint;
        case BuiltinType::kBoolean: return TypeCheck::kBoolean;
        case BuiltinType::kString: return TypeCheck::kString;
        default: return TypeCheck::kCoerce;
    }
}

// Whether value passes check unchanged.
[[nodiscard]] constexpr bool passesTypeCheck(Atom value, TypeCheck check) {
    return ((value + check.offset) & check.mask) == 0;
}

}  // namespace vexcore
