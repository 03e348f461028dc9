/*
 * Walks a function's syntax tree once and records its variables, its inner functions and the
 * features it uses, such as `with`, filters and `arguments`. Nested functions are not scanned for
 * these; only their identifiers are gathered, into closureNames.
 */
#include "tools/lsc/compiler/FunctionAnalysis.h"

namespace lsc::compiler {

void FunctionAnalysis::addVariable(const Node* binding) {
  for (const Variable& existing : variables) {
    // A repeated `var a` adds nothing: the first binding stays.
    if (existing.name == binding->text) return;
  }
  variables.push_back({binding->text, binding});
}

void FunctionAnalysis::collectClosureNames(const Node* function) {
  std::vector<const Node*> pending{function};
  while (!pending.empty()) {
    const Node* node = pending.back();
    pending.pop_back();
    if (node == nullptr) continue;
    // Takes property names and deeper functions too, so the set can hold more than the closure
    // really refers to.
    if (node->kind == NodeKind::Identifier) closureNames.insert(node->text);
    for (const Node* child : node->children) pending.push_back(child);
  }
}

void FunctionAnalysis::scan(const Node* root) {
  // An explicit work list: bodies nest as deep as the parser allows.
  std::vector<const Node*> pending{root};
  while (!pending.empty()) {
    const Node* node = pending.back();
    pending.pop_back();
    if (node == nullptr) continue;
    switch (node->kind) {
      case NodeKind::Function:
        createsClosures = true;
        collectClosureNames(node);
        // Skipping the children keeps the inner function's variables and flags out of this one's.
        continue;
      case NodeKind::FunctionDef:
        createsClosures = true;
        functions.push_back(node);
        collectClosureNames(node->child(1));
        continue;
      case NodeKind::ClassDef:
      case NodeKind::InterfaceDef:
      case NodeKind::TypeName:
        continue;
      case NodeKind::With:
        usesWith = true;
        break;
      case NodeKind::Filter:
        usesFilter = true;
        break;
      case NodeKind::DefaultXmlNamespace:
        setsDefaultXmlNamespace = true;
        break;
      case NodeKind::Identifier:
        if (node->text == "arguments") usesArguments = true;
        continue;
      case NodeKind::Member:
        // The property name is no variable reference.
        pending.push_back(node->child(0));
        // Scanning a plain name would make `x.arguments` set usesArguments.
        if (const Node* name = node->child(1); name != nullptr && name->kind != NodeKind::Identifier) {
          pending.push_back(name);
        }
        continue;
      case NodeKind::VarDef:
        // Bindings start at child 1; the break still lets their children be scanned.
        for (std::size_t i = 1; i < node->children.size(); ++i) {
          if (node->children[i] != nullptr) addVariable(node->children[i]);
        }
        break;
      default:
        break;
    }
    // Pushed in reverse so that they are popped in source order.
    for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) pending.push_back(*child);
  }
}

}  // namespace lsc::compiler
