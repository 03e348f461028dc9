// A program of a few thousand lines that uses every feature compiles into a block that reads
// back and balances, and the dump of one module stays as reviewed (golden file).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/tools/lsc/compiler/CompileTestSupport.h"
#include "tests/tools/lsc/compiler/LargeProgram.h"

namespace lsc::compiler::testing {
namespace {

// Set LUMIO_UPDATE_GOLDEN=1 to rewrite the golden files from the current output.
bool updatingGoldenFiles() {
  const char* value = std::getenv("LUMIO_UPDATE_GOLDEN");
  return value != nullptr && std::string(value) == "1";
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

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
  const auto golden = std::filesystem::path(__FILE__).parent_path() / "Module.golden.txt";
  if (updatingGoldenFiles()) {
    std::ofstream(golden) << compiled.dump();
    GTEST_SKIP() << "rewrote " << golden;
  }
  // Only the first differing line is shown: the dump is long.
  std::istringstream actual(compiled.dump());
  std::istringstream expected(readFile(golden));
  std::string actualLine;
  std::string expectedLine;
  for (int line = 1; std::getline(expected, expectedLine); ++line) {
    const bool more = static_cast<bool>(std::getline(actual, actualLine));
    ASSERT_TRUE(more && actualLine == expectedLine)
        << golden << ":" << line << "\n  expected: " << expectedLine
        << "\n  actual:   " << (more ? actualLine : "(end)") << "\nLUMIO_UPDATE_GOLDEN=1 rewrites the golden file";
  }
  EXPECT_FALSE(std::getline(actual, actualLine)) << "the dump is longer than " << golden;
}

}  // namespace
}  // namespace lsc::compiler::testing
