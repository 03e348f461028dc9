/*
 * Checks how the default value of an optional parameter becomes a C++ expression of the
 * parameter's native type. Each table row pairs a native type with a constant, given as a pool
 * index and a kind, and the expression wanted; one parameterized test looks the constant up in a
 * small block built by hand. Some conversions are folded into a literal, while others become
 * nested calls into the glue helpers. A separate test covers a constant kind that is refused.
 */
#include "tools/lsgluegen/generator/DefaultValueText.h"

#include <gtest/gtest.h>

#include "tools/lsgluegen/generator/GlueError.h"

namespace lsgluegen {
namespace {

using lsc::block::ConstantKind;
using lsc::block::ConstantValue;

struct DefaultCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // characters GoogleTest accepts there.
  const char* name;
  NativeType type;
  // Index first, then kind; the rows for undefined, null and true use index 0 because those kinds
  // have no pool entry.
  ConstantValue value;
  const char* text;
};

// Pools: int 1 = -7, uint 1 = 4294967295, double 1 = 2.5, double 2 = -0, string 1 = "12", string 2 = "".
lsc::block::Block poolBlock() {
  lsc::block::Block block;
  block.pools.ints.push_back(-7);
  block.pools.uints.push_back(4294967295u);
  block.pools.doubles.push_back(2.5);
  block.pools.doubles.push_back(-0.0);
  block.pools.strings.push_back("12");
  block.pools.strings.push_back("");
  // Gives the refusal test an entry at index 1, so that the error comes from the kind of constant
  // and not from an index out of range.
  block.pools.namespaces.push_back({ConstantKind::Namespace, 1});
  return block;
}

class DefaultValueTextTest : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultValueTextTest, ConvertsLikeThePassedValue) {
  const DefaultCase& row = GetParam();
  EXPECT_EQ(defaultValueText(poolBlock(), row.type, row.value), row.text);
}

// Integer rows wrap modulo 2^32: -7 as uint is 4294967296 - 7 = 4294967289, and 4294967295 as int
// is -1. Doubles drop their fraction, so 2.5 becomes 2. Undefined depends on the target: NaN for
// Number, 0 for int, a null pointer for String. The 2 passed to constantString is the length of
// "12".
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultValueTextTest,
    ::testing::Values(
        DefaultCase{"UndefinedNumber", NativeType::Number, {0, ConstantKind::None}, "std::numeric_limits<double>::quiet_NaN()"},
        DefaultCase{"UndefinedInt", NativeType::Int, {0, ConstantKind::None}, "int32_t{0}"},
        DefaultCase{"UndefinedBoolean", NativeType::Boolean, {0, ConstantKind::None}, "false"},
        DefaultCase{"UndefinedString", NativeType::String, {0, ConstantKind::None}, "static_cast<String*>(nullptr)"},
        DefaultCase{"UndefinedAtom", NativeType::Atom, {0, ConstantKind::None}, "kUndefinedAtom"},
        DefaultCase{"NullAtom", NativeType::Atom, {0, ConstantKind::Null}, "kNullObjectAtom"},
        DefaultCase{"NegativeUint", NativeType::Uint, {1, ConstantKind::Int}, "uint32_t{4294967289u}"},
        DefaultCase{"LargeUintAsInt", NativeType::Int, {1, ConstantKind::Uint}, "int32_t{-1}"},
        DefaultCase{"DoubleTruncated", NativeType::Int, {1, ConstantKind::Double}, "int32_t{2}"},
        DefaultCase{"NegativeZero", NativeType::Number, {2, ConstantKind::Double}, "-0.0"},
        DefaultCase{"NumberAsBoolean", NativeType::Boolean, {1, ConstantKind::Double}, "true"},
        DefaultCase{"EmptyStringAsBoolean", NativeType::Boolean, {2, ConstantKind::Utf8}, "false"},
        DefaultCase{"TrueAsNumber", NativeType::Number, {0, ConstantKind::True}, "1.0"},
        DefaultCase{"String", NativeType::String, {1, ConstantKind::Utf8}, "glue::constantString(env, \"12\", 2)"},
        DefaultCase{"StringAtom", NativeType::Atom, {1, ConstantKind::Utf8},
                    "stringAtom(glue::constantString(env, \"12\", 2))"},
        DefaultCase{"NumberAtom", NativeType::Atom, {1, ConstantKind::Double}, "glue::numberAtom(env, 2.5)"},
        // Cross-type defaults convert at run time, as a passed value would.
        DefaultCase{"StringAsInt", NativeType::Int, {1, ConstantKind::Utf8},
                    "glue::intArg(env, stringAtom(glue::constantString(env, \"12\", 2)))"},
        DefaultCase{"NumberAsString", NativeType::String, {1, ConstantKind::Double},
                    "glue::stringArg(env, glue::numberAtom(env, 2.5))"},
        DefaultCase{"BooleanAsString", NativeType::String, {0, ConstantKind::True}, "glue::stringArg(env, kTrueAtom)"}),
    [](const ::testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.name); });

TEST(DefaultValueTextRefusalTest, ANamespaceDefaultHasNoNativeForm) {
  EXPECT_THROW((void)defaultValueText(poolBlock(), NativeType::Atom, {1, ConstantKind::Namespace}), GlueError);
}

}  // namespace
}  // namespace lsgluegen
