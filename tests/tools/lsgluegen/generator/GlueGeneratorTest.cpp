#include "tests/support/TestPaths.h"
#include "tools/lsgluegen/generator/GlueGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/GoldenFile.h"
#include "tests/tools/lsgluegen/generator/GlueTestBlocks.h"
#include "tools/lsgluegen/generator/GlueError.h"

namespace lsgluegen {
namespace {

namespace fs = std::filesystem;

const fs::path kGoldenDir = lumio::testing::sourcePath(__FILE__).parent_path();

// A folder of C++ files for one test, removed afterwards.
class SourceFolder {
 public:
  SourceFolder() : root_(fs::temp_directory_path() / ("lsgluegen-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~SourceFolder() { fs::remove_all(root_); }

  fs::path add(const std::string& name, const std::string& text) {
    const fs::path path = root_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path;
  }
  [[nodiscard]] const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

GeneratedGlue generateSample(const SourceFolder& folder, std::vector<fs::path> sources) {
  GlueRequest request;
  request.blockName = "glue_sample";
  request.blockBytes = testing::readFileBytes(lumio::testing::buildPath(GLUE_SAMPLE_BLOCK_FILE).string());
  request.sources = std::move(sources);
  request.includeRoot = folder.root();
  return generateGlue(request);
}

// Some handlers written, one native class header found: thunks for the written handlers, the
// not-implemented entry for the rest, the native size of the class with a header.
TEST(GlueGeneratorTest, SampleBlockGlue) {
  SourceFolder folder;
  const fs::path handlers = folder.add("handlers/SampleNatives.cpp",
                                       "namespace vexcore {\n"
                                       "int32_t Global_sampleAdd(MethodEnv*, ScriptObject*, int32_t a, int32_t b) { return a + b; }\n"
                                       "String* Global_sampleDefaults(MethodEnv*, ScriptObject*, double, uint32_t, bool, String* s,\n"
                                       "                              Atom, String*, uint32_t, int32_t) { return s; }\n"
                                       "uint32_t Global_sampleRest(MethodEnv*, ScriptObject*, String*, Atom*, int32_t n) { return n; }\n"
                                       "double Global_sampleHalf(MethodEnv*, ScriptObject*, double x);  // declared only\n"
                                       "double Sample_LS3_twice(MethodEnv*, SampleObject*, double x) { return 2 * x; }\n"
                                       "Atom Sample_static_make(MethodEnv*, ClassClosure*, Atom* rest, int32_t) { return rest[0]; }\n"
                                       "ClassClosure* Sealed_createClass(DispatchTable* table) { return nullptr; }\n"
                                       "}\n");
  const fs::path objectHeader = folder.add("handlers/SampleObject.h", "class SampleObject : public ScriptObject {\n};\n");
  const fs::path classHeader = folder.add("handlers/SampleClass.h", "class SampleClass;  // declared only\n");
  const GeneratedGlue glue = generateSample(folder, {handlers, objectHeader, classHeader});
  lumio::testing::expectGoldenFile(kGoldenDir / "GlueSample_glue.h.golden", glue.header);
  lumio::testing::expectGoldenFile(kGoldenDir / "GlueSample_glue.cpp.golden", lumio::testing::withoutBlockBytes(glue.source));
  lumio::testing::expectGoldenFile(kGoldenDir / "GlueSample_classids.h.golden", glue.classIds);
}

TEST(GlueGeneratorTest, TheHeaderDoesNotDependOnWhatIsWritten) {
  SourceFolder folder;
  const GeneratedGlue none = generateSample(folder, {});
  const GeneratedGlue some = generateSample(
      folder, {folder.add("a.cpp", "double Global_sampleHalf(MethodEnv*, ScriptObject*, double x) { return x / 2; }\n")});
  EXPECT_EQ(none.header, some.header);
  EXPECT_NE(none.source, some.source);
}

TEST(GlueGeneratorTest, EmbedsTheBlockBytes) {
  SourceFolder folder;
  const GeneratedGlue glue = generateSample(folder, {});
  const std::vector<std::uint8_t> bytes = testing::readFileBytes(lumio::testing::buildPath(GLUE_SAMPLE_BLOCK_FILE).string());
  std::string expected = "kBlockBytes[] = {\n    ";
  for (std::size_t i = 0; i < 5; ++i) expected += std::to_string(bytes[i]) + ", ";
  EXPECT_NE(glue.source.find(expected.substr(0, expected.size() - 1)), std::string::npos);
}

TEST(GlueGeneratorTest, FindsAClassHeaderOnlyWhenItIsTheOneDefiningTheClass) {
  SourceFolder folder;
  const fs::path defining = folder.add("a/Widget.h", "namespace vexcore {\nclass Widget final : public ScriptObject {};\n}\n");
  const fs::path declaring = folder.add("b/Widget.h", "class Widget;\n// class Widget : public X {}\n");
  const fs::path otherName = folder.add("c/Gadget.h", "class Widget {};\n");
  EXPECT_EQ(findClassHeader("Widget", {declaring, defining, otherName}), defining);
  EXPECT_EQ(findClassHeader("Widget", {declaring, otherName}), fs::path());
  // Two headers that both define it: ambiguous, none is taken.
  const fs::path second = folder.add("d/Widget.h", "struct Widget {\n};\n");
  EXPECT_EQ(findClassHeader("Widget", {defining, second}), fs::path());
}

TEST(GlueGeneratorTest, RefusesABlockThatDoesNotRead) {
  GlueRequest request;
  request.blockName = "broken";
  request.blockBytes = {1, 2, 3};
  EXPECT_THROW((void)generateGlue(request), GlueError);
}

TEST(GlueGeneratorTest, RefusesASourceThatCannotBeRead) {
  SourceFolder folder;
  EXPECT_THROW((void)generateSample(folder, {folder.root() / "missing.cpp"}), GlueError);
}

}  // namespace
}  // namespace lsgluegen
