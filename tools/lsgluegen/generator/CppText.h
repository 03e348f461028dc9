#pragma once

// Pieces of C++ source text: identifiers made from script names, string and number literals.

#include <string>
#include <string_view>

namespace lsgluegen {

// True for a character a C++ identifier may hold: an ASCII letter or digit, or '_'.
[[nodiscard]] bool isIdentifierChar(char c);

// Every character that may not appear in a C++ identifier becomes '_'; a leading digit gets a
// leading '_'. The empty name gives "_".
[[nodiscard]] std::string identifierOf(std::string_view name);

// A type-style identifier: each run of characters a C++ identifier accepts becomes a word with its
// first letter in upper case, and the words are joined (Vector$object gives VectorObject,
// lumio.utils gives LumioUtils, int gives Int). A leading digit gets a leading '_'; a name without
// any identifier character gives "_".
[[nodiscard]] std::string pascalIdentifierOf(std::string_view name);

// A C++ string literal holding exactly these bytes (non-printable and non-ASCII bytes as octal
// escapes, so the next character can never extend an escape).
[[nodiscard]] std::string stringLiteral(std::string_view bytes);

// A C++ expression of type double with exactly this value (NaN, infinities and -0 included).
[[nodiscard]] std::string doubleLiteral(double value);

}  // namespace lsgluegen
