#pragma once

// The instance half of a class: name, base, interfaces, constructor and instance traits.

#include <cstdint>
#include <vector>

#include "tools/lsc/block/Trait.h"
#include "vm/format/BlockFormat.h"

namespace lsc::block {

namespace instance_flags = vexcore::instance_flags;

struct InstanceInfo {
  std::uint32_t name = 0;       // multiname index
  std::uint32_t superName = 0;  // multiname index, 0 = no base
  // The flags byte without kProtectedNamespace, which the writer sets exactly when
  // protectedNamespace is not 0 (the reader clears it).
  std::uint8_t flags = 0;
  std::uint32_t protectedNamespace = 0;  // namespace index, 0 = none
  std::vector<std::uint32_t> interfaces;  // multiname indices
  std::uint32_t initializer = 0;          // method index
  std::vector<Trait> traits;

  bool operator==(const InstanceInfo&) const = default;
};

}  // namespace lsc::block
