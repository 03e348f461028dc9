// Expressions: names and member access, calls and construction, operators, literals and
// function expressions.

#include <cmath>
#include <optional>

#include "tools/lsc/block/NumberText.h"
#include "tools/lsc/compiler/ClassConstants.h"
#include "tools/lsc/compiler/ConstantFolder.h"
#include "tools/lsc/compiler/Intrinsics.h"
#include "tools/lsc/compiler/MethodGenerator.h"

namespace lsc::compiler {

using block::CodeLabel;
using vexcore::Opcode;

namespace {

// The truth of a condition made of true, false and !, or nothing when it must be computed.
std::optional<bool> constantTruth(const Node* condition) {
  // Parentheses aside, a literal answers at once. Other constants such as `0` or `null`, and && or
  // || of literals, are left to the code that emits the condition.
  if (condition->kind == NodeKind::True) return true;
  if (condition->kind == NodeKind::False) return false;
  // The recursion peels off one ! at a time and flips the answer on the way back: `!!false` gives
  // false for the literal, true for the inner !, and false for the outer one. An operand that must
  // be computed makes the whole condition one that must be computed.
  if (condition->kind == NodeKind::Unary && condition->op == TokenKind::Not) {
    if (const std::optional<bool> inner = constantTruth(condition->child(0))) return !*inner;
  }
  return std::nullopt;
}

// A null symbol is accepted and matches nothing, so callers can pass the result of staticType()
// directly. The namespace test keeps a class of the same name in another namespace from being
// taken for the built-in one.
bool isBuiltinClass(const ClassSymbol* symbol, const char* name) {
  return symbol != nullptr && symbol->name.ns.isPublic() && symbol->name.name == name;
}

// An int, uint or Number value (as far as the checks know).
bool isNumber(const ValueType& value) {
  // The class `int` used as a value is not itself a number, so a class object is turned into a
  // null type here and fails the three tests.
  const ClassSymbol* type = value.isClassObject ? nullptr : value.staticType();
  return isBuiltinClass(type, "int") || isBuiltinClass(type, "uint") || isBuiltinClass(type, "Number");
}

// Maps an operator and its compound assignment to one instruction, so `a + b` and `a += b` share
// an entry. The result alone does not say whether the operator was a negated comparison; the
// caller must look at the token for that.
Opcode arithmeticOpcode(TokenKind op) {
  switch (op) {
    case TokenKind::Plus:
    case TokenKind::PlusAssign:
      return Opcode::Add;
    case TokenKind::Minus:
    case TokenKind::MinusAssign:
      return Opcode::Subtract;
    case TokenKind::Star:
    case TokenKind::StarAssign:
      return Opcode::Multiply;
    case TokenKind::Slash:
    case TokenKind::SlashAssign:
      return Opcode::Divide;
    case TokenKind::Percent:
    case TokenKind::PercentAssign:
      return Opcode::Modulo;
    case TokenKind::ShiftLeft:
    case TokenKind::ShiftLeftAssign:
      return Opcode::LShift;
    case TokenKind::ShiftRight:
    case TokenKind::ShiftRightAssign:
      return Opcode::RShift;
    case TokenKind::ShiftRightUnsigned:
    case TokenKind::ShiftRightUnsignedAssign:
      return Opcode::URShift;
    case TokenKind::BitAnd:
    case TokenKind::BitAndAssign:
      return Opcode::BitAnd;
    case TokenKind::BitOr:
    case TokenKind::BitOrAssign:
      return Opcode::BitOr;
    case TokenKind::BitXor:
    case TokenKind::BitXorAssign:
      return Opcode::BitXor;
    // Both spellings compute equality. For != and !== the caller has to add a Not after the
    // instruction, as emitBinary does.
    case TokenKind::Equal:
    case TokenKind::NotEqual:
      return Opcode::Equals;
    case TokenKind::StrictEqual:
    case TokenKind::StrictNotEqual:
      return Opcode::StrictEquals;
    case TokenKind::Less:
      return Opcode::LessThan;
    case TokenKind::LessEqual:
      return Opcode::LessEquals;
    case TokenKind::Greater:
      return Opcode::GreaterThan;
    case TokenKind::GreaterEqual:
      return Opcode::GreaterEquals;
    case TokenKind::Instanceof:
      return Opcode::InstanceOf;
    case TokenKind::In:
      return Opcode::In;
    // Nop means that no single instruction computes the operator. This holds for =, && and || and
    // their assignment forms. emitBinary reports an error on it, while emitAssign relies on it not
    // counting as an instruction that computes an int.
    default:
      return Opcode::Nop;
  }
}

// Whether an operator's instruction always computes an int: the bit operations (>>> excepted, whose
// result is a uint).
bool computesInt(Opcode opcode) {
  return opcode == Opcode::BitAnd || opcode == Opcode::BitOr || opcode == Opcode::BitXor || opcode == Opcode::LShift ||
         opcode == Opcode::RShift || opcode == Opcode::BitNot;
}

// Whether the value of `expression` is an int by the instruction that computes it.
bool computesInt(const Node* expression) {
  // Only the outermost operator counts: `a | 0` and `~a` qualify, but `(a | 0) + 1` does not,
  // because its last instruction is Add. A literal such as `5` is neither Unary nor Binary and
  // does not qualify either.
  if (expression->kind == NodeKind::Unary) return expression->op == TokenKind::BitNot && computesInt(Opcode::BitNot);
  return expression->kind == NodeKind::Binary && computesInt(arithmeticOpcode(expression->op));
}

// The conditional branch taken when the comparison `op` holds (or fails).
Opcode branchOpcode(TokenKind op, bool when) {
  // The failing form of an ordering test is its "not" branch and not the opposite comparison,
  // because of NaN. For `NaN < 1` with `when` false the branch must be taken: IfNlt does so, while
  // IfGe would fall through, since NaN >= 1 is false too.
  switch (op) {
    case TokenKind::Less:
      return when ? Opcode::IfLt : Opcode::IfNlt;
    case TokenKind::LessEqual:
      return when ? Opcode::IfLe : Opcode::IfNle;
    case TokenKind::Greater:
      return when ? Opcode::IfGt : Opcode::IfNgt;
    case TokenKind::GreaterEqual:
      return when ? Opcode::IfGe : Opcode::IfNge;
    // Equality has exact opposites even for NaN, so the negated operators simply swap the two
    // branches.
    case TokenKind::Equal:
      return when ? Opcode::IfEq : Opcode::IfNe;
    case TokenKind::NotEqual:
      return when ? Opcode::IfNe : Opcode::IfEq;
    case TokenKind::StrictEqual:
      return when ? Opcode::IfStrictEq : Opcode::IfStrictNe;
    case TokenKind::StrictNotEqual:
      return when ? Opcode::IfStrictNe : Opcode::IfStrictEq;
    // Nop tells emitCondition that the operator, for instance `in` or `instanceof`, has no branch
    // of its own. The value is then computed and tested for truth.
    default:
      return Opcode::Nop;
  }
}

}  // namespace

bool MethodGenerator::superAllowed() const {
  // A super access needs an instance of a class that has a base. The role test also turns down a
  // closure inside a method, whose register 0 need not hold the method's own object.
  return setup_.owner != nullptr && setup_.owner->base != nullptr && !setup_.isStatic &&
         (setup_.role == MethodRole::Method || setup_.role == MethodRole::InstanceInit);
}

// Tells whether a plain name still means the built-in one at this point, by ruling out in turn
// whatever could hide it: locals, an open `with`, locals of the enclosing functions, members of
// the class and script-level definitions. Callers replace the name by an instruction or a literal
// on the strength of a true answer, so a doubtful case has to give false.
bool MethodGenerator::isBuiltinName(const Node* identifier, const char* name) {
  if (identifier == nullptr || identifier->kind != NodeKind::Identifier || identifier->text != name) return false;
  // findLocal takes this flag by reference, but its value is not read here: an open `with` in this
  // method or in an enclosing one rejects the name by itself.
  bool crossesWith = false;
  if (findLocal(identifier->text, crossesWith) != nullptr || withDepth_ > 0) return false;
  // A closure sees the locals of the functions around it, so the whole chain is searched. A `with`
  // open in an outer function counts as well, because its object may have a property of this name.
  for (MethodGenerator* outer = parent_; outer != nullptr; outer = outer->parent_) {
    if (outer->findLocal(identifier->text, crossesWith) != nullptr || outer->withDepth_ > 0) return false;
  }
  if (setup_.owner != nullptr) {
    // The last argument chooses between instance members (false) and static ones (true). Both
    // kinds are visible to a bare name inside a class, so either one hides the built-in.
    if (setup_.owner->findByName(identifier->text, openNamespaces(), false) != nullptr) return false;
    if (setup_.owner->findByName(identifier->text, openNamespaces(), true) != nullptr) return false;
  }
  Member* definition = shared_.symbols.lookup(*context_, identifier->text);
  // Three outcomes leave the name built in: no definition, a public class, or a public definition
  // that has no syntax node. A script-level variable or function with a node hides it.
  return definition == nullptr || (definition->kind == MemberKind::Class && definition->name.ns.isPublic()) ||
         (definition->node == nullptr && definition->name.ns.isPublic());
}

// On success `result` holds the namespace; on failure it is not written. `report` silences only
// the final error, for callers that can go on with a qualifier computed at run time. Using private
// or protected outside a class is reported regardless.
bool MethodGenerator::qualifierNamespace(const Node* qualifier, NamespaceId& result, bool report) {
  if (qualifier->kind == NodeKind::ReservedNamespace) {
    const std::string& word = qualifier->text;
    if (word == "public") {
      result = NamespaceId::publicNamespace();
    } else if (word == "internal") {
      // internal depends on the context being compiled and not on a class, which is why it is
      // settled before the test for an owner.
      result = context_->internalNs;
    } else if (setup_.owner == nullptr) {
      error(qualifier, MessageId::AccessOutsideClass, {word});
      return false;
    } else {
      // Whatever reserved word is neither public, internal nor private is taken as protected, so
      // another reserved word would need a branch of its own above.
      result = word == "private" ? setup_.owner->privateNs : setup_.owner->protectedNs;
    }
    return true;
  }
  if (qualifier->kind == NodeKind::Identifier) {
    const Member* found = nullptr;
    if (setup_.owner != nullptr) {
      // Namespaces declared in a class are kept among its static members. The walk goes from the
      // class to its bases and stops after the first level with a match, so a declaration in the
      // subclass hides one in the base. The script-level definitions are asked last.
      for (const ClassSymbol* level = setup_.owner; level != nullptr && found == nullptr; level = level->base) {
        for (const Member* member : level->staticMembers) {
          if (member->kind == MemberKind::Namespace && member->name.name == qualifier->text) found = member;
        }
      }
    }
    if (found == nullptr) found = shared_.symbols.lookup(*context_, qualifier->text);
    // A name that resolves to something else, such as a variable holding a Namespace, is not a
    // known namespace. It falls through to the failure below, and emitQualifiedParts then
    // evaluates it as an expression.
    if (found != nullptr && found->kind == MemberKind::Namespace) {
      result = NamespaceId{block::ConstantKind::Namespace, found->namespaceValue, 0};
      return true;
    }
  }
  if (report) error(qualifier, MessageId::QualifierNotNamespace);
  return false;
}

// Binds a property name to one member when the type of the object is known, and otherwise gives a
// name to be looked up at run time. Only `type` is consulted, not a type known to the checks
// alone, so knowledge meant for the checks does not change the emitted name. `found` is written
// only on a match, so the caller must set it to null first.
std::uint32_t MethodGenerator::memberName(const ValueType& objectType, const std::string& name, Member** found) {
  if (objectType.type != nullptr) {
    Member* member = nullptr;
    if (objectType.isClassObject) {
      // For a class object the bases are searched here level by level, and the nearest static
      // member of the name wins.
      for (const ClassSymbol* level = objectType.type; level != nullptr && member == nullptr; level = level->base) {
        member = level->findByName(name, openNamespaces(), true);
      }
    } else {
      member = objectType.type->findByName(name, openNamespaces(), false);
    }
    if (member != nullptr) {
      if (found != nullptr) *found = member;
      return shared_.names.qualified(member->name);
    }
  }
  return openName(name);
}

// Builds the multiname for `ns::name` and emits the parts that are known only at run time.
// `pushed` is increased by one for each value left on the stack. The namespace must go below the
// name, since the instruction that uses the multiname takes them in that order.
std::uint32_t MethodGenerator::emitQualifiedParts(const Node* name, bool attribute, int& pushed) {
  using block::ConstantKind;
  using block::Multiname;
  block::PoolBuilder& pool = shared_.names.pool();
  const Node* qualifier = name->child(0);
  const Node* local = name->child(1);
  // The namespace: '*' is any namespace, a known namespace is named in the multiname, any
  // other qualifier is a Namespace value that the code computes.
  std::optional<std::uint32_t> ns;
  NamespaceId known;
  if (qualifier->kind == NodeKind::Wildcard) {
    // Zero is a real answer, meaning any namespace, so a namespace left to run time is recognised
    // by an empty optional and not by zero.
    ns = 0;
  } else if (qualifierNamespace(qualifier, known, qualifier->kind == NodeKind::ReservedNamespace)) {
    ns = shared_.names.namespaceIndex(known);
  } else {
    // The qualifier is evaluated to a Namespace value, and `ns` stays empty to select one of the
    // run-time forms below.
    emitExpression(qualifier);
    ++pushed;
  }
  if (name->has(NodeFlag::Computed)) {
    emitExpression(local);
    ++pushed;
    // With both parts computed the multiname carries neither of them; the two values on the stack
    // supply everything.
    if (!ns) return pool.multinameIndex(Multiname::of(attribute ? ConstantKind::RtQNameLateAttribute : ConstantKind::RtQNameLate, 0, 0, 0));
    // A computed name in any namespace cannot be expressed by the late form below, which needs a
    // real namespace in its set. The error is recorded and an index is still returned, so that
    // generation can go on.
    if (*ns == 0) error(name, MessageId::ComputedNameNamespace);
    // A late multiname takes a set of namespaces and not a single one, so the known namespace is
    // wrapped in a set of one.
    const std::uint32_t set = pool.namespaceSetIndex({*ns});
    return pool.multinameIndex(
        Multiname::of(attribute ? ConstantKind::MultinameLateAttribute : ConstantKind::MultinameLate, 0, 0, set));
  }
  // Text index 0 stands for any name. `*::*` therefore becomes a QName with both parts 0, the same
  // multiname that emitNameParts gives for a lone `*`.
  const std::uint32_t text = local->kind == NodeKind::Wildcard ? 0 : pool.stringIndex(local->text);
  if (!ns) return pool.multinameIndex(Multiname::of(attribute ? ConstantKind::RtQNameAttribute : ConstantKind::RtQName, 0, text, 0));
  return pool.multinameIndex(Multiname::of(attribute ? ConstantKind::QNameAttribute : ConstantKind::QName, *ns, text, 0));
}

// Gives the multiname for the part after the dot, with the object already on the stack. Run-time
// parts are pushed above the object and counted in `pushed`, which is added to and not reset, so
// the caller starts it at zero.
std::uint32_t MethodGenerator::emitNameParts(const Node* name, const ValueType& objectType, Member** found,
                                             int& pushed) {
  using block::ConstantKind;
  using block::Multiname;
  block::PoolBuilder& pool = shared_.names.pool();
  switch (name->kind) {
    case NodeKind::Identifier: {
      Member* member = nullptr;
      const std::uint32_t index = memberName(objectType, name->text, &member);
      // Only a name without a matching member needs this check; one that was bound above is known
      // to be declared.
      if (member == nullptr) checkDeclared(objectType, name);
      if (found != nullptr && member != nullptr) *found = member;
      return index;
    }
    case NodeKind::Wildcard:
      // Any name in any namespace: XML children of every kind.
      return pool.multinameIndex(Multiname::of(ConstantKind::QName, 0, 0, 0));
    case NodeKind::QualifiedName:
      return emitQualifiedParts(name, false, pushed);
    case NodeKind::AttributeName: {
      const Node* attribute = name->child(0);
      // `@[key]` leaves its name on the stack and fixes only the namespaces. The remaining forms
      // are `@*`, `@ns::name` and plain `@name`, tested in that order.
      if (name->has(NodeFlag::Computed)) {
        emitExpression(attribute);
        ++pushed;
        return pool.multinameIndex(Multiname::of(ConstantKind::MultinameLateAttribute, 0, 0, openSet()));
      }
      if (attribute->kind == NodeKind::Wildcard) return pool.multinameIndex(Multiname::of(ConstantKind::QNameAttribute, 0, 0, 0));
      if (attribute->kind == NodeKind::QualifiedName) return emitQualifiedParts(attribute, true, pushed);
      return pool.multinameIndex(
          Multiname::of(ConstantKind::MultinameAttribute, 0, pool.stringIndex(attribute->text), openSet()));
    }
    default:
      // The caller still needs a name to finish its instruction, so one is returned after the
      // error is reported.
      error(name, MessageId::NotAPropertyName);
      return openName("");
  }
}

// Describes where a target lives, so that reads, writes, calls and deletes can share the same
// steps: emitReferenceBase pushes what the access needs and emitAccess carries it out. For a
// property, the object and key are only recorded as nodes here; their code comes later, which lets
// the caller decide when they are evaluated.
MethodGenerator::Reference MethodGenerator::referenceOf(const Node* target, bool forWrite) {
  Reference reference;
  switch (target->kind) {
    case NodeKind::Identifier:
      return resolveIdentifier(target, forWrite);
    case NodeKind::QualifiedName:
    case NodeKind::AttributeName: {
      // A name looked up on the scope chain; its namespace and name must be known here.
      const bool computed = target->has(NodeFlag::Computed) ||
                            (target->kind == NodeKind::AttributeName && target->child(0)->has(NodeFlag::Computed));
      NamespaceId ns;
      const Node* qualified = target->kind == NodeKind::AttributeName ? target->child(0) : target;
      // A plain `@name` has no qualifier to resolve and `*` needs none, so qualifierNamespace is
      // asked only about a real qualifier.
      const bool knownNamespace = qualified->kind != NodeKind::QualifiedName ||
                                  qualified->child(0)->kind == NodeKind::Wildcard ||
                                  qualifierNamespace(qualified->child(0), ns);
      if (computed || !knownNamespace) {
        // This error is for a computed name. When the namespace is the unknown part, no second
        // error is added here.
        if (knownNamespace) error(target, MessageId::UnsupportedQualifiedName);
        reference.name = openName("");
        return reference;
      }
      // The count can be dropped: with a known namespace and no computed name, emitNameParts
      // pushes nothing.
      int pushed = 0;
      reference.name = emitNameParts(target, ValueType{}, nullptr, pushed);
      return reference;
    }
    case NodeKind::Member:
      // A dotted name such as `a.b.C` parses like property access, so the package reading has to
      // be tried first. Otherwise `a` would be evaluated as an object.
      if (Member* definition = packageReference(target)) {
        reference.name = shared_.names.qualified(definition->name);
        reference.member = definition;
        reference.type = typeOfMember(definition);
        // Recording the class lets `new`, `is` and `as` use its name and type directly.
        if (definition->kind == MemberKind::Class) reference.classObject = definition->classValue;
        return reference;
      }
      reference.kind = target->child(0)->kind == NodeKind::Super ? Reference::Kind::Super : Reference::Kind::Property;
      reference.object = target->child(0);
      reference.key = target->child(1);
      return reference;
    case NodeKind::Index:
      reference.kind = target->child(0)->kind == NodeKind::Super ? Reference::Kind::Super : Reference::Kind::Property;
      reference.object = target->child(0);
      reference.key = target->child(1);
      // The key between brackets is an expression whose value becomes the name, so
      // emitReferenceBase has to push it.
      reference.late = true;
      return reference;
    default:
      error(target, MessageId::NotAssignable);
      // After the error a property reference without a key is returned. emitReferenceBase
      // evaluates the target as the object and uses a stand-by name, which keeps the later steps
      // working.
      reference.kind = Reference::Kind::Property;
      reference.object = target;
      reference.late = false;
      reference.key = nullptr;
      return reference;
  }
}

// Pushes whatever must lie under the value for an access and returns how many stack entries that
// takes; compound assignment passes the number to duplicateBase. For a property it also fills in
// `name`, `member` and `type`, so it must run before emitAccess and before checks that depend on
// the member.
int MethodGenerator::emitReferenceBase(Reference& reference) {
  switch (reference.kind) {
    case Reference::Kind::Register:
      return 0;
    case Reference::Kind::Slot:
      code().emit(Opcode::GetScopeObject, reference.scopeIndex);
      return 1;
    case Reference::Kind::SelfName:
      // The probe counts as two stack entries, where the plain lookup takes one. duplicateBase
      // depends on the difference.
      if (reference.probesWith) {
        emitWithProbe(reference);
        return 2;
      }
      code().emit(Opcode::GetOuterScope, reference.index);
      return 1;
    case Reference::Kind::Named:
      if (reference.probesWith) {
        emitWithProbe(reference);
        return 2;
      }
      // A member of the current object needs no scope search: register 0 already holds the
      // receiver.
      if (reference.viaThis) {
        code().emit(Opcode::GetLocal0);
      } else {
        // The strict search throws when the name is not found; the other one falls back to the
        // global object. `typeof` clears `strict` for that reason.
        code().emit(reference.strict ? Opcode::FindPropStrict : Opcode::FindProperty, reference.name);
      }
      return 1;
    case Reference::Kind::Property:
    case Reference::Kind::Super: {
      ValueType objectType;
      // The error does not stop generation, which is why the owner is tested for null again just
      // below.
      if (reference.kind == Reference::Kind::Super && !superAllowed()) {
        error(reference.object, MessageId::MisplacedSuper);
      }
      if (reference.kind == Reference::Kind::Super) {
        // `super` names the same object as `this`. What differs is the lookup, which starts at the
        // base class and is done by the Super instructions in emitAccess and emitCall.
        code().emit(Opcode::GetLocal0);
        if (setup_.owner != nullptr) objectType.type = setup_.owner->base;
      } else {
        objectType = emitExpression(reference.object);
      }
      if (reference.late) {
        // The object has been evaluated already and the key comes second, which keeps the source
        // order of side effects.
        const ValueType keyType = emitExpression(reference.key);
        // An element of a typed vector, for the checks.
        const ClassSymbol* vector = objectType.isClassObject ? nullptr : objectType.staticType();
        if (vector != nullptr && vector->appliedTo != nullptr && keyType.staticType() != nullptr &&
            (isBuiltinClass(keyType.staticType(), "int") || isBuiltinClass(keyType.staticType(), "uint") ||
             isBuiltinClass(keyType.staticType(), "Number"))) {
          // With a numeric key the element type of the vector is known, so for a vector of int the
          // value read from `v[0]` can be checked as an int. A String key may name an ordinary
          // property such as `length` and gets no such type.
          reference.checkedType = vector->typeArgument.type;
        }
        reference.name =
            reference.kind == Reference::Kind::Super ? shared_.names.lateInSet(openSet()) : publicLateName();
        // The object and the key.
        return 2;
      }
      int pushed = 0;
      // A null key comes from a target that referenceOf has already rejected.
      reference.name = reference.key == nullptr ? openName("")
                                                : emitNameParts(reference.key, objectType, &reference.member, pushed);
      if (reference.member != nullptr) reference.type = typeOfMember(reference.member);
      // The object plus its run-time name parts: 1 for `o.x`, 2 when the namespace is computed,
      // and 3 when both namespace and name are computed.
      return 1 + pushed;
    }
  }
  return 0;
}

// Compound assignments and updates use the base twice, once to read and once to store, but must
// evaluate it once: `f().x += 1` may call f a single time. With a count of 0, a register, nothing
// is emitted.
void MethodGenerator::duplicateBase(int count) {
  if (count == 1) {
    code().emit(Opcode::Dup);
    return;
  }
  // The values are stored from the top down and pushed twice from the bottom up.
  std::vector<std::uint32_t> saved;
  // For a base of object and key, the key is on top and is saved first, then the object. Each
  // reversed round pushes object then key, so the stack ends as object, key, object, key.
  for (int i = 0; i < count; ++i) {
    saved.push_back(takeTemporary());
    emitSetLocal(saved.back());
  }
  for (int round = 0; round < 2; ++round) {
    for (auto reg = saved.rbegin(); reg != saved.rend(); ++reg) emitGetLocal(*reg);
  }
  // Temporaries are given back in the opposite order to the one they were taken in.
  for (auto reg = saved.rbegin(); reg != saved.rend(); ++reg) releaseTemporary(*reg);
}

ValueType MethodGenerator::valueOf(const Reference& reference) {
  // The reference is to a class, so its value is the class itself and not an instance of it.
  if (reference.classObject != nullptr) return ValueType{reference.classObject, true};
  // A method or function read as a value is a Function (for the checks: the code stays untyped).
  const Member* member = reference.member;
  if (member != nullptr && (member->kind == MemberKind::Method || member->kind == MemberKind::Function)) {
    return ValueType{nullptr, false, builtin("Function")};
  }
  return ValueType{reference.type.type, false, reference.checkedType};
}

// Carries out the read or write. The entries pushed by emitReferenceBase must be on the stack,
// with the value on top of them for a write. A read replaces the base by one value; a write
// consumes both.
ValueType MethodGenerator::emitAccess(const Reference& reference, Access access) {
  const bool get = access == Access::Get;
  switch (reference.kind) {
    case Reference::Kind::Register:
      if (get) {
        emitGetLocal(reference.index);
      } else {
        // A register has no declared type at run time, so the conversion to the variable's type
        // has to be emitted before the store. It is skipped only when the value is known to be an
        // int and the variable is an int; `n = a | 0` with `n` a Number is still converted.
        if (access != Access::SetInt || !isBuiltinClass(reference.type.type, "int")) emitCoerce(reference.type);
        emitSetLocal(reference.index);
      }
      break;
    case Reference::Kind::Slot:
      code().emit(get ? Opcode::GetSlot : Opcode::SetSlot, reference.index);
      break;
    case Reference::Kind::Named:
    case Reference::Kind::Property:
    case Reference::Kind::SelfName:
      code().emit(get ? Opcode::GetProperty : Opcode::SetProperty, reference.name);
      break;
    case Reference::Kind::Super:
      code().emit(get ? Opcode::GetSuper : Opcode::SetSuper, reference.name);
      break;
  }
  return valueOf(reference);
}

// Store instructions consume their value, so an expression whose value is also wanted saves it
// first. The caller owns the temporary until storeThenPushKept releases it.
std::uint32_t MethodGenerator::keepCopyOfTop() {
  const std::uint32_t kept = takeTemporary();
  code().emit(Opcode::Dup);
  emitSetLocal(kept);
  return kept;
}

// `kept` is empty when the result is discarded, and the stack then ends without a value. Otherwise
// the saved copy is pushed after the store.
void MethodGenerator::storeThenPushKept(const Reference& reference, std::optional<std::uint32_t> kept, Access store) {
  emitAccess(reference, store);
  if (kept) {
    emitGetLocal(*kept);
    releaseTemporary(*kept);
  }
}

// Expects the first operand on the stack and leaves one value on either path. The branch consumes
// the duplicate; if it is taken, the original remains as the result, and if not, it is popped and
// the second operand replaces it. So `0 || 5` gives 5, and `0 && f()` gives 0 without calling f.
// The returned type is that of the second operand alone.
ValueType MethodGenerator::emitShortCircuit(TokenKind op, const Node* second) {
  const CodeLabel end = code().newLabel();
  code().emit(Opcode::Dup);
  code().emitBranch(op == TokenKind::LogicalAnd || op == TokenKind::LogicalAndAssign ? Opcode::IfFalse : Opcode::IfTrue,
                    end);
  code().emit(Opcode::Pop);
  const ValueType type = emitExpression(second);
  bindLabel(end);
  return type;
}

// Recognises `a.b.C` as a definition in package `a.b`. Returns null for anything that must be read
// as ordinary property access, including a chain with something other than plain names in it.
Member* MethodGenerator::packageReference(const Node* expression) {
  if (expression->kind != NodeKind::Member) return nullptr;
  const Node* name = expression->child(1);
  if (name == nullptr || name->kind != NodeKind::Identifier) return nullptr;
  // Spell the object as a dotted name made of plain identifiers.
  std::string prefix;
  const Node* object = expression->child(0);
  std::vector<const Node*> parts;
  while (object != nullptr && object->kind == NodeKind::Member && object->child(1) != nullptr &&
         object->child(1)->kind == NodeKind::Identifier) {
    // The parts are met from right to left, so the join below walks them backwards: for `a.b.c.D`
    // the list is c, b, the object ends as a, and the prefix becomes `a.b.c`.
    parts.push_back(object->child(1));
    object = object->child(0);
  }
  if (object == nullptr || object->kind != NodeKind::Identifier) return nullptr;
  prefix = object->text;
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) prefix += "." + (*part)->text;
  if (!shared_.symbols.isPackage(prefix)) return nullptr;
  // A variable of that name hides the package.
  bool crossesWith = false;
  // Only the first word can be a variable; the others would be its properties.
  if (findLocal(object->text, crossesWith) != nullptr) return nullptr;
  return shared_.types.findQualified(*context_, prefix + "." + name->text);
}

