#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/BuiltinType.h"

namespace vexcore {

// What a declared type asks of a value for the value to pass unchanged: nothing (no type), to be a
// number, an int or a uint, or always the general coercion (any other type). Signatures work theirs
// out once, so that a call tests its arguments and its result without reading the types.
enum class TypeCheck : uint8_t { kNone, kNumber, kInt, kUint, kCoerce };

// The check of a declared type other than none.
[[nodiscard]] constexpr TypeCheck typeCheckOf(BuiltinType type) {
    switch (type) {
        case BuiltinType::kNumber: return TypeCheck::kNumber;
        case BuiltinType::kInt: return TypeCheck::kInt;
        case BuiltinType::kUint: return TypeCheck::kUint;
        default: return TypeCheck::kCoerce;
    }
}

// Whether value passes check unchanged (coercing it would answer it as it is).
[[nodiscard]] constexpr bool passesTypeCheck(Atom value, TypeCheck check) {
    switch (check) {
        case TypeCheck::kNone: return true;
        case TypeCheck::kNumber: return isNumericAtom(value);
        case TypeCheck::kInt:
            return isIntegerAtom(value) && atomIntegerValue(value) >= INT32_MIN && atomIntegerValue(value) <= INT32_MAX;
        case TypeCheck::kUint:
            return isIntegerAtom(value) && atomIntegerValue(value) >= 0 && atomIntegerValue(value) <= int64_t{UINT32_MAX};
        case TypeCheck::kCoerce: return false;
    }
    return false;
}

}  // namespace vexcore
