/*
 * Maps a qualified name to the single memory instruction its calls compile to, by a linear search
 * of a fixed table; a name outside the intrinsics package is turned away before the table is read.
 */
#include "tools/lsc/compiler/Intrinsics.h"

#include <array>

namespace lsc::compiler {

using vexcore::Opcode;

namespace {

// Adding a row means raising the array size with it.
constexpr std::array<Intrinsic, 13> kIntrinsics = {{
    {"li8", Opcode::Li8, 1, "int"},
    {"li16", Opcode::Li16, 1, "int"},
    {"li32", Opcode::Li32, 1, "int"},
    {"lf32", Opcode::Lf32, 1, "Number"},
    {"lf64", Opcode::Lf64, 1, "Number"},
    {"si8", Opcode::Si8, 2, ""},
    {"si16", Opcode::Si16, 2, ""},
    {"si32", Opcode::Si32, 2, ""},
    {"sf32", Opcode::Sf32, 2, ""},
    {"sf64", Opcode::Sf64, 2, ""},
    {"sxi1", Opcode::Sxi1, 1, "int"},
    {"sxi8", Opcode::Sxi8, 1, "int"},
    {"sxi16", Opcode::Sxi16, 1, "int"},
}};

}  // namespace

std::optional<Intrinsic> intrinsicOf(const QualifiedName& name) {
  if (name.ns.kind != block::ConstantKind::PackageNamespace || name.ns.uri != kMemoryIntrinsicsPackage) {
    return std::nullopt;
  }
  for (const Intrinsic& intrinsic : kIntrinsics) {
    if (intrinsic.name == name.name) return intrinsic;
  }
  return std::nullopt;
}

}  // namespace lsc::compiler
