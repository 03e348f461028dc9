// Every block the compiler writes reads back equal and keeps its stack, scope and register
// accounts on every path, for programs that together use every statement and operator.

#include <gtest/gtest.h>

#include "tests/tools/lsc/compiler/CompileTestSupport.h"
#include "tests/tools/lsc/compiler/SampleSources.h"

namespace lsc::compiler::testing {
namespace {

class AccountingTest : public ::testing::TestWithParam<Program> {};

TEST_P(AccountingTest, CompilesReadsBackAndBalances) {
  expectCompilesAndBalances(GetParam().source);
}

const Program kPrograms[] = {
    {"Shapes", kShapesSource},         {"Statements", kStatementsSource}, {"Closures", kClosuresSource},
    {"Exceptions", kExceptionsSource}, {"TopLevel", kTopLevelSource},
};

INSTANTIATE_TEST_SUITE_P(Programs, AccountingTest, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) { return info.param.name; });

}  // namespace
}  // namespace lsc::compiler::testing
