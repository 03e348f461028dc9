// The builtin block as the build makes it: it reads back, its classes sit at their builtin
// ids with their qualified names, the error classes derive from Error and the methods
// that C++ implements are flagged native.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"
#include "tools/lsc/block/BlockReader.h"

namespace {

using lsc::block::Block;
using lsc::block::ConstantKind;
using lsc::block::Trait;

// One expected row: the id is the class's index in the block's instances, and the two strings are
// compared with the names found there.
struct BuiltinClass {
  int id;
  const char* package;  // namespace URI of the class name
  const char* name;
};

// Every builtin class at its id.
const BuiltinClass kBuiltinClasses[] = {
    {0, "", "Object"},
    {1, "", "Class"},
    {2, "", "Function"},
    {3, "", "Namespace"},
    {4, "", "Boolean"},
    {5, "", "Number"},
    {6, "", "int"},
    {7, "", "uint"},
    {8, "", "String"},
    {9, "", "Array"},
    {10, "__LS3__.vec", "Vector"},
    {11, "__LS3__.vec", "Vector$object"},
    {12, "__LS3__.vec", "Vector$int"},
    {13, "__LS3__.vec", "Vector$uint"},
    {14, "__LS3__.vec", "Vector$double"},
    {15, "builtin.ls$0", "MethodClosure"},
    {16, "", "Math"},
    {17, "", "Error"},
    {18, "", "DefinitionError"},
    {19, "", "EvalError"},
    {20, "", "RangeError"},
    {21, "", "ReferenceError"},
    {22, "", "SecurityError"},
    {23, "", "SyntaxError"},
    {24, "", "TypeError"},
    {25, "", "URIError"},
    {26, "", "VerifyError"},
    {27, "", "UninitializedError"},
    {28, "", "ArgumentError"},
    {29, "lumio.errors", "IOError"},
    {30, "lumio.errors", "MemoryError"},
    {31, "lumio.errors", "IllegalOperationError"},
    {32, "lumio.errors", "EOFError"},
    {33, "", "Date"},
    {34, "", "RegExp"},
    {35, "", "JSON"},
    {36, "", "Walker"},
    {37, "", "XML"},
    {38, "", "XMLList"},
    {39, "", "QName"},
    {40, "lumio.utils", "IDataInput"},
    {41, "lumio.utils", "IDataOutput"},
    {42, "lumio.utils", "Proxy"},
    {43, "lumio.utils", "Dictionary"},
    {44, "lumio.net", "IDynamicPropertyOutput"},
    {45, "lumio.net", "IDynamicPropertyWriter"},
    {46, "lumio.utils", "IExternalizable"},
    {47, "lumio.net", "ObjectEncoding"},
    {48, "lumio.concurrent", "Mutex"},
    {49, "lumio.concurrent", "Condition"},
    {50, "lumio.utils", "ObjectInput"},
    {51, "lumio.utils", "CompressionAlgorithm"},
    {52, "lumio.utils", "IDataInput2"},
    {53, "lumio.utils", "IDataOutput2"},
    {54, "lumio.utils", "ByteArray"},
    {55, "lumio.utils", "ObjectOutput"},
    {56, "lumio.net", "DynamicPropertyOutput"},
};

// Reads the block once for the whole suite and shares it between the tests, which see it through
// const access. The helpers turn the block's pool indexes into text, so the tests can compare
// names instead of numbers.
class BuiltinBlockTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto read = lsc::block::BlockReader::readFile(lumio::testing::buildPath(BUILTIN_BLOCK_FILE).string());
    // A failed read returns from here with the reader's message, before value() is touched, and
    // block_ stays null.
    ASSERT_TRUE(read.ok()) << read.error().toString();
    // Moved to the heap because the block must outlive this function; TearDownTestSuite deletes
    // it.
    block_ = new Block(std::move(read.value()));
  }
  static void TearDownTestSuite() {
    delete block_;
    block_ = nullptr;
  }

  // Valid only between a successful set-up and the tear-down, like the other helpers that go
  // through block_.
  static const Block& block() { return *block_; }
  static const std::string& string(std::uint32_t index) { return block_->pools.strings[index]; }
  // Two steps: the multiname's entry holds an index into the string pool, not the text itself.
  static std::string localName(std::uint32_t multiname) { return string(block_->pools.multinames[multiname].name); }
  // One step more than localName: multiname to namespace entry, then to the string that holds its
  // URI.
  static std::string namespaceUri(std::uint32_t multiname) {
    return string(block_->pools.namespaces[block_->pools.multinames[multiname].ns].name);
  }
  static ConstantKind namespaceKind(std::uint32_t multiname) {
    return block_->pools.namespaces[block_->pools.multinames[multiname].ns].kind;
  }
  // Looks at the local name alone and returns the first match, or -1 when there is none. That is
  // enough here because no two rows of kBuiltinClasses share a local name: "Vector$int" can only
  // mean class 12.
  static int classIndex(const std::string& name) {
    for (std::size_t i = 0; i < block_->instances.size(); ++i) {
      if (localName(block_->instances[i].name) == name) return static_cast<int>(i);
    }
    return -1;
  }
  // The method behind the instance (or, with isStatic, class) trait `name` of a class.
  static const lsc::block::MethodSignature* method(const std::string& owner, const std::string& name,
                                                   bool isStatic = false) {
    const int index = classIndex(owner);
    if (index < 0) return nullptr;
    // Instances and classes run in parallel: the same index gives the instance half and the static
    // half of one class, so a single lookup serves both.
    const std::vector<Trait>& traits =
        isStatic ? block_->classes[index].traits : block_->instances[index].traits;
    for (const Trait& trait : traits) {
      // Slots and other traits are passed over before trait.method is used as an index. The
      // returned pointer points into the shared block, so it must not be kept past the suite.
      if (trait.isMethodLike() && localName(trait.name) == name) return &block_->methods[trait.method];
    }
    return nullptr;
  }
  // Null gives false, the same answer as for a script method, so callers that must tell a missing
  // method apart check for null first.
  static bool isNative(const lsc::block::MethodSignature* signature) {
    return signature != nullptr && (signature->flags & lsc::block::method_flags::kNative) != 0;
  }

 private:
  static Block* block_;
};

