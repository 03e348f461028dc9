#pragma once

// Turns the compiler's namespaces, qualified names and types into constant pool indices,
// interning each once. Private namespaces keep their identity: two with the same URI get
// two pool entries.

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "tools/lsc/block/ConstantPools.h"
#include "tools/lsc/block/PoolBuilder.h"
#include "tools/lsc/compiler/Symbols.h"

namespace lsc::compiler {

class PoolNames {
 public:
  explicit PoolNames(block::ConstantPools& pools) : pool_(pools) {}

  [[nodiscard]] block::PoolBuilder& pool() { return pool_; }
  [[nodiscard]] std::uint32_t namespaceIndex(const NamespaceId& ns);
  [[nodiscard]] std::uint32_t qualified(const QualifiedName& name) { return qualified(name.ns, name.name); }
  [[nodiscard]] std::uint32_t qualified(const NamespaceId& ns, std::string_view name);
  [[nodiscard]] std::uint32_t publicName(std::string_view name) {
    return qualified(NamespaceId::publicNamespace(), name);
  }
  [[nodiscard]] std::uint32_t namespaceSet(const std::vector<NamespaceId>& namespaces);
  // A name looked up in each namespace of the set (set index from namespaceSet).
  [[nodiscard]] std::uint32_t inSet(std::string_view name, std::uint32_t set);
  // A name taken from the operand stack, looked up in each namespace of the set.
  [[nodiscard]] std::uint32_t lateInSet(std::uint32_t set);
  // The multiname of a declared type: 0 for `*`, the class's qualified name, or void.
  [[nodiscard]] std::uint32_t typeName(const TypeRef& type);

 private:
  block::PoolBuilder pool_;
  std::map<std::uint32_t, std::uint32_t> uniqueNamespaces_;  // NamespaceId::unique -> pool index
};

}  // namespace lsc::compiler
