// A program's block translated against the engine's API block: its calls of lumio.geom's small
// methods run copies of them defined in its own source once the slot is found to hold exactly the
// copied method (a frameless one wherever it is called, one with a frame of its own only in a loop),
// and the methods a copy calls are copied too; the engine block's methods that nothing calls are not.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"
#include "tools/lsaotc/translator/BlockTranslator.h"
#include "tools/lsaotc/verify/BlockVerification.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/compiler/Compiler.h"

namespace lsaotc {
namespace {

constexpr const char* kEngineCallsSource =
    "import lumio.geom.Matrix;\n"
    "import lumio.geom.Point;\n"
    "function run(p:Point, m:Matrix, out:Point):Number {\n"
    "  var sum:Number = 0;\n"
    "  for (var i:int = 0; i < 4; i++) {\n"
    "    p.setTo(i, 1);\n"
    "    m.transformPointToOutput(p, out);\n"
    "    sum += out.x;\n"
    "  }\n"
    "  m.transformPointToOutput(p, out);\n"
    "  p.setTo(sum, 2);\n"
    "  return sum + out.y;\n"
    "}\n"
    "var result:Number = run(new Point(), new Matrix(), new Point());\n";

std::vector<std::uint8_t> blockFileBytes(const char* path) {
  std::ifstream in(lumio::testing::buildPath(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The index of the method `name` of class `className` in the block.
std::int32_t engineMethodOf(const lsc::block::Block& block, const std::string& className, const std::string& name) {
  for (std::size_t c = 0; c < block.instances.size(); ++c) {
    const std::string& instanceName = block.pools.strings.at(block.pools.multinames.at(block.instances[c].name).name);
    if (instanceName != className) continue;
    for (const lsc::block::Trait& trait : block.instances[c].traits) {
      if (trait.isMethodLike() && block.pools.strings.at(block.pools.multinames.at(trait.name).name) == name) {
        return static_cast<std::int32_t>(trait.method);
      }
    }
  }
  ADD_FAILURE() << "no method " << className << "." << name;
  return -1;
}

std::size_t copiesTextCount(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

std::vector<std::uint8_t> compiledBytes(const char* name, const char* source, const lsc::block::Block* dependency) {
  lsc::compiler::Compiler compiler;
  if (dependency != nullptr) compiler.addDependency(*dependency);
  compiler.addSource(name, source);
  const std::optional<lsc::block::Block> compiled = compiler.compile();
  EXPECT_TRUE(compiled.has_value()) << compiler.errors();
  if (!compiled) return {};
  lsc::block::BlockResult<std::vector<std::uint8_t>> written = lsc::block::BlockWriter::write(*compiled);
  return written.ok() ? std::move(written).value() : std::vector<std::uint8_t>{};
}

// The source of the block translated against one dependency (its bytes and what they parse to, and
// the name of its compiled code, empty for none), empty when the block does not verify.
std::string translatedAgainst(const char* name, const std::vector<std::uint8_t>& bytes, const lsc::block::Block& dependency,
                              const std::vector<std::uint8_t>& dependencyBytes, bool engineBlock,
                              const std::string& dependencyName = "") {
  std::string failure;
  VerifiedDependencies dependencyTypes;
  const std::optional<VerifiedBlock> types = verifyBlockTypes(bytes, {dependencyBytes}, failure, &dependencyTypes);
  const lsc::block::BlockResult<lsc::block::Block> block = lsc::block::BlockReader::read(bytes);
  if (!types || dependencyTypes.size() != 1 || !block.ok()) {
    ADD_FAILURE() << name << " does not verify: " << failure;
    return "";
  }
  return translateBlock(block.value(), bytes, {name, "", &*types, 1, {{&dependency, &dependencyBytes, &dependencyTypes[0], engineBlock, dependencyName}}})
      .source;
}

TEST(DependencyCopiesTest, CallsOfTheEngineBlocksSmallMethodsRunCopiesOnceTheSlotHoldsThem) {
  const std::vector<std::uint8_t> apiBytes = blockFileBytes(API_BLOCK_FILE);
  ASSERT_FALSE(apiBytes.empty());
  const lsc::block::BlockResult<lsc::block::Block> api = lsc::block::BlockReader::read(apiBytes);
  ASSERT_TRUE(api.ok());
  const std::string text =
      translatedAgainst("copies", compiledBytes("copies.ls", kEngineCallsSource, &api.value()), api.value(), apiBytes, true);

  const auto copy = [&](const std::string& className, const std::string& name) {
    return "d0_m" + std::to_string(engineMethodOf(api.value(), className, name));
  };
  // setTo (frameless) runs its copy at both sites, transformPointToOutput (with a frame) in the loop
  // only; the copy of transformPointToOutput calls the copy of transformPoint.
  EXPECT_EQ(copiesTextCount(text, "(void)" + copy("Point", "setTo") + "_from("), 2u) << text;
  EXPECT_EQ(copiesTextCount(text, "(void)" + copy("Matrix", "transformPointToOutput") + "_from("), 1u);
  EXPECT_EQ(copiesTextCount(text, "vexcore::aot::typed::holdsDependencyMethod(callee, table, "), 4u);
  for (const std::string& copied : {copy("Point", "setTo"), copy("Matrix", "transformPointToOutput"),
                                    copy("Matrix", "transformPoint")}) {
    EXPECT_EQ(copiesTextCount(text, "#ifndef LSAOTC_COPIED_copies_" + copied + "\n"), 1u) << copied;
  }
  EXPECT_EQ(copiesTextCount(text, "#ifndef LSAOTC_COPIED_copies_"), 3u);
  // The record the guards compare is the API block's digest, defined once.
  EXPECT_EQ(copiesTextCount(text, "vexcore::aot::typed::DependencyBlockRecord kDependency0{{"), 1u);
}

constexpr const char* kLibrarySource =
    "package lib {\n"
    "  public final class Counter {\n"
    "    public var n:int = 0;\n"
    "    public function bump(by:int):int { n += by; return n; }\n"
    "    public function bumpTwice(by:int):int { for (var i:int = 0; i < 2; i++) bump(by); return n; }\n"
    "  }\n"
    "}\n";

constexpr const char* kLibraryCallsSource =
    "import lib.Counter;\n"
    "function run(c:Counter):int {\n"
    "  var t:int = 0;\n"
    "  for (var i:int = 0; i < 4; i++) t += c.bump(i) + c.bumpTwice(i);\n"
    "  return t;\n"
    "}\n"
    "var result:int = run(new Counter());\n";

// A library's methods: the frameless one is copied and inlined, and even a call of its final class runs
// the copy only once the slot is found to hold it (a host may load another version of the library);
// the one with a frame of its own is not copied, though the block calls it in a loop: it is called
// through its linked entry in the library's compiled code, under the same guard, which the library
// defines for it (and not for the frameless one, inlined where it is called).
TEST(DependencyCopiesTest, CallsOfALibrarysFramelessMethodsRunGuardedCopies) {
  const std::vector<std::uint8_t> libraryBytes = compiledBytes("lib.ls", kLibrarySource, nullptr);
  const lsc::block::BlockResult<lsc::block::Block> library = lsc::block::BlockReader::read(libraryBytes);
  ASSERT_TRUE(library.ok());
  const std::string text = translatedAgainst("calls", compiledBytes("calls.ls", kLibraryCallsSource, &library.value()),
                                             library.value(), libraryBytes, false, "lib");

  const std::string bump = "d0_m" + std::to_string(engineMethodOf(library.value(), "Counter", "bump"));
  const std::string bumpTwice = "d0_m" + std::to_string(engineMethodOf(library.value(), "Counter", "bumpTwice"));
  EXPECT_EQ(copiesTextCount(text, "#ifndef LSAOTC_COPIED_calls_" + bump + "\n"), 1u) << text;
  EXPECT_EQ(copiesTextCount(text, "[[gnu::always_inline]] inline int32_t " + bump + "_unobserved("), 1u);
  EXPECT_EQ(copiesTextCount(text, "#ifndef LSAOTC_COPIED_calls_" + bumpTwice + "\n"), 0u);
  // The one copied call, guarded.
  EXPECT_EQ(copiesTextCount(text, "vexcore::aot::typed::holdsDependencyMethod(callee, table, "), 1u);
  const std::string bumpTwiceEntry = "m" + std::to_string(engineMethodOf(library.value(), "Counter", "bumpTwice")) + "_linked";
  EXPECT_EQ(copiesTextCount(text, "namespace aot_lib { [[gnu::weak]] int32_t " + bumpTwiceEntry + "(uint64_t, int32_t, vexcore::MethodEnv*, vexcore::VmCore&); }\n"), 1u);
  EXPECT_EQ(copiesTextCount(text, "vexcore::aot::typed::reachesDependencyEntry(&aot_lib::" + bumpTwiceEntry + ", callee, table, "), 1u);
  EXPECT_EQ(copiesTextCount(text, "aot_lib::" + bumpTwiceEntry + "(s["), 1u);

  VerifiedDependencies none;
  std::string failure;
  const std::optional<VerifiedBlock> libraryTypes = verifyBlockTypes(libraryBytes, {}, failure, &none);
  ASSERT_TRUE(libraryTypes.has_value()) << failure;
  BlockTranslatorOptions options{"lib", "", &*libraryTypes, 1, {}, true};
  const std::string librarySource = translateBlock(library.value(), libraryBytes, options).source;
  EXPECT_EQ(copiesTextCount(librarySource, "int32_t " + bumpTwiceEntry + "(uint64_t p0, int32_t p1, vexcore::MethodEnv* env, vexcore::VmCore& caller) {\n"), 1u) << librarySource;
  const std::string bumpEntry = "m" + std::to_string(engineMethodOf(library.value(), "Counter", "bump")) + "_linked(";
  EXPECT_EQ(copiesTextCount(librarySource, bumpEntry), 0u);
}

}  // namespace
}  // namespace lsaotc
