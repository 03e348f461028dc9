#pragma once

// The resolution pass: type annotations, class bases and interfaces, and member signatures
// become symbols. Also serves the code generator, which resolves the types written inside
// function bodies the same way.

#include <set>
#include <string>
#include <tuple>

#include "tools/lsc/compiler/DeclarationCollector.h"
#include "tools/lsc/compiler/SymbolTable.h"
#include "tools/lsc/syntax/Diagnostics.h"

namespace lsc::compiler {

class TypeResolver {
 public:
  TypeResolver(SymbolTable& symbols, Diagnostics& diagnostics) : symbols_(symbols), diagnostics_(diagnostics) {}

  // Bases, interfaces, member and script-definition types of one file's declarations.
  void resolveUnit(SourceUnit& unit);

  // A TypeName node ("*", "void", "C", "a.b.C"); null means `*`. Unknown types are errors.
  [[nodiscard]] TypeRef resolveType(const SourceContext& context, const Node* typeName, bool allowVoid = false);
  // `generic` applied to the type `parameter` (a TypeName): only the generic vector class takes
  // a parameter. `at` is where errors are reported.
  [[nodiscard]] TypeRef applyType(const SourceContext& context, const Node* at, ClassSymbol* generic,
                                  const Node* parameter);
  // The class a dotted or short name means, without reporting anything.
  [[nodiscard]] ClassSymbol* findClass(const SourceContext& context, const std::string& text);
  // The definition a dotted name "a.b.C" means, when a.b is a package.
  [[nodiscard]] Member* findQualified(const SourceContext& context, const std::string& text);

  // Parameter types, counts and return type of a Function node.
  void resolveSignature(const SourceContext& context, const Node* function, Member& member);

 private:
  void resolveClass(ClassSymbol* symbol);
  [[nodiscard]] ClassSymbol* resolveClassName(const SourceContext& context, const Node* typeName);

  // Each type annotation is reported once, however often it is resolved.
  void report(const Node* at, MessageId id, std::initializer_list<std::string_view> arguments = {});

  SymbolTable& symbols_;
  Diagnostics& diagnostics_;
  std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> reported_;
};

}  // namespace lsc::compiler
