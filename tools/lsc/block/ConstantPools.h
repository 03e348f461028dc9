#pragma once

// The seven constant pools of a block. Every list holds its implied entry 0 at position 0
// (0, 0, NaN, the empty string, no namespace, no set, the any name), so an index into a
// pool is a position in its list.

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tools/lsc/block/ConstantKind.h"
#include "tools/lsc/block/Multiname.h"

namespace lsc::block {

struct NamespaceEntry {
  ConstantKind kind = ConstantKind::Namespace;
  std::uint32_t name = 0;  // string index; 0 = none

  bool operator==(const NamespaceEntry&) const = default;
};

struct NamespaceSetEntry {
  std::vector<std::uint32_t> namespaces;  // namespace indices, none of them 0

  bool operator==(const NamespaceSetEntry&) const = default;
};

struct ConstantPools {
  std::vector<std::int32_t> ints{0};
  std::vector<std::uint32_t> uints{0};
  std::vector<double> doubles{std::numeric_limits<double>::quiet_NaN()};
  std::vector<std::string> strings{std::string()};
  std::vector<NamespaceEntry> namespaces{NamespaceEntry{ConstantKind::None, 0}};
  std::vector<NamespaceSetEntry> namespaceSets{NamespaceSetEntry{}};
  std::vector<Multiname> multinames{Multiname{ConstantKind::None, 0, 0, 0, 0, {}}};

  // Doubles compare by their bits, so NaN equals NaN and -0 differs from +0.
  bool operator==(const ConstantPools& other) const {
    if (doubles.size() != other.doubles.size()) return false;
    for (std::size_t i = 0; i < doubles.size(); ++i) {
      if (std::bit_cast<std::uint64_t>(doubles[i]) != std::bit_cast<std::uint64_t>(other.doubles[i])) return false;
    }
    return ints == other.ints && uints == other.uints && strings == other.strings &&
           namespaces == other.namespaces && namespaceSets == other.namespaceSets && multinames == other.multinames;
  }
};

}  // namespace lsc::block