ValueType MethodGenerator::emitIdentifier(const Node* identifier) {
  // `undefined`, `NaN` and `Infinity` are ordinary names that a program can define for itself, so
  // they become constants only when nothing hides them.
  if (isBuiltinName(identifier, "undefined")) {
    code().emit(Opcode::PushUndefined);
    return {};
  }
  if (isBuiltinName(identifier, "NaN") || isBuiltinName(identifier, "Infinity")) {
    double value = 0;
    // numberOf supplies the value for these two names. Its success flag adds nothing, since
    // isBuiltinName has just accepted the name.
    static_cast<void>(ConstantFolder::numberOf(identifier, value));
    emitNumber(value);
    return ValueType{builtin("Number"), false};
  }
  Reference reference = resolveIdentifier(identifier, false);
  // A constant is tried before any code is emitted, so a miss leaves the stack as it was and the
  // normal read follows.
  if (const std::optional<ValueType> constant = emitOwnClassConstant(reference)) return *constant;
  // GetLex is a strict scope search and a property read in one instruction, so it fits only a name
  // that needs exactly that. A name reached through `this`, one behind a `with` probe and a
  // non-strict one take the two steps below.
  if (reference.kind == Reference::Kind::Named && !reference.viaThis && reference.strict && !reference.probesWith) {
    if (reference.classObject != nullptr) {
      emitClassObject(reference.classObject, reference.name);
    } else {
      code().emit(Opcode::GetLex, reference.name);
    }
    return valueOf(reference);
  }
  emitReferenceBase(reference);
  return emitAccess(reference, Access::Get);
}

