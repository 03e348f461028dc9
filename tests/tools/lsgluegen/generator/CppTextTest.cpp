/*
 * Checks the functions that turn script names, strings and doubles into C++ source text. Each test
 * compares the returned text with the exact spelling wanted, except that ordinary doubles are
 * parsed back and compared as values. The functions share no state, so the cases can run in any
 * order.
 */
#include "tools/lsgluegen/generator/CppText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace lsgluegen {
namespace {

TEST(CppTextTest, IdentifiersReplaceWhatCppRejects) {
  EXPECT_EQ(identifierOf("Vector$object"), "Vector_object");
  EXPECT_EQ(identifierOf("lumio.utils"), "lumio_utils");
  EXPECT_EQ(identifierOf("3d"), "_3d");
  EXPECT_EQ(identifierOf(""), "_");
  // Replacement works byte by byte: each accented letter here is two UTF-8 bytes and so gives two
  // underscores.
  EXPECT_EQ(identifierOf("d\xC3\xA9j\xC3\xA0"), "d__j__");
}

TEST(CppTextTest, PascalIdentifiersJoinTheWordsOfAName) {
  const struct {
    const char* name;
    const char* identifier;
  } kCases[] = {
      {"Object", "Object"},       {"int", "Int"},           {"Vector$object", "VectorObject"},
      {"URIError", "URIError"},   {"IDataInput2", "IDataInput2"}, {"lumio.utils.Proxy", "LumioUtilsProxy"},
      {"builtin.ls$0", "BuiltinLs0"}, {"snake_case", "Snake_case"}, {"3d", "_3d"},
      {"$", "_"},                 {"", "_"},                {"d\xC3\xA9j\xC3\xA0", "DJ"},
  };
  for (const auto& entry : kCases) EXPECT_EQ(pascalIdentifierOf(entry.name), entry.identifier) << entry.name;
}

TEST(CppTextTest, StringLiteralsEscapeEveryByteThatCouldMisread) {
  EXPECT_EQ(stringLiteral("plain text"), "\"plain text\"");
  EXPECT_EQ(stringLiteral("a\"b\\c"), "\"a\\\"b\\\\c\"");
  // Octal escapes have at most three digits, so a following digit stays a digit.
  EXPECT_EQ(stringLiteral("\xC3\xA9" "1"), "\"\\303\\2511\"");
  // The length 3 is needed, since a string built from the pointer alone would end at the zero
  // byte.
  EXPECT_EQ(stringLiteral(std::string("a\0b", 3)), "\"a\\000b\"");
  EXPECT_EQ(stringLiteral("?"), "\"\\077\"");
}

TEST(CppTextTest, DoubleLiteralsKeepTheirExactValue) {
  EXPECT_EQ(doubleLiteral(std::numeric_limits<double>::quiet_NaN()), "std::numeric_limits<double>::quiet_NaN()");
  EXPECT_EQ(doubleLiteral(-std::numeric_limits<double>::infinity()), "-std::numeric_limits<double>::infinity()");
  // Compared as text because -0.0 == 0.0 holds, so a comparison of values would miss a lost sign.
  EXPECT_EQ(doubleLiteral(-0.0), "-0.0");
  EXPECT_EQ(doubleLiteral(0.0), "0.0");
  EXPECT_EQ(doubleLiteral(3), "3.0");
  for (double value : {0.1, 1.5, -2147483648.0, 1e300, 5e-324, 2.718281828459045}) {
    EXPECT_EQ(std::strtod(doubleLiteral(value).c_str(), nullptr), value) << doubleLiteral(value);
  }
}

}  // namespace
}  // namespace lsgluegen
