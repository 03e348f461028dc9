// The translator's whole output for a small block (TranslationGolden.ls), typed by the verifier, as
// reviewed: TranslationGolden.golden.txt. When the output changes on purpose, rewrite the golden
// file with
//   LUMIO_UPDATE_GOLDEN=1 ctest -R TranslationGoldenTest
// (run from the build directory) and review its diff.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GoldenFile.h"
#include "tests/support/TestPaths.h"
#include "tools/lsaotc/translator/BlockTranslator.h"
#include "tools/lsaotc/verify/BlockVerification.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/compiler/Compiler.h"

namespace lsaotc {
namespace {

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The translation without the block's bytes and their digest, which change with the compiler.
std::string withoutBlockData(const std::string& source) {
  std::istringstream lines(lumio::testing::withoutBlockBytes(source));
  std::ostringstream kept;
  bool digestNext = false;
  for (std::string line; std::getline(lines, line);) {
    kept << (digestNext ? "    (the block's digest)," : line) << "\n";
    digestNext = line.find("CompiledBlockRecord kRecord = {") != std::string::npos;
  }
  return kept.str();
}

TEST(TranslationGoldenTest, SmallBlockTranslatesAsReviewed) {
  const std::filesystem::path folder = lumio::testing::sourcePath(__FILE__).parent_path();
  lsc::compiler::Compiler compiler;
  compiler.addSource("TranslationGolden.ls", readText(folder / "TranslationGolden.ls"));
  const std::optional<lsc::block::Block> compiled = compiler.compile();
  ASSERT_TRUE(compiled.has_value()) << compiler.errors();
  lsc::block::BlockResult<std::vector<std::uint8_t>> written = lsc::block::BlockWriter::write(*compiled);
  ASSERT_TRUE(written.ok());
  const std::vector<std::uint8_t> bytes = std::move(written).value();

  std::string failure;
  const std::optional<VerifiedBlock> types = verifyBlockTypes(bytes, {}, failure);
  ASSERT_TRUE(types.has_value()) << failure;
  const lsc::block::BlockResult<lsc::block::Block> block = lsc::block::BlockReader::read(bytes);
  ASSERT_TRUE(block.ok());
  const BlockTranslation translation = translateBlock(block.value(), bytes, {"golden", "", &*types});
  // Every method is compiled, and each one in the typed form.
  EXPECT_EQ(translation.skipped.size(), 0u);
  EXPECT_EQ(translation.typedMethods, translation.compiledMethods);

  lumio::testing::expectGoldenFile(folder / "TranslationGolden.golden.txt", withoutBlockData(translation.source));
}

}  // namespace
}  // namespace lsaotc
