/*
 * Compiles small package sources, builds a NativeBlockModel from each and checks the class id
 * header that writeClassIds produces. classListEntries reduces the header to its X(...) entries,
 * so the parameterised test compares ids, order and names without depending on the rest of the
 * layout. The macro name is also tested by itself.
 */
#include "tools/lsgluegen/generator/ClassIdsWriter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/lsgluegen/generator/GlueTestBlocks.h"

namespace lsgluegen {
namespace {

// The entries of the X-macro list in a written class id header, one "X(...)" per class.
std::vector<std::string> classListEntries(const std::string& header) {
  std::vector<std::string> entries;
  std::istringstream lines(header);
  for (std::string line; std::getline(lines, line);) {
    // Relies on each entry standing on a line of its own with exactly two spaces before it; a
    // change of indentation would leave the list empty.
    if (line.rfind("  X(", 0) != 0) continue;
    // Drops the space and backslash that continue the macro, so an entry reads the same whether or
    // not another follows.
    if (line.ends_with(" \\")) line.resize(line.size() - 2);
    entries.push_back(line.substr(2));
  }
  return entries;
}

struct ClassListCase {
  const char* name;
  const char* source;
  std::vector<std::string> entries;
};

class ClassIdsWriterTest : public ::testing::TestWithParam<ClassListCase> {};

TEST_P(ClassIdsWriterTest, ListsEveryClassInIdOrder) {
  const auto block = testing::compileBlock(GetParam().source);
  // Must be fatal, because the block is dereferenced below.
  ASSERT_TRUE(block.has_value());
  std::ostringstream header;
  writeClassIds(NativeBlockModel::build(*block, "sample"), header);
  EXPECT_NE(header.str().find("#define LUMIO_SAMPLE_CLASSES(X)"), std::string::npos) << header.str();
  EXPECT_EQ(classListEntries(header.str()), GetParam().entries) << header.str();
}

// Ids count from 0 across all packages in source order, so Data2 precedes Base. The first argument
// is the C++ name: it starts with a capital and takes the package as a prefix when two classes
// share a name, so alpha.Item becomes AlphaItem. The quoted strings keep the script's own
// spelling.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ClassIdsWriterTest,
    ::testing::Values(
        ClassListCase{"NoClasses", "package { public function f():void {} }\n", {}},
        ClassListCase{"PublicLowerCase", "package { public class lower {} }\n", {"X(Lower, 0, \"\", \"lower\")"}},
        ClassListCase{"PackagedWithDigit",
                      "package a.b { public class Data2 {} public class Base {} }\n",
                      {"X(Data2, 0, \"a.b\", \"Data2\")", "X(Base, 1, \"a.b\", \"Base\")"}},
        ClassListCase{"LocalNameUsedTwice",
                      "package alpha { public class Item {} }\n"
                      "package beta { public class Item {} }\n"
                      "package { public class lower {} }\n",
                      {"X(AlphaItem, 0, \"alpha\", \"Item\")", "X(BetaItem, 1, \"beta\", \"Item\")",
                       "X(Lower, 2, \"\", \"lower\")"}}),
    [](const ::testing::TestParamInfo<ClassListCase>& info) { return std::string(info.param.name); });

TEST(ClassIdsWriterTest, NamesTheListAfterTheBlock) {
  EXPECT_EQ(classListMacroName("builtin"), "LUMIO_BUILTIN_CLASSES");
  EXPECT_EQ(classListMacroName("glue_sample"), "LUMIO_GLUE_SAMPLE_CLASSES");
}

}  // namespace
}  // namespace lsgluegen
