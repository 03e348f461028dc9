/*
 * Checks the text scan that decides which handlers are written in C++ sources. findDefinitions
 * gets source text and the names to look for, and returns those that the text defines;
 * declarations, calls and mentions in comments or literals must not count.
 * stripCommentsAndLiterals, tested on its own at the end, blanks out such text.
 */
#include "tools/lsgluegen/generator/HandlerScanner.h"

#include <gtest/gtest.h>

namespace lsgluegen {
namespace {

struct ScanCase {
  const char* name;
  const char* source;
  bool defines;
};

class HandlerScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(HandlerScannerTest, FindsDefinitionsOnly) {
  const ScanCase& row = GetParam();
  const std::set<std::string> found = findDefinitions(row.source, {"Global_isNaN"});
  EXPECT_EQ(found.contains("Global_isNaN"), row.defines) << row.source;
}

// A definition needs the whole name, a balanced parameter list and then a brace, with noexcept
// allowed between. The nested parentheses of bool (*f)(int) must not end the list early. In
// CallInCondition another closing parenthesis follows the call, and in MemberCall only the dot
// before the name tells it from a definition.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandlerScannerTest,
    ::testing::Values(
        ScanCase{"Definition", "bool Global_isNaN(MethodEnv* env, ScriptObject*, double n) { return n != n; }", true},
        ScanCase{"QualifiedOnNextLine", "bool vexcore::Global_isNaN(MethodEnv* env,\n    double n)\n{\n}", true},
        ScanCase{"Noexcept", "bool Global_isNaN(MethodEnv*, bool (*f)(int)) noexcept {}", true},
        ScanCase{"Declaration", "bool Global_isNaN(MethodEnv* env, ScriptObject*, double n);", false},
        ScanCase{"Call", "const bool nan = Global_isNaN(env, global, 1.0);", false},
        ScanCase{"CallInCondition", "if (Global_isNaN(env, global, x)) { return; }", false},
        ScanCase{"MemberCall", "table.Global_isNaN(x) {", false},
        ScanCase{"LongerName", "bool Global_isNaNx(MethodEnv*) {}", false},
        ScanCase{"LineComment", "// bool Global_isNaN(MethodEnv*) {}", false},
        ScanCase{"BlockComment", "/* bool Global_isNaN(MethodEnv*) {} */", false},
        ScanCase{"StringLiteral", "const char* text = \"Global_isNaN(x) {\";", false},
        ScanCase{"RawStringLiteral", "const char* text = R\"x(Global_isNaN() {)x\";", false},
        ScanCase{"UnbalancedParameters", "bool Global_isNaN(MethodEnv* env {", false}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST(HandlerScannerStripTest, KeepsLineBreaksAndCode) {
  // Every removed character becomes one space and line breaks stay, so offsets and line numbers
  // still match the source: the four characters of "// b" leave four spaces.
  EXPECT_EQ(stripCommentsAndLiterals("a // b\nc /* d\ne */ f \"g\" 'h'"), "a     \nc     \n     f        ");
}

}  // namespace
}  // namespace lsgluegen
