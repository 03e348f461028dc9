#include "tools/lsc/compiler/PoolNames.h"

#include "tools/lsc/compiler/ApiVersionMarker.h"

namespace lsc::compiler {

using block::ConstantKind;
using block::Multiname;

std::uint32_t PoolNames::namespaceIndex(const NamespaceId& ns) {
  if (ns.apiVersion >= 0) return pool_.namespaceIndex(ns.kind, ns.uri + versionMarker(ns.apiVersion));
  if (ns.unique == 0) return pool_.namespaceIndex(ns.kind, ns.uri);
  auto [entry, added] = uniqueNamespaces_.try_emplace(ns.unique, 0);
  if (added) entry->second = pool_.uniqueNamespaceIndex(ns.kind, ns.uri);
  return entry->second;
}

// The pools' entries are made one statement at a time, the name before its namespace and a type's
// argument before the generic type: a call's arguments run in an order each compiler picks, and
// the block must come out the same whichever compiler built this one.
std::uint32_t PoolNames::qualified(const NamespaceId& ns, std::string_view name) {
  const std::uint32_t text = pool_.stringIndex(name);
  return pool_.multinameIndex(Multiname::qualified(namespaceIndex(ns), text));
}

std::uint32_t PoolNames::namespaceSet(const std::vector<NamespaceId>& namespaces) {
  std::vector<std::uint32_t> indices;
  indices.reserve(namespaces.size());
  for (const NamespaceId& ns : namespaces) indices.push_back(namespaceIndex(ns));
  return pool_.namespaceSetIndex(indices);
}

std::uint32_t PoolNames::inSet(std::string_view name, std::uint32_t set) {
  return pool_.multinameIndex(Multiname::inSet(pool_.stringIndex(name), set));
}

std::uint32_t PoolNames::lateInSet(std::uint32_t set) {
  return pool_.multinameIndex(Multiname{ConstantKind::MultinameLate, 0, 0, set, 0, {}});
}

std::uint32_t PoolNames::typeName(const TypeRef& type) {
  if (type.isVoid) return publicName("void");
  if (type.type == nullptr) return 0;
  if (const ClassSymbol* generic = type.type->appliedTo) {
    const std::uint32_t argument = typeName(type.type->typeArgument);
    return pool_.multinameIndex(Multiname::typeApplication(qualified(generic->name), argument));
  }
  return qualified(type.type->name);
}

}  // namespace lsc::compiler