// Finds the static member meant by `C.X`, but only when `C` is certain to be that class. A null
// result means "not certain" as well as "not there", and callers then emit the normal access.
// Without a table of class constants there is nothing to replace, so the search is not begun.
const Member* MethodGenerator::staticMemberByClassName(const Node* member) {
  const Node* object = member->child(0);
  const Node* key = member->child(1);
  // Inside `with` an object may have a property of the name: the scope search asks it first.
  if (shared_.classConstants == nullptr || insideWith() || object == nullptr || key == nullptr ||
      object->kind != NodeKind::Identifier || key->kind != NodeKind::Identifier) {
    return nullptr;
  }
  // The object must be the class itself, found as emitIdentifier finds a class: a name that the
  // script-level definitions give as one class (so that resolving it reports nothing), which no
  // local or member hides.
  bool ambiguous = false;
  const Member* definition = shared_.symbols.lookup(*context_, object->text, &ambiguous);
  if (definition == nullptr || ambiguous || definition->kind != MemberKind::Class) return nullptr;
  const Reference reference = resolveIdentifier(object, false);
  // The scope search for the name must be a plain one that ends at a class. A name bound to
  // `this`, a `with` probe, a non-strict search or a value that is no class would make the static
  // answer unreliable.
  if (reference.kind != Reference::Kind::Named || reference.viaThis || !reference.strict || reference.probesWith ||
      reference.classObject == nullptr) {
    return nullptr;
  }
  return reference.classObject->findByName(key->text, openNamespaces(), true);
}

