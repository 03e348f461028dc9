/*
 * Interns constants into the pools of a block, with a lookup map beside each pool. An add method
 * offers the map the pool's current size as the index and appends to the pool only if the map took
 * it, which keeps the two in step. Strings are interned before the namespaces that refer to them.
 * The pools are held by reference and must outlive the builder, and entries must not be removed or
 * reordered while it is in use.
 */
#include "tools/lsc/block/PoolBuilder.h"

namespace lsc::block {

PoolBuilder::PoolBuilder(ConstantPools& pools) : pools_(pools) {
  // Index what is there already; entry 0 is implied and never handed out, and a constant
  // that appears twice keeps its first index.
  for (std::size_t i = 1; i < pools.ints.size(); ++i) ints_.try_emplace(pools.ints[i], nextIndex(i));
  for (std::size_t i = 1; i < pools.uints.size(); ++i) uints_.try_emplace(pools.uints[i], nextIndex(i));
  for (std::size_t i = 1; i < pools.doubles.size(); ++i) {
    doubles_.try_emplace(std::bit_cast<std::uint64_t>(pools.doubles[i]), nextIndex(i));
  }
  for (std::size_t i = 1; i < pools.strings.size(); ++i) strings_.try_emplace(pools.strings[i], nextIndex(i));
  for (std::size_t i = 1; i < pools.namespaces.size(); ++i) {
    namespaces_.try_emplace({pools.namespaces[i].kind, pools.namespaces[i].name}, nextIndex(i));
  }
  for (std::size_t i = 1; i < pools.namespaceSets.size(); ++i) {
    namespaceSets_.try_emplace(pools.namespaceSets[i].namespaces, nextIndex(i));
  }
  for (std::size_t i = 1; i < pools.multinames.size(); ++i) multinames_.try_emplace(keyOf(pools.multinames[i]), nextIndex(i));
}

// The index is the pool size before the append, so entry 0 must already be in place or the first
// constant would get 0. The value 0 is given an entry of its own like other numbers.
std::uint32_t PoolBuilder::intIndex(std::int32_t value) {
  const auto [entry, added] = ints_.try_emplace(value, nextIndex(pools_.ints.size()));
  if (added) pools_.ints.push_back(value);
  return entry->second;
}

std::uint32_t PoolBuilder::uintIndex(std::uint32_t value) {
  const auto [entry, added] = uints_.try_emplace(value, nextIndex(pools_.uints.size()));
  if (added) pools_.uints.push_back(value);
  return entry->second;
}

std::uint32_t PoolBuilder::doubleIndex(double value) {
  // With the double itself as key, a NaN would never match an earlier one and would be added again
  // each time.
  const auto [entry, added] = doubles_.try_emplace(std::bit_cast<std::uint64_t>(value), nextIndex(pools_.doubles.size()));
  if (added) pools_.doubles.push_back(value);
  return entry->second;
}

// The empty string also gets a real entry. That matters for public namespaces, because
// NameFormatter::isPublic() rejects name index 0.
std::uint32_t PoolBuilder::stringIndex(std::string_view text) {
  const auto [entry, added] = strings_.try_emplace(std::string(text), nextIndex(pools_.strings.size()));
  if (added) pools_.strings.emplace_back(text);
  return entry->second;
}

std::uint32_t PoolBuilder::namespaceIndex(ConstantKind kind, std::string_view uri) {
  // Equal URIs give the same string index, so the kind and that index are enough as a key.
  const std::uint32_t name = stringIndex(uri);
  const auto [entry, added] = namespaces_.try_emplace({kind, name}, nextIndex(pools_.namespaces.size()));
  if (added) pools_.namespaces.push_back({kind, name});
  return entry->second;
}

std::uint32_t PoolBuilder::uniqueNamespaceIndex(ConstantKind kind, std::string_view uri) {
  const std::uint32_t name = stringIndex(uri);
  // The entry is appended without being recorded in namespaces_, so a later namespaceIndex() call
  // on this builder does not return it. The index is taken after the append, hence the - 1.
  pools_.namespaces.push_back({kind, name});
  return nextIndex(pools_.namespaces.size() - 1);
}

std::uint32_t PoolBuilder::namespaceSetIndex(const std::vector<std::uint32_t>& namespaces) {
  const auto [entry, added] = namespaceSets_.try_emplace(namespaces, nextIndex(pools_.namespaceSets.size()));
  if (added) pools_.namespaceSets.push_back({namespaces});
  return entry->second;
}

std::uint32_t PoolBuilder::multinameIndex(const Multiname& name) {
  // The key covers every field, including those the kind does not use. Unused fields must be left
  // at 0, or two equal names get separate entries.
  const auto [entry, added] = multinames_.try_emplace(keyOf(name), nextIndex(pools_.multinames.size()));
  if (added) pools_.multinames.push_back(name);
  return entry->second;
}

}  // namespace lsc::block
