#pragma once

// One script: its initialiser and the definitions of its global object.

#include <cstdint>
#include <vector>

#include "tools/lsc/block/Trait.h"

namespace lsc::block {

struct ScriptInfo {
  std::uint32_t initializer = 0;  // method index
  std::vector<Trait> traits;

  bool operator==(const ScriptInfo&) const = default;
};

}  // namespace lsc::block
