// A program of a few thousand lines that uses every feature compiles into a block that reads
// back and balances, and the dump of one module stays as reviewed (golden file).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/TestPaths.h"
#include "tests/tools/lsc/compiler/CompileTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/tools/lsc/compiler/LargeProgram.h"

namespace lsc::compiler::testing {
namespace {

TEST(LargeProgramTest, ThousandsOfLinesCompileIntoABalancedBlock) {
  const std::string program = largeProgram(16);
  ASSERT_GT(std::count(program.begin(), program.end(), '\n'), 3000);
  const Compiled compiled = compileSources({{"large.ls", program}});
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  EXPECT_EQ(compiled.block->instances.size(), 16u * 4u);
  EXPECT_EQ(roundTripFailure(*compiled.block), "");
}

TEST(LargeProgramTest, OneModuleMatchesTheGoldenDump) {
  const Compiled compiled = compileSources({{"module.ls", largeProgram(1)}});
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  lumio::testing::expectGoldenFile(lumio::testing::sourcePath(__FILE__).parent_path() / "Module.golden.txt", compiled.dump());
}

}  // namespace
}  // namespace lsc::compiler::testing