// Replaces a read of `C.X` by its literal. Nothing is emitted when no constant is found, so
// emitMember can go on as if this had not been tried.
std::optional<ValueType> MethodGenerator::emitClassConstant(const Node* member) {
  const Member* constant = staticMemberByClassName(member);
  const FoldedConstant* folded = constant != nullptr ? shared_.classConstants->find(constant) : nullptr;
  if (folded == nullptr) return std::nullopt;
  emitFoldedConstant(*folded);
  return ValueType{constant->type.type, false};
}

std::optional<ValueType> MethodGenerator::emitConstantCall(const Node* call, bool discard) {
  const Node* callee = call->child(0);
  // The single child is the callee itself, so the call has no arguments. A call with arguments is
  // left alone, because their side effects would be lost.
  if (call->children.size() != 1 || callee == nullptr || callee->kind != NodeKind::Member) return std::nullopt;
  const Member* method = staticMemberByClassName(callee);
  const FoldedConstant* folded = method != nullptr ? shared_.classConstants->findResult(method) : nullptr;
  if (folded == nullptr) return std::nullopt;
  // A discarded call leaves nothing to do: the method only returns its literal.
  if (!discard) emitFoldedConstant(*folded);
  // The type is returned even when nothing was pushed. That matters to emitCall, which uses it as
  // a sign that the call is done and skips its own stack clean-up.
  return ValueType{method->type.type, false};
}

// Does for a bare name what emitClassConstant does for `C.X`. The member has to be static and
// belong to the class being compiled or to one of its bases, and findInOwnClass decides whether it
// may be replaced there.
std::optional<ValueType> MethodGenerator::emitOwnClassConstant(const Reference& reference) {
  const Member* member = reference.member;
  if (shared_.classConstants == nullptr || insideWith() || reference.kind != Reference::Kind::Named ||
      member == nullptr || !member->isStatic || member->owner == nullptr || setup_.owner == nullptr ||
      !(setup_.owner == member->owner || setup_.owner->isSubclassOf(member->owner))) {
    return std::nullopt;
  }
  const FoldedConstant* folded = shared_.classConstants->findInOwnClass(member);
  if (folded == nullptr) return std::nullopt;
  emitFoldedConstant(*folded);
  return ValueType{member->type.type, false};
}

void MethodGenerator::emitFoldedConstant(const FoldedConstant& constant) {
  // The literal of the declared type, as a read of the typed slot gives it.
  switch (constant.form) {
    case FoldedConstant::Form::Int:
      emitInt(static_cast<std::int32_t>(constant.value));
      break;
    case FoldedConstant::Form::Uint:
      // An unsigned instruction is needed because the range goes beyond int: 4294967295 is exact
      // in the double that carries it, but would not fit an int literal.
      code().emit(Opcode::PushUint, shared_.names.pool().uintIndex(static_cast<std::uint32_t>(constant.value)));
      break;
    case FoldedConstant::Form::Number:
      // NaN has an instruction of its own and needs no entry in the constant pool.
      if (std::isnan(constant.value)) {
        code().emit(Opcode::PushNaN);
      } else {
        // A whole value is pushed as a double too, so a Number constant of 3 stays a Number
        // instead of turning into an int literal.
        code().emit(Opcode::PushDouble, shared_.names.pool().doubleIndex(constant.value));
      }
      break;
    case FoldedConstant::Form::Boolean:
      code().emit(constant.value != 0 ? Opcode::PushTrue : Opcode::PushFalse);
      break;
  }
}

