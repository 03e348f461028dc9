/*
 * Walks a function body roughly in execution order, keeping the set of locals that may have been
 * assigned so far, and records a read of a local that is not yet in the set. find first seeds the
 * set with what nested functions assign, then starts the walk. Before a loop body, collectAssigned
 * adds the body's stores in advance, while straight-line code adds them one by one. When in doubt
 * a name counts as assigned, so uncertainty leads to a missing report and not to a wrong one.
 */
#include "tools/lsc/compiler/UnassignedReads.h"

namespace lsc::compiler {
namespace {

// Class and interface definitions are boundaries too: the walk stops at them, and stores inside
// them count as made by nested code.
bool isFunction(const Node* node) {
  return node->kind == NodeKind::Function || node->kind == NodeKind::FunctionDef || node->kind == NodeKind::ClassDef ||
         node->kind == NodeKind::InterfaceDef;
}

bool isUpdate(const Node* node) {
  return (node->kind == NodeKind::Unary || node->kind == NodeKind::Postfix) &&
         (node->op == TokenKind::PlusPlus || node->op == TokenKind::MinusMinus);
}

// The binding or expression a for-in loop stores each name or value into.
const Node* loopTarget(const Node* loop) {
  // In `for (var k in o)` the binding sits in child 1 of the VarDef; in `for (k in o)` the target
  // is the expression itself.
  const Node* target = loop->child(0);
  if (target != nullptr && target->kind == NodeKind::VarDef) return target->child(1);
  return target;
}

}  // namespace

// `body` must be the body and not the function node, at which the walk would stop at once. The
// returned nodes point into the caller's tree.
std::vector<const Node*> UnassignedReads::find(const Node* body, const std::set<std::string>& locals) {
  UnassignedReads reads(locals);
  if (body == nullptr || locals.empty()) return {};
  reads.collectAssigned(body, true, false);
  reads.walk(body);
  return reads.reads_;
}

// Stores to anything but a plain name, such as `a.b = 1`, give null: they change an object and
// leave the variable a alone.
const Node* UnassignedReads::localTarget(const Node* target) const {
  if (target == nullptr) return nullptr;
  if (target->kind != NodeKind::Identifier && target->kind != NodeKind::Binding) return nullptr;
  return locals_.count(target->text) != 0 ? target : nullptr;
}

// insideFunction is passed by value, so it holds for the whole subtree of a function but not for
// its siblings. Names are matched by text alone, so a nested function's own x also marks the outer
// x as assigned.
void UnassignedReads::collectAssigned(const Node* node, bool onlyInFunctions, bool insideFunction) {
  if (node == nullptr) return;
  if (isFunction(node)) insideFunction = true;
  if (insideFunction || !onlyInFunctions) {
    const Node* target = nullptr;
    if (node->kind == NodeKind::Assign || isUpdate(node)) target = localTarget(node->child(0));
    // A declaration without an initial value, `var x;`, stores nothing.
    if (node->kind == NodeKind::Binding && node->child(1) != nullptr) target = localTarget(node);
    if (node->kind == NodeKind::ForIn || node->kind == NodeKind::ForEachIn) target = localTarget(loopTarget(node));
    if (target != nullptr) assigned_.insert(target->text);
  }
  for (const Node* child : node->children) collectAssigned(child, onlyInFunctions, insideFunction);
}

void UnassignedReads::read(const Node* identifier) {
  // This test comes before the name is entered in reported_, so a read inside `with` doesn't use
  // up the single report of that name.
  if (opaqueDepth_ > 0 || localTarget(identifier) == nullptr) return;
  if (assigned_.count(identifier->text) != 0 || !reported_.insert(identifier->text).second) return;
  reads_.push_back(identifier);
}

void UnassignedReads::walkChildren(const Node* node, std::size_t first) {
  for (std::size_t i = first; i < node->children.size(); ++i) walk(node->children[i]);
}

void UnassignedReads::walk(const Node* node) {
  if (node == nullptr || isFunction(node)) return;
  switch (node->kind) {
    case NodeKind::Identifier:
      read(node);
      return;
    // Names, types and keys are no reads of variables.
    case NodeKind::TypeName:
    case NodeKind::QualifiedName:
    case NodeKind::AttributeName:
    case NodeKind::TypeApply:
    case NodeKind::Attributes:
      return;
    case NodeKind::Member:
    case NodeKind::Descendants:
      walk(node->child(0));
      return;
    case NodeKind::Property:
      walk(node->child(1));
      return;
    case NodeKind::Binding:
      // The initial value is walked before the name is marked, so `var x = x` counts as a read of
      // the unassigned x.
      walk(node->child(1));
      if (node->child(1) != nullptr) assigned_.insert(node->text);
      return;
    case NodeKind::Assign: {
      const Node* target = localTarget(node->child(0));
      if (target == nullptr) {
        walkChildren(node);
        return;
      }
      // A compound assignment reads the variable first.
      if (node->op != TokenKind::Assign) read(target);
      // The right side runs before the store: in `x = x + 1` the x on the right is still
      // unassigned.
      walk(node->child(1));
      assigned_.insert(target->text);
      return;
    }
    case NodeKind::Unary:
    case NodeKind::Postfix:
      if (const Node* target = isUpdate(node) ? localTarget(node->child(0)) : nullptr) {
        read(target);
        assigned_.insert(target->text);
        return;
      }
      if (node->op == TokenKind::Delete) return;
      walkChildren(node);
      return;
    case NodeKind::If:
    case NodeKind::Conditional: {
      walk(node->child(0));
      // Both arms start from the state after the condition, and the results are united. After `if
      // (c) x = 1;` x counts as assigned, since one path stores it, but a read of x in the else
      // arm is still recorded.
      const std::set<std::string> before = assigned_;
      walk(node->child(1));
      std::set<std::string> afterThen = std::move(assigned_);
      assigned_ = before;
      walk(node->child(2));
      assigned_.merge(afterThen);
      return;
    }
    case NodeKind::For:
      // The initialiser runs once, before any pass, so its reads are judged before the loop's
      // stores are added. In `for (i = 0; i < 3; i++) { f(x); x = i; }` the read of x is not
      // recorded, because the second pass sees a stored value.
      walk(node->child(0));
      collectAssigned(node, false, false);
      walkChildren(node, 1);
      return;
    case NodeKind::ForIn:
    case NodeKind::ForEachIn:
      // The object looped over is evaluated before the first store to the loop variable.
      walk(node->child(1));
      collectAssigned(node, false, false);
      walk(node->child(2));
      return;
    case NodeKind::While:
    case NodeKind::DoWhile:
      collectAssigned(node, false, false);
      walkChildren(node);
      return;
    case NodeKind::With:
      walk(node->child(0));
      // A counter and not a flag, because `with` statements nest and leaving the inner one must
      // not end the outer.
      ++opaqueDepth_;
      collectAssigned(node->child(1), false, false);
      walk(node->child(1));
      --opaqueDepth_;
      return;
    case NodeKind::Filter:
      walk(node->child(0));
      // The predicate is not walked at all; only its possible stores are noted.
      collectAssigned(node->child(1), false, false);
      return;
    case NodeKind::Try:
      // The catch clauses may run after any part of the block; the finally block after either.
      walk(node->child(0));
      // Child 1 is the finally block, so the clauses from child 2 on go first. Stores made in the
      // try block stay in the set for both, though the block may have stopped before reaching
      // them.
      walkChildren(node, 2);
      walk(node->child(1));
      return;
    case NodeKind::Catch:
      // The clause's variable may share a local's name: what the clause does with it is its own.
      if (locals_.count(node->text) != 0) assigned_.insert(node->text);
      walk(node->child(1));
      return;
    default:
      walkChildren(node);
      return;
  }
}

}  // namespace lsc::compiler
