#pragma once

// One method description: parameter and return types, name, flags, defaults of the
// trailing optional parameters and, optionally, the parameter names.

#include <cstdint>
#include <vector>

#include "tools/lsc/block/ConstantValue.h"
#include "vm/format/BlockFormat.h"

namespace lsc::block {

namespace method_flags = vexcore::method_flags;

struct MethodSignature {
  std::vector<std::uint32_t> parameterTypes;  // multiname indices, 0 = any
  std::uint32_t returnType = 0;               // multiname index, 0 = any
  std::uint32_t name = 0;                     // string index
  // The flags byte without kHasOptional and kHasParamNames: the writer sets those from
  // the two lists below and the reader clears them.
  std::uint8_t flags = 0;
  std::vector<ConstantValue> optionalValues;  // defaults of the last parameters
  std::vector<std::uint32_t> parameterNames;  // string indices; empty or one per parameter

  bool operator==(const MethodSignature&) const = default;
};

}  // namespace lsc::block
