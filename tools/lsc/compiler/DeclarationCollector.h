#pragma once

// The declarations pass over the parsed sources: every package, import, class, interface,
// namespace, function and variable becomes a symbol, with its qualified name. Types are
// left for the resolution pass; names declared twice are reported here.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lsc/compiler/SymbolTable.h"
#include "tools/lsc/syntax/Diagnostics.h"
#include "tools/lsc/syntax/Node.h"

namespace lsc::compiler {

// One parsed source file and what the declarations pass learnt of it.
struct SourceUnit {
  std::uint32_t fileId = 0;
  const Node* program = nullptr;
  SourceContext* outside = nullptr;  // the code outside any package
  // The URI of the file's private namespace (its definitions outside packages); "" gives
  // "file" followed by the file's position in the block.
  std::string privateNamespace;
  // The file's directives in order, each with the context it was written in.
  struct Item {
    const Node* node;
    SourceContext* context;
  };
  std::vector<Item> items;
  std::vector<ClassSymbol*> classes;       // in source order
  std::vector<Member*> scriptDefinitions;  // functions, variables, namespaces, classes
};

class DeclarationCollector {
 public:
  DeclarationCollector(SymbolTable& symbols, Diagnostics& diagnostics) : symbols_(symbols), diagnostics_(diagnostics) {}

  // First step, for every file: packages, imports and script-level definitions.
  void declareFile(SourceUnit& unit, std::uint32_t scriptIndex);
  // Second step, once every file is declared: namespaces opened with `use namespace`, and the
  // members of every class (their namespace attributes may name namespaces of other files).
  void declareMembers(SourceUnit& unit);

 private:
  void declareItem(SourceUnit& unit, const Node* item, SourceContext* context);
  void declareClass(SourceUnit& unit, const Node* node, SourceContext* context);
  void declareScriptDefinition(SourceUnit& unit, Member* member, const Node* node);
  void declareClassMember(ClassSymbol* owner, const Node* node);
  void addMember(ClassSymbol* owner, Member* member, const Node* node);
  [[nodiscard]] NamespaceId memberNamespace(const ClassSymbol* owner, const Node* definition, bool isStatic);
  [[nodiscard]] NamespaceId scriptNamespace(const SourceContext& context, const Node* definition);
  // `ns` with the API version of the definition's [API("NNN")] metadata, when it has one.
  [[nodiscard]] NamespaceId versioned(NamespaceId ns, const Node* definition);
  [[nodiscard]] bool userNamespace(const SourceContext& context, const ClassSymbol* owner, const Node* identifier,
                                   NamespaceId& result);
  void error(const Node* at, MessageId id, std::initializer_list<std::string_view> arguments = {}) {
    diagnostics_.report(at->location, id, arguments);
  }

  SymbolTable& symbols_;
  Diagnostics& diagnostics_;
};

// The Attributes node of a definition (user namespaces and metadata), or null.
[[nodiscard]] const Node* attributesOf(const Node* definition);
// The user namespace attribute of a definition (the first Identifier of its Attributes), or null.
[[nodiscard]] const Node* namespaceAttribute(const Node* definition);

}  // namespace lsc::compiler