ValueType MethodGenerator::emitMember(const Node* member) {
  if (const std::optional<ValueType> constant = emitClassConstant(member)) return *constant;
  Reference reference = referenceOf(member, false);
  // Here a named reference is a definition found through its package, and one GetLex reads it
  // without a base.
  if (reference.kind == Reference::Kind::Named) {
    code().emit(Opcode::GetLex, reference.name);
    return valueOf(reference);
  }
  emitReferenceBase(reference);
  return emitAccess(reference, Access::Get);
}

// Emits the arguments from left to right, one stack value for each, and returns their number.
// `first` is 1 for calls and constructions, where child 0 is the callee. The count goes into the
// call instruction and must match what was pushed.
int MethodGenerator::emitArguments(const Node* call, std::size_t first, std::vector<ValueType>* types) {
  int count = 0;
  for (std::size_t i = first; i < call->children.size(); ++i) {
    const ValueType type = emitExpression(call->children[i]);
    if (types != nullptr) types->push_back(type);
    ++count;
  }
  return count;
}

bool MethodGenerator::conversionCall(const Node* call) {
  const Node* callee = call->child(0);
  // Two children are the callee and one argument. `int()` or a call with more arguments is left to
  // the ordinary path.
  if (call->children.size() != 2 || callee == nullptr || callee->kind != NodeKind::Identifier) return false;
  static constexpr std::pair<const char*, Opcode> kConversions[] = {{"int", Opcode::ConvertI},
                                                                    {"uint", Opcode::ConvertU},
                                                                    {"Number", Opcode::ConvertD},
                                                                    {"String", Opcode::ConvertS},
                                                                    {"Boolean", Opcode::ConvertB}};
  for (const auto& [name, opcode] : kConversions) {
    // A program's own function or variable called `int` must still be called, so the spelling
    // alone is not enough. Nothing has been emitted when the answer is false.
    if (callee->text != name || !isBuiltinName(callee, name)) continue;
    emitExpression(call->child(1));
    code().emit(opcode);
    return true;
  }
  return false;
}

// Leaves one value on the stack, or none when `discard` is set. The special forms are tried first:
// super(...), a method with a constant result, a conversion and an intrinsic. The rest becomes a
// call by name when there is a receiver, or a call of a function value.
ValueType MethodGenerator::emitCall(const Node* call, bool discard) {
  const Node* callee = call->child(0);
  ValueType result;
  auto finishValue = [&](bool pushed) {
    // Evens out the stack: an unwanted value is popped, and a wanted value that the instruction
    // does not produce becomes undefined.
    if (discard && pushed) code().emit(Opcode::Pop);
    if (!discard && !pushed) code().emit(Opcode::PushUndefined);
  };
  auto resultOf = [&](const Member* member) {
    // The declared result of a method may be used by the generated code, while that of a function
    // is kept for the checks only. A class called with one argument, `C(x)`, is a cast and has the
    // type C.
    if (member != nullptr && member->kind == MemberKind::Method) result.type = member->type.type;
    if (member != nullptr && member->kind == MemberKind::Function) result.checkedType = member->type.type;
    if (member != nullptr && member->kind == MemberKind::Class && call->children.size() == 2) {
      result.type = member->classValue;
    }
  };
  // Calls the function value on the stack with a null receiver.
  auto callFunctionValue = [&]() -> ValueType {
    // The Call instruction expects the function, then the receiver, then the arguments, so the
    // null has to be pushed before the arguments are evaluated.
    code().emit(Opcode::PushNull);
    const int count = emitArguments(call, 1);
    code().emit(Opcode::Call, static_cast<std::uint32_t>(count));
    finishValue(true);
    return {};
  };
  if (callee->kind == NodeKind::Super) {
    // The base constructor may be called only from an instance initialiser of a class with a base.
    // After the error the call is still emitted, so the stack stays balanced.
    if (setup_.role != MethodRole::InstanceInit || !superAllowed()) {
      error(callee, MessageId::MisplacedSuperCall);
    }
    code().emit(Opcode::GetLocal0);
    const int count = emitArguments(call, 1);
    code().emit(Opcode::ConstructSuper, static_cast<std::uint32_t>(count));
    // ConstructSuper produces no value, so undefined is pushed if the expression is used as one.
    finishValue(false);
    return {};
  }
  if (const std::optional<ValueType> constant = emitConstantCall(call, discard)) return *constant;
  if (conversionCall(call)) {
    result.type = builtin(callee->text.c_str());
    finishValue(true);
    return result;
  }
  if (callee->kind == NodeKind::Identifier || callee->kind == NodeKind::Member || callee->kind == NodeKind::Index ||
      callee->kind == NodeKind::QualifiedName) {
    Reference reference = referenceOf(callee, false);
    if (reference.member != nullptr) {
      // Domain-memory intrinsics are instructions, not calls.
      if (const std::optional<Intrinsic> intrinsic = intrinsicOf(reference.member->name)) {
        const int count = emitArguments(call, 1);
        if (count != intrinsic->arguments) {
          error(call, MessageId::IntrinsicArguments,
                {intrinsic->name, std::to_string(intrinsic->arguments), intrinsic->arguments == 1 ? "argument" : "arguments"});
          // The arguments are already on the stack when the wrong count is noticed. They are
          // popped one by one so that the code after the error sees the expected depth.
          for (int i = 0; i < count; ++i) code().emit(Opcode::Pop);
          finishValue(false);
          return {};
        }
        code().emit(intrinsic->opcode);
        // An empty result type marks an intrinsic that only stores and leaves nothing on the
        // stack.
        const bool pushed = *intrinsic->resultType != '\0';
        finishValue(pushed);
        return pushed ? ValueType{builtin(intrinsic->resultType), false} : ValueType{};
      }
    }
    // A function held in a variable (or the function expression's own name) is called with no receiver.
    if (reference.kind == Reference::Kind::Register || reference.kind == Reference::Kind::Slot ||
        (reference.kind == Reference::Kind::SelfName && !reference.probesWith)) {
      emitReferenceBase(reference);
      emitAccess(reference, Access::Get);
      return callFunctionValue();
    }
    // The base stays under the arguments and serves as the receiver, which is how `o.f(x)` runs
    // with `this` set to `o`. It must be pushed before the arguments.
    emitReferenceBase(reference);
    std::vector<ValueType> arguments;
    const int count = emitArguments(call, 1, &arguments);
    checkArguments(reference.member, call, arguments);
    const bool isSuper = reference.kind == Reference::Kind::Super;
    // The void forms leave nothing on the stack, so neither branch needs a Pop or finishValue.
    if (discard) {
      code().emit(isSuper ? Opcode::CallSuperVoid : Opcode::CallPropVoid, reference.name,
                  static_cast<std::uint32_t>(count));
    } else {
      code().emit(isSuper ? Opcode::CallSuper : Opcode::CallProperty, reference.name,
                  static_cast<std::uint32_t>(count));
    }
    resultOf(reference.member);
    return result;
  }
  // The callee is itself the result of some other expression, as in `f()(x)`.
  emitExpression(callee);
  return callFunctionValue();
}

ValueType MethodGenerator::emitNew(const Node* creation) {
  const Node* constructor = creation->child(0);
  // A type such as `Vector.<int>` has to be built at run time, so the class value is pushed first
  // and Construct is applied to it.
  if (constructor->kind == NodeKind::TypeApply) {
    const ValueType vector = emitTypeApply(constructor);
    const int count = emitArguments(creation, 1);
    code().emit(Opcode::Construct, static_cast<std::uint32_t>(count));
    return ValueType{vector.type, false};
  }
  if (constructor->kind == NodeKind::Identifier || constructor->kind == NodeKind::Member ||
      constructor->kind == NodeKind::QualifiedName) {
    Reference reference = referenceOf(constructor, false);
    // ConstructProp finds the class by name on the base object. A class held in a register or slot
    // has no such name, and neither has a function's own name without a `with` probe; those are
    // read as values further down.
    if (reference.kind != Reference::Kind::Register && reference.kind != Reference::Kind::Slot &&
        reference.kind != Reference::Kind::Super &&
        (reference.kind != Reference::Kind::SelfName || reference.probesWith)) {
      emitReferenceBase(reference);
      std::vector<ValueType> arguments;
      const int count = emitArguments(creation, 1, &arguments);
      checkConstructorArguments(reference.classObject, creation, arguments);
      code().emit(Opcode::ConstructProp, reference.name, static_cast<std::uint32_t>(count));
      // When the name is not known to be a class, classObject is null and the result has no known
      // type.
      return ValueType{reference.classObject, false};
    }
  }
  emitExpression(constructor);
  const int count = emitArguments(creation, 1);
  code().emit(Opcode::Construct, static_cast<std::uint32_t>(count));
  return {};
}

