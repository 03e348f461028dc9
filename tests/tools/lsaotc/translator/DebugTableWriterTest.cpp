#include <gtest/gtest.h>

#include <string>

#include "tools/lsaotc/translator/DebugTableWriter.h"

namespace lsaotc {
namespace {

using lsc::block::Block;
using lsc::block::MethodBody;

// A block of two methods; the first has a body of the given code and local count.
Block blockWithBody(const std::vector<std::uint8_t>& code, std::uint32_t localCount) {
  Block block;
  block.methods.resize(2);
  MethodBody body;
  body.method = 0;
  body.localCount = localCount;
  body.initScopeDepth = 1;
  body.maxScopeDepth = 3;
  body.code = code;
  block.bodies.push_back(body);
  return block;
}

TEST(DebugTableWriterTest, ABlockWithoutDebugInstructionsHasNoTable) {
  const DebugTableText text = writeDebugTable(blockWithBody({0x47}, 2));  // returnvoid
  EXPECT_EQ(text.reference, "nullptr");
  EXPECT_EQ(text.definitions, "");
}

// Lines ascending and once each; a register named twice keeps its first name; a register beyond the
// local count and a debug record of another kind name nothing; the first file is the method's.
TEST(DebugTableWriterTest, EntriesCollectTheBodysDebugInstructions) {
  const std::vector<std::uint8_t> code = {
      0xF1, 5,              // debugfile 5
      0xF0, 9,              // debugline 9
      0xEF, 1, 7, 1, 0,     // debug register 1 named 7
      0xEF, 1, 8, 1, 0,     // register 1 again
      0xEF, 1, 9, 3, 0,     // register 3: beyond the two locals
      0xEF, 2, 10, 0, 0,    // another kind
      0xF1, 6,              // debugfile 6
      0xF0, 4,              // debugline 4
      0xF0, 9,              // debugline 9 again
      0x47};
  const DebugTableText text = writeDebugTable(blockWithBody(code, 2));
  EXPECT_EQ(text.reference, "kDebugTable");
  EXPECT_NE(text.definitions.find("const int32_t kDebugNames0[] = {0, 7};"), std::string::npos) << text.definitions;
  EXPECT_NE(text.definitions.find("const int32_t kDebugLines0[] = {4, 9};"), std::string::npos) << text.definitions;
  EXPECT_NE(text.definitions.find("{2, 2, 5, 0, kDebugNames0, 2, 0, kDebugLines0},"), std::string::npos) << text.definitions;
  // The method without a body, and the closing entry.
  EXPECT_NE(text.definitions.find("    {0, 0, 0, 0, nullptr, 0, 0, nullptr},\n    {0, 0, 0, 0, nullptr, 0, 0, nullptr}};"),
            std::string::npos)
      << text.definitions;
}

TEST(DebugTableWriterTest, MalformedCodeEndsTheScan) {
  // debugline 3, then a debugline whose operand runs past the end.
  const DebugTableText text = writeDebugTable(blockWithBody({0xF0, 3, 0xF0, 0x80}, 1));
  EXPECT_NE(text.definitions.find("const int32_t kDebugLines0[] = {3};"), std::string::npos) << text.definitions;
}

}  // namespace
}  // namespace lsaotc
