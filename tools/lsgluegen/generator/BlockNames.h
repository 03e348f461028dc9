#pragma once

// Reads the names a block declares: strings, qualified names with their API version markers
// removed, declared types as native forms, metadata items.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/lsc/block/Block.h"
#include "tools/lsgluegen/generator/NativeType.h"

namespace lsgluegen {

struct DeclaredName {
  lsc::block::ConstantKind namespaceKind = lsc::block::ConstantKind::None;
  std::string uri;  // without a version marker
  std::string localName;

  // The namespace kinds that make a name public (a package's public namespace, or a user namespace).
  [[nodiscard]] bool isPublicKind() const {
    return namespaceKind == lsc::block::ConstantKind::Namespace ||
           namespaceKind == lsc::block::ConstantKind::PackageNamespace;
  }
};

class BlockNames {
 public:
  explicit BlockNames(const lsc::block::Block& block) : block_(block) {}

  [[nodiscard]] std::string string(std::uint32_t index) const;
  // The namespace and local name of a qualified name; other multiname kinds give their local name
  // and no namespace.
  [[nodiscard]] DeclaredName declaredName(std::uint32_t multinameIndex) const;
  // The native form of a declared type (0, the any type, is an Atom).
  [[nodiscard]] NativeType nativeType(std::uint32_t multinameIndex) const;
  // The value of key in a metadata entry, if the entry has it.
  [[nodiscard]] std::optional<std::string> metadataValue(const lsc::block::MetadataEntry& entry,
                                                        std::string_view key) const;
  // The first metadata entry called name among a trait's metadata.
  [[nodiscard]] const lsc::block::MetadataEntry* findMetadata(const lsc::block::Trait& trait,
                                                              std::string_view name) const;
  // URIs of public-kind namespaces that carry an API version marker somewhere in the block, in
  // the order of their first appearance.
  [[nodiscard]] std::vector<std::string> versionedUris() const;

 private:
  const lsc::block::Block& block_;
};

}  // namespace lsgluegen
