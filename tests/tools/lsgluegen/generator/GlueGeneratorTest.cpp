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

// The sample's Sample class has create="instance", so the header of SampleObject is always scanned.
GeneratedGlue generateSample(SourceFolder& folder, std::vector<fs::path> sources) {
  sources.push_back(folder.add("handlers/SampleObject.h", "class SampleObject : public ScriptObject {\n};\n"));
  GlueRequest request;
  request.blockName = "glue_sample";
  request.blockBytes = testing::readFileBytes(lumio::testing::buildPath(GLUE_SAMPLE_BLOCK_FILE).string());
  request.sources = std::move(sources);
  request.includeRoot = folder.root();
  return generateGlue(request);
}

// Some handlers written, one native class header found: thunks for the written handlers, the
// not-implemented entry for the rest, the native size of the class with a header; the places list
// names the package and file of each written handler (a declaration alone is no place).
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
  const fs::path classHeader = folder.add("handlers/SampleClass.h", "class SampleClass;  // declared only\n");
  const GeneratedGlue glue = generateSample(folder, {handlers, classHeader});
  lumio::testing::expectGoldenFile(kGoldenDir / "GlueSample_glue.h.golden", glue.header);
  lumio::testing::expectGoldenFile(kGoldenDir / "GlueSample_glue.cpp.golden", lumio::testing::withoutBlockBytes(glue.source));
  lumio::testing::expectGoldenFile(kGoldenDir / "GlueSample_classids.h.golden", glue.classIds);
  lumio::testing::expectGoldenFile(kGoldenDir / "GlueSample_constants.h.golden", glue.constants);
  lumio::testing::expectGoldenFile(kGoldenDir / "GlueSample_places.txt.golden", glue.places);
}

// The places list gives each written handler its own package (a class's or a package function's) and
// the file that defines it, relative to the include root; unwritten handlers have no place.
TEST(GlueGeneratorTest, PlacesNameEachHandlersPackageAndFile) {
  SourceFolder folder;
  const std::optional<lsc::block::Block> block = testing::compileBlock(
      "package lumio.widgets {\n"
      "  [native(cls=\"WidgetClass\", instance=\"WidgetObject\", methods=\"auto\")]\n"
      "  public class Widget { public native function spin():void; public native function stop():void; }\n"
      "  public native function countWidgets():int;\n"
      "}\n"
      "package { public native function topLevel():void; }\n");
  ASSERT_TRUE(block.has_value());
  GlueRequest request;
  request.blockName = "widgets";
  request.blockBytes = testing::blockBytes(*block);
  request.includeRoot = folder.root();
  request.sources = {
      folder.add("api/widgets/WidgetNatives.cpp",
                 "void Widget_spin(MethodEnv*, WidgetObject*) {}\n"
                 "int32_t Global_lumio_widgets_countWidgets(MethodEnv*, ScriptObject*) { return 0; }\n"),
      folder.add("api/top/TopNatives.cpp", "void Global_topLevel(MethodEnv*, ScriptObject*) {}\n")};
  EXPECT_EQ(generateGlue(request).places,
            "- Global_topLevel api/top/TopNatives.cpp\n"
            "lumio.widgets Global_lumio_widgets_countWidgets api/widgets/WidgetNatives.cpp\n"
            "lumio.widgets Widget_spin api/widgets/WidgetNatives.cpp\n");
}

// How the create= key of a class's native metadata decides its creation procedure: what the glue
// source then holds, or the error for metadata that cannot be honoured.
TEST(GlueGeneratorTest, CreationProceduresFromMetadata) {
  struct Case {
    const char* name;
    const char* metadata;  // inside [native(...)] of class Widget
    const char* handlers;  // a .cpp the glue step scans ("" for none)
    std::vector<std::string> expected;  // pieces of the glue source, in order
    const char* error;                  // a piece of the GlueError text, or nullptr
  };
  const std::vector<Case> cases = {
      // The instance type's header has another name: it is included, the sizes stay unknown.
      {"instance",
       R"(cls="WidgetClass", instance="WidgetObject", methods="auto", create="instance")",
       "",
       {"#include \"w/Widgets.h\"\n", "ClassClosure* Widget_createClass(DispatchTable* classTable) {\n"
        "    return glue::createInstanceClass(classTable, &WidgetObject::createInstance);\n}\n",
        "{reinterpret_cast<uintptr_t>(&Widget_createClass), 0, glue::classObjectSize<WidgetClass>(), "
        "glue::classObjectSize<WidgetClass>(), 0, 0, 0, 0, 0, 0},"},
       nullptr},
      // The class object's own class, its header named after it: built over the class table.
      {"class",
       R"(cls="WidgetClass", methods="auto", create="class", construct="none")",
       "",
       {"#include \"vm/core/DispatchTable.h\"\n#include \"w/WidgetClass.h\"\n",
        "    return new (classTable->gc(), classTable->traits()) WidgetClass(classTable);\n",
        "{reinterpret_cast<uintptr_t>(&Widget_createClass), 0, glue::classObjectSize<WidgetClass>(), "},
       nullptr},
      // Without create= an unwritten creation keeps the defaults.
      {"default", R"(cls="WidgetClass", instance="WidgetObject", methods="auto")", "",
       {"{reinterpret_cast<uintptr_t>(&glue::createPlainClass), 0, "}, nullptr},
      {"unknown value", R"(cls="WidgetClass", instance="WidgetObject", methods="auto", create="sometimes")", "", {},
       "create=\"sometimes\" is neither"},
      {"no instance type", R"(cls="WidgetClass", methods="auto", create="instance")", "", {},
       "create=\"instance\" needs instance="},
      {"written too", R"(cls="WidgetClass", instance="WidgetObject", methods="auto", create="instance")",
       "ClassClosure* Widget_createClass(DispatchTable* t) { return nullptr; }\n", {},
       "Widget_createClass is written by hand although"},
      {"no header", R"(cls="WidgetClass", instance="GadgetObject", methods="auto", create="instance")", "", {},
       "no scanned header (or more than one) defines GadgetObject"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SourceFolder folder;
    const std::optional<lsc::block::Block> block =
        testing::compileBlock(std::string("package {\n  [native(") + c.metadata + ")]\n  public class Widget {}\n}\n");
    ASSERT_TRUE(block.has_value());
    GlueRequest request;
    request.blockName = "widgets";
    request.blockBytes = testing::blockBytes(*block);
    request.includeRoot = folder.root();
    request.sources = {folder.add("w/Widgets.h", "class WidgetObject final : public ScriptObject {};\n"),
                       folder.add("w/WidgetClass.h", "class WidgetClass : public ClassClosure {};\n")};
    if (*c.handlers != '\0') request.sources.push_back(folder.add("w/WidgetNatives.cpp", c.handlers));
    if (c.error != nullptr) {
      try {
        (void)generateGlue(request);
        ADD_FAILURE() << "no error";
      } catch (const GlueError& error) {
        EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
      }
      continue;
    }
    const GeneratedGlue glue = generateGlue(request);
    std::size_t at = 0;
    for (const std::string& piece : c.expected) {
      const std::size_t found = glue.source.find(piece, at);
      EXPECT_NE(found, std::string::npos) << piece << "\nin\n" << lumio::testing::withoutBlockBytes(glue.source);
      if (found != std::string::npos) at = found + piece.size();
    }
  }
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
  // Whatever the file name, for the creation procedures: still exactly one definition.
  EXPECT_EQ(findDefiningHeader("Widget", {declaring, otherName}), otherName);
  EXPECT_EQ(findDefiningHeader("Widget", {defining, otherName}), fs::path());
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
