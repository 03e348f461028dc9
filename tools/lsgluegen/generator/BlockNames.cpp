#include "tools/lsgluegen/generator/BlockNames.h"

#include <algorithm>

#include "tools/lsc/compiler/ApiVersionMarker.h"

namespace lsgluegen {

using lsc::block::ConstantKind;

std::string BlockNames::string(std::uint32_t index) const {
  const auto& strings = block_.pools.strings;
  return index < strings.size() ? strings[index] : std::string();
}

DeclaredName BlockNames::declaredName(std::uint32_t multinameIndex) const {
  DeclaredName name;
  const auto& multinames = block_.pools.multinames;
  if (multinameIndex == 0 || multinameIndex >= multinames.size()) return name;
  const lsc::block::Multiname& multiname = multinames[multinameIndex];
  name.localName = string(multiname.name);
  const bool qualified = multiname.kind == ConstantKind::QName || multiname.kind == ConstantKind::QNameAttribute;
  if (qualified && multiname.ns != 0 && multiname.ns < block_.pools.namespaces.size()) {
    const lsc::block::NamespaceEntry& ns = block_.pools.namespaces[multiname.ns];
    name.namespaceKind = ns.kind;
    name.uri = string(ns.name);
    (void)lsc::compiler::stripVersionMarker(name.uri);
  }
  return name;
}

NativeType BlockNames::nativeType(std::uint32_t multinameIndex) const {
  if (multinameIndex == 0) return NativeType::Atom;
  const DeclaredName name = declaredName(multinameIndex);
  if (!name.isPublicKind() || !name.uri.empty()) return NativeType::Atom;
  return nativeTypeOfPublicName(name.localName);
}

std::optional<std::string> BlockNames::metadataValue(const lsc::block::MetadataEntry& entry,
                                                     std::string_view key) const {
  for (const lsc::block::MetadataItem& item : entry.items) {
    if (item.key != 0 && string(item.key) == key) return string(item.value);
  }
  return std::nullopt;
}

const lsc::block::MetadataEntry* BlockNames::findMetadata(const lsc::block::Trait& trait,
                                                          std::string_view name) const {
  for (std::uint32_t index : trait.metadata) {
    if (index < block_.metadata.size() && string(block_.metadata[index].name) == name) {
      return &block_.metadata[index];
    }
  }
  return nullptr;
}

std::vector<std::string> BlockNames::versionedUris() const {
  std::vector<std::string> uris;
  for (const lsc::block::NamespaceEntry& ns : block_.pools.namespaces) {
    if (ns.kind != ConstantKind::Namespace && ns.kind != ConstantKind::PackageNamespace) continue;
    std::string uri = string(ns.name);
    if (lsc::compiler::stripVersionMarker(uri) < 0) continue;
    if (std::find(uris.begin(), uris.end(), uri) == uris.end()) uris.push_back(uri);
  }
  return uris;
}

}  // namespace lsgluegen
