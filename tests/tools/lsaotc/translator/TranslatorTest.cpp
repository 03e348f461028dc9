#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/lsaotc/translator/BlockTranslator.h"
#include "tools/lsaotc/translator/StackLayout.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/compiler/Compiler.h"
#include "vm/format/VarInt.h"

namespace lsaotc {
namespace {

using lsc::block::Block;
using lsc::block::MethodBody;

std::optional<Block> compileBlock(const std::string& source, bool debugInfo = false) {
  lsc::compiler::Compiler compiler;
  compiler.setDebugInfo(debugInfo);
  compiler.addSource("test.ls", source);
  std::optional<Block> block = compiler.compile();
  EXPECT_TRUE(block.has_value()) << compiler.errors();
  return block;
}

std::vector<std::uint8_t> bytesOf(const Block& block, lsc::block::InstructionCheck check = lsc::block::InstructionCheck::EmittableOnly) {
  lsc::block::BlockResult<std::vector<std::uint8_t>> bytes = lsc::block::BlockWriter::write(block, check);
  EXPECT_TRUE(bytes.ok());
  return bytes.ok() ? std::move(bytes).value() : std::vector<std::uint8_t>();
}

std::uint32_t u30At(const std::vector<std::uint8_t>& bytes, std::uint32_t position) {
  const vexcore::VarIntRead read = vexcore::readVarInt(bytes.data() + position, bytes.data() + bytes.size());
  EXPECT_EQ(read.status, vexcore::VarIntStatus::kOk) << "at " << position;
  return read.u32();
}

const MethodBody* bodyWithHandlers(const Block& block) {
  for (const MethodBody& body : block.bodies) {
    if (!body.handlers.empty()) return &body;
  }
  return nullptr;
}

// The catch scope's traits are read from the handler's type field in the block, so its offset must
// be exact for every handler, also when two bodies have the same handlers.
TEST(TranslatorTest, HandlerTypePositionsPointAtEachHandlersTypeField) {
  const std::optional<Block> block = compileBlock(
      "class A {}\n"
      "function f():void { try { throw 1; } catch (e:TypeError) {} catch (e:RangeError) {} catch (e:*) {} }\n"
      "function g():void { try { throw 1; } catch (e:TypeError) {} catch (e:RangeError) {} catch (e:*) {} }\n"
      "f(); g();\n");
  ASSERT_TRUE(block);
  const std::vector<std::uint8_t> bytes = bytesOf(*block);
  const MethodBody* body = bodyWithHandlers(*block);
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->handlers.size(), 3u);
  const std::vector<std::uint32_t> positions = handlerTypePositions(*body, bytes);
  ASSERT_EQ(positions.size(), 3u);
  for (std::size_t h = 0; h < positions.size(); ++h) {
    ASSERT_NE(positions[h], 0u);
    EXPECT_EQ(u30At(bytes, positions[h]), body->handlers[h].type) << "handler " << h;
  }
}

TEST(TranslatorTest, LayoutFollowsLoopsAndHandlers) {
  const std::optional<Block> block = compileBlock(
      "var total:int = 0;\n"
      "for (var i:int = 0; i < 3; i++) { try { total += i; if (i == 1) throw i; } catch (e:*) { total -= 1; } }\n");
  ASSERT_TRUE(block);
  const MethodBody& body = block->bodies.back();
  std::string failure;
  const std::optional<StackLayout> layout = layOut(*block, body, failure);
  ASSERT_TRUE(layout) << failure;
  // The handler starts with the thrown value alone on the stack and no scopes.
  ASSERT_FALSE(body.handlers.empty());
  const LaidOutInstruction& handler = layout->instructions[static_cast<std::size_t>(layout->indexAt(body.handlers[0].target))];
  EXPECT_TRUE(handler.reached);
  EXPECT_TRUE(handler.branchTarget);
  EXPECT_EQ(handler.stackDepth, 1);
  EXPECT_EQ(handler.scopeDepth, 0);
  EXPECT_LE(layout->maxStack, static_cast<int>(body.maxStack));
}

// Bodies the simple form cannot take stay on the interpreter: their table entry is 0 and every
// other method is still compiled.
TEST(TranslatorTest, UntranslatableBodiesKeepTheirBytecode) {
  std::optional<Block> block = compileBlock("function f():int { return 1; }\ntrace(f());\nfunction trace(v:*):void {}\n");
  ASSERT_TRUE(block);
  const std::size_t compiledBefore = block->bodies.size();
  // Paths that meet with different stack depths: pushtrue; iftrue +1; pushnull; returnvoid.
  MethodBody& odd = block->bodies.front();
  odd.code = {0x26, 0x11, 0x01, 0x00, 0x00, 0x20, 0x47};
  odd.handlers.clear();
  std::string failure;
  EXPECT_FALSE(layOut(*block, odd, failure));
  EXPECT_NE(failure.find("depths differ"), std::string::npos) << failure;

  const std::vector<std::uint8_t> bytes = bytesOf(*block, lsc::block::InstructionCheck::None);
  const BlockTranslation translation = translateBlock(*block, bytes, {"sample", ""});
  ASSERT_EQ(translation.skipped.size(), 1u);
  EXPECT_EQ(translation.skipped[0].rfind("method " + std::to_string(odd.method) + ":", 0), 0u) << translation.skipped[0];
  EXPECT_EQ(translation.compiledMethods, static_cast<int>(compiledBefore) - 1);
  EXPECT_NE(translation.source.find("compiledBlock_sample()"), std::string::npos);
  EXPECT_EQ(translation.source.find("uint64_t m" + std::to_string(odd.method) + "("), std::string::npos);
}

// A compiled method is on the sampler's and the debugger's call stack like an interpreted one: it
// keeps a call-stack record over its registers that is linked only while an observer watches, and
// its file and line records report to the observer through that record (a record that is not
// linked skips them).
TEST(TranslatorTest, CompiledMethodsLinkAFrameRecordAndReportTheirLines) {
  std::optional<Block> block = compileBlock(
      "function f(a:int):int {\n"
      "  var b:int = a + 1;\n"
      "  return b * 2;\n"
      "}\n"
      "f(1);\n",
      true);
  ASSERT_TRUE(block);
  const BlockTranslation translation = translateBlock(*block, bytesOf(*block), {"lines", ""});
  EXPECT_TRUE(translation.skipped.empty());
  const std::string& code = translation.source;
  // Every compiled method: the record after its registers, linked when observed.
  int records = 0;
  for (std::size_t at = code.find("vexcore::CallFrameRecord record;"); at != std::string::npos;
       at = code.find("vexcore::CallFrameRecord record;", at + 1)) {
    ++records;
  }
  EXPECT_EQ(records, translation.compiledMethods);
  EXPECT_NE(code.find("vexcore::aotEnterObserved(&record, env, r, 1);"), std::string::npos) << "f's receiver and a";
  // The record points at the registers, so it is linked once they hold the arguments and the other
  // registers are undefined.
  const std::size_t filled = code.find("r[i] = vexcore::kUndefinedAtom;");
  ASSERT_NE(filled, std::string::npos);
  EXPECT_LT(filled, code.find("vexcore::aotEnterObserved"));
  // f's lines 2 and 3 and the script's line 5, each behind the record test; the file likewise.
  for (const char* line : {"2", "3", "5"}) {
    EXPECT_NE(code.find(std::string("if (record.isLinked()) vexcore::aotReportLine(env, ") + line + ");"),
              std::string::npos)
        << "line " << line;
  }
  EXPECT_NE(code.find("if (record.isLinked()) vexcore::aotReportFile(env, "), std::string::npos);
}

// A method with debug records keeps its source position in its frame for stack traces, observed or
// not: its frame is a DebugCallFrame, and each debugline and debugfile stores into it unconditionally.
// The same source without debug records declares plain frames and stores nothing.
TEST(TranslatorTest, DebugRecordsKeepTheLineInTheFrame) {
  const char* source =
      "function f(a:int):int {\n"
      "  var b:int = a + 1;\n"
      "  return b * 2;\n"
      "}\n"
      "f(1);\n";
  std::optional<Block> debugged = compileBlock(source, true);
  ASSERT_TRUE(debugged);
  const std::string code = translateBlock(*debugged, bytesOf(*debugged), {"lines", ""}).source;
  EXPECT_EQ(code.find("vexcore::CallFrame frame(vm, env);"), std::string::npos);
  EXPECT_NE(code.find("vexcore::DebugCallFrame frame(vm, env);"), std::string::npos);
  for (const char* line : {"2", "3", "5"}) {
    const std::string stored = std::string("    frame.setLine(") + line + ");\n";
    EXPECT_NE(code.find(stored + "    if (record.isLinked()) vexcore::aotReportLine(env, " + line + ");"),
              std::string::npos)
        << "line " << line << ": stored, then reported when observed";
  }
  EXPECT_NE(code.find("    frame.setFile("), std::string::npos);

  std::optional<Block> plain = compileBlock(source, false);
  ASSERT_TRUE(plain);
  const std::string plainCode = translateBlock(*plain, bytesOf(*plain), {"lines", ""}).source;
  EXPECT_EQ(plainCode.find("DebugCallFrame"), std::string::npos);
  EXPECT_EQ(plainCode.find("frame.set"), std::string::npos);
}

}  // namespace
}  // namespace lsaotc
