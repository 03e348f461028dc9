#pragma once

// Owns every symbol of a compilation and maps qualified names to the script-level
// definitions (classes, interfaces, functions, variables, namespaces).

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "tools/lsc/compiler/SourceContext.h"
#include "tools/lsc/compiler/Symbols.h"

namespace lsc::compiler {

class SymbolTable {
 public:
  [[nodiscard]] ClassSymbol* newClass();
  [[nodiscard]] Member* newMember();
  [[nodiscard]] SourceContext* newContext();

  // Adds a script-level definition; false when the name is taken already.
  [[nodiscard]] bool define(Member* definition);
  // Replaces a definition made by a -L block (a source may declare what a block declares).
  void redefine(Member* definition);
  [[nodiscard]] Member* find(const QualifiedName& name) const;
  // find, or the stand-in of an intrinsic function that no block declares.
  [[nodiscard]] Member* findOrIntrinsic(const QualifiedName& name);
  // A package that some definition lives in, or a prefix of one ("a" of "a.b").
  [[nodiscard]] bool isPackage(std::string_view name) const;
  void notePackage(const std::string& name);

  // A namespace no other one equals.
  [[nodiscard]] NamespaceId uniqueNamespace(block::ConstantKind kind, std::string uri);

  // The builtin class named `name` in the public namespace: the one declared, or, for the
  // core types, a stand-in without members so that programs compile without the builtin
  // block's declarations. Null for other names.
  [[nodiscard]] ClassSymbol* builtinClass(const std::string& name);
  // The generic vector class `__LS3__.vec::Vector`, as declared or as a stand-in.
  [[nodiscard]] ClassSymbol* vectorClass();
  // The type Vector.<element>, one symbol per element type.
  [[nodiscard]] ClassSymbol* vectorType(const TypeRef& element);
  // The builtin block's declarations are known (a source or a -L block declares Object).
  [[nodiscard]] bool hasBuiltinDeclarations() const;
  // The builtin declarations come from a -L block: the program is user code compiled against the
  // builtin block, not the builtin block itself.
  [[nodiscard]] bool compilesAgainstBuiltinBlock() const;

  // Finds the definition a short name means in a context: the context's own package, its
  // single imports, its wildcard imports, the top-level package, the vector package (open
  // everywhere), then the builtin stand-ins.
  // Sets `ambiguous` when wildcard imports offer two different definitions.
  [[nodiscard]] Member* lookup(const SourceContext& context, const std::string& name, bool* ambiguous = nullptr);

  [[nodiscard]] const std::deque<ClassSymbol>& classes() const { return classes_; }
  [[nodiscard]] std::deque<ClassSymbol>& classes() { return classes_; }
  [[nodiscard]] const std::deque<SourceContext>& contexts() const { return contexts_; }

 private:
  std::deque<ClassSymbol> classes_;
  std::deque<Member> members_;
  std::deque<SourceContext> contexts_;
  std::map<QualifiedName, Member*> globals_;
  std::map<const ClassSymbol*, ClassSymbol*> vectorTypes_;  // element (null for *) -> vector type
  std::set<std::string, std::less<>> packages_;
  std::uint32_t nextUnique_ = 1;
};

}  // namespace lsc::compiler
