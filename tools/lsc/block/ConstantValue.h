#pragma once

// A reference to a constant used as a default value: index 0 means "no value given", in
// which case the kind is not written.

#include <cstdint>

#include "tools/lsc/block/ConstantKind.h"

namespace lsc::block {

struct ConstantValue {
  std::uint32_t index = 0;
  ConstantKind kind = ConstantKind::None;

  bool operator==(const ConstantValue&) const = default;
};

}  // namespace lsc::block
