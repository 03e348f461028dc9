#pragma once

// What every method generator of one block shares: the block being built with its pools,
// the symbols, the type resolver and the diagnostics.

#include <cstdint>
#include <set>
#include <vector>

#include "tools/lsc/block/Block.h"
#include "tools/lsc/compiler/PoolNames.h"
#include "tools/lsc/compiler/SymbolTable.h"
#include "tools/lsc/compiler/TypeResolver.h"
#include "tools/lsc/syntax/Diagnostics.h"
#include "tools/lsc/syntax/SourceFiles.h"

namespace lsc::compiler {

class ClassConstants;

struct GenerationContext {
  block::Block& block;
  PoolNames& names;
  SymbolTable& symbols;
  TypeResolver& types;
  Diagnostics& diagnostics;
  // With debug information: each body names its file (debugfile) and the line of each
  // statement (debugline), for stack traces and the debugger.
  const SourceFiles* debugFiles = nullptr;
  // Strict mode: expressions are checked against their static types; `relaxedFiles` opted out.
  bool strict = true;
  std::set<std::uint32_t> relaxedFiles;
  // The class constants whose reads compile to their values (none when null).
  const ClassConstants* classConstants = nullptr;

  [[nodiscard]] bool strictIn(std::uint32_t file) const { return strict && relaxedFiles.count(file) == 0; }

  [[nodiscard]] std::uint32_t addMethod(block::MethodSignature signature) {
    block.methods.push_back(std::move(signature));
    return static_cast<std::uint32_t>(block.methods.size() - 1);
  }
  void addBody(block::MethodBody body) { block.bodies.push_back(std::move(body)); }

  // Adds the metadata tags of a definition's attributes ([Name(key="value", "bare")]) to the
  // block; returns their indices, for the definition's trait.
  [[nodiscard]] std::vector<std::uint32_t> metadataOf(const Node* attributes) {
    std::vector<std::uint32_t> indices;
    if (attributes == nullptr) return indices;
    for (const Node* tag : attributes->children) {
      if (tag == nullptr || tag->kind != NodeKind::Metadata) continue;
      block::MetadataEntry entry;
      entry.name = names.pool().stringIndex(tag->text);
      for (const Node* item : tag->children) {
        if (item == nullptr) continue;
        entry.items.push_back(
            {item->text.empty() ? 0 : names.pool().stringIndex(item->text), names.pool().stringIndex(item->detail)});
      }
      block.metadata.push_back(std::move(entry));
      indices.push_back(static_cast<std::uint32_t>(block.metadata.size() - 1));
    }
    return indices;
  }
};

}  // namespace lsc::compiler
