#include "tools/lsgluegen/generator/CppText.h"

#include <cmath>
#include <cstdio>

namespace lsgluegen {

bool isIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string identifierOf(std::string_view name) {
  std::string identifier;
  if (name.empty() || (name.front() >= '0' && name.front() <= '9')) identifier += '_';
  for (char c : name) identifier += isIdentifierChar(c) ? c : '_';
  return identifier;
}

std::string pascalIdentifierOf(std::string_view name) {
  std::string identifier;
  bool wordStart = true;
  for (char c : name) {
    if (!isIdentifierChar(c)) {
      wordStart = true;
      continue;
    }
    if (identifier.empty() && c >= '0' && c <= '9') identifier += '_';
    identifier += wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    wordStart = false;
  }
  return identifier.empty() ? "_" : identifier;
}

std::string stringLiteral(std::string_view bytes) {
  std::string literal = "\"";
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (byte >= 0x20 && byte < 0x7F && c != '?') {
      // '?' is escaped too, so no trigraph-like sequence can form.
      literal += c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned>(byte));
      literal += escape;
    }
  }
  literal += '"';
  return literal;
}

std::string doubleLiteral(double value) {
  if (std::isnan(value)) return "std::numeric_limits<double>::quiet_NaN()";
  if (std::isinf(value)) return value > 0 ? "std::numeric_limits<double>::infinity()" : "-std::numeric_limits<double>::infinity()";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  std::string literal = text;
  // Keep it a double literal: "3" would be an int.
  if (literal.find_first_of(".e") == std::string::npos) literal += ".0";
  return literal;
}

}  // namespace lsgluegen
