// Strict mode's checks of expressions against their static types. They only report: the code is
// generated the same with or without them, so a program that compiles in strict mode runs as it
// would without.

#include <set>
#include <string>
#include <string_view>

#include "tools/lsc/compiler/MethodGenerator.h"
#include "tools/lsc/compiler/UnassignedReads.h"

namespace lsc::compiler {
namespace {

bool isCore(const ClassSymbol* symbol, std::string_view name) {
  return symbol != nullptr && symbol->name.ns.isPublic() && symbol->name.name == name;
}

bool isNumeric(const ClassSymbol* symbol) {
  return isCore(symbol, "int") || isCore(symbol, "uint") || isCore(symbol, "Number");
}

// XML values convert to text and numbers as their content; left to the code that runs.
bool isXml(const ClassSymbol* symbol) { return isCore(symbol, "XML") || isCore(symbol, "XMLList"); }

// "Vector.<int>" for a vector type, "a.b.C" for a class of package a.b.
std::string typeText(const ClassSymbol* symbol) {
  return symbol->appliedTo != nullptr ? symbol->name.name : symbol->name.display();
}

// A class of the chain (or an interface it extends) is a stand-in whose members and bases are not known.
bool hierarchyUnknown(const ClassSymbol* symbol) {
  for (const ClassSymbol* level = symbol; level != nullptr; level = level->base) {
    if (level->assumed) return true;
    for (const ClassSymbol* extended : level->interfaces) {
      if (hierarchyUnknown(extended)) return true;
    }
  }
  return false;
}

// A Proxy's class routes every name to its own functions, declared or not.
bool isProxy(const ClassSymbol* symbol) {
  for (const ClassSymbol* level = symbol; level != nullptr; level = level->base) {
    if (level->name.name == "Proxy" && level->name.ns.uri == "lumio.utils") return true;
  }
  return false;
}

// Some member of the chain (instance or static members), or of an interface it extends, has the
// local name `name` in any namespace: whether it can be reached from here is the run time's
// question, so such names are never reported.
bool declaresName(const ClassSymbol* symbol, const std::string& name, bool isStatic) {
  for (const ClassSymbol* level = symbol; level != nullptr; level = level->base) {
    for (const Member* member : isStatic ? level->staticMembers : level->instanceMembers) {
      if (member->name.name == name) return true;
    }
    if (isStatic) continue;
    for (const ClassSymbol* extended : level->interfaces) {
      if (declaresName(extended, name, false)) return true;
    }
  }
  return false;
}

// The functions Object.prototype holds: every object has them whatever its class declares.
bool isPrototypeFunction(const std::string& name) {
  static constexpr std::string_view kNames[] = {"toString",         "toLocaleString",          "valueOf",
                                                "hasOwnProperty",   "propertyIsEnumerable",    "isPrototypeOf",
                                                "setPropertyIsEnumerable", "constructor"};
  for (std::string_view known : kNames) {
    if (name == known) return true;
  }
  return false;
}

// Whether a value whose static type is `source` may be stored where `target` is declared without
// an explicit conversion: the same or a related class (a base, a subclass, an interface some
// subclass may implement), the numbers among themselves, anything to Boolean, Object and `*`.
bool coercible(const ClassSymbol* source, const ClassSymbol* target) {
  if (source == target || isCore(source, "Object") || isCore(target, "Object") || isCore(target, "Boolean")) {
    return true;
  }
  if (isNumeric(target)) return isNumeric(source) || isCore(source, "Boolean") || isXml(source);
  if (isCore(target, "String")) return isXml(source);
  if (hierarchyUnknown(source) || hierarchyUnknown(target)) return true;
  if (source->isSubclassOf(target) || target->isSubclassOf(source)) return true;
  // Vector.<*> holds the vectors of every type its specialisation makes.
  if (target->appliedTo != nullptr && target->typeArgument.isAny() && source->appliedTo != nullptr &&
      source->base == target->base) {
    return true;
  }
  if (target->isInterface) return !source->isFinal;
  if (source->isInterface) return !target->isFinal;
  return false;
}

bool isPrimitive(const ClassSymbol* symbol) {
  return isNumeric(symbol) || isCore(symbol, "String") || isCore(symbol, "Boolean");
}

// Values of these types compare by content, or may be of any class.
bool comparesByContent(const ClassSymbol* symbol) {
  return isCore(symbol, "Object") || isXml(symbol) || isCore(symbol, "QName") || isCore(symbol, "Namespace") ||
         hierarchyUnknown(symbol);
}

// Whether an equality comparison of values of the two types can only be false (when neither is
// null): the primitives convert among themselves for `==` (for `===` only the numbers compare
// alike); a String or Boolean never equals an instance of a sealed class, and no primitive is
// strictly equal to an object. Two objects are left alone: the player's getters may give an object
// of another class than they declare (a button's state's parent is the button).
bool neverEqual(const ClassSymbol* left, const ClassSymbol* right, bool strictEquality) {
  if (left == right || comparesByContent(left) || comparesByContent(right)) return false;
  if (isPrimitive(left) && isPrimitive(right)) return strictEquality && !(isNumeric(left) && isNumeric(right));
  if (!isPrimitive(left) && !isPrimitive(right)) return false;
  if (strictEquality) return true;
  const ClassSymbol* primitive = isPrimitive(left) ? left : right;
  const ClassSymbol* other = isPrimitive(left) ? right : left;
  return !isNumeric(primitive) && !other->isDynamic && !other->isInterface;
}

// Names of the properties of a value of this type are strings: it is no Dictionary (whose keys
// are objects), no Proxy (which names its own), and of a type known here.
bool namesAreStrings(const ClassSymbol* symbol) {
  if (symbol == nullptr || isCore(symbol, "Object") || symbol->isInterface || hierarchyUnknown(symbol) ||
      isProxy(symbol)) {
    return false;
  }
  for (const ClassSymbol* level = symbol; level != nullptr; level = level->base) {
    if (level->name.name == "Dictionary") return false;
  }
  return true;
}

// The statement can end other than by return or throw: control may reach what follows it. When
// unsure the answer is no, so that no error is reported for a function that always returns.
bool completes(const Node* statement);

bool isConstantTrue(const Node* condition) {
  return condition == nullptr || condition->kind == NodeKind::True ||
         (condition->kind == NodeKind::Number && condition->number != 0);
}

// A break inside `node` that leaves the statement holding it: an unlabelled one outside nested
// loops and switches, or any labelled one. Closures are not looked into.
bool breaksOut(const Node* node, bool nested) {
  if (node == nullptr) return false;
  switch (node->kind) {
    case NodeKind::Break:
      return !node->text.empty() || !nested;
    case NodeKind::Function:
    case NodeKind::FunctionDef:
      return false;
    case NodeKind::While:
    case NodeKind::DoWhile:
    case NodeKind::For:
    case NodeKind::ForIn:
    case NodeKind::ForEachIn:
    case NodeKind::Switch:
      nested = true;
      break;
    default:
      break;
  }
  for (const Node* child : node->children) {
    if (breaksOut(child, nested)) return true;
  }
  return false;
}

bool sequenceCompletes(const std::vector<Node*>& statements, std::size_t first) {
  for (std::size_t i = first; i < statements.size(); ++i) {
    if (!completes(statements[i])) return false;
  }
  return true;
}

bool completes(const Node* statement) {
  if (statement == nullptr) return true;
  switch (statement->kind) {
    case NodeKind::Return:
    case NodeKind::Throw:
      return false;
    case NodeKind::Block:
      return sequenceCompletes(statement->children, 0);
    case NodeKind::If:
      return statement->child(2) == nullptr || completes(statement->child(1)) || completes(statement->child(2));
    case NodeKind::While:
      return !isConstantTrue(statement->child(0)) || breaksOut(statement->child(1), false);
    case NodeKind::For:
      return !isConstantTrue(statement->child(1)) || breaksOut(statement->child(3), false);
    case NodeKind::DoWhile:
      if (isConstantTrue(statement->child(1))) return breaksOut(statement->child(0), false);
      return true;
    case NodeKind::With:
      return completes(statement->child(1));
    case NodeKind::Labeled:
      return completes(statement->child(0)) || breaksOut(statement->child(0), true);
    case NodeKind::Switch: {
      bool hasDefault = false;
      for (std::size_t i = 1; i < statement->children.size(); ++i) {
        const Node* clause = statement->children[i];
        if (clause != nullptr && clause->child(0) == nullptr) hasDefault = true;
        if (breaksOut(clause, false)) return true;
      }
      const Node* last = statement->children.size() > 1 ? statement->children.back() : nullptr;
      return !hasDefault || last == nullptr || sequenceCompletes(last->children, 1);
    }
    case NodeKind::Try: {
      if (statement->child(1) != nullptr && !completes(statement->child(1))) return false;
      if (completes(statement->child(0))) return true;
      for (std::size_t i = 2; i < statement->children.size(); ++i) {
        const Node* clause = statement->children[i];
        if (clause != nullptr && completes(clause->child(1))) return true;
      }
      return false;
    }
    default:
      return true;
  }
}

}  // namespace

void MethodGenerator::checkCoercion(const ValueType& from, const TypeRef& to, const Node* at) {
  if (!strict() || at == nullptr || to.type == nullptr || to.isVoid) return;
  const ClassSymbol* source = from.isClassObject ? builtin("Class") : from.staticType();
  if (source == nullptr || coercible(source, to.type)) return;
  shared_.diagnostics.report(at->location, MessageId::IncompatibleCoercion, {typeText(source), typeText(to.type)});
}

void MethodGenerator::checkDeclared(const ValueType& objectType, const Node* name) {
  const ClassSymbol* type = objectType.staticType();
  if (!strict() || type == nullptr || name == nullptr || name->kind != NodeKind::Identifier) return;
  if (isPrototypeFunction(name->text)) return;
  if (objectType.isClassObject) {
    // A class object has its class's statics (and its bases'), and the members of Class.
    if (declaresName(type, name->text, true)) return;
    const ClassSymbol* classType = builtin("Class");
    if (classType == nullptr || hierarchyUnknown(classType) || declaresName(classType, name->text, false)) return;
    shared_.diagnostics.report(name->location, MessageId::UndeclaredStatic, {name->text, typeText(type)});
    return;
  }
  if (type->isDynamic || hierarchyUnknown(type) || isProxy(type) || declaresName(type, name->text, false)) return;
  // Interfaces have no base, but what implements them is an Object.
  if (type->isInterface) {
    const ClassSymbol* object = builtin("Object");
    if (object == nullptr || object->assumed || declaresName(object, name->text, false)) return;
  }
  shared_.diagnostics.report(name->location, MessageId::UndeclaredProperty, {name->text, typeText(type)});
}

void MethodGenerator::checkArguments(const Member* member, const Node* call, const std::vector<ValueType>& arguments) {
  if (!strict() || member == nullptr) return;
  if (member->kind != MemberKind::Method && member->kind != MemberKind::Function) return;
  if (!member->signatureKnown) return;
  const std::size_t given = arguments.size();
  if (given < member->requiredParameters) {
    shared_.diagnostics.report(call->location, MessageId::TooFewArguments,
                               {member->name.name, std::to_string(member->requiredParameters), std::to_string(given)});
  } else if (!member->hasRest && given > member->parameterTypes.size()) {
    shared_.diagnostics.report(call->location, MessageId::TooManyArguments,
                               {member->name.name, std::to_string(member->parameterTypes.size()), std::to_string(given)});
  }
  for (std::size_t i = 0; i < given && i < member->parameterTypes.size(); ++i) {
    checkCoercion(arguments[i], member->parameterTypes[i], call->child(i + 1));
  }
}

void MethodGenerator::checkConstructorArguments(const ClassSymbol* symbol, const Node* creation,
                                                const std::vector<ValueType>& arguments) {
  if (!strict() || symbol == nullptr || symbol->assumed || symbol->isInterface) return;
  // A -L block's class: the parameters its block gives its constructor.
  if (symbol->fromDependency) {
    checkArguments(symbol->constructorSignature, creation, arguments);
    return;
  }
  // A class of the sources: its constructor as written; a class without one takes no arguments.
  if (symbol->node == nullptr || symbol->context == nullptr) return;
  Member signature;
  signature.kind = MemberKind::Method;
  signature.name = symbol->name;
  signature.signatureKnown = true;  // no constructor written: none taking arguments
  if (symbol->constructor != nullptr) {
    const Node* function = symbol->constructor->child(1);
    if (function == nullptr) return;
    shared_.types.resolveSignature(*symbol->context, function, signature);
  }
  checkArguments(&signature, creation, arguments);
}

TypeRef MethodGenerator::storedType(const Reference& reference) const {
  if (reference.member != nullptr && reference.member->kind == MemberKind::Setter) {
    return reference.member->parameterTypes.empty() ? TypeRef{} : reference.member->parameterTypes.front();
  }
  if (reference.type.type != nullptr) return reference.type;
  return TypeRef{reference.checkedType, false};
}

void MethodGenerator::checkPropertyWritable(const Reference& reference, const Node* at) {
  const Member* member = reference.member;
  if (!strict() || member == nullptr || at == nullptr) return;
  const bool onObject = reference.kind == Reference::Kind::Property || reference.kind == Reference::Kind::Super;
  const std::string owner = member->owner != nullptr ? typeText(member->owner) : std::string();
  if (onObject && member->kind == MemberKind::Const && member->owner != nullptr) {
    shared_.diagnostics.report(at->location, MessageId::ConstantProperty, {member->name.name, owner});
    return;
  }
  if (onObject && member->kind == MemberKind::Method && member->owner != nullptr) {
    shared_.diagnostics.report(at->location, MessageId::MethodProperty, {member->name.name, owner});
    return;
  }
  if (member->kind != MemberKind::Getter || member->owner == nullptr) return;
  for (const ClassSymbol* level = member->owner; level != nullptr; level = level->base) {
    for (const Member* other : member->isStatic ? level->staticMembers : level->instanceMembers) {
      if (other->kind == MemberKind::Setter && other->name.name == member->name.name) return;
    }
    if (member->isStatic) break;
  }
  shared_.diagnostics.report(at->location, MessageId::ReadOnlyProperty, {member->name.name});
}

void MethodGenerator::checkComparison(const Node* comparison, const ValueType& left, const ValueType& right) {
  if (!strict() || comparison == nullptr || comparison->kind != NodeKind::Binary) return;
  const TokenKind op = comparison->op;
  if (op != TokenKind::Equal && op != TokenKind::NotEqual && op != TokenKind::StrictEqual &&
      op != TokenKind::StrictNotEqual) {
    return;
  }
  const bool leftNull = comparison->child(0)->kind == NodeKind::Null;
  const bool rightNull = comparison->child(1)->kind == NodeKind::Null;
  if (leftNull != rightNull) {
    const ValueType& other = leftNull ? right : left;
    const ClassSymbol* type = other.isClassObject ? nullptr : other.staticType();
    if (!isNumeric(type) && !isCore(type, "Boolean")) return;
    shared_.diagnostics.report(comparison->location, MessageId::NullComparison, {typeText(type)});
    return;
  }
  const ClassSymbol* leftType = left.isClassObject ? builtin("Class") : left.staticType();
  const ClassSymbol* rightType = right.isClassObject ? builtin("Class") : right.staticType();
  if (leftType == nullptr || rightType == nullptr) return;
  const bool strictEquality = op == TokenKind::StrictEqual || op == TokenKind::StrictNotEqual;
  if (!neverEqual(leftType, rightType, strictEquality)) return;
  shared_.diagnostics.report(comparison->location, MessageId::UnrelatedComparison,
                             {typeText(leftType), typeText(rightType)});
}

void MethodGenerator::checkUpdatable(const Reference& reference, const Node* update) {
  if (!strict()) return;
  const ClassSymbol* type = storedType(reference).type;
  if (type == nullptr || isNumeric(type) || isCore(type, "Object") || hierarchyUnknown(type)) return;
  shared_.diagnostics.report(update->location, MessageId::NonNumericUpdate,
                             {std::string(tokenSpelling(update->op)), typeText(type)});
}

ClassSymbol* MethodGenerator::commonType(const ValueType& first, const ValueType& second) {
  ClassSymbol* a = first.isClassObject ? builtin("Class") : first.staticType();
  ClassSymbol* b = second.isClassObject ? builtin("Class") : second.staticType();
  if (a == nullptr || b == nullptr) return nullptr;
  if (a == b) return a;
  if (isNumeric(a) && isNumeric(b)) return builtin("Number");
  if (a->isSubclassOf(b)) return b;
  if (b->isSubclassOf(a)) return a;
  return nullptr;
}

ValueType MethodGenerator::enumeratedType(const ValueType& object, bool eachValue) {
  if (object.isClassObject) return eachValue ? ValueType{} : ValueType{nullptr, false, builtin("String")};
  ClassSymbol* type = object.staticType();
  if (type == nullptr) return {};
  if (eachValue) {
    if (type->appliedTo != nullptr) return ValueType{nullptr, false, type->typeArgument.type};
    if (isXml(type)) return ValueType{nullptr, false, builtin("XML")};
    return {};
  }
  return namesAreStrings(type) ? ValueType{nullptr, false, builtin("String")} : ValueType{};
}

void MethodGenerator::checkFallsOffEnd() {
  if (!strict() || setup_.function == nullptr) return;
  if (setup_.role != MethodRole::Method && setup_.role != MethodRole::Closure) return;
  const Node* body = setup_.function->child(2);
  if (returnType_.type == nullptr || body == nullptr || !completes(body)) return;
  std::string name = setup_.function->text.empty() ? setup_.name : setup_.function->text;
  if (name.empty()) name = "(anonymous)";
  shared_.diagnostics.report(setup_.function->location, MessageId::MissingReturnValue,
                             {name, typeText(returnType_.type)});
}

void MethodGenerator::checkUnassignedReads() {
  if (!strict() || setup_.function == nullptr || setup_.role == MethodRole::ScriptInit) return;
  std::set<std::string> locals;
  for (const FunctionAnalysis::Variable& variable : analysis_.variables) locals.insert(variable.name);
  // A variable declared again with a parameter's name is the parameter.
  if (const Node* params = setup_.function->child(0)) {
    for (const Node* param : params->children) {
      if (param != nullptr) locals.erase(param->text);
    }
  }
  for (const Node* read : UnassignedReads::find(setup_.function->child(2), locals)) {
    shared_.diagnostics.report(read->location, MessageId::UnassignedLocal, {read->text});
  }
}

void MethodGenerator::checkReturnValue(const Node* statement, const ValueType& value) {
  if (!strict() || returnType_.type == nullptr) return;
  if (statement->child(0) == nullptr) {
    shared_.diagnostics.report(statement->location, MessageId::ReturnWithoutValue, {typeText(returnType_.type)});
    return;
  }
  checkCoercion(value, returnType_, statement->child(0));
}

}  // namespace lsc::compiler
