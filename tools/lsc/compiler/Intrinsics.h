#pragma once

// The domain-memory intrinsics: package-level functions of the builtin package
// vex2.intrinsics.memory whose calls compile to single instructions (loads, stores and sign
// extensions of the domain's global memory). Programs may import them whether or not a -L
// block declares them.

#include <optional>
#include <string_view>

#include "tools/lsc/compiler/Symbols.h"
#include "vm/format/Opcode.h"

namespace lsc::compiler {

inline constexpr std::string_view kMemoryIntrinsicsPackage = "vex2.intrinsics.memory";

struct Intrinsic {
  std::string_view name;
  vexcore::Opcode opcode;
  int arguments;           // stores take (value, address); loads and sign extensions one value
  const char* resultType;  // builtin type of the result, or "" for none
};

// The intrinsic a definition stands for, when it is one.
[[nodiscard]] std::optional<Intrinsic> intrinsicOf(const QualifiedName& name);

}  // namespace lsc::compiler
