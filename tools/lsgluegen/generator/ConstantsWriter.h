#pragma once

// Writes <block>_constants.h: the constants the block's classes declare, so that native code names
// the strings and numbers of an enumeration class instead of restating them. Per class, in a
// namespace named like its class id, one `inline constexpr` per constant (a string as
// `const char*`), and, for a class with string constants, kStrings: their values in declaration
// order.

#include <ostream>

#include "tools/lsgluegen/generator/NativeBlockModel.h"

namespace lsgluegen {

void writeConstants(const NativeBlockModel& model, std::ostream& out);

}  // namespace lsgluegen
