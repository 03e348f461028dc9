/*
 * Checks the text made from code bytes at two scales: a whole sample block is dumped and compared
 * with a golden file, and single instructions are compared with exact strings. The small cases
 * pass hand-written bytes through the decoder and then the formatter, which reads names and
 * numbers from a block's pools. Indices returned by the pool builder go straight into the byte
 * lists, so these cases need no fixed pool numbering.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/GoldenFile.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lsc/block/SampleBlock.h"
#include "tools/lsc/block/Disassembler.h"
#include "tools/lsc/block/InstructionDecoder.h"
#include "tools/lsc/block/InstructionFormatter.h"
#include "tools/lsc/block/PoolBuilder.h"

namespace lsc::block {
namespace {

TEST(DisassemblerTest, SampleBlockMatchesTheGoldenDump) {
  std::ostringstream dump;
  disassemble(testing::makeSampleBlock(), dump);
  const auto golden = lumio::testing::sourcePath(__FILE__).parent_path() / "SampleBlock.golden.txt";
  lumio::testing::expectGoldenFile(golden, dump.str());
}

// The trace text of the single instruction in code, formatted against block.
std::string traceOf(const Block& block, std::vector<std::uint8_t> code) {
  InstructionDecoder decoder(code);
  return InstructionFormatter(block).format(decoder.next());
}

TEST(DisassemblerTest, InstructionLinesFollowTheTraceFormat) {
  Block block;
  PoolBuilder pool(block.pools);
  const std::uint32_t name = pool.qualifiedName(pool.namespaceIndex(ConstantKind::PackageNamespace, "p"), "x");
  // The set prints its members in this order, so {public,P}::x below depends on public coming
  // first.
  const std::uint32_t set = pool.namespaceSetIndex({pool.publicNamespace(), pool.namespaceIndex(ConstantKind::PackageNamespace, "P")});
  const std::uint32_t inSet = pool.multinameIndex(Multiname::inSet(pool.stringIndex("x"), set));
  const std::uint32_t attribute = pool.multinameIndex({ConstantKind::MultinameAttribute, 0, pool.stringIndex("x"), set, 0, {}});
  const std::uint32_t runtime = pool.multinameIndex({ConstantKind::RtQNameLate, 0, 0, 0, 0, {}});
  const std::uint32_t seven = pool.intIndex(7);

  EXPECT_EQ(traceOf(block, {0x24, 0xFF}), "pushbyte -1");
  // The three bytes carry seven bits each, low bits first: 127 + (127 << 7) + (3 << 14) = 65535.
  // The text shows the number as decoded, not as a signed 16-bit -1.
  EXPECT_EQ(traceOf(block, {0x25, 0xFF, 0xFF, 0x03}), "pushshort 65535");
  EXPECT_EQ(traceOf(block, {0x2F, 0x00}), "pushdouble invalid_index=0");
  EXPECT_EQ(traceOf(block, {0x2D, 0x00}), "pushint invalid index=0");
  // The cast puts the index in one byte, which is a whole operand only while the index stays below
  // 128.
  EXPECT_EQ(traceOf(block, {0x2D, static_cast<std::uint8_t>(seven)}), "pushint 7");
  EXPECT_EQ(traceOf(block, {0x2C, 0x40}), "pushstring invalid string index=64");
  EXPECT_EQ(traceOf(block, {0x66, static_cast<std::uint8_t>(name)}), "getproperty p::x");
  EXPECT_EQ(traceOf(block, {0x66, static_cast<std::uint8_t>(inSet)}), "getproperty {public,P}::x");
  EXPECT_EQ(traceOf(block, {0x66, static_cast<std::uint8_t>(attribute)}), "getproperty @{public,P}::x");
  EXPECT_EQ(traceOf(block, {0x66, static_cast<std::uint8_t>(runtime)}), "getproperty []::[]");
  EXPECT_EQ(traceOf(block, {0x66, 0x3F}), "getproperty invalid multiname index 63");
  EXPECT_EQ(traceOf(block, {0x46, static_cast<std::uint8_t>(name), 0x02}), "callproperty p::x 2");
  EXPECT_EQ(traceOf(block, {0x4A, static_cast<std::uint8_t>(name), 0x02}),
            "constructprop " + std::to_string(name) + " 2");
  EXPECT_EQ(traceOf(block, {0x40, 0x03}), "newfunction invalid method_id=3");
  EXPECT_EQ(traceOf(block, {0x58, 0x00}), "");
  EXPECT_EQ(traceOf(block, {0x62, 0x02}), "getlocal 2");
  EXPECT_EQ(traceOf(block, {0x32, 0x01, 0x02}), "hasnext2 1 2");
  // The four operands are decoded but left out of the text.
  EXPECT_EQ(traceOf(block, {0xEF, 0x01, 0x02, 0x03, 0x04}), "debug");
  // lookupswitch at 0 with default +9, one more case than maxcase, then the code ends.
  EXPECT_EQ(traceOf(block, {0x1B, 0x09, 0x00, 0x00, 0x01, 0x05, 0x00, 0x00}), "lookupswitch default:9 maxcase:1 5 invalid");
}

TEST(DisassemblerTest, BranchTargetCountsFromTheNextInstruction) {
  // A jump with displacement -4 at offset 10 (4 bytes long) goes to 10.
  std::vector<std::uint8_t> code(14, 0x02);  // nop
  code[10] = 0x10;
  // FC FF FF, low byte first, is the 24-bit value -4. The instruction after the jump would start
  // at 14, and 14 - 4 = 10.
  code[11] = 0xFC;
  code[12] = 0xFF;
  code[13] = 0xFF;
  InstructionDecoder decoder(code);
  // The loop overwrites this on each pass, so afterwards it holds the last instruction, the jump
  // behind ten one-byte nops.
  DecodedInstruction decoded;
  while (!decoder.atEnd()) decoded = decoder.next();
  EXPECT_EQ(decoded.instruction.offset, 10u);
  EXPECT_EQ(InstructionFormatter(Block{}).format(decoded), "jump 10");
}

TEST(DisassemblerTest, BadCodeIsPrintedNotFollowed) {
  const Block block;
  EXPECT_EQ(traceOf(block, {0x3F}), "0x3F (not a valid instruction)");
  EXPECT_EQ(traceOf(block, {0x10, 0x01}), "jump (runs past the end of the code)");
  // All five bytes have the high bit set, so the number still asks for a sixth byte.
  EXPECT_EQ(traceOf(block, {0x62, 0x80, 0x80, 0x80, 0x80, 0x80}), "getlocal (operand longer than 5 bytes)");
}

}  // namespace
}  // namespace lsc::block