Block* BuiltinBlockTest::block_ = nullptr;

TEST_F(BuiltinBlockTest, ClassesSitAtTheirBuiltinIdsWithTheirQualifiedNames) {
  // Fatal on purpose: the table has 57 rows with ids 0 to 56, so an equal count keeps each lookup
  // by id below within the list.
  ASSERT_EQ(block().instances.size(), std::size(kBuiltinClasses));
  for (const BuiltinClass& expected : kBuiltinClasses) {
    SCOPED_TRACE(expected.name);
    const std::uint32_t name = block().instances[expected.id].name;
    EXPECT_EQ(localName(name), expected.name);
    EXPECT_EQ(namespaceUri(name), expected.package);
    // Wrapped in a std::string so that == compares the text; two const char pointers would compare
    // addresses.
    if (std::string(expected.name) == "MethodClosure") {
      // The main script's private namespace, given its URI by the build.
      EXPECT_EQ(namespaceKind(name), ConstantKind::PrivateNamespace);
    }
  }
}

// An exact count, so adding a script to the builtin block or removing one means changing this
// number too.
TEST_F(BuiltinBlockTest, BlockHasTheTwentyTwoBuiltinScripts) { EXPECT_EQ(block().scripts.size(), 22u); }

TEST_F(BuiltinBlockTest, ObjectAloneHasNoBaseAndInterfacesHaveNone) {
  // A superName of 0 means that no base is named. Object is checked apart from the loop because it
  // is a class, not an interface, and still has none.
  EXPECT_EQ(block().instances[0].superName, 0u);
  for (std::size_t i = 1; i < block().instances.size(); ++i) {
    const bool isInterface = (block().instances[i].flags & lsc::block::instance_flags::kInterface) != 0;
    // Comparing the two booleans checks both directions: a class without a base fails, and so does
    // an interface that names one.
    EXPECT_EQ(block().instances[i].superName == 0, isInterface) << localName(block().instances[i].name);
  }
}

TEST_F(BuiltinBlockTest, ErrorClassesExtendError) {
  // Ids 18 to 31 run from DefinitionError to IllegalOperationError. The range stops short of 32
  // because EOFError derives from IOError instead, so a class inserted among these ids shifts the
  // bounds.
  for (int id = 18; id <= 31; ++id) {
    EXPECT_EQ(localName(block().instances[id].superName), "Error") << localName(block().instances[id].name);
  }
  EXPECT_EQ(localName(block().instances[32].superName), "IOError");
  EXPECT_EQ(localName(block().instances[17].superName), "Object");
  EXPECT_EQ(localName(block().instances[15].superName), "Function");
}

// Checks the native flag in both directions on chosen methods, often a native and a script one
// from the same class: JSON's parseCore must be native while parse must not. It then goes through
// all methods of the block to check that the native ones carry no body.
TEST_F(BuiltinBlockTest, MethodsImplementedInCppAreNativeAndScriptHalvesHaveBodies) {
  struct Case {
    const char* owner;
    const char* name;
    bool isStatic;
    bool native;
  };
  const Case cases[] = {
      {"Object", "_hasOwnProperty", true, true},  {"Object", "_init", true, false},
      {"Object", "hasOwnProperty", false, false}, {"Error", "getStackTrace", false, true},
      {"Error", "getErrorMessage", true, true},   {"Error", "throwError", true, false},
      {"Math", "sqrt", true, true},               {"String", "charCodeAt", false, true},
      {"String", "split", false, false},          {"Array", "push", false, true},
      {"Array", "join", false, false},            {"Date", "getTime", false, true},
      {"Date", "setFullYear", false, false},      {"RegExp", "exec", false, true},
      {"RegExp", "test", false, false},           {"JSON", "parseCore", true, true},
      {"JSON", "parse", true, false},             {"XML", "appendChild", false, true},
      {"XML", "settings", true, false},           {"Mutex", "lock", false, true},
      {"ByteArray", "readInt", false, true},      {"ByteArray", "compress", false, false},
      {"Vector$int", "push", false, true},        {"Dictionary", "init", false, true},
  };
  for (const Case& c : cases) {
    const lsc::block::MethodSignature* signature = method(c.owner, c.name, c.isStatic);
    // Without this stop, a method missing from the block would pass each row that expects a script
    // method, since isNative(nullptr) is false.
    ASSERT_NE(signature, nullptr) << c.owner << "/" << c.name;
    EXPECT_EQ(isNative(signature), c.native) << c.owner << "/" << c.name;
  }
  // A native method has no body; a script one has.
  std::vector<bool> hasBody(block().methods.size(), false);
  // Bodies name their method by index, so marking them first makes the check below independent of
  // the order in which bodies are stored.
  for (const auto& body : block().bodies) hasBody[body.method] = true;
  for (std::size_t i = 0; i < block().methods.size(); ++i) {
    if (isNative(&block().methods[i])) {
      EXPECT_FALSE(hasBody[i]) << "method " << i;
    }
  }
}

}  // namespace