void MethodGenerator::checkWritable(const Reference& reference, const Node* at) {
  // With a `with` probe the assignment may reach a property of that object, so it cannot be
  // refused here.
  if (reference.kind == Reference::Kind::SelfName && !reference.probesWith) {
    error(at, MessageId::FunctionSelfNameAssigned, {at->text});
    return;
  }
  const Member* member = reference.member;
  // Without a known member the target is dynamic or not yet resolved, and nothing can be said
  // about it.
  if (member == nullptr) return;
  if (member->kind == MemberKind::Const || member->kind == MemberKind::Class || member->kind == MemberKind::Namespace) {
    error(at, MessageId::ConstantAssigned, {member->name.name});
  } else if (member->kind == MemberKind::Method || member->kind == MemberKind::Function) {
    error(at, MessageId::MethodAssigned, {member->name.name});
  }
}

// Evaluates the base, then the value, then stores. For `o.x += 2` with `o.x` equal to 1 the stack
// goes: o; o o; o 1; o 1 2; o 3; and the store consumes both. `discard` leaves out the copy that
// would give the assignment its value.
ValueType MethodGenerator::emitAssign(const Node* assign, bool discard) {
  Reference reference = referenceOf(assign->child(0), true);
  checkWritable(reference, assign->child(0));
  const int baseCount = emitReferenceBase(reference);
  // This check has to follow emitReferenceBase, which is what finds the member of a property;
  // checkWritable above ran before that.
  checkPropertyWritable(reference, assign->child(0));
  std::optional<std::uint32_t> result;
  ValueType type;
  // A value that is an int by its instruction goes into an int register as it is.
  const bool storesInt = assign->op == TokenKind::Assign ? computesInt(assign->child(1))
                                                         : computesInt(arithmeticOpcode(assign->op));
  if (assign->op == TokenKind::Assign) {
    type = emitExpression(assign->child(1));
    checkCoercion(type, storedType(reference), assign->child(1));
  } else if (assign->op == TokenKind::LogicalAndAssign || assign->op == TokenKind::LogicalOrAssign) {
    // One copy of the base is used up by the read, the other stays underneath for the store.
    duplicateBase(baseCount);
    emitAccess(reference, Access::Get);
    // The place keeps its value or takes the second operand's.
    const ValueType second = emitShortCircuit(assign->op, assign->child(1));
    checkCoercion(second, storedType(reference), assign->child(1));
  } else {
    duplicateBase(baseCount);
    const ValueType current = emitAccess(reference, Access::Get);
    const ValueType operand = emitExpression(assign->child(1));
    const Opcode opcode = arithmeticOpcode(assign->op);
    code().emit(opcode);
    checkCoercion(operatorResult(opcode, current, operand), storedType(reference), assign);
  }
  // The copy is taken before the store converts anything: `(n = 3.7)` with `n` an int stores 3 and
  // yields 3.7.
  if (!discard) result = keepCopyOfTop();
  storeThenPushKept(reference, result, storesInt ? Access::SetInt : Access::Set);
  // Only a plain assignment sets the type; the value of a compound one is handed on as untyped.
  return type;
}

// Handles ++ and --. A variable in a register is changed in place when the old value is not
// needed; everything else goes through read, change and store.
ValueType MethodGenerator::emitUpdate(const Node* expression, bool prefix, bool discard) {
  const bool increment = expression->op == TokenKind::PlusPlus;
  Reference reference = referenceOf(expression->child(0), true);
  checkWritable(reference, expression->child(0));
  // Decided from the type known before the base is emitted. A property whose type is filled in
  // only by emitReferenceBase takes the Number path.
  const bool isInt = isBuiltinClass(reference.type.type, "int");
  // A postfix update whose value is used is excluded, because it must yield the value from before
  // the change.
  if (reference.kind == Reference::Kind::Register && (discard || prefix)) {
    checkUpdatable(reference, expression);
    if (isInt) {
      code().emit(increment ? Opcode::IncLocalI : Opcode::DecLocalI, reference.index);
    } else {
      code().emit(increment ? Opcode::IncLocal : Opcode::DecLocal, reference.index);
      // IncLocal and DecLocal leave a Number in the register, which must return to the variable's
      // declared type. A uint at 4294967295 becomes 4294967296 and is converted back to 0. An
      // untyped or Number variable can keep the result as it is.
      if (!reference.type.isAny() && !isBuiltinClass(reference.type.type, "Number")) {
        emitGetLocal(reference.index);
        emitCoerce(reference.type);
        emitSetLocal(reference.index);
      }
    }
    if (!discard) emitGetLocal(reference.index);
    return ValueType{isInt ? builtin("int") : builtin("Number"), false};
  }
  const int baseCount = emitReferenceBase(reference);
  checkPropertyWritable(reference, expression->child(0));
  checkUpdatable(reference, expression);
  duplicateBase(baseCount);
  emitAccess(reference, Access::Get);
  // The conversion comes before the copy for the postfix form, so `s++` on the string "5" yields
  // the number 5 and not the string.
  if (!isInt) code().emit(Opcode::ConvertD);
  std::optional<std::uint32_t> result;
  // The postfix form keeps the value before the change and the prefix form the one after it: with
  // i at 5 both store 6, but `i++` yields 5 and `++i` yields 6.
  if (!discard && !prefix) result = keepCopyOfTop();
  if (isInt) {
    code().emit(increment ? Opcode::IncrementI : Opcode::DecrementI);
  } else {
    code().emit(increment ? Opcode::Increment : Opcode::Decrement);
  }
  if (!discard && prefix) result = keepCopyOfTop();
  storeThenPushKept(reference, result);
  return ValueType{isInt ? builtin("int") : builtin("Number"), false};
}

ValueType MethodGenerator::emitUnary(const Node* expression) {
  const Node* operand = expression->child(0);
  switch (expression->op) {
    case TokenKind::Typeof: {
      if (operand->kind == NodeKind::Identifier) {
        // typeof of an unknown name is "undefined", not an error.
        quietUnknownNames_ = true;
        Reference reference = resolveIdentifier(operand, true);
        // The flag is reset right after this one lookup, so unknown names elsewhere are still
        // reported.
        quietUnknownNames_ = false;
        // The strict search would throw at run time for a missing name. With the other one the
        // read gives undefined, and TypeOf turns that into "undefined".
        if (reference.kind == Reference::Kind::Named && !reference.viaThis) reference.strict = false;
        emitReferenceBase(reference);
        emitAccess(reference, Access::Get);
      } else {
        emitExpression(operand);
      }
      code().emit(Opcode::TypeOf);
      return ValueType{builtin("String"), false};
    }
    case TokenKind::Void:
      emitDiscarded(operand);
      code().emit(Opcode::PushUndefined);
      return {};
    case TokenKind::Delete: {
      if (operand->kind == NodeKind::Member || operand->kind == NodeKind::Index ||
          operand->kind == NodeKind::Identifier) {
        Reference reference = referenceOf(operand, true);
        // Variables and super members cannot be deleted, so the answer is false without touching
        // them.
        if (reference.kind == Reference::Kind::Register || reference.kind == Reference::Kind::Slot ||
            reference.kind == Reference::Kind::Super || reference.kind == Reference::Kind::SelfName) {
          code().emit(Opcode::PushFalse);
        } else {
          emitReferenceBase(reference);
          code().emit(Opcode::DeleteProperty, reference.name);
        }
      } else {
        // Deleting something that is no reference has no effect beyond evaluating it, and gives
        // true.
        emitDiscarded(operand);
        code().emit(Opcode::PushTrue);
      }
      return ValueType{builtin("Boolean"), false};
    }
    case TokenKind::Not:
      emitExpression(operand);
      code().emit(Opcode::Not);
      return ValueType{builtin("Boolean"), false};
    case TokenKind::BitNot:
      emitExpression(operand);
      code().emit(Opcode::BitNot);
      return computedType(Opcode::BitNot);
    case TokenKind::Plus:
      emitExpression(operand);
      code().emit(Opcode::ConvertD);
      return ValueType{builtin("Number"), false};
    case TokenKind::Minus: {
      double value = 0;
      // The whole expression is passed, sign included, so `-5` becomes one literal instead of a
      // push and a Negate.
      if (ConstantFolder::numberOf(expression, value)) {
        emitNumber(value);
        // A whole value counts as an int when its magnitude is below 2 to the 31st: -5 is an int,
        // while -2.5 and -2147483648 are typed as Number.
        return ValueType{builtin(std::trunc(value) == value && std::fabs(value) < 2147483648.0 ? "int" : "Number"),
                         false};
      }
      emitExpression(operand);
      code().emit(Opcode::Negate);
      return ValueType{builtin("Number"), false};
    }
    case TokenKind::PlusPlus:
    case TokenKind::MinusMinus:
      return emitUpdate(expression, true, false);
    default:
      error(expression, MessageId::UnsupportedOperator, {std::string(tokenSpelling(expression->op))});
      // The operand is still emitted, because the caller expects one value on the stack even after
      // an error.
      emitExpression(operand);
      return {};
  }
}

