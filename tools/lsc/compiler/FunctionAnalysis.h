#pragma once

// What the code generator must know of a function body before emitting it: the variables
// and nested function declarations that are hoisted to the top of the function, and whether
// the body needs an activation object (it creates closures or uses `with` or XML filters, so
// some of its locals must be found by name), the `arguments` object, or sets the default XML namespace.
// Nested functions are not analysed as bodies of their own: only the names they use are collected, so
// that the locals no closure can name stay in registers.

#include <set>
#include <string>
#include <vector>

#include "tools/lsc/syntax/Node.h"

namespace lsc::compiler {

struct FunctionAnalysis {
  struct Variable {
    std::string name;
    const Node* binding;  // Binding node (its type is child 0)
  };
  std::vector<Variable> variables;     // in order of first declaration, each name once
  std::vector<const Node*> functions;  // FunctionDef statements, hoisted
  bool createsClosures = false;
  bool usesWith = false;
  bool usesArguments = false;
  bool usesFilter = false;  // x.(predicate) evaluates the predicate in the scope of each item
  bool setsDefaultXmlNamespace = false;
  // Every identifier written in a nested function (at any depth), whatever it names there: a
  // superset of the locals of this body that closures find by name.
  std::set<std::string> closureNames;

  [[nodiscard]] bool needsActivation() const { return createsClosures || usesWith || usesFilter; }
  // Whether local `name` must be a slot of the activation: `with` and filter predicates search the
  // scope chain for any name, closures for the names they use; every other local keeps a register.
  [[nodiscard]] bool keepsInActivation(const std::string& name) const {
    return usesWith || usesFilter || closureNames.contains(name);
  }

  // Analyses statements (or a class body's members, or field initialiser expressions).
  void scan(const Node* node);

 private:
  void addVariable(const Node* binding);
  void collectClosureNames(const Node* function);
};

}  // namespace lsc::compiler
