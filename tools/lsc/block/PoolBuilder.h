#pragma once

// Adds constants to a block's pools, interning them: the same constant always gets the
// same index. Doubles are interned by their bits, so -0 and +0 get two entries and every
// NaN with the same bits one. Starting from pools that already hold entries (read from a
// block) indexes those entries first.

#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "tools/lsc/block/ConstantPools.h"

namespace lsc::block {

class PoolBuilder {
 public:
  explicit PoolBuilder(ConstantPools& pools);

  std::uint32_t intIndex(std::int32_t value);
  std::uint32_t uintIndex(std::uint32_t value);
  std::uint32_t doubleIndex(double value);
  std::uint32_t stringIndex(std::string_view text);
  std::uint32_t namespaceIndex(ConstantKind kind, std::string_view uri);
  // A private namespace distinct from every other one, even one with the same name.
  std::uint32_t uniqueNamespaceIndex(ConstantKind kind, std::string_view uri);
  // The members' order is kept: two sets with the same members in another order differ.
  std::uint32_t namespaceSetIndex(const std::vector<std::uint32_t>& namespaces);
  std::uint32_t multinameIndex(const Multiname& name);

  // Shorthands for the common names.
  std::uint32_t publicNamespace() { return namespaceIndex(ConstantKind::PackageNamespace, ""); }
  std::uint32_t qualifiedName(std::uint32_t ns, std::string_view name) {
    return multinameIndex(Multiname::qualified(ns, stringIndex(name)));
  }
  std::uint32_t publicName(std::string_view name) { return qualifiedName(publicNamespace(), name); }

 private:
  using MultinameKey = std::tuple<ConstantKind, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                  std::vector<std::uint32_t>>;
  [[nodiscard]] static MultinameKey keyOf(const Multiname& name) {
    return {name.kind, name.ns, name.name, name.namespaceSet, name.base, name.parameters};
  }
  [[nodiscard]] static std::uint32_t nextIndex(std::size_t size) { return static_cast<std::uint32_t>(size); }

  ConstantPools& pools_;
  std::unordered_map<std::int32_t, std::uint32_t> ints_;
  std::unordered_map<std::uint32_t, std::uint32_t> uints_;
  std::unordered_map<std::uint64_t, std::uint32_t> doubles_;
  std::unordered_map<std::string, std::uint32_t> strings_;
  std::map<std::pair<ConstantKind, std::uint32_t>, std::uint32_t> namespaces_;
  std::map<std::vector<std::uint32_t>, std::uint32_t> namespaceSets_;
  std::map<MultinameKey, std::uint32_t> multinames_;
};

}  // namespace lsc::block
