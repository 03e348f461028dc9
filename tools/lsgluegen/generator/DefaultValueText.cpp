#include "tools/lsgluegen/generator/DefaultValueText.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "tools/lsgluegen/generator/CppText.h"
#include "tools/lsgluegen/generator/GlueError.h"

namespace lsgluegen {

using lsc::block::ConstantKind;

namespace {

// ToInt32 of a number.
std::int32_t toInt32(double value) {
  if (!std::isfinite(value)) return 0;
  const double wrapped = std::fmod(std::trunc(value), 4294967296.0);
  const double positive = wrapped < 0 ? wrapped + 4294967296.0 : wrapped;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(positive));
}

// The number a constant stands for; nothing for strings and namespaces.
std::optional<double> numericValue(const lsc::block::Block& block, const lsc::block::ConstantValue& value) {
  const auto& pools = block.pools;
  switch (value.kind) {
    case ConstantKind::Int:
      if (value.index < pools.ints.size()) return pools.ints[value.index];
      break;
    case ConstantKind::Uint:
      if (value.index < pools.uints.size()) return pools.uints[value.index];
      break;
    case ConstantKind::Double:
      if (value.index < pools.doubles.size()) return pools.doubles[value.index];
      break;
    case ConstantKind::True: return 1.0;
    case ConstantKind::False:
    case ConstantKind::Null: return 0.0;
    case ConstantKind::None: return std::nan("");  // undefined
    default: break;
  }
  return std::nullopt;
}

std::string stringExpression(const std::string& text) {
  return "glue::constantString(env, " + stringLiteral(text) + ", " + std::to_string(text.size()) + ")";
}

// The default as an Atom expression; nothing for a namespace, which has no value without its pool.
std::optional<std::string> atomText(const lsc::block::Block& block, const lsc::block::ConstantValue& value) {
  switch (value.kind) {
    case ConstantKind::Utf8:
      return "stringAtom(" +
             stringExpression(value.index < block.pools.strings.size() ? block.pools.strings[value.index] : "") + ")";
    case ConstantKind::None: return std::string("kUndefinedAtom");
    case ConstantKind::Null: return std::string("kNullObjectAtom");
    case ConstantKind::True: return std::string("kTrueAtom");
    case ConstantKind::False: return std::string("kFalseAtom");
    default: break;
  }
  const std::optional<double> number = numericValue(block, value);
  if (!number) return std::nullopt;
  return "glue::numberAtom(env, " + doubleLiteral(*number) + ")";
}

}  // namespace

std::string defaultValueText(const lsc::block::Block& block, NativeType type, const lsc::block::ConstantValue& value) {
  const std::optional<std::string> atom = atomText(block, value);
  if (!atom) throw GlueError("a default value of a native parameter must not be a namespace");
  const std::optional<double> number = numericValue(block, value);
  const bool isString = value.kind == ConstantKind::Utf8;
  const std::string text = isString && value.index < block.pools.strings.size() ? block.pools.strings[value.index] : "";

  // Constants folded here where the conversion is plain; the rest converts the script value at
  // run time, exactly as a passed argument would be.
  switch (type) {
    case NativeType::Boolean:
      if (isString) return text.empty() ? "false" : "true";
      return *number != 0 && !std::isnan(*number) ? "true" : "false";
    case NativeType::Number:
      if (number) return doubleLiteral(*number);
      return "glue::numberArg(env, " + *atom + ")";
    case NativeType::Int:
      if (number) {
        const std::int32_t integer = toInt32(*number);
        return integer == INT32_MIN ? "INT32_MIN" : "int32_t{" + std::to_string(integer) + "}";
      }
      return "glue::intArg(env, " + *atom + ")";
    case NativeType::Uint:
      if (number) return "uint32_t{" + std::to_string(static_cast<std::uint32_t>(toInt32(*number))) + "u}";
      return "glue::uintArg(env, " + *atom + ")";
    case NativeType::String:
      if (isString) return stringExpression(text);
      if (value.kind == ConstantKind::None || value.kind == ConstantKind::Null) return "static_cast<String*>(nullptr)";
      return "glue::stringArg(env, " + *atom + ")";
    case NativeType::Atom:
    case NativeType::Void: return *atom;
  }
  return *atom;
}

}  // namespace lsgluegen
