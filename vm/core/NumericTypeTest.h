#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/BuiltinType.h"
#include "vm/core/Traits.h"

namespace vexcore {

// Whether a number already is of the numeric type type (int, uint or Number), so that coercing it
// to type would answer it unchanged. The interpreter's returns and the invokers' argument coercion
// test it inline before the general coercion.
[[nodiscard]] inline bool isNumberOfType(Atom value, const Traits* type) {
    if (!isNumericAtom(value)) return false;
    switch (type->builtinType()) {
        case BuiltinType::kNumber: return true;
        case BuiltinType::kInt:
            return isIntegerAtom(value) && atomIntegerValue(value) >= INT32_MIN && atomIntegerValue(value) <= INT32_MAX;
        case BuiltinType::kUint:
            return isIntegerAtom(value) && atomIntegerValue(value) >= 0 && atomIntegerValue(value) <= int64_t{UINT32_MAX};
        default: return false;
    }
}

}  // namespace vexcore
