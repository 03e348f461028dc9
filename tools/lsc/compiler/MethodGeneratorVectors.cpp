// Typed vectors: applications of the generic vector class to a type, and vector literals.

#include "tools/lsc/compiler/MethodGenerator.h"

namespace lsc::compiler {

using vexcore::Opcode;

std::optional<TypeRef> MethodGenerator::appliedType(const Node* apply) {
  const Node* base = apply->child(0);
  if (base->kind != NodeKind::Identifier && base->kind != NodeKind::Member) return std::nullopt;
  const bool quiet = quietUnknownNames_;
  quietUnknownNames_ = true;
  const Reference reference = referenceOf(base, false);
  quietUnknownNames_ = quiet;
  if (reference.classObject == nullptr) return std::nullopt;
  if (reference.classObject != shared_.symbols.vectorClass()) {
    error(apply, MessageId::NotGeneric, {reference.classObject->name.display()});
    return std::nullopt;
  }
  if (namesValue(apply->child(1))) return std::nullopt;
  return TypeRef{shared_.symbols.vectorType(resolveType(apply->child(1))), false};
}

void MethodGenerator::emitTypeArgument(const Node* typeName) {
  if (typeName->text == "*" && typeName->child(0) == nullptr) {
    code().emit(Opcode::PushNull);
    return;
  }
  const TypeRef type = resolveType(typeName);
  if (type.type == nullptr) {
    code().emit(Opcode::PushNull);  // the type was reported unknown
    return;
  }
  if (const Node* parameter = typeName->child(0)) {
    emitClassObject(type.type->appliedTo, shared_.names.qualified(type.type->appliedTo->name));
    emitTypeArgument(parameter);
    code().emit(Opcode::ApplyType, 1);
    return;
  }
  emitClassObject(type.type, shared_.names.qualified(type.type->name));
}

void MethodGenerator::emitClassObject(const ClassSymbol* type, std::uint32_t name) {
  const bool ownCode = type == setup_.owner && setup_.role != MethodRole::Closure && setup_.role != MethodRole::ScriptInit;
  if (ownCode && setup_.isStatic) {
    code().emit(Opcode::GetLocal0);
  } else if (ownCode) {
    // Instance code: the class object is the last scope of the chain the class's methods capture.
    code().emit(Opcode::GetOuterScope, setup_.outerScopeDepth - 1);
  } else {
    code().emit(Opcode::GetLex, name);
  }
}

bool MethodGenerator::namesValue(const Node* typeName) const {
  if (typeName->child(0) != nullptr || typeName->text == "*" || typeName->text.find('.') != std::string::npos) {
    return false;
  }
  bool crossesWith = false;
  if (findLocal(typeName->text, crossesWith) != nullptr) return true;
  const Member* found = shared_.symbols.lookup(*context_, typeName->text);
  return found != nullptr && found->kind != MemberKind::Class;
}

ValueType MethodGenerator::emitTypeApply(const Node* apply) {
  emitExpression(apply->child(0));
  // In an expression the parameter may name a variable: its value is applied at run time.
  if (namesValue(apply->child(1))) {
    emitIdentifier(apply->child(1));
  } else {
    emitTypeArgument(apply->child(1));
  }
  code().emit(Opcode::ApplyType, 1);
  const std::optional<TypeRef> type = appliedType(apply);
  return type ? ValueType{type->type, true} : ValueType{};
}

ValueType MethodGenerator::emitVectorLiteral(const Node* literal) {
  // new <T>[a, b] makes a vector of the literal's length and stores each element at its index.
  ClassSymbol* generic = shared_.symbols.vectorClass();
  code().emit(Opcode::GetLex, shared_.names.qualified(generic->name));
  emitTypeArgument(literal->child(0));
  code().emit(Opcode::ApplyType, 1);
  const auto count = static_cast<std::int32_t>(literal->children.size() - 1);
  emitInt(count);
  code().emit(Opcode::Construct, 1);
  for (std::int32_t i = 0; i < count; ++i) {
    code().emit(Opcode::Dup);
    emitInt(i);
    emitExpression(literal->children[static_cast<std::size_t>(i) + 1]);
    code().emit(Opcode::SetProperty, publicLateName());
  }
  const TypeRef element = resolveType(literal->child(0));
  return ValueType{shared_.symbols.vectorType(element), false};
}

}  // namespace lsc::compiler
