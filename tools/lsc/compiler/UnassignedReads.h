#pragma once

// Finds the reads of a function's own local variables that come before any assignment to them on
// every path that reaches them: the value read is always the variable's default. The flow is
// followed through sequences and both arms of `if` and `?:`; a loop is taken as if anything it
// assigns were assigned before it starts (a later pass may read what an earlier one stored), and
// the code of nested functions is not looked into, but what they assign counts as assigned from
// the start (they may run at any time). Inside `with` and XML filter predicates a name may be the
// object's property, so reads there are not reported.

#include <set>
#include <string>
#include <vector>

#include "tools/lsc/syntax/Node.h"

namespace lsc::compiler {

class UnassignedReads {
 public:
  // The first such read of each of `locals` in `body` (Identifier nodes), in source order.
  [[nodiscard]] static std::vector<const Node*> find(const Node* body, const std::set<std::string>& locals);

 private:
  explicit UnassignedReads(const std::set<std::string>& locals) : locals_(locals) {}

  void walk(const Node* node);
  void walkChildren(const Node* node, std::size_t first = 0);
  void read(const Node* identifier);
  // The Identifier a store goes to, when it is one of the locals; else null.
  [[nodiscard]] const Node* localTarget(const Node* target) const;
  // Adds the locals that `node` assigns (only in its nested functions when `onlyInFunctions`).
  void collectAssigned(const Node* node, bool onlyInFunctions, bool insideFunction);

  const std::set<std::string>& locals_;
  std::set<std::string> assigned_;
  std::set<std::string> reported_;
  std::vector<const Node*> reads_;
  int opaqueDepth_ = 0;  // inside `with` or a filter predicate
};

}  // namespace lsc::compiler
