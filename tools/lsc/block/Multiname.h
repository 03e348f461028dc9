#pragma once

// One entry of the multiname pool. Which fields carry meaning depends on the kind:
//   QName, QNameAttribute:                 ns, name
//   RtQName, RtQNameAttribute:             name
//   RtQNameLate, RtQNameLateAttribute:     nothing
//   Multiname, MultinameAttribute:         name, namespaceSet
//   MultinameLate, MultinameLateAttribute: namespaceSet
//   TypeName:                              base, parameters (exactly one in a valid block)
// Every field is an index into its pool; 0 means none (the any name, no namespace).

#include <cstdint>
#include <vector>

#include "tools/lsc/block/ConstantKind.h"

namespace lsc::block {

struct Multiname {
  ConstantKind kind = ConstantKind::QName;
  std::uint32_t ns = 0;
  std::uint32_t name = 0;
  std::uint32_t namespaceSet = 0;
  std::uint32_t base = 0;
  std::vector<std::uint32_t> parameters;

  // A name of any kind but TypeName.
  [[nodiscard]] static Multiname of(ConstantKind kind, std::uint32_t ns, std::uint32_t name, std::uint32_t namespaceSet) {
    return {kind, ns, name, namespaceSet, 0, {}};
  }
  [[nodiscard]] static Multiname qualified(std::uint32_t ns, std::uint32_t name) {
    return {ConstantKind::QName, ns, name, 0, 0, {}};
  }
  [[nodiscard]] static Multiname inSet(std::uint32_t name, std::uint32_t namespaceSet) {
    return {ConstantKind::Multiname, 0, name, namespaceSet, 0, {}};
  }
  [[nodiscard]] static Multiname typeApplication(std::uint32_t base, std::uint32_t parameter) {
    return {ConstantKind::TypeName, 0, 0, 0, base, {parameter}};
  }

  // Operand stack values an instruction naming this multiname consumes for it.
  [[nodiscard]] int runtimePartCount() const {
    return (hasRuntimeNamespace(kind) ? 1 : 0) + (hasRuntimeName(kind) ? 1 : 0);
  }

  bool operator==(const Multiname&) const = default;
};

}  // namespace lsc::block
