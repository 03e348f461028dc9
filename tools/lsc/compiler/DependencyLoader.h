#pragma once

// Declarations of the blocks a compilation depends on (-L): their classes and interfaces
// with their members, and the definitions of their scripts, with the types they declare.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "tools/lsc/block/Block.h"
#include "tools/lsc/compiler/SymbolTable.h"

namespace lsc::compiler {

class DependencyLoader {
 public:
  explicit DependencyLoader(SymbolTable& symbols) : symbols_(symbols) {}

  // Declares the block's classes and script definitions. The block is kept until complete().
  void declare(block::Block block);
  // Resolves bases, interfaces and member types once every block is declared.
  void complete();

 private:
  struct Loaded {
    block::Block block;
    std::map<std::uint32_t, NamespaceId> privateNamespaces;
    std::vector<ClassSymbol*> classes;  // by class index
  };

  [[nodiscard]] NamespaceId namespaceOf(Loaded& loaded, std::uint32_t index);
  // The namespace of a declared name, its API version marker taken off the URI.
  [[nodiscard]] NamespaceId versionedNamespaceOf(Loaded& loaded, std::uint32_t index);
  // The (first) qualified name a multiname index stands for; false for run-time names.
  [[nodiscard]] bool nameOf(Loaded& loaded, std::uint32_t index, QualifiedName& result);
  [[nodiscard]] TypeRef typeOf(Loaded& loaded, std::uint32_t index);
  // True for a namespace constant; `uri` is then its value's URI.
  [[nodiscard]] static bool namespaceValueOf(const Loaded& loaded, const block::Trait& trait, std::string& uri);
  void addMembers(Loaded& loaded, ClassSymbol* owner, const std::vector<block::Trait>& traits, bool isStatic);
  [[nodiscard]] Member* memberOf(Loaded& loaded, const block::Trait& trait);
  // The parameters and result of the block's method `method`.
  void readSignature(Loaded& loaded, std::uint32_t method, Member& member);

  SymbolTable& symbols_;
  std::deque<Loaded> loaded_;
};

}  // namespace lsc::compiler