ValueType MethodGenerator::emitBinary(const Node* expression) {
  const Node* left = expression->child(0);
  const Node* right = expression->child(1);
  const TokenKind op = expression->op;
  if (op == TokenKind::Is || op == TokenKind::As) {
    emitExpression(left);
    // A type known here is named in the instruction; anything else is a class value.
    if (const std::optional<TypeRef> vector = right->kind == NodeKind::TypeApply ? appliedType(right) : std::nullopt) {
      code().emit(op == TokenKind::Is ? Opcode::IsType : Opcode::AsType, shared_.names.typeName(*vector));
      return op == TokenKind::Is ? ValueType{builtin("Boolean"), false} : ValueType{vector->type, false};
    }
    if (right->kind == NodeKind::Identifier || right->kind == NodeKind::Member) {
      const Reference reference = referenceOf(right, false);
      // A class known by name can go into the instruction itself. A variable that holds a class
      // has no classObject and falls through to the late form, which takes the class from the
      // stack.
      if (reference.classObject != nullptr) {
        const std::uint32_t type = shared_.names.qualified(reference.classObject->name);
        code().emit(op == TokenKind::Is ? Opcode::IsType : Opcode::AsType, type);
        return op == TokenKind::Is ? ValueType{builtin("Boolean"), false} : ValueType{reference.classObject, false};
      }
    }
    emitExpression(right);
    code().emit(op == TokenKind::Is ? Opcode::IsTypeLate : Opcode::AsTypeLate);
    // With a class known only at run time, the result of `as` has no type to give.
    return op == TokenKind::Is ? ValueType{builtin("Boolean"), false} : ValueType{};
  }
  const ValueType leftType = emitExpression(left);
  const ValueType rightType = emitExpression(right);
  const Opcode opcode = arithmeticOpcode(op);
  if (opcode == Opcode::Nop) {
    error(expression, MessageId::UnsupportedOperator, {std::string(tokenSpelling(op))});
    // Both operands were emitted before the operator was found to be unsupported. One is popped,
    // and the other stands in as the single result.
    code().emit(Opcode::Pop);
    return {};
  }
  checkComparison(expression, leftType, rightType);
  code().emit(opcode);
  // There is no instruction for "not equal", so the result of the equality is inverted.
  if (op == TokenKind::NotEqual || op == TokenKind::StrictNotEqual) code().emit(Opcode::Not);
  return operatorResult(opcode, leftType, rightType);
}

// Only Add depends on its operands, since it either joins strings or adds numbers. The type given
// to the code is set only where the operands' own types settle it; weaker knowledge goes to the
// checks.
ValueType MethodGenerator::operatorResult(Opcode opcode, const ValueType& left, const ValueType& right) {
  if (opcode != Opcode::Add) return computedType(opcode);
  // The type is a separate parameter so that one test serves both for the type the code may rely
  // on and for the wider one known to the checks.
  auto isString = [](const ClassSymbol* type, const ValueType& value) {
    return isBuiltinClass(type, "String") && !value.isClassObject;
  };
  // One String operand is enough: in `"a" + 1` the number is converted and the result is "a1".
  if (isString(left.type, left) || isString(right.type, right)) return ValueType{builtin("String"), false};
  // Types known to the checks only: the code adds untyped values.
  if (isString(left.staticType(), left) || isString(right.staticType(), right)) {
    return ValueType{nullptr, false, builtin("String")};
  }
  if (isNumber(left) && isNumber(right)) return ValueType{nullptr, false, builtin("Number")};
  // An operand of unknown type may turn out to be a string, so nothing is claimed about the sum.
  return {};
}

// Gives the result type where the instruction alone decides it. Add must not be passed: it would
// land in the default case with the comparisons and be called a Boolean, which is why
// operatorResult deals with it first.
ValueType MethodGenerator::computedType(Opcode opcode) {
  if (computesInt(opcode)) return ValueType{builtin("int"), false};
  switch (opcode) {
    case Opcode::Subtract:
    case Opcode::Multiply:
    case Opcode::Divide:
    case Opcode::Modulo:
      return ValueType{builtin("Number"), false};
    case Opcode::URShift:
      return ValueType{builtin("uint"), false};
    default:
      return ValueType{builtin("Boolean"), false};
  }
}

// The result is one of the two operands and is not converted to Boolean, so only a type common to
// both can be given, and only to the checks.
ValueType MethodGenerator::emitLogical(const Node* expression) {
  const ValueType first = emitExpression(expression->child(0));
  const ValueType second = emitShortCircuit(expression->op, expression->child(1));
  return ValueType{nullptr, false, commonType(first, second)};
}

ValueType MethodGenerator::emitConditional(const Node* expression) {
  // A constant condition keeps only the arm it chooses: the other could never be reached.
  if (const std::optional<bool> truth = constantTruth(expression->child(0))) {
    // Child 1 is the arm for true and child 2 the arm for false.
    return emitExpression(expression->child(*truth ? 1 : 2));
  }
  // A constant number arm beside an arm of type Number joins it as a Number (`x < e ? 0 : 1 / x`):
  // as an int it would leave the joined value untyped, and compiled code would box every value the
  // other arm gives. The other arm's type must be known first, so a constant first arm is emitted
  // second, on the inverted condition (only one arm runs, after the condition, either way).
  double constant = 0;
  // Only the success of numberOf matters here, not the number. Two constant arms stay in source
  // order. For `x < e ? 0 : 1 / x` the first arm is constant and the second is not, so `1 / x`
  // becomes `early` and `0` becomes `late`.
  const bool constantFirst = ConstantFolder::numberOf(expression->child(1), constant) &&
                             !ConstantFolder::numberOf(expression->child(2), constant);
  const Node* early = expression->child(constantFirst ? 2 : 1);
  const Node* late = expression->child(constantFirst ? 1 : 2);
  const CodeLabel otherwise = code().newLabel();
  const CodeLabel end = code().newLabel();
  // The fall-through path must lead to `early`. Normally that means jumping away when the
  // condition is false; with the arms swapped, the jump is taken when it is true.
  emitCondition(expression->child(0), otherwise, constantFirst);
  // A condition that decides without a branch to the other arm (`a || true`, `true && true`) runs
  // the early arm alone: no code reaches the other, whose stack depth would be unknown.
  if (!code().isBranchedTo(otherwise)) return emitExpression(early);
  const ValueType first = emitExpression(early);
  code().emitBranch(Opcode::Jump, end);
  bindLabel(otherwise);
  ValueType second = emitExpression(late);
  ClassSymbol* const number = builtin("Number");
  // This also serves a constant written second, as in `c ? 1 / x : 0`. It applies only when the
  // code itself, and not just the checks, knows the first arm as a Number.
  if (first.type == number && second.type != number && ConstantFolder::numberOf(late, constant)) {
    code().emit(Opcode::ConvertD);
    second = ValueType{number, false};
  }
  bindLabel(end);
  ValueType result{nullptr, false, commonType(first, second)};
  // The joined value keeps a type that the code can rely on only when both arms agree on the type
  // and on being a class or an instance. Otherwise the common type serves the checks alone.
  if (first.type == second.type && first.isClassObject == second.isClassObject) {
    result.type = first.type;
    result.isClassObject = first.isClassObject;
  }
  return result;
}

// Jumps to `target` when the truth of the condition equals `jumpWhen` and falls through otherwise,
// leaving nothing on the stack in either case. Working on branches directly avoids building a
// Boolean just to test it.
void MethodGenerator::emitCondition(const Node* condition, CodeLabel target, bool jumpWhen) {
  if (condition->kind == NodeKind::Unary && condition->op == TokenKind::Not) {
    // A ! costs no instruction: testing `!a` for true is the same as testing `a` for false.
    return emitCondition(condition->child(0), target, !jumpWhen);
  }
  if (condition->kind == NodeKind::True || condition->kind == NodeKind::False) {
    // A constant either jumps unconditionally or emits nothing. In the second case the target may
    // end up with no branch to it, which emitConditional checks for.
    if ((condition->kind == NodeKind::True) == jumpWhen) code().emitBranch(Opcode::Jump, target);
    return;
  }
  if (condition->kind == NodeKind::Binary) {
    const TokenKind op = condition->op;
    if (op == TokenKind::LogicalAnd || op == TokenKind::LogicalOr) {
      // The first operand decides alone when it is false (for &&) or true (for ||).
      const bool decisive = op == TokenKind::LogicalOr;
      // The operand that decides also gives the wanted outcome, so each may jump straight to the
      // target: for `a || b` with a jump on true, either one being true is enough.
      if (jumpWhen == decisive) {
        emitCondition(condition->child(0), target, jumpWhen);
        emitCondition(condition->child(1), target, jumpWhen);
      } else {
        // Here the deciding value means "do not jump". For `a && b` with a jump on true, a false
        // `a` goes to `skip`, just past the test of `b`, and only a true `b` reaches the target.
        const CodeLabel skip = code().newLabel();
        emitCondition(condition->child(0), skip, decisive);
        emitCondition(condition->child(1), target, jumpWhen);
        bindLabel(skip);
      }
      return;
    }
    // A comparison is fused with its branch. Other operators give Nop and are evaluated below like
    // any value.
    const Opcode branch = branchOpcode(op, jumpWhen);
    if (branch != Opcode::Nop) {
      const ValueType left = emitExpression(condition->child(0));
      const ValueType right = emitExpression(condition->child(1));
      checkComparison(condition, left, right);
      code().emitBranch(branch, target);
      return;
    }
  }
  emitExpression(condition);
  code().emitBranch(jumpWhen ? Opcode::IfTrue : Opcode::IfFalse, target);
}

