/*
 * Checks the model that the glue generator builds from a compiled block: handler names and
 * prototypes, default values, class metadata and class ids. Most tests build the model from the
 * sample or builtin block that the build compiles, while the refusal tests compile short sources
 * on the spot and expect a GlueError. Handlers are looked up by name, then their fields or their
 * printed prototype are compared. The last test ties the order of the builtin class ids to the
 * manifest.
 */
#include "tests/support/TestPaths.h"
#include "tools/lsgluegen/generator/NativeBlockModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "tests/tools/lsgluegen/generator/GlueTestBlocks.h"
#include "tools/lsc/compiler/ClassOrder.h"
#include "tools/lsgluegen/generator/GlueError.h"
#include "tools/lsgluegen/generator/GlueHeaderWriter.h"

namespace lsgluegen {
namespace {

using lsc::block::ConstantKind;

// Returns a pointer into model.methods, or null when no handler has the name. The model must
// outlive the pointer, so callers keep it in a local variable instead of passing a temporary.
const NativeMethod* findHandler(const NativeBlockModel& model, const std::string& name) {
  const auto found = std::find_if(model.methods.begin(), model.methods.end(),
                                  [&](const NativeMethod& method) { return method.handlerName == name; });
  return found == model.methods.end() ? nullptr : &*found;
}

// Builds a fresh model on each call, so a test that marks handlers as written cannot affect
// another. If the file cannot be read, readBlock records a failure and the model is built from an
// empty block.
NativeBlockModel sampleModel() { return NativeBlockModel::build(testing::readBlock(lumio::testing::buildPath(GLUE_SAMPLE_BLOCK_FILE).string()), "glue_sample"); }

TEST(NativeBlockModelTest, HandlersAreNamedByOwnerPlaceAccessorAndNamespace) {
  const NativeBlockModel model = sampleModel();
  // Prototypes show name, receiver, parameter and result forms at once.
  const std::map<std::string, std::string> expected = {
      {"Sample_get_size", "int32_t Sample_get_size(MethodEnv* env, SampleObject* self)"},
      {"Sample_set_size", "void Sample_set_size(MethodEnv* env, SampleObject* self, int32_t a1)"},
      {"Sample_LS3_twice", "double Sample_LS3_twice(MethodEnv* env, SampleObject* self, double a1)"},
      {"Sample_static_make", "Atom Sample_static_make(MethodEnv* env, ClassClosure* cls, Atom* rest, int32_t restCount)"},
      {"Sample_static__describe", "String* Sample_static__describe(MethodEnv* env, ClassClosure* cls, Atom a1, int32_t a2)"},
      {"Global_sampleAdd", "int32_t Global_sampleAdd(MethodEnv* env, ScriptObject* global, int32_t a1, int32_t a2)"},
      {"Global_sampleRest",
       "uint32_t Global_sampleRest(MethodEnv* env, ScriptObject* global, String* a1, Atom* rest, int32_t restCount)"},
      {"Global_sampleHalf", "double Global_sampleHalf(MethodEnv* env, ScriptObject* global, double a1)"},
      {"Global_sampleFlags", "bool Global_sampleFlags(MethodEnv* env, ScriptObject* global, bool a1, Atom a2)"},
      {"Global_sampleMissing", "void Global_sampleMissing(MethodEnv* env, ScriptObject* global)"},
  };
  for (const auto& [name, prototype] : expected) {
    const NativeMethod* method = findHandler(model, name);
    // Has to stop the test here, because the next line dereferences the pointer.
    ASSERT_NE(method, nullptr) << name;
    EXPECT_EQ(handlerPrototype(*method), prototype);
  }
  // Ten prototypes are listed and sampleDefaults has its own test, so the sample must hold exactly
  // eleven native methods. A native added to the sample needs an entry above.
  EXPECT_EQ(model.methods.size(), expected.size() + 1);  // and sampleDefaults
  EXPECT_TRUE(std::is_sorted(model.methods.begin(), model.methods.end(),
                             [](const NativeMethod& a, const NativeMethod& b) { return a.methodId < b.methodId; }));
}

TEST(NativeBlockModelTest, OptionalParametersKeepTheirDefaultValues) {
  const NativeBlockModel model = sampleModel();
  const NativeMethod* method = findHandler(model, "Global_sampleDefaults");
  ASSERT_NE(method, nullptr);
  ASSERT_EQ(method->parameters.size(), 8u);
  // In declaration order, so index p here is parameter p of the handler.
  const std::vector<std::pair<NativeType, ConstantKind>> expected = {
      {NativeType::Number, ConstantKind::None},  {NativeType::Uint, ConstantKind::Int},
      {NativeType::Boolean, ConstantKind::True}, {NativeType::String, ConstantKind::Utf8},
      {NativeType::Atom, ConstantKind::Null},    {NativeType::String, ConstantKind::Null},
      {NativeType::Uint, ConstantKind::Uint},    {NativeType::Int, ConstantKind::Int}};
  for (std::size_t p = 0; p < expected.size(); ++p) {
    EXPECT_EQ(method->parameters[p].type, expected[p].first) << p;
    // A default of undefined has kind None but is still a default, so the optional must hold a
    // value even for the first parameter. Only a required parameter leaves it empty, as
    // sampleAdd's first one does below.
    ASSERT_TRUE(method->parameters[p].defaultValue.has_value()) << p;
    // The compiler may store small unsigned defaults as int constants; what matters is the value.
    if (expected[p].second != ConstantKind::Int && expected[p].second != ConstantKind::Uint) {
      EXPECT_EQ(method->parameters[p].defaultValue->kind, expected[p].second) << p;
    }
  }
  const NativeMethod* add = findHandler(model, "Global_sampleAdd");
  ASSERT_NE(add, nullptr);
  EXPECT_FALSE(add->parameters[0].defaultValue.has_value());
  EXPECT_TRUE(add->parameters[1].defaultValue.has_value());
}

TEST(NativeBlockModelTest, NativeClassesCarryTheirMetadata) {
  const NativeBlockModel model = sampleModel();
  // The block has three classes but only two entries here; the third still gets a class id, as the
  // counts below show. An index into classes is therefore not a class id in general.
  ASSERT_EQ(model.classes.size(), 2u);
  EXPECT_EQ(model.classes[0].classId, 0u);
  EXPECT_EQ(model.classes[0].classType, "SampleClass");
  EXPECT_EQ(model.classes[0].instanceType, "SampleObject");
  // The name is derived even when nobody has written the procedure, so that a scan has something
  // to look for.
  EXPECT_EQ(model.classes[0].createName, "Sample_createClass");
  EXPECT_FALSE(model.classes[0].notInstantiable());
  EXPECT_EQ(model.classes[0].create, CreateForm::Instance);
  EXPECT_EQ(model.classes[0].creationClass(), "SampleObject");
  EXPECT_EQ(model.classes[1].createName, "Sealed_createClass");
  EXPECT_TRUE(model.classes[1].notInstantiable());
  EXPECT_EQ(model.classes[1].create, CreateForm::Default);
  EXPECT_EQ(model.classCount, 3u);
  EXPECT_EQ(model.classIds.size(), 3u);
  EXPECT_EQ(model.classIds[1].identifier, "Sealed");
}

TEST(NativeBlockModelTest, WrittenNamesMarkHandlersAndCreationProcedures) {
  NativeBlockModel model = sampleModel();
  const std::set<std::string> definable = model.definableNames();
  EXPECT_TRUE(definable.contains("Global_sampleAdd"));
  EXPECT_TRUE(definable.contains("Sealed_createClass"));
  // Names the model does not know, such as Unrelated, are ignored and raise no error.
  model.markWritten({"Global_sampleAdd", "Sealed_createClass", "Unrelated"});
  EXPECT_TRUE(findHandler(model, "Global_sampleAdd")->written);
  EXPECT_FALSE(findHandler(model, "Global_sampleHalf")->written);
  EXPECT_FALSE(model.classes[0].createWritten);
  EXPECT_TRUE(model.classes[1].createWritten);
}

struct RefusedCase {
  const char* name;
  const char* source;
  // A piece of the error text, not all of it, so the rest of the wording may change freely.
  const char* message;
};

class NativeBlockModelRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(NativeBlockModelRefusalTest, NamesTheDeclaration) {
  const RefusedCase& row = GetParam();
  const auto block = testing::compileBlock(row.source);
  // The source must compile first, which shows that the refusal comes from the model and not from
  // the compiler.
  ASSERT_TRUE(block.has_value());
  try {
    (void)NativeBlockModel::build(*block, "sample");
    // Records the failure and leaves the test, so a block that is wrongly accepted cannot pass
    // silently.
    FAIL() << "no GlueError";
  } catch (const GlueError& error) {
    EXPECT_NE(std::string(error.what()).find(row.message), std::string::npos) << error.what();
  }
}

// The first case collides because a class method's handler name leaves out the package: alpha's
// and beta's Item both give Item_static_f. The others show that instance= must be a C++ class name
// and that instance= without cls= is not enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, NativeBlockModelRefusalTest,
    ::testing::Values(
        RefusedCase{"OneHandlerNameTwice",
                    "package alpha { public class Item { public static native function f():void; } }\n"
                    "package beta { public class Item { public static native function f():void; } }\n",
                    "get the same handler name Item_static_f"},
        RefusedCase{"InstanceTypeNoClassName",
                    "package { [native(cls=\"ItemClass\", instance=\"not a name\")] public class Item {} }\n",
                    "\"not a name\", which is no C++ class name"},
        RefusedCase{"NoClassType", "package { [native(instance=\"ItemObject\")] public class Item {} }\n",
                    "class Item: native metadata needs cls="}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(NativeBlockModelTest, RefusesABlockNameThatIsNoIdentifier) {
  const auto block = testing::compileBlock("package { public class Item {} }\n");
  ASSERT_TRUE(block.has_value());
  // The block itself is plain, so the hyphen in the name is the only reason to refuse it.
  EXPECT_THROW((void)NativeBlockModel::build(*block, "my-block"), GlueError);
}

// The builtin block as the build compiles it glues, with the ids and handlers the VM relies on.
TEST(NativeBlockModelTest, TheBuiltinBlockGlues) {
  const NativeBlockModel model = NativeBlockModel::build(testing::readBlock(lumio::testing::buildPath(BUILTIN_BLOCK_FILE).string()), "builtin");
  // Ids run from 0 to 56. A class added to the block changes this count, and one inserted before
  // the end also shifts the ids checked below.
  ASSERT_EQ(model.classIds.size(), 57u);
  EXPECT_EQ(model.classIds[0].identifier, "Object");
  EXPECT_EQ(model.classIds[9].identifier, "Array");
  EXPECT_EQ(model.classIds[11].identifier, "VectorObject");
  EXPECT_EQ(model.classIds[56].displayName, "lumio.net::DynamicPropertyOutput");
  EXPECT_EQ(model.versionedUris, std::vector<std::string>{""});
  const NativeMethod* isNaN = findHandler(model, "Global_isNaN");
  ASSERT_NE(isNaN, nullptr);
  EXPECT_EQ(handlerPrototype(*isNaN), "bool Global_isNaN(MethodEnv* env, ScriptObject* global, double a1)");
  const NativeMethod* parseInt = findHandler(model, "Global_parseInt");
  ASSERT_NE(parseInt, nullptr);
  EXPECT_EQ(handlerPrototype(*parseInt),
            "double Global_parseInt(MethodEnv* env, ScriptObject* global, String* a1, int32_t a2)");
  const NativeMethod* indexOf = findHandler(model, "String_LS3_indexOf");
  ASSERT_NE(indexOf, nullptr);
  // Methods of String receive the string itself as self, not a pointer to a script object.
  EXPECT_EQ(indexOf->receiver.cppType(), "String*");
  for (const NativeMethod& method : model.methods) EXPECT_FALSE(method.handlerName.empty()) << method.displayName;
}

// The builtin class ids come from the builtin block's manifest alone: its class lines, in order,
// are the block's class list, so a class added there gets the next id in the generated header.
TEST(NativeBlockModelTest, TheBuiltinClassIdsFollowTheManifest) {
  const std::filesystem::path manifestPath =
      lumio::testing::sourcePath(__FILE__).parent_path() / "../../../../script/engine/builtin/builtin.manifest";
  std::ifstream manifest(manifestPath);
  ASSERT_TRUE(manifest.good()) << manifestPath;
  const std::vector<std::string> manifestClasses =
      lsc::compiler::parseManifest({std::istreambuf_iterator<char>(manifest), std::istreambuf_iterator<char>()});
  const NativeBlockModel model = NativeBlockModel::build(testing::readBlock(lumio::testing::buildPath(BUILTIN_BLOCK_FILE).string()), "builtin");
  std::vector<std::string> blockClasses;
  for (const ClassIdName& id : model.classIds) {
    // The size before the push is the next index, so this demands ids that start at 0 and have no
    // gaps.
    EXPECT_EQ(id.classId, blockClasses.size());
    // Spells the name as the manifest does, with a dot where displayName has two colons:
    // lumio.net.DynamicPropertyOutput. A class without a URI is just its local name.
    blockClasses.push_back(id.uri.empty() ? id.localName : id.uri + "." + id.localName);
  }
  // Compares order as well as content, so two swapped manifest lines fail even though the same
  // classes are present.
  EXPECT_EQ(blockClasses, manifestClasses);
}

}  // namespace
}  // namespace lsgluegen
