/*
 * Works out constant values at compile time and places them in the constant pool, provided the
 * declared type can hold them. fold handles single literals, while scriptNumber evaluates
 * arithmetic and calls namedConstantNumber for identifiers, which calls scriptNumber again for the
 * named constant's value. Both routes end in foldNumber, which checks a number against the type
 * and picks its pool. foldsScriptConstant tries the literal route first and the arithmetic one
 * second. Results are written only when folding succeeds.
 */
#include "tools/lsc/compiler/ConstantFolder.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "tools/lsc/compiler/SourceContext.h"

namespace lsc::compiler {

using block::ConstantKind;
using block::ConstantValue;

namespace {

// The finite test is needed because trunc leaves an infinity unchanged, which would make it look
// integral.
bool isIntegral(double value) { return std::isfinite(value) && std::trunc(value) == value; }

// The deepest chain of constants named by constants' values that folds (a cycle never folds).
constexpr int kNamedConstantDepth = 16;

// The number's ToInt32 and ToUint32: its integer part modulo 2^32 (0 for NaN and the infinities).
std::uint32_t toUint32(double value) {
  if (!std::isfinite(value)) return 0;
  double wrapped = std::fmod(std::trunc(value), 4294967296.0);
  // fmod keeps the sign of its first operand, so negative numbers are shifted up into range: -1.5
  // truncates to -1 and becomes 4294967295, while 4294967297 becomes 1.
  if (wrapped < 0) wrapped += 4294967296.0;
  return static_cast<std::uint32_t>(wrapped);
}
// Values from 2^31 up wrap to negative ones: 4294967295 gives -1.
std::int32_t toInt32(double value) { return static_cast<std::int32_t>(toUint32(value)); }

// A binary operator of numbers applied as the language applies it to two Numbers; none for any
// other operator.
std::optional<double> numberOperation(TokenKind op, double x, double y) {
  switch (op) {
    case TokenKind::Plus: return x + y;
    case TokenKind::Minus: return x - y;
    case TokenKind::Star: return x * y;
    case TokenKind::Slash: return x / y;
    // The result takes the sign of x, and a zero y gives NaN, as the language's own remainder
    // does.
    case TokenKind::Percent: return std::fmod(x, y);
    case TokenKind::BitOr: return static_cast<double>(toInt32(x) | toInt32(y));
    case TokenKind::BitAnd: return static_cast<double>(toInt32(x) & toInt32(y));
    case TokenKind::BitXor: return static_cast<double>(toInt32(x) ^ toInt32(y));
    case TokenKind::ShiftLeft:
      // The shift is done on unsigned bits and converted afterwards, so 1 << 31 gives -2147483648
      // without signed overflow. The count is taken modulo 32: a shift by 33 shifts by 1.
      return static_cast<double>(static_cast<std::int32_t>(toUint32(x) << (toUint32(y) & 31)));
    case TokenKind::ShiftRight: return static_cast<double>(toInt32(x) >> (toUint32(y) & 31));
    // The result stays unsigned: -1 >>> 0 gives 4294967295, which no longer fits an int.
    case TokenKind::ShiftRightUnsigned: return static_cast<double>(toUint32(x) >> (toUint32(y) & 31));
    default: return std::nullopt;
  }
}

}  // namespace

bool ConstantFolder::isLiteral(const Node* node) {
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

// Signs may be nested, as in -(-5), which gives 5. NaN and Infinity are identifiers in the tree
// and are matched by their text. When the result is false, value is left untouched.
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
  // A missing type means "*". A type outside the public namespaces gets an empty name, so a class
  // that happens to be called "int" is not taken for the built-in one; such a type accepts null or
  // undefined but no other literal.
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
  // Numbers come first, so that a signed number is not met by the Unary case below, which knows
  // only void.
  if (numberOf(expression, number)) return foldNumber(number, type, result);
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

ConstantFolder::Outcome ConstantFolder::foldNumber(double number, const TypeRef& type, ConstantValue& result) {
  const std::string typeName = type.type == nullptr ? "*" : type.type->name.ns.isPublic() ? type.type->name.name : "";
  // Negative zero is not counted as integral, because an integer entry would lose its sign. It is
  // stored as a double, and is a wrong type for int and uint.
  const bool integral = isIntegral(number) && !(number == 0 && std::signbit(number));
  const bool fitsInt = integral && number >= -2147483648.0 && number <= 2147483647.0;
  const bool fitsUint = integral && number >= 0 && number <= 4294967295.0;
  if (typeName == "int" && !fitsInt) return Outcome::WrongType;
  if (typeName == "uint" && !fitsUint) return Outcome::WrongType;
  if (!(typeName == "*" || typeName == "Object" || typeName == "Number" || typeName == "int" || typeName == "uint")) {
    return Outcome::WrongType;
  }
  // The pool follows the value rather than the declared type: 5 for a Number is stored as an int,
  // 3000000000 as a uint, and 4294967296 or 0.5 as a double.
  if (fitsInt) {
    result = {names_.pool().intIndex(static_cast<std::int32_t>(number)), ConstantKind::Int};
  } else if (fitsUint) {
    result = {names_.pool().uintIndex(static_cast<std::uint32_t>(number)), ConstantKind::Uint};
  } else {
    result = {names_.pool().doubleIndex(number), ConstantKind::Double};
  }
  return Outcome::Folded;
}

// One operand that can't be worked out makes the whole expression fail. With constants A = 1 and B
// = 4, "A | B" looks up both names and gives 5.
std::optional<double> ConstantFolder::scriptNumber(const Node* expression, const SourceContext* context, int depth) {
  double number = 0;
  if (numberOf(expression, number)) return number;
  if (expression == nullptr) return std::nullopt;
  switch (expression->kind) {
    case NodeKind::Identifier: return namedConstantNumber(expression->text, context, depth);
    case NodeKind::Unary: {
      const std::optional<double> operand = scriptNumber(expression->child(0), context, depth);
      if (!operand) return std::nullopt;
      switch (expression->op) {
        case TokenKind::Minus: return -*operand;
        case TokenKind::Plus: return *operand;
        case TokenKind::BitNot: return static_cast<double>(~toInt32(*operand));
        default: return std::nullopt;
      }
    }
    case NodeKind::Binary: {
      const std::optional<double> left = scriptNumber(expression->child(0), context, depth);
      if (!left) return std::nullopt;
      const std::optional<double> right = scriptNumber(expression->child(1), context, depth);
      if (!right) return std::nullopt;
      return numberOperation(expression->op, *left, *right);
    }
    default: return std::nullopt;
  }
}

std::optional<double> ConstantFolder::namedConstantNumber(const std::string& name, const SourceContext* context,
                                                          int depth) {
  // Each name followed adds one to depth, so two constants that refer to each other end here
  // without a value instead of recursing forever.
  if (scriptDefinitions_ == nullptr || context == nullptr || depth >= kNamedConstantDepth) return std::nullopt;
  const Member* named = nullptr;
  for (const Member* definition : *scriptDefinitions_) {
    if (definition->name.name != name) continue;
    if (named != nullptr) return std::nullopt;  // two definitions by the name: left to the run-time lookup
    named = definition;
  }
  // The constant must be written in the same context as its use, that is, the same package block
  // or the same file's code outside packages.
  if (named == nullptr || named->kind != MemberKind::Const || named->owner != nullptr || named->node == nullptr ||
      named->context != context) {
    return std::nullopt;
  }
  // Found on the script's own global object only in a namespace the code there has open.
  const NamespaceId& ns = named->name.ns;
  if (!(ns == context->publicNs || ns == context->internalNs || ns == context->fileNs)) return std::nullopt;
  // An import of a definition by the same name may be the one the name means.
  if (context->singleImports.count(name) != 0) return std::nullopt;
  const std::optional<double> value = scriptNumber(named->node->child(1), context, depth + 1);
  ConstantValue folded;
  // The value must also suit the constant's declared type: an int constant written as 1.5 does not
  // hold 1.5 at run time, so that number must not be used in its place.
  if (!value || foldNumber(*value, named->type, folded) != Outcome::Folded) return std::nullopt;
  return value;
}

bool ConstantFolder::foldsScriptConstant(const Member& member, block::ConstantValue& result) {
  if (member.kind != MemberKind::Const || member.owner != nullptr || member.node == nullptr) return false;
  const Node* value = member.node->child(1);
  if (value == nullptr) return false;
  block::ConstantValue folded;
  if (fold(value, member.type, folded) != Outcome::Folded) {
    // Reached for a value that is no literal of a fitting type. foldedScriptNumber has already
    // checked the number against the type, so the foldNumber call below can't fail and its outcome
    // is ignored.
    const std::optional<double> number = foldedScriptNumber(member);
    if (!number) return false;
    (void)foldNumber(*number, member.type, folded);
  }
  result = folded;
  return true;
}

std::optional<double> ConstantFolder::foldedScriptNumber(const Member& member) {
  if (member.kind != MemberKind::Const || member.owner != nullptr || member.node == nullptr) return std::nullopt;
  const Node* value = member.node->child(1);
  block::ConstantValue folded;
  // Only NotConstant goes on: a folded literal is not what this method is asked for, and a literal
  // of the wrong type has no number to give.
  if (value == nullptr || fold(value, member.type, folded) != Outcome::NotConstant) return std::nullopt;
  const std::optional<double> number = scriptNumber(value, member.context, 0);
  if (!number || foldNumber(*number, member.type, folded) != Outcome::Folded) return std::nullopt;
  return number;
}

}  // namespace lsc::compiler
