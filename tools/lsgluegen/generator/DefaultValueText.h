#pragma once

// The C++ expression of an optional parameter's default value in the parameter's native form,
// converted the way the invoker converts a passed script value: undefined gives NaN for Number, 0
// for int and uint, false for Boolean, a null String for String. Plain constants are folded here;
// a string default of a numeric parameter (or a number of a String one) converts at run time.

#include <string>

#include "tools/lsc/block/Block.h"
#include "tools/lsgluegen/generator/NativeType.h"

namespace lsgluegen {

// The expression may use `env` (for strings, boxed numbers and conversions). Throws GlueError for a
// namespace default, which has no value outside its pool.
[[nodiscard]] std::string defaultValueText(const lsc::block::Block& block, NativeType type,
                                           const lsc::block::ConstantValue& value);

}  // namespace lsgluegen
