#pragma once

// Generates one class of the block: its instance and class entries with their traits, the
// instance initialiser (field initialisers, the implicit super call, the constructor body),
// the class initialiser (static initialisers and the statements of the class body) and
// every method.

#include <cstdint>

#include "tools/lsc/compiler/GenerationContext.h"
#include "tools/lsc/compiler/MethodGenerator.h"

namespace lsc::compiler {

class ClassGenerator {
 public:
  explicit ClassGenerator(GenerationContext& shared) : shared_(shared) {}

  // Fills entry symbol->classIndex of the block's instance and class lists.
  void generate(ClassSymbol* symbol);

  // Scopes the class's methods find open: the global object, the ancestors and the class.
  [[nodiscard]] static std::uint32_t methodScopeDepth(const ClassSymbol* symbol);
  // The directives of a class body after its name, base and interfaces (an interface has no base):
  // the class initialiser runs every one but these and the variable definitions as a statement.
  [[nodiscard]] static std::size_t firstBodyDirective(const ClassSymbol* symbol) { return symbol->isInterface ? 2 : 3; }
  [[nodiscard]] static bool isDeclarationOnly(const Node* directive);

 private:
  [[nodiscard]] block::Trait memberTrait(ClassSymbol* symbol, Member* member, std::vector<const Node*>& initialisers);
  [[nodiscard]] std::uint32_t methodOf(ClassSymbol* symbol, Member* member);
  [[nodiscard]] std::uint32_t instanceInitialiser(ClassSymbol* symbol, const std::vector<const Node*>& initialisers);
  [[nodiscard]] std::uint32_t classInitialiser(ClassSymbol* symbol, const std::vector<const Node*>& initialisers);

  GenerationContext& shared_;
};

// True when a constructor body calls super() itself.
[[nodiscard]] bool callsSuper(const Node* node);

}  // namespace lsc::compiler
