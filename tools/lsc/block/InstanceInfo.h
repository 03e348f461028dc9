#pragma once

// The instance half of a class: name, base, interfaces, constructor and instance traits.

#include <cstdint>
#include <vector>

#include "tools/lsc/block/Trait.h"

namespace lsc::block {

namespace instance_flags {
inline constexpr std::uint8_t kSealed = 0x01;
inline constexpr std::uint8_t kFinal = 0x02;
inline constexpr std::uint8_t kInterface = 0x04;
inline constexpr std::uint8_t kProtectedNamespace = 0x08;
}  // namespace instance_flags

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
