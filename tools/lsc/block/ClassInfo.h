#pragma once

// The class (static) half of a class: its initialiser and static traits.

#include <cstdint>
#include <vector>

#include "tools/lsc/block/Trait.h"

namespace lsc::block {

struct ClassInfo {
  std::uint32_t initializer = 0;  // method index
  std::vector<Trait> traits;

  bool operator==(const ClassInfo&) const = default;
};

}  // namespace lsc::block
