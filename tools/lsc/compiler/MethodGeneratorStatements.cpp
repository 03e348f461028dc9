// Statements of a method body: control flow with labels, loops, switch, exceptions, `with`.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "tools/lsc/compiler/ConstantFolder.h"
#include "tools/lsc/compiler/MethodGenerator.h"

namespace lsc::compiler {

using block::CodeLabel;
using vexcore::Opcode;

// Turns the statement nodes of a method body into bytecode; the emitters for compound statements
// call back here for the statements nested in them. Loops, switches, labelled statements, scopes
// and try blocks with a finally keep an entry on control_ while the code they enclose is emitted,
// and break, continue and return search it from the innermost entry outwards. A jump that has to
// cross a finally block is recorded in that block's frame, and the rest of its path is emitted
// behind the block. Each push on control_ must therefore be matched by a pop in the same emitter.
void MethodGenerator::emitStatement(const Node* statement) {
  // Code after a jump or return is never reached; nothing of it is emitted.
  if (statement == nullptr || !code().isReachable()) return;
  if (statement->kind != NodeKind::Block) emitDebugPosition(statement->location);
  switch (statement->kind) {
    case NodeKind::Block:
      emitStatements(statement->children);
      return;
    case NodeKind::Empty:
    case NodeKind::FunctionDef:  // hoisted
    case NodeKind::Import:
    case NodeKind::UseNamespace:
    case NodeKind::NamespaceDef:
    case NodeKind::ClassDef:
    case NodeKind::InterfaceDef:
    case NodeKind::Package:
      return;
    case NodeKind::ExprStmt:
      emitDiscarded(statement->child(0));
      return;
    case NodeKind::VarDef:
      emitVarDef(statement);
      return;
    case NodeKind::If:
      emitIf(statement);
      return;
    case NodeKind::While:
      // Labels are empty here because a labelled loop or switch never comes this way: emitLabeled
      // collects its labels and calls the emitter directly.
      emitWhile(statement, {});
      return;
    case NodeKind::DoWhile:
      emitDoWhile(statement, {});
      return;
    case NodeKind::For:
      emitFor(statement, {});
      return;
    case NodeKind::ForIn:
      emitForIn(statement, {}, false);
      return;
    case NodeKind::ForEachIn:
      emitForIn(statement, {}, true);
      return;
    case NodeKind::Switch:
      emitSwitch(statement, {});
      return;
    case NodeKind::Labeled:
      emitLabeled(statement);
      return;
    case NodeKind::Break:
      emitJump(statement, ExitKind::Break);
      return;
    case NodeKind::Continue:
      emitJump(statement, ExitKind::Continue);
      return;
    case NodeKind::Return:
      emitReturn(statement);
      return;
    case NodeKind::Throw:
      emitThrow(statement);
      return;
    case NodeKind::Try:
      emitTry(statement);
      return;
    case NodeKind::With:
      emitWith(statement);
      return;
    case NodeKind::DefaultXmlNamespace:
      emitDefaultXmlNamespace(statement);
      return;
    default:
      error(statement, MessageId::UnsupportedStatement);
      return;
  }
}

// Finds the definition by node identity, not by name. Gives nullopt when there are no script
// definitions or the binding is not among them, so the caller then emits the initialiser as
// written.
std::optional<double> MethodGenerator::foldedScriptNumberOf(const Node* binding) {
  if (setup_.scriptDefinitions == nullptr) return std::nullopt;
  for (const Member* definition : *setup_.scriptDefinitions) {
    if (definition->node != binding) continue;
    ConstantFolder folder(shared_.names, setup_.scriptDefinitions);
    return folder.foldedScriptNumber(*definition);
  }
  return std::nullopt;
}

// Bindings start at child 1, and one without an initialiser emits nothing: for var a, b = 2 only
// the store to b is produced.
void MethodGenerator::emitVarDef(const Node* definition) {
  for (std::size_t i = 1; i < definition->children.size(); ++i) {
    const Node* binding = definition->children[i];
    if (binding == nullptr || binding->child(1) == nullptr) continue;
    // A temporary identifier node sends the binding through the same name lookup as an ordinary
    // assignment target.
    Node target;
    target.kind = NodeKind::Identifier;
    target.text = binding->text;
    target.location = binding->location;
    Reference reference = referenceOf(&target, true);
    if (setup_.role == MethodRole::ScriptInit && reference.kind == Reference::Kind::Named &&
        reference.member != nullptr) {
      // A script constant whose value folds has it in its trait already.
      block::ConstantValue folded;
      ConstantFolder folder(shared_.names, setup_.scriptDefinitions);
      // This has to happen before emitReferenceBase, or the base object would be left on the
      // operand stack.
      if (folder.foldsScriptConstant(*reference.member, folded)) continue;
    }
    // The base goes on the stack before the value, because the store expects the object beneath
    // the value.
    emitReferenceBase(reference);
    // A package constant whose value folds from other constants stores the number its trait holds,
    // as one of a literal value stores that literal.
    Node foldedNumber;
    // foldedNumber is declared outside the branch below because initial may point to it until
    // emitExpression has run.
    const Node* initial = binding->child(1);
    if (setup_.role == MethodRole::ScriptInit && definition->has(NodeFlag::Const)) {
      if (const std::optional<double> number = foldedScriptNumberOf(binding)) {
        foldedNumber.kind = NodeKind::Number;
        foldedNumber.number = *number;
        foldedNumber.location = initial->location;
        initial = &foldedNumber;
      }
    }
    const ValueType value = emitExpression(initial);
    // The check is given the initialiser from the source, not the number node that may have
    // replaced it.
    checkCoercion(value, storedType(reference), binding->child(1));
    if (reference.kind == Reference::Kind::Named && definition->has(NodeFlag::Const)) {
      // Constants of the global object are written once, by their script's initialiser.
      code().emit(Opcode::InitProperty, reference.name);
    } else {
      emitAccess(reference, Access::Set);
    }
  }
}

// The condition branches to otherwise when false and falls into the first branch when true.
void MethodGenerator::emitIf(const Node* statement) {
  const CodeLabel otherwise = code().newLabel();
  emitCondition(statement->child(0), otherwise, false);
  emitStatement(statement->child(1));
  if (const Node* elseBranch = statement->child(2)) {
    const CodeLabel end = code().newLabel();
    // A first branch that ends in a return or throw needs no jump over the else branch.
    if (code().isReachable()) code().emitBranch(Opcode::Jump, end);
    bindLabel(otherwise);
    emitStatement(elseBranch);
    bindLabel(end);
  } else {
    bindLabel(otherwise);
  }
}

// The control entry covers the body alone, so the loop's condition and update are emitted without
// it. The continue label differs by loop: emitLoop passes the place of the update, emitForIn the
// test for the next element.
void MethodGenerator::emitLoopBody(const Node* body, std::vector<std::string> labels, CodeLabel breakLabel,
                                   CodeLabel continueLabel) {
  Control control{Control::Kind::Loop, std::move(labels), breakLabel, continueLabel, nullptr};
  control_.push_back(control);
  emitStatement(body);
  control_.pop_back();
}

void MethodGenerator::emitWhile(const Node* statement, std::vector<std::string> labels) {
  emitLoop(LoopParts{statement->child(0), statement->child(1), nullptr, true}, std::move(labels));
}

// The body is child 0 and the condition child 1, the reverse of a while loop. With testFirst false
// the code falls straight into the body, which so runs once before the first test.
void MethodGenerator::emitDoWhile(const Node* statement, std::vector<std::string> labels) {
  emitLoop(LoopParts{statement->child(1), statement->child(0), nullptr, false}, std::move(labels));
}

// The initialiser is emitted once, ahead of the loop. Initialiser, condition and update may each
// be null; the body is child 3.
void MethodGenerator::emitFor(const Node* statement, std::vector<std::string> labels) {
  if (const Node* init = statement->child(0)) {
    if (init->kind == NodeKind::VarDef) {
      emitVarDef(init);
    } else {
      emitDiscarded(init);
    }
  }
  emitLoop(LoopParts{statement->child(1), statement->child(3), statement->child(2), true}, std::move(labels));
}

// With the test at the bottom, an iteration costs one conditional branch. For i = 0; i < 3; i++
// the entry jump leads to the test, which runs four times while the body and update run three
// times.
void MethodGenerator::emitLoop(const LoopParts& loop, std::vector<std::string> labels) {
  // [jump test;] top: label; body; continue: update; test: if (condition) goto top; break:
  const CodeLabel top = code().newLabel();
  const CodeLabel next = code().newLabel();
  const CodeLabel test = code().newLabel();
  const CodeLabel end = code().newLabel();
  if (loop.testFirst) code().emitBranch(Opcode::Jump, test);
  bindLabel(top);
  code().emit(Opcode::Label);
  emitLoopBody(loop.body, std::move(labels), end, next);
  bindLabel(next);
  // A body that always leaves the loop and has no continue makes this point unreachable.
  // emitDiscarded is called directly, without the check emitStatement makes, so it is made here.
  if (loop.update != nullptr && code().isReachable()) emitDiscarded(loop.update);
  bindLabel(test);
  if (loop.condition != nullptr) {
    emitCondition(loop.condition, top, true);
  } else {
    // Without a condition the loop ends only by a jump out of it, such as a break to end.
    code().emitBranch(Opcode::Jump, top);
  }
  bindLabel(end);
}

// Serves the loop variable of for-in and for-each-in, which is either a declaration or an
// assignable expression. Each path takes the value off the operand stack.
void MethodGenerator::emitStoreToTarget(const Node* target, const ValueType& value) {
  // The value to store is on the operand stack.
  const Node* place = target;
  Node identifier;
  if (target->kind == NodeKind::VarDef) {
    const Node* binding = target->child(1);
    if (binding == nullptr) {
      // With no binding to store to, the value is still dropped so that the stack is empty again.
      code().emit(Opcode::Pop);
      return;
    }
    identifier.kind = NodeKind::Identifier;
    identifier.text = binding->text;
    identifier.location = binding->location;
    place = &identifier;
  }
  Reference reference = referenceOf(place, true);
  // A register has no base object, so the value can be stored from where it is.
  if (reference.kind == Reference::Kind::Register) {
    checkCoercion(value, storedType(reference), place);
    emitAccess(reference, Access::Set);
    return;
  }
  // The base must lie beneath the value, which is already on the stack. For a target o.x the value
  // is parked in a register, o is pushed, and the value is loaded back on top of it.
  const std::uint32_t kept = takeTemporary();
  emitSetLocal(kept);
  emitReferenceBase(reference);
  checkCoercion(value, storedType(reference), place);
  emitGetLocal(kept);
  emitAccess(reference, Access::Set);
  releaseTemporary(kept);
}

// Control enters at the test, so an object with nothing to enumerate never runs the body. The
// object expression is evaluated once, before the loop.
void MethodGenerator::emitForIn(const Node* statement, std::vector<std::string> labels, bool eachValue) {
  // The object and the position live in registers: the operand stack is empty between
  // statements, as exception handlers need it.
  const std::uint32_t object = takeTemporary();
  const std::uint32_t index = takeTemporary();
  emitInt(0);
  emitSetLocal(index);
  const ValueType enumerated = emitExpression(statement->child(1));
  // The register holds the object untyped; its static type survives in enumerated, from which the
  // type of the loop variable is derived.
  code().emit(Opcode::CoerceA);
  emitSetLocal(object);
  const CodeLabel top = code().newLabel();
  const CodeLabel test = code().newLabel();
  const CodeLabel end = code().newLabel();
  code().emitBranch(Opcode::Jump, test);
  bindLabel(top);
  code().emit(Opcode::Label);
  emitGetLocal(object);
  emitGetLocal(index);
  code().emit(eachValue ? Opcode::NextValue : Opcode::NextName);
  emitStoreToTarget(statement->child(0), enumeratedType(enumerated, eachValue));
  // The test label doubles as the continue label, since moving to the next element is part of the
  // test.
  emitLoopBody(statement->child(2), std::move(labels), end, test);
  bindLabel(test);
  // HasNext2 works on the two registers themselves: it moves index to the next position and pushes
  // whether there is one. Both must stay reserved until the loop's code is complete.
  code().emit(Opcode::HasNext2, object, index);
  code().emitBranch(Opcode::IfTrue, top);
  bindLabel(end);
  releaseTemporary(index);
  releaseTemporary(object);
}

// Emits the dispatch first and then all clause bodies in source order, so a clause without a break
// falls into the next. The discriminant is evaluated once and kept in a register for the
// comparisons.
void MethodGenerator::emitSwitch(const Node* statement, std::vector<std::string> labels) {
  const std::uint32_t discriminant = takeTemporary();
  const ValueType type = emitExpression(statement->child(0));
  emitSetLocal(discriminant);
  const CodeLabel end = code().newLabel();
  std::vector<CodeLabel> caseLabels;
  std::optional<CodeLabel> defaultLabel;
  std::vector<double> values;
  bool allIntegers = true;
  for (std::size_t i = 1; i < statement->children.size(); ++i) {
    // The label of child i is caseLabels[i - 1]. The default clause gets one too, but adds nothing
    // to values.
    caseLabels.push_back(code().newLabel());
    const Node* test = statement->children[i]->child(0);
    if (test == nullptr) {
      defaultLabel = caseLabels.back();
      continue;
    }
    double value = 0;
    // Only whole constants below a million in magnitude qualify for a table. A single case such as
    // 1.5 or a variable sends the whole switch to the comparisons.
    if (ConstantFolder::numberOf(test, value) && std::trunc(value) == value && std::fabs(value) < 1e6) {
      values.push_back(value);
    } else {
      allIntegers = false;
    }
  }
  const CodeLabel otherwise = defaultLabel.value_or(end);
  // The table path converts the discriminant to int. A Number of 1.5 would become 1 and match case
  // 1, which strict equality rejects, so only a discriminant of static type int may take it.
  const bool intDiscriminant = type.type != nullptr && type.type == builtin("int") && !type.isClassObject;
  double low = 0, high = 0;
  if (!values.empty()) {
    low = *std::min_element(values.begin(), values.end());
    high = *std::max_element(values.begin(), values.end());
  }
  // The span must stay small against the number of cases. Cases 1, 2 and 10 span 9, below 2 * 3 +
  // 8 = 14, and get a table of 10 slots; cases 0, 1 and 20 span 20 and are compared one by one.
  if (intDiscriminant && allIntegers && values.size() >= 3 &&
      high - low < 2.0 * static_cast<double>(values.size()) + 8) {
    // A dense set of int cases: one table jump. The first case of a repeated value wins.
    std::vector<CodeLabel> table(static_cast<std::size_t>(high - low) + 1, otherwise);
    std::vector<bool> taken(table.size(), false);
    std::size_t valueIndex = 0;
    for (std::size_t i = 1; i < statement->children.size(); ++i) {
      if (statement->children[i]->child(0) == nullptr) continue;
      // values holds one entry for each clause but the default, in clause order, because
      // allIntegers is true here. Skipping the default without advancing valueIndex keeps the two
      // in step. With low 1, case 10 lands in slot 9.
      const auto slot = static_cast<std::size_t>(values[valueIndex++] - low);
      if (!taken[slot]) table[slot] = caseLabels[i - 1];
      taken[slot] = true;
    }
    emitGetLocal(discriminant);
    code().emit(Opcode::ConvertI);
    emitInt(static_cast<std::int32_t>(low));
    // The index is relative to low. A discriminant outside the range gives an index outside the
    // table, which the lookup switch sends to otherwise.
    code().emit(Opcode::SubtractI);
    code().emitLookupSwitch(otherwise, table);
  } else {
    // Cases are compared in order with strict equality.
    for (std::size_t i = 1; i < statement->children.size(); ++i) {
      const Node* test = statement->children[i]->child(0);
      if (test == nullptr) continue;
      emitGetLocal(discriminant);
      emitExpression(test);
      code().emitBranch(Opcode::IfStrictEq, caseLabels[i - 1]);
    }
    // The default is taken only after every test has failed, even if its clause stands between
    // other cases.
    code().emitBranch(Opcode::Jump, otherwise);
  }
  // There is no continue label: a continue inside a switch belongs to a loop around it.
  control_.push_back(Control{Control::Kind::Switch, std::move(labels), end, std::nullopt, nullptr});
  for (std::size_t i = 1; i < statement->children.size(); ++i) {
    bindLabel(caseLabels[i - 1]);
    const Node* clause = statement->children[i];
    for (std::size_t j = 1; j < clause->children.size(); ++j) emitStatement(clause->children[j]);
  }
  control_.pop_back();
  bindLabel(end);
  releaseTemporary(discriminant);
}

// Stacked labels, as in a: b: while, all name the same statement and are handed to it together.
void MethodGenerator::emitLabeled(const Node* statement) {
  std::vector<std::string> labels;
  const Node* inner = statement;
  while (inner != nullptr && inner->kind == NodeKind::Labeled) {
    labels.push_back(inner->text);
    inner = inner->child(0);
  }
  if (inner == nullptr) return;
  switch (inner->kind) {
    case NodeKind::While:
      return emitWhile(inner, std::move(labels));
    case NodeKind::DoWhile:
      return emitDoWhile(inner, std::move(labels));
    case NodeKind::For:
      return emitFor(inner, std::move(labels));
    case NodeKind::ForIn:
      return emitForIn(inner, std::move(labels), false);
    case NodeKind::ForEachIn:
      return emitForIn(inner, std::move(labels), true);
    case NodeKind::Switch:
      return emitSwitch(inner, std::move(labels));
    default:
      break;
  }
  const CodeLabel end = code().newLabel();
  // Any other labelled statement can only be left by a break that names it; emitJump passes over
  // this entry for an unlabelled break and for every continue.
  control_.push_back(Control{Control::Kind::Labeled, std::move(labels), end, std::nullopt, nullptr});
  emitStatement(inner);
  control_.pop_back();
  bindLabel(end);
}

// The innermost match wins. An unlabelled break stops at a loop or switch, a labelled one at the
// entry carrying the label, and continue accepts loops only, so naming a labelled block in a
// continue is reported as an error.
void MethodGenerator::emitJump(const Node* statement, ExitKind kind) {
  const std::string& label = statement->text;
  for (std::size_t i = control_.size(); i-- > 0;) {
    const Control& entry = control_[i];
    const bool named =
        !label.empty() && std::find(entry.labels.begin(), entry.labels.end(), label) != entry.labels.end();
    bool matches = false;
    if (kind == ExitKind::Break) {
      matches = label.empty() ? entry.kind == Control::Kind::Loop || entry.kind == Control::Kind::Switch
                              : named && entry.breakLabel.has_value();
    } else {
      matches = entry.kind == Control::Kind::Loop && (label.empty() || named);
    }
    if (matches) {
      emitExit(i, kind);
      return;
    }
  }
  const char* jump = kind == ExitKind::Break ? "break" : "continue";
  if (label.empty()) {
    error(statement, MessageId::JumpOutsideLoop, {jump});
  } else {
    error(statement, MessageId::JumpToUnknownLabel, {jump, label});
  }
}

// For a break inside try inside with inside a loop, control_ holds loop, scope, finally. The walk
// meets the finally entry first, records the exit and jumps there. When emitTry later runs the
// recorded callback, that entry is gone, so the walk pops the with scope and jumps to the loop's
// end. The target index stays valid because the entries below the try are unchanged by then.
// Returns ignore target and walk the whole stack.
void MethodGenerator::emitExit(std::size_t target, ExitKind kind) {
  // Leave every scope and run every finally block between here and the target.
  const std::size_t scopeDepth = scopeStack_.size();
  std::size_t depth = scopeDepth;
  bool viaFinally = false;
  const bool leavesFunction = kind == ExitKind::ReturnValue || kind == ExitKind::ReturnVoid;
  for (std::size_t i = control_.size(); i-- > 0;) {
    if (!leavesFunction && i == target) break;
    Control& entry = control_[i];
    if (entry.kind == Control::Kind::Scope) {
      // The instruction is emitted without touching scopeStack_, since the statements around the
      // jump are still inside the scope; depth counts what remains at run time.
      code().emit(Opcode::PopScope);
      --depth;
    } else if (entry.kind == Control::Kind::Finally) {
      enterFinally(*entry.finally, [this, target, kind] { emitExit(target, kind); });
      viaFinally = true;
      break;
    }
  }
  if (!viaFinally) {
    switch (kind) {
      case ExitKind::Break:
        code().emitBranch(Opcode::Jump, *control_[target].breakLabel);
        break;
      case ExitKind::Continue:
        code().emitBranch(Opcode::Jump, *control_[target].continueLabel);
        break;
      case ExitKind::ReturnValue:
        // emitReturn stored the value in this register before the first finally block was entered.
        emitGetLocal(*returnRegister_);
        code().emit(Opcode::ReturnValue);
        break;
      case ExitKind::ReturnVoid:
        code().emit(Opcode::ReturnVoid);
        break;
    }
  }
  // The code that follows is unreachable; keep the emitter's scope account in step with
  // the statements around it.
  repushScopes(depth, scopeDepth);
}

// The exit's position in frame.exits is the number stored in the index register, and the lookup
// switch behind the finally block uses it to choose the same exit. Exits must be recorded before
// emitTry emits that switch.
void MethodGenerator::recordFinallyExit(FinallyFrame& frame, std::function<void()> exit) {
  const auto index = static_cast<std::int32_t>(frame.exits.size());
  frame.exits.push_back(std::move(exit));
  emitInt(index);
  emitSetLocal(frame.indexRegister);
}

// The callback is not run here. It emits the rest of the jump later, behind the finally block.
void MethodGenerator::enterFinally(FinallyFrame& frame, std::function<void()> exit) {
  recordFinallyExit(frame, std::move(exit));
  code().emitBranch(Opcode::Jump, frame.entry);
}

// With no finally block around it, a return is emitted directly and leaves open scopes alone.
// Otherwise the value is computed first and kept in a register, so try { return i; } finally {
// i++; } returns the old i.
void MethodGenerator::emitReturn(const Node* statement) {
  const Node* value = statement->child(0);
  const bool throughFinally = std::any_of(control_.begin(), control_.end(),
                                          [](const Control& entry) { return entry.kind == Control::Kind::Finally; });
  if (value != nullptr && returnType_.isVoid) error(value, MessageId::VoidFunctionReturnsValue);
  if (!throughFinally) {
    if (value == nullptr) {
      checkReturnValue(statement, {});
      code().emit(Opcode::ReturnVoid);
    } else {
      checkReturnValue(statement, emitExpression(value));
      code().emit(Opcode::ReturnValue);
    }
    return;
  }
  if (value == nullptr) {
    checkReturnValue(statement, {});
    return emitExit(0, ExitKind::ReturnVoid);
  }
  // One register, allocated on first need, serves all returns of the method that pass through a
  // finally block.
  if (!returnRegister_) returnRegister_ = code().allocateLocal();
  checkReturnValue(statement, emitExpression(value));
  emitSetLocal(*returnRegister_);
  emitExit(0, ExitKind::ReturnValue);
}

void MethodGenerator::emitThrow(const Node* statement) {
  emitExpression(statement->child(0));
  code().emit(Opcode::Throw);
}

// The object is duplicated: one copy becomes the scope, the other stays in a register while the
// scope is open, so that the scope can be pushed again where an exception handler starts with
// none.
void MethodGenerator::emitWith(const Node* statement) {
  const std::uint32_t object = takeTemporary();
  emitExpression(statement->child(0));
  code().emit(Opcode::Dup);
  emitSetLocal(object);
  pushScope(ScopeEntry::Kind::With, object);
  ++withDepth_;
  scopes_.push_back(BlockScope{{}, withDepth_, {}});
  // This entry makes a jump out of the body pop the scope. It, the block scope and withDepth_ are
  // undone in reverse order after the body.
  control_.push_back(Control{Control::Kind::Scope, {}, std::nullopt, std::nullopt, nullptr});
  emitStatement(statement->child(1));
  control_.pop_back();
  scopes_.pop_back();
  --withDepth_;
  popScope();
  releaseTemporary(object);
}

void MethodGenerator::emitCatchClause(const Node* clause, std::uint32_t handler, const TypeRef& type) {
  // On entry the operand stack holds the thrown value and the scope stack is rebuilt.
  scopes_.push_back(BlockScope{{}, withDepth_, {}});
  Binding binding;
  binding.type = type;
  // Only code of the clause can name its variable: a closure, `with` or filter there must find it by
  // name, so it lives in a catch scope object; otherwise a register holds it.
  FunctionAnalysis clauseAnalysis;
  clauseAnalysis.scan(clause->child(1));
  if (clauseAnalysis.needsActivation()) {
    const std::uint32_t scope = takeTemporary();
    // With e the thrown value and s the scope object, the stack goes from e to e s, then e s s
    // before each of the two uses of a copy, the register and the scope push. That leaves e s;
    // Swap makes it s e, and SetSlot stores e in slot 1 and empties the stack.
    code().emit(Opcode::NewCatch, handler);
    code().emit(Opcode::Dup);
    emitSetLocal(scope);
    code().emit(Opcode::Dup);
    pushScope(ScopeEntry::Kind::Catch, scope);
    code().emit(Opcode::Swap);
    code().emit(Opcode::SetSlot, 1);
    binding.kind = Binding::Kind::Slot;
    binding.index = 1;
    // Taken after pushScope, so it is the position of the catch scope itself.
    binding.scopeIndex = static_cast<std::uint32_t>(scopeStack_.size() - 1);
    scopes_.back().names[clause->text] = binding;
    control_.push_back(Control{Control::Kind::Scope, {}, std::nullopt, std::nullopt, nullptr});
    emitStatement(clause->child(1));
    control_.pop_back();
    popScope();
    releaseTemporary(scope);
  } else {
    binding.kind = Binding::Kind::Register;
    binding.index = code().allocateLocal();
    // The thrown value is still on the stack and is coerced to the declared type before it is
    // stored.
    emitCoerce(type);
    emitSetLocal(binding.index);
    scopes_.back().names[clause->text] = binding;
    emitStatement(clause->child(1));
  }
  scopes_.pop_back();
}

// Child 0 is the try block, child 1 the finally block or null, and the catch clauses follow. Both
// leading children must be present, or clauseCount would wrap around, and there must be a catch
// clause or a finally block, as tryEnd is taken from one of them.
void MethodGenerator::emitTry(const Node* statement) {
  const Node* finallyBlock = statement->child(1);
  const std::size_t scopeLevel = scopeStack_.size();
  const std::size_t clauseCount = statement->children.size() - 2;
  const CodeLabel tryStart = code().newLabel();
  const CodeLabel after = code().newLabel();
  std::vector<CodeLabel> catchTargets;
  for (std::size_t i = 0; i < clauseCount; ++i) catchTargets.push_back(code().newLabel());
  std::optional<CodeLabel> anyException;
  std::optional<FinallyFrame> frame;
  if (finallyBlock != nullptr) {
    anyException = code().newLabel();
    frame.emplace(FinallyFrame{code().newLabel(), takeTemporary(), {}});
    // The entry points into the local frame, so it must be popped before this method returns.
    control_.push_back(Control{Control::Kind::Finally, {}, std::nullopt, std::nullopt, &*frame});
  }
  // A handler's range ends at a handler target, so no label has to be bound in code that
  // may be unreachable.
  const CodeLabel tryEnd = catchTargets.empty() ? *anyException : catchTargets.front();
  // Leaves a try block or a catch clause that completed normally.
  auto completeNormally = [&] {
    if (!code().isReachable()) return;
    if (frame) {
      enterFinally(*frame, [this, after] { code().emitBranch(Opcode::Jump, after); });
    } else {
      code().emitBranch(Opcode::Jump, after);
    }
  };
  bindLabel(tryStart);
  emitStatement(statement->child(0));
  completeNormally();

  for (std::size_t i = 0; i < clauseCount; ++i) {
    const Node* clause = statement->children[i + 2];
    const TypeRef type = resolveType(clause->child(0));
    // The variable's name enters the pools before its type, in a statement of its own (see PoolNames).
    const std::uint32_t variableName = shared_.names.publicName(clause->text);
    // All clauses share the range from tryStart to the first catch target, so an exception thrown
    // inside one clause is not caught by its siblings.
    const std::uint32_t handler =
        code().addExceptionHandler(tryStart, tryEnd, catchTargets[i], shared_.names.typeName(type), variableName);
    code().bindCatchTarget(catchTargets[i]);
    lastDebugLine_ = 0;
    repushScopes(0, scopeLevel);
    emitCatchClause(clause, handler, type);
    completeNormally();
  }

  if (frame) {
    // Popped before the finally block is emitted, so a return or break inside that block, and the
    // recorded exits behind it, lead outwards instead of entering the same block again.
    control_.pop_back();
    // Any exception of the try block or of a catch clause runs the finally block and is
    // thrown again after it.
    static_cast<void>(code().addExceptionHandler(tryStart, *anyException, *anyException, 0, 0));
    code().bindCatchTarget(*anyException);
    lastDebugLine_ = 0;
    repushScopes(0, scopeLevel);
    const std::uint32_t thrown = takeTemporary();
    emitSetLocal(thrown);
    // No jump is needed after this: the code falls through into the entry of the finally block
    // bound next.
    recordFinallyExit(*frame, [this, thrown] {
      emitGetLocal(thrown);
      code().emit(Opcode::Throw);
    });
    bindLabel(frame->entry);
    emitStatement(finallyBlock);
    // A finally block that itself ends in a return or throw has no dispatch behind it, so it
    // replaces the pending return or exception.
    if (code().isReachable()) {
      // Continue where the finally block was entered from.
      std::vector<CodeLabel> cases;
      for (std::size_t i = 0; i < frame->exits.size(); ++i) cases.push_back(code().newLabel());
      emitGetLocal(frame->indexRegister);
      // For try { if (a) return 1; f(); } finally { g(); } exit 0 is the return, 1 the normal end
      // and 2 the rethrow. The rethrow is always recorded by now, so cases is never empty.
      code().emitLookupSwitch(cases.front(), cases);
      for (std::size_t i = 0; i < frame->exits.size(); ++i) {
        bindLabel(cases[i]);
        // An exit that has to cross an outer finally block is recorded in that outer frame, so
        // this list does not grow while it is walked.
        frame->exits[i]();
      }
    }
    // Released only now because the rethrow exit above reads this register after the finally block
    // has run.
    releaseTemporary(thrown);
    releaseTemporary(frame->indexRegister);
  }
  bindLabel(after);
}

}  // namespace lsc::compiler
