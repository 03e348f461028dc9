/*
 * Works out in advance which static constants and argumentless static methods of the given files
 * stand for a literal. The constructor does all the work: it maps classes to their files, judges
 * each file inert or not, following bases and interfaces into other files, and fills three tables.
 * The find methods only look members up in those tables, so a member that failed any test is
 * simply absent and gives null.
 */
#include "tools/lsc/compiler/ClassConstants.h"

#include "tools/lsc/block/ConstantPools.h"
#include "tools/lsc/compiler/ClassGenerator.h"
#include "tools/lsc/compiler/ConstantFolder.h"
#include "tools/lsc/compiler/PoolNames.h"

namespace lsc::compiler {

namespace {

// The name of a type of the public namespace ("" for any other, and for `*`).
std::string publicTypeName(const TypeRef& type) {
  // A type called "int" in another namespace gives "" here, so literalOf cannot mistake it for the
  // built-in one.
  return type.type != nullptr && type.type->name.ns.isPublic() ? type.type->name.name : "";
}

// Whether a value folds into a constant of the type. The pool constants the fold makes go to a
// scratch pool.
bool foldsAs(const Node* value, const TypeRef& type) {
  block::ConstantPools scratch;
  PoolNames names(scratch);
  block::ConstantValue folded;
  return ConstantFolder(names).fold(value, type, folded) == ConstantFolder::Outcome::Folded;
}

// Whether a static variable or constant's initial value goes into its trait, so that the class
// initialiser stores nothing for it.
bool foldsIntoTrait(const Member& member) {
  // Child 1 of the binding is its initial value; without one there is nothing to store, which
  // counts as folded.
  const Node* value = member.node != nullptr ? member.node->child(1) : nullptr;
  return value == nullptr || foldsAs(value, member.type);
}

// The value of a method whose body is a single `return VALUE;` (null for any other method).
const Node* soleReturnValue(const Node* definition) {
  // Child 1 of the definition is the function and child 2 of that its body. A null result needs no
  // check by the caller, since literalOf takes a null value as no constant.
  const Node* function = definition->kind == NodeKind::FunctionDef ? definition->child(1) : nullptr;
  if (function == nullptr || function->kind != NodeKind::Function) return nullptr;
  const Node* body = function->child(2);
  if (body == nullptr || body->kind != NodeKind::Block || body->children.size() != 1) return nullptr;
  const Node* statement = body->children[0];
  return statement != nullptr && statement->kind == NodeKind::Return ? statement->child(0) : nullptr;
}

// A literal whose store into a variable does nothing else.
bool isLiteralValue(const Node* value) {
  double number = 0;
  return ConstantFolder::numberOf(value, number) || ConstantFolder::isLiteral(value);
}

// Whether a directive of a file's script only defines (its classes are checked apart).
bool definesOnly(const Node* item) {
  if (ClassGenerator::isDeclarationOnly(item) || item->kind == NodeKind::ClassDef || item->kind == NodeKind::InterfaceDef) {
    return true;
  }
  if (item->kind != NodeKind::VarDef) return false;
  // The bindings start at child 1. One without a value passes, and a single value that is not a
  // literal makes the whole directive count as running code.
  for (std::size_t i = 1; i < item->children.size(); ++i) {
    const Node* binding = item->children[i];
    if (binding != nullptr && binding->child(1) != nullptr && !isLiteralValue(binding->child(1))) return false;
  }
  return true;
}

}  // namespace

ClassConstants::ClassConstants(const std::deque<SourceUnit>& units) {
  // This map has to be complete before any file is judged: ancestorInert may ask for a class whose
  // file comes later in the list, and would take it for one from outside the block.
  for (const SourceUnit& unit : units) {
    for (const ClassSymbol* symbol : unit.classes) unitOf_[symbol] = &unit;
  }
  for (const SourceUnit& unit : units) {
    const bool inert = initialisesInertly(unit);
    for (const ClassSymbol* symbol : unit.classes) {
      for (const Member* member : symbol->staticMembers) {
        const std::optional<FoldedConstant> constant = literalOf(*member);
        if (!constant) continue;
        // Kept even when the file runs code, because a read from inside the class needs no lookup
        // of it; only inertConstants_ depends on the file.
        constants_[member] = *constant;
        if (inert) inertConstants_[member] = *constant;
      }
      if (!inert) continue;
      for (const Member* member : symbol->staticMembers) {
        if (const std::optional<FoldedConstant> result = literalResultOf(*member)) inertResults_[member] = *result;
      }
    }
  }
}

const FoldedConstant* ClassConstants::find(const Member* member) const {
  const auto found = inertConstants_.find(member);
  return found != inertConstants_.end() ? &found->second : nullptr;
}

const FoldedConstant* ClassConstants::findInOwnClass(const Member* member) const {
  const auto found = constants_.find(member);
  return found != constants_.end() ? &found->second : nullptr;
}

const FoldedConstant* ClassConstants::findResult(const Member* method) const {
  const auto found = inertResults_.find(method);
  return found != inertResults_.end() ? &found->second : nullptr;
}

bool ClassConstants::initialisesInertly(const SourceUnit& unit) {
  const auto known = states_.find(&unit);
  if (known != states_.end()) return known->second == State::Inert;
  // Set before the walk so that the recursion ends. If file 1 has a class with a base in file 2,
  // and file 2 one with a base in file 1, the inner question about file 1 finds Checking and gets
  // false; file 2 is then stored as Runs, and so is file 1.
  states_[&unit] = State::Checking;
  bool inert = true;
  for (const SourceUnit::Item& item : unit.items) inert = inert && definesOnly(item.node);
  for (const ClassSymbol* symbol : unit.classes) {
    // Once `inert` is false the && skips the remaining checks, so an ancestor's file may stay
    // unjudged until something else asks for it.
    inert = inert && classBodyInert(*symbol) && ancestorInert(unit, symbol->base);
    for (const ClassSymbol* interface : symbol->interfaces) inert = inert && ancestorInert(unit, interface);
  }
  states_[&unit] = inert ? State::Inert : State::Runs;
  return inert;
}

bool ClassConstants::classBodyInert(const ClassSymbol& symbol) {
  for (std::size_t i = ClassGenerator::firstBodyDirective(&symbol); i < symbol.node->children.size(); ++i) {
    // Variable definitions pass here whatever their values: the loop below judges the static ones,
    // and instance ones are not stored when the class is created.
    const Node* node = symbol.node->children[i];
    if (node != nullptr && !ClassGenerator::isDeclarationOnly(node) && node->kind != NodeKind::VarDef) return false;
  }
  for (const Member* member : symbol.staticMembers) {
    if ((member->kind == MemberKind::Var || member->kind == MemberKind::Const) && !foldsIntoTrait(*member)) return false;
  }
  return true;
}

bool ClassConstants::ancestorInert(const SourceUnit& unit, const ClassSymbol* ancestor) {
  if (ancestor == nullptr) return true;
  // A class of the same file is checked with the file's other classes.
  const auto declaring = unitOf_.find(ancestor);
  // The same file must answer true without recursing: it is still marked Checking, so asking again
  // would make any file with a class and its base together count as running code.
  if (declaring != unitOf_.end()) return declaring->second == &unit || initialisesInertly(*declaring->second);
  // A class not declared in the given files cannot be examined, so only the public Object is
  // accepted.
  return ancestor->name.ns.isPublic() && ancestor->name.name == "Object";
}

std::optional<FoldedConstant> ClassConstants::literalOf(const Member& member) {
  if (member.kind != MemberKind::Const || member.node == nullptr) return std::nullopt;
  return literalOf(member.node->child(1), member.type);
}

std::optional<FoldedConstant> ClassConstants::literalResultOf(const Member& member) {
  // Parameters, a rest parameter or an unresolved signature rule the method out, as does a native
  // one, whose behaviour is not in its body.
  if (member.kind != MemberKind::Method || !member.isStatic || member.isNative || !member.signatureKnown ||
      !member.parameterTypes.empty() || member.hasRest || member.node == nullptr) {
    return std::nullopt;
  }
  return literalOf(soleReturnValue(member.node), member.type);
}

std::optional<FoldedConstant> ClassConstants::literalOf(const Node* value, const TypeRef& type) {
  // Folding is necessary but not enough: a Boolean must also be written as true or false, and the
  // numeric types need a value that numberOf can read. `true` is stored as 1.0 with form Boolean,
  // and a foldable value of any other type gives nothing.
  if (value == nullptr || !foldsAs(value, type)) return std::nullopt;
  const std::string typeName = publicTypeName(type);
  double number = 0;
  if (typeName == "Boolean") {
    if (value->kind != NodeKind::True && value->kind != NodeKind::False) return std::nullopt;
    return FoldedConstant{FoldedConstant::Form::Boolean, value->kind == NodeKind::True ? 1.0 : 0.0};
  }
  if (!ConstantFolder::numberOf(value, number)) return std::nullopt;
  if (typeName == "int") return FoldedConstant{FoldedConstant::Form::Int, number};
  if (typeName == "uint") return FoldedConstant{FoldedConstant::Form::Uint, number};
  if (typeName == "Number") return FoldedConstant{FoldedConstant::Form::Number, number};
  return std::nullopt;
}

}  // namespace lsc::compiler
