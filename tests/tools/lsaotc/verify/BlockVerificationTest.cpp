#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "builtin_glue.h"
#include "tools/lsaotc/translator/BlockTranslator.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsaotc/verify/BlockVerification.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/compiler/Compiler.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/NativeBlockGlue.h"

namespace lsaotc {
namespace {

std::vector<std::uint8_t> compileBytes(const std::string& source) {
  lsc::compiler::Compiler compiler;
  compiler.addSource("test.ls", source);
  std::optional<lsc::block::Block> block = compiler.compile();
  EXPECT_TRUE(block.has_value()) << compiler.errors();
  if (!block) return {};
  lsc::block::BlockResult<std::vector<std::uint8_t>> bytes = lsc::block::BlockWriter::write(*block);
  EXPECT_TRUE(bytes.ok());
  return bytes.ok() ? std::move(bytes).value() : std::vector<std::uint8_t>();
}

// What the verifier proved, as the translator reads it: native forms of typed locals and operands,
// properties bound to slots (with their offsets in native storage) and calls bound to dispatch
// slots (direct when every parameter has a native or the any type).
TEST(BlockVerificationTest, RecordsFormsSlotsAndBoundCalls) {
  const std::vector<std::uint8_t> bytes = compileBytes(
      "class P {\n"
      "  public var x:Number = 0;\n"
      "  public var n:int = 0;\n"
      "  public var name:String;\n"
      "  public function twice(k:int):int { return k * 2; }\n"
      "  public function named(s:String):String { return s; }\n"
      "}\n"
      "function f(p:P):int {\n"
      "  var i:int = 3;\n"
      "  p.x = 1.5;\n"
      "  p.name = p.named(\"a\");\n"
      "  p.n = p.twice(i);\n"
      "  return p.n;\n"
      "}\n"
      "f(new P());\n");
  ASSERT_FALSE(bytes.empty());
  std::string failure;
  const std::optional<VerifiedBlock> types = verifyBlockTypes(bytes, {}, failure);
  ASSERT_TRUE(types.has_value()) << failure;

  bool intLocal = false;
  bool numberSlot = false;
  bool stringSlot = false;
  bool directCall = false;
  bool stringCall = false;
  bool classCall = false;
  for (const auto& [method, verified] : *types) {
    for (const auto& [offset, instruction] : verified.instructions) {
      EXPECT_TRUE(instruction.hasAfter) << "method " << method << " offset " << offset;
      for (int i = 0; i < verified.localCount; ++i) intLocal |= instruction.before.local(i) == TypedForm::Int;
      if (instruction.hasSlot && instruction.slot.form == TypedForm::Number) {
        numberSlot = true;
        EXPECT_TRUE(instruction.slot.hasOffset);
        EXPECT_GT(instruction.slot.offset, 0u);
      }
      if (instruction.hasSlot && instruction.slot.form == TypedForm::Atom) {
        stringSlot = true;
        EXPECT_FALSE(instruction.slot.hasOffset) << "reference slots go through the VM's setter";
      }
      // p.twice(i) is direct; f(new P()) takes a class-typed parameter, which the bridge checks.
      if (instruction.hasCall && instruction.call.resultForm == TypedForm::Int && instruction.call.direct) {
        directCall = true;
        EXPECT_EQ(instruction.call.argc, 1u);
        EXPECT_EQ(instruction.call.params, std::vector<TypedForm>{TypedForm::Int});
      }
      if (instruction.hasCall && instruction.call.resultForm == TypedForm::Int && !instruction.call.direct) {
        classCall = true;
      }
      if (instruction.hasCall && instruction.call.resultForm == TypedForm::Atom) {
        stringCall = true;
        EXPECT_FALSE(instruction.call.direct) << "a String parameter is coerced by the bridge";
      }
    }
  }
  EXPECT_TRUE(intLocal);
  EXPECT_TRUE(numberSlot);
  EXPECT_TRUE(stringSlot);
  EXPECT_TRUE(directCall);
  EXPECT_TRUE(stringCall);
  EXPECT_TRUE(classCall);
}

TEST(BlockVerificationTest, TheBuiltinBlockIsRecordedFromItsOwnLoad) {
  const vexcore::CompiledBlockRecord* record = vexcore::glue::builtinGlue().record;
  ASSERT_NE(record, nullptr);
  const std::vector<std::uint8_t> bytes(record->blockBytes, record->blockBytes + record->blockLength);
  std::string failure;
  const std::optional<VerifiedBlock> types = verifyBlockTypes(bytes, {}, failure);
  ASSERT_TRUE(types.has_value()) << failure;
  EXPECT_GT(types->size(), 100u);
}

// A block that does not load gives no record and says why; the translation is then untyped.
TEST(BlockVerificationTest, ABlockThatDoesNotLoadGivesTheReason) {
  std::string failure;
  EXPECT_FALSE(verifyBlockTypes({0x10, 0x00, 0x2e, 0x00, 0x07}, {}, failure).has_value());
  EXPECT_FALSE(failure.empty());
  failure.clear();
  const std::vector<std::uint8_t> bytes = compileBytes("function f():int { return 1; }\nf();\n");
  EXPECT_FALSE(verifyBlockTypes(bytes, {{0x01, 0x02}}, failure).has_value()) << "a dependency that does not parse";
  EXPECT_FALSE(failure.empty());
}

// A method the verifier rejects (a pop from an empty stack): no record, the VerifyError's text as
// the reason, and the process goes on.
TEST(BlockVerificationTest, AMethodThatFailsVerificationGivesTheReason) {
  lsc::compiler::Compiler compiler;
  compiler.addSource("test.ls", "function f():void {}\nf();\n");
  std::optional<lsc::block::Block> block = compiler.compile();
  ASSERT_TRUE(block.has_value()) << compiler.errors();
  ASSERT_FALSE(block->bodies.empty());
  lsc::block::MethodBody& body = block->bodies.front();
  body.code = {static_cast<std::uint8_t>(vexcore::Opcode::Pop), static_cast<std::uint8_t>(vexcore::Opcode::ReturnVoid)};
  body.handlers.clear();
  lsc::block::BlockResult<std::vector<std::uint8_t>> bytes =
      lsc::block::BlockWriter::write(*block, lsc::block::InstructionCheck::None);
  ASSERT_TRUE(bytes.ok());
  std::string failure;
  EXPECT_FALSE(verifyBlockTypes(bytes.value(), {}, failure).has_value());
  EXPECT_NE(failure.find("VerifyError"), std::string::npos) << failure;
}

// With the verifier's record, an int loop is native C++: compares, increments and sums inline, the
// interrupt poll on the back edge, no runtime call for the arithmetic.
TEST(BlockVerificationTest, TypedTranslationKeepsIntLoopsNative) {
  const std::vector<std::uint8_t> bytes = compileBytes(
      "function sum(n:int):int {\n"
      "  var s:int = 0;\n"
      "  for (var i:int = 0; i < n; i++) s = (s + i) | 0;\n"
      "  return s;\n"
      "}\n"
      "sum(3);\n");
  ASSERT_FALSE(bytes.empty());
  std::string failure;
  const std::optional<VerifiedBlock> types = verifyBlockTypes(bytes, {}, failure);
  ASSERT_TRUE(types.has_value()) << failure;
  const lsc::block::BlockResult<lsc::block::Block> block = lsc::block::BlockReader::read(bytes);
  ASSERT_TRUE(block.ok());
  const BlockTranslation typed = translateBlock(block.value(), bytes, {"typed", "", &*types});
  EXPECT_EQ(typed.typedMethods, typed.compiledMethods);
  const std::string& code = typed.source;
  for (const char* call : {"lumio::aotc::add(", "lumio::aotc::lessThan(", "lumio::aotc::intOp(", "lumio::aotc::increment"}) {
    EXPECT_EQ(code.find(call), std::string::npos) << call;
  }
  EXPECT_NE(code.find("lumio::aotc::typed::backEdge(st);"), std::string::npos);
  EXPECT_NE(code.find("int32_t ri1 = 0;"), std::string::npos) << "n as a native int";
  // Without the record every value is an Atom again.
  const BlockTranslation untyped = translateBlock(block.value(), bytes, {"untyped", ""});
  EXPECT_EQ(untyped.typedMethods, 0);
  EXPECT_NE(untyped.source.find("lumio::aotc::lessThan("), std::string::npos);
}

}  // namespace
}  // namespace lsaotc
