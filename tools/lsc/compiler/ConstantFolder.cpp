#include "tools/lsc/compiler/ConstantFolder.h"

#include <cmath>
#include <limits>

namespace lsc::compiler {

using block::ConstantKind;
using block::ConstantValue;

namespace {

bool isIntegral(double value) { return std::isfinite(value) && std::trunc(value) == value; }

// An operand whose evaluation has no effect.
bool isLiteral(const Node* node) {
  if (node == nullptr) return false;
  switch (node->kind) {
    case NodeKind::Number:
    case NodeKind::String:
    case NodeKind::True:
    case NodeKind::False:
    case NodeKind::Null:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool ConstantFolder::numberOf(const Node* expression, double& value) {
  if (expression == nullptr) return false;
  if (expression->kind == NodeKind::Number) {
    value = expression->number;
    return true;
  }
  if (expression->kind == NodeKind::Unary &&
      (expression->op == TokenKind::Minus || expression->op == TokenKind::Plus)) {
    if (!numberOf(expression->child(0), value)) return false;
    if (expression->op == TokenKind::Minus) value = -value;
    return true;
  }
  if (expression->kind == NodeKind::Identifier) {
    if (expression->text == "NaN") {
      value = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    if (expression->text == "Infinity") {
      value = std::numeric_limits<double>::infinity();
      return true;
    }
  }
  return false;
}

ConstantFolder::Outcome ConstantFolder::fold(const Node* expression, const TypeRef& type, ConstantValue& result) {
  const std::string typeName = type.type == nullptr ? "*" : type.type->name.ns.isPublic() ? type.type->name.name : "";
  const bool any = typeName == "*";
  const bool object = typeName == "Object";
  // No constant stands for undefined: index 0 gives the type's own default, which Object lacks.
  auto undefinedValue = [&] {
    if (object) return Outcome::WrongType;
    result = {};
    return Outcome::Folded;
  };
  double number = 0;
  if (numberOf(expression, number)) {
    const bool integral = isIntegral(number) && !(number == 0 && std::signbit(number));
    const bool fitsInt = integral && number >= -2147483648.0 && number <= 2147483647.0;
    const bool fitsUint = integral && number >= 0 && number <= 4294967295.0;
    if (typeName == "int" && !fitsInt) return Outcome::WrongType;
    if (typeName == "uint" && !fitsUint) return Outcome::WrongType;
    if (!(any || object || typeName == "Number" || typeName == "int" || typeName == "uint")) return Outcome::WrongType;
    if (fitsInt) {
      result = {names_.pool().intIndex(static_cast<std::int32_t>(number)), ConstantKind::Int};
    } else if (fitsUint) {
      result = {names_.pool().uintIndex(static_cast<std::uint32_t>(number)), ConstantKind::Uint};
    } else {
      result = {names_.pool().doubleIndex(number), ConstantKind::Double};
    }
    return Outcome::Folded;
  }
  switch (expression->kind) {
    case NodeKind::String:
      if (!(any || object || typeName == "String")) return Outcome::WrongType;
      result = {names_.pool().stringIndex(expression->text), ConstantKind::Utf8};
      return Outcome::Folded;
    case NodeKind::True:
    case NodeKind::False:
      if (!(any || object || typeName == "Boolean")) return Outcome::WrongType;
      result = {expression->kind == NodeKind::True ? 11u : 10u,
                expression->kind == NodeKind::True ? ConstantKind::True : ConstantKind::False};
      return Outcome::Folded;
    case NodeKind::Null:
      // Null is no value of the value types.
      if (typeName == "int" || typeName == "uint" || typeName == "Number" || typeName == "Boolean") {
        return Outcome::WrongType;
      }
      result = {12, ConstantKind::Null};
      return Outcome::Folded;
    case NodeKind::Unary:
      // void of a literal is undefined too.
      if (expression->op != TokenKind::Void || !isLiteral(expression->child(0))) return Outcome::NotConstant;
      return undefinedValue();
    case NodeKind::Identifier:
      if (expression->text == "undefined") return undefinedValue();
      return Outcome::NotConstant;
    default:
      return Outcome::NotConstant;
  }
}

bool ConstantFolder::foldsScriptConstant(const Member& member, block::ConstantValue& result) {
  if (member.kind != MemberKind::Const || member.owner != nullptr || member.node == nullptr) return false;
  const Node* value = member.node->child(1);
  if (value == nullptr) return false;
  block::ConstantValue folded;
  if (fold(value, member.type, folded) != Outcome::Folded) return false;
  result = folded;
  return true;
}

}  // namespace lsc::compiler
