#pragma once

// The kind byte shared by namespace entries, multiname entries and constant values.

#include <cstdint>
#include <string_view>

namespace lsc::block {

enum class ConstantKind : std::uint8_t {
  None = 0,
  Utf8 = 1,
  Int = 3,
  Uint = 4,
  PrivateNamespace = 5,
  Double = 6,
  QName = 7,
  Namespace = 8,
  Multiname = 9,
  False = 10,
  True = 11,
  Null = 12,
  QNameAttribute = 13,
  MultinameAttribute = 14,
  RtQName = 15,
  RtQNameAttribute = 16,
  RtQNameLate = 17,
  RtQNameLateAttribute = 18,
  NamespaceSet = 21,
  PackageNamespace = 22,
  PackageInternalNamespace = 23,
  ProtectedNamespace = 24,
  ExplicitNamespace = 25,
  StaticProtectedNamespace = 26,
  MultinameLate = 27,
  MultinameLateAttribute = 28,
  TypeName = 29,
};

// The name of a kind in dumps; bytes that name no kind give an empty text.
[[nodiscard]] std::string_view constantKindName(std::uint8_t kind);

[[nodiscard]] bool isNamespaceKind(std::uint8_t kind);
[[nodiscard]] bool isMultinameKind(std::uint8_t kind);
// Kinds a default value (of an optional parameter, slot or constant) may have.
[[nodiscard]] bool isValueKind(std::uint8_t kind);

// Run-time parts of a multiname kind: values the instruction takes from the operand stack.
[[nodiscard]] bool hasRuntimeNamespace(ConstantKind kind);
[[nodiscard]] bool hasRuntimeName(ConstantKind kind);
[[nodiscard]] bool isAttributeName(ConstantKind kind);

}  // namespace lsc::block