ValueType MethodGenerator::emitArray(const Node* expression) {
  for (const Node* element : expression->children) {
    // A hole still takes a place, so that later elements keep their positions: `[1, , 3]` pushes
    // 1, undefined and 3 and builds an array of length 3.
    if (element == nullptr || element->kind == NodeKind::Hole) {
      code().emit(Opcode::PushUndefined);
    } else {
      emitExpression(element);
    }
  }
  code().emit(Opcode::NewArray, static_cast<std::uint32_t>(expression->children.size()));
  return ValueType{builtin("Array"), false};
}

ValueType MethodGenerator::emitObject(const Node* expression) {
  for (const Node* property : expression->children) {
    const Node* key = property->child(0);
    // Keys are pushed as strings, so a numeric key is spelled out first: `{1: a}` gets the key
    // "1".
    emitString(key->kind == NodeKind::Number ? block::numberText(key->number) : key->text);
    emitExpression(property->child(1));
  }
  // The count is the number of properties, although two values were pushed for each.
  code().emit(Opcode::NewObject, static_cast<std::uint32_t>(expression->children.size()));
  return ValueType{builtin("Object"), false};
}

ValueType MethodGenerator::emitRegExp(const Node* expression) {
  const std::uint32_t name = shared_.names.publicName("RegExp");
  // A regular expression literal becomes an ordinary construction: the object holding the class is
  // found first, then the two strings are passed as arguments. The object must lie below them for
  // ConstructProp.
  code().emit(Opcode::FindPropStrict, name);
  emitString(expression->text);
  emitString(expression->detail);
  code().emit(Opcode::ConstructProp, name, 2);
  return ValueType{builtin("RegExp"), false};
}

ValueType MethodGenerator::emitFunctionExpression(const Node* function) {
  if (function->text.empty()) {
    emitNewFunction(function, "");
    return ValueType{builtin("Function"), false};
  }
  // A named function expression sees its own name: it is created inside a scope object
  // that holds it.
  const std::uint32_t result = takeTemporary();
  // The scope object is created twice on the stack by the Dup: one copy goes to the scope, the
  // other waits for SetProperty. The function has to be created while the scope is in place, since
  // it captures the scopes of that moment. Its name can be filled in afterwards, because it is
  // looked up only when the function runs.
  code().emit(Opcode::NewObject, 0);
  code().emit(Opcode::Dup);
  pushScope(ScopeEntry::Kind::Temporary, 0);
  emitNewFunction(function, function->text, function->text);
  code().emit(Opcode::Dup);
  // SetProperty consumes both the object and the function, so a copy is kept to be the value of
  // the expression.
  emitSetLocal(result);
  code().emit(Opcode::SetProperty, shared_.names.publicName(function->text));
  popScope();
  emitGetLocal(result);
  releaseTemporary(result);
  return ValueType{builtin("Function"), false};
}

// Emits code that leaves one value on the stack and returns what is known of its type. The error
// case keeps to this as well, since callers count stack entries. An empty ValueType means that
// nothing is known.
ValueType MethodGenerator::emitExpression(const Node* expression) {
  switch (expression->kind) {
    case NodeKind::Number: {
      emitNumber(expression->number);
      const double value = expression->number;
      // The same limit as for a negated literal: 2147483647 is an int, while 2147483648 and 0.5
      // are Numbers.
      const bool isInt = std::trunc(value) == value && std::fabs(value) < 2147483648.0;
      return ValueType{builtin(isInt ? "int" : "Number"), false};
    }
    case NodeKind::String:
      emitString(expression->text);
      return ValueType{builtin("String"), false};
    case NodeKind::True:
      code().emit(Opcode::PushTrue);
      return ValueType{builtin("Boolean"), false};
    case NodeKind::False:
      code().emit(Opcode::PushFalse);
      return ValueType{builtin("Boolean"), false};
    case NodeKind::Null:
      code().emit(Opcode::PushNull);
      return {};
    case NodeKind::This:
      code().emit(Opcode::GetLocal0);
      // In a static method `this` is the class itself, so isStatic becomes the class-object flag.
      // In a closure `this` depends on the call, and no type is given.
      if (setup_.owner != nullptr && setup_.role != MethodRole::Closure) {
        return ValueType{setup_.owner, setup_.isStatic};
      }
      return {};
    case NodeKind::Identifier:
      return emitIdentifier(expression);
    case NodeKind::QualifiedName:
    case NodeKind::AttributeName: {
      Reference reference = referenceOf(expression, false);
      // referenceOf has accepted only names fully known at compile time, so no base or run-time
      // part is needed.
      code().emit(Opcode::GetLex, reference.name);
      return {};
    }
    case NodeKind::TypeApply:
      return emitTypeApply(expression);
    case NodeKind::VectorLiteral:
      return emitVectorLiteral(expression);
    case NodeKind::XmlLiteral:
      return emitXmlLiteral(expression);
    case NodeKind::Descendants:
      return emitDescendants(expression);
    case NodeKind::Filter:
      return emitFilter(expression);
    case NodeKind::Member:
      return emitMember(expression);
    case NodeKind::Index: {
      Reference reference = referenceOf(expression, false);
      emitReferenceBase(reference);
      return emitAccess(reference, Access::Get);
    }
    case NodeKind::Call:
      return emitCall(expression, false);
    case NodeKind::New:
      return emitNew(expression);
    case NodeKind::Unary:
      return emitUnary(expression);
    case NodeKind::Postfix:
      return emitUpdate(expression, false, false);
    case NodeKind::Binary:
      // These two must not evaluate their second operand unconditionally, so they are kept away
      // from emitBinary, which emits both.
      if (expression->op == TokenKind::LogicalAnd || expression->op == TokenKind::LogicalOr) {
        return emitLogical(expression);
      }
      return emitBinary(expression);
    case NodeKind::Assign:
      return emitAssign(expression, false);
    case NodeKind::Conditional:
      return emitConditional(expression);
    case NodeKind::Sequence: {
      // Only the last part gives the value. The bound is written as `i + 1 < size` because the
      // size is unsigned: `size - 1` would wrap round for an empty sequence.
      for (std::size_t i = 0; i + 1 < expression->children.size(); ++i) emitDiscarded(expression->children[i]);
      if (expression->children.empty()) {
        code().emit(Opcode::PushUndefined);
        return {};
      }
      return emitExpression(expression->children.back());
    }
    case NodeKind::Array:
      return emitArray(expression);
    case NodeKind::Object:
      return emitObject(expression);
    case NodeKind::RegExp:
      return emitRegExp(expression);
    case NodeKind::Function:
      return emitFunctionExpression(expression);
    default:
      error(expression, MessageId::UnsupportedExpression);
      code().emit(Opcode::PushUndefined);
      return {};
  }
}

// Evaluates an expression for its effects and leaves the stack as it was. Calls, assignments and
// updates are told not to produce a result in the first place, which saves the temporary or the
// value; the rest push one and drop it.
void MethodGenerator::emitDiscarded(const Node* expression) {
  switch (expression->kind) {
    case NodeKind::Call:
      emitCall(expression, true);
      return;
    case NodeKind::Assign:
      emitAssign(expression, true);
      return;
    case NodeKind::Postfix:
      emitUpdate(expression, false, true);
      return;
    case NodeKind::Unary:
      // Of the unary operators only these two can do without their result; the others leave the
      // switch and are popped below.
      if (expression->op == TokenKind::PlusPlus || expression->op == TokenKind::MinusMinus) {
        emitUpdate(expression, true, true);
        return;
      }
      break;
    case NodeKind::Sequence:
      // Unlike in emitExpression, the last part is discarded too, and an empty sequence emits
      // nothing.
      for (const Node* part : expression->children) emitDiscarded(part);
      return;
    default:
      break;
  }
  emitExpression(expression);
  code().emit(Opcode::Pop);
}

}  // namespace lsc::compiler
