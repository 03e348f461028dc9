/*
 * Runs short instruction sequences through CodeEmitter and checks the bytes, depths and limits it
 * works out. The emitter tracks stack and scope depth as instructions go in, resolves branches to
 * labels that may be bound later, and returns the result as a MethodBody from finish, which comes
 * last. A label stands for a depth as well as a position, so code after a return still gets a
 * known depth and paths that meet at different depths are refused.
 */
#include <gtest/gtest.h>

#include "tools/lsc/block/CodeEmitter.h"
#include "tools/lsc/block/CodeEmitterError.h"
#include "tools/lsc/block/PoolBuilder.h"

namespace lsc::block {
namespace {

using vexcore::Opcode;

class CodeEmitterTest : public ::testing::Test {
 protected:
  CodeEmitterTest() : pool_(pools_) {}

  // Declared before pool_, because members are initialised in this order and pool_ is built over
  // pools_.
  ConstantPools pools_;
  PoolBuilder pool_;
};

TEST_F(CodeEmitterTest, ForwardAndBackwardBranchesCountFromTheEndOfTheBranch) {
  CodeEmitter code(pools_, 1);
  const CodeLabel loop = code.newLabel();
  const CodeLabel exit = code.newLabel();
  code.bind(loop);                          // 0
  code.emit(Opcode::Label);                 // 0
  code.emit(Opcode::PushTrue);              // 1
  code.emitBranch(Opcode::IfFalse, exit);   // 2: 4 bytes, ends at 6
  code.emitBranch(Opcode::Jump, loop);      // 6: ends at 10, back to 0
  code.bind(exit);                          // 10
  code.emit(Opcode::ReturnVoid);
  const MethodBody body = code.finish(0, 0);
  // exit is 10 - 6 = 4, written low byte first as 04 00 00. loop is 0 - 10 = -10, which is F6 FF
  // FF in 24-bit two's complement.
  EXPECT_EQ(body.code, (std::vector<std::uint8_t>{0x09, 0x26, 0x12, 0x04, 0x00, 0x00, 0x10, 0xF6, 0xFF, 0xFF, 0x47}));
}

TEST_F(CodeEmitterTest, LookupSwitchOffsetsCountFromTheSwitchItself) {
  CodeEmitter code(pools_, 1);
  const CodeLabel first = code.newLabel();
  const CodeLabel fallback = code.newLabel();
  code.emit(Opcode::GetLocal0);                      // 0
  code.emitLookupSwitch(fallback, {first, first});   // 1: opcode, s24, u30, 2 × s24 = 11 bytes
  code.bind(first);                                  // 12
  code.emit(Opcode::ReturnVoid);
  code.bind(fallback);                               // 13
  code.emit(Opcode::ReturnVoid);
  const MethodBody body = code.finish(0, 0);
  // The switch is at 1, so the default is 13 - 1 = 12 and both cases are 12 - 1 = 11. The 1
  // between them is the highest case index, one less than the number of cases.
  EXPECT_EQ(body.code, (std::vector<std::uint8_t>{0xD0, 0x1B, 12, 0, 0, 1, 11, 0, 0, 11, 0, 0, 0x47, 0x47}));
}

TEST_F(CodeEmitterTest, MaxStackCountsArgumentsPairsAndRuntimeNameParts) {
  const std::uint32_t f = pool_.publicName("f");
  const std::uint32_t late = pool_.multinameIndex({ConstantKind::RtQNameLate, 0, 0, 0, 0, {}});
  CodeEmitter code(pools_, 1);
  code.emit(Opcode::FindPropStrict, f);       // 1
  code.emit(Opcode::PushNull);                // 2
  code.emit(Opcode::PushNull);                // 3
  code.emit(Opcode::PushNull);                // 4
  code.emit(Opcode::PushNull);                // 5
  // The operand counts pairs, so 2 takes two names and two values off the stack and pushes one
  // object.
  code.emit(Opcode::NewObject, 2);            // 5 - 4 + 1 = 2
  EXPECT_EQ(code.stackDepth(), 2);
  code.emit(Opcode::CallProperty, f, 1);      // 2 - 1 - 1 + 1 = 1
  EXPECT_EQ(code.stackDepth(), 1);
  code.emit(Opcode::PushNull);                // 2: namespace
  code.emit(Opcode::PushNull);                // 3: name
  code.emit(Opcode::GetProperty, late);       // takes both run-time parts and the object: 1
  EXPECT_EQ(code.stackDepth(), 1);
  code.emit(Opcode::ReturnValue);
  const MethodBody body = code.finish(0, 0);
  EXPECT_EQ(body.maxStack, 5u);
}

TEST_F(CodeEmitterTest, ScopeDepthLocalsAndCatchTargets) {
  const std::uint32_t error = pool_.publicName("Error");
  CodeEmitter code(pools_, 2);
  const CodeLabel from = code.newLabel();
  const CodeLabel to = code.newLabel();
  const CodeLabel handler = code.newLabel();
  // The 2 given to the constructor reserves registers 0 and 1, so the first free one is 2.
  const std::uint32_t temporary = code.allocateLocal();
  EXPECT_EQ(temporary, 2u);
  code.emit(Opcode::GetLocal0);    // 0
  code.emit(Opcode::PushScope);    // 1
  code.bind(from);                 // 2
  code.emit(Opcode::GetLocal0);
  code.emit(Opcode::PushWith);
  code.emit(Opcode::GetLocal0);    // 4
  code.emit(Opcode::SetLocal, 5);  // 5: register 5 makes six locals
  code.bind(to);                   // 7
  code.emit(Opcode::ReturnVoid);
  code.bindCatchTarget(handler);   // 8
  // A handler is entered with just the thrown value on the stack and an empty scope stack,
  // whatever was open in the protected range, so the two scopes pushed above no longer count.
  EXPECT_EQ(code.stackDepth(), 1);
  EXPECT_EQ(code.scopeDepth(), 0);
  code.emit(Opcode::Throw);
  const std::uint32_t index = code.addExceptionHandler(from, to, handler, error, 0);
  EXPECT_EQ(index, 0u);
  const MethodBody body = code.finish(3, 4);
  EXPECT_EQ(body.localCount, 6u);
  EXPECT_EQ(body.initScopeDepth, 4u);
  // The initial depth of 4 plus the two scopes pushed here: the limit includes scopes that exist
  // on entry.
  EXPECT_EQ(body.maxScopeDepth, 6u);
  ASSERT_EQ(body.handlers.size(), 1u);
  EXPECT_EQ(body.handlers[0].from, 2u);
  EXPECT_EQ(body.handlers[0].to, 7u);
  EXPECT_EQ(body.handlers[0].target, 8u);
  EXPECT_EQ(body.handlers[0].type, error);
}

TEST_F(CodeEmitterTest, UnreachableLabelTakesTheDepthOfItsBranches) {
  CodeEmitter code(pools_, 1);
  const CodeLabel join = code.newLabel();
  code.emit(Opcode::PushTrue);
  code.emit(Opcode::PushFalse);
  code.emitBranch(Opcode::IfTrue, join);  // one value left at join
  code.emit(Opcode::Pop);
  code.emit(Opcode::ReturnVoid);
  code.bind(join);
  // After ReturnVoid no path falls into join, so its depth comes from the branch: two values
  // pushed, one taken by IfTrue.
  EXPECT_EQ(code.stackDepth(), 1);
  code.emit(Opcode::ReturnValue);
  EXPECT_EQ(code.finish(0, 0).maxStack, 2u);
}

TEST_F(CodeEmitterTest, MisuseIsRefused) {
  const auto expectRefused = [&](const char* what, auto&& misuse) {
    // A new emitter for each misuse, so the state left by one refusal cannot cause the next.
    CodeEmitter code(pools_, 1);
    EXPECT_THROW(misuse(code), CodeEmitterError) << what;
  };
  expectRefused("callmethod", [](CodeEmitter& c) { c.emit(Opcode::CallMethod, 1, 0); });
  expectRefused("internal opcode", [](CodeEmitter& c) { c.emit(Opcode::FindPropGlobal, 1); });
  expectRefused("disabled opcode", [](CodeEmitter& c) { c.emit(Opcode::DisabledPushFloat); });
  expectRefused("wrong operand count", [](CodeEmitter& c) { c.emit(Opcode::GetLocal, 1, 2); });
  expectRefused("branch without a label", [](CodeEmitter& c) { c.emit(Opcode::Jump, 4); });
  expectRefused("pushbyte as u30", [](CodeEmitter& c) { c.emit(Opcode::PushByte, 4); });
  expectRefused("stack underflow", [](CodeEmitter& c) { c.emit(Opcode::Pop); });
  expectRefused("scope underflow", [](CodeEmitter& c) { c.emit(Opcode::PopScope); });
  expectRefused("multiname 0", [](CodeEmitter& c) { c.emit(Opcode::GetLex, 0); });
  expectRefused("scope index of 128", [](CodeEmitter& c) { c.emit(Opcode::GetScopeObject, 128); });
  expectRefused("falling off the end", [](CodeEmitter& c) { (void)c.finish(0, 0); });
  expectRefused("unbound label", [](CodeEmitter& c) {
    c.emitBranch(Opcode::Jump, c.newLabel());
    (void)c.finish(0, 0);
  });
  expectRefused("label bound twice", [](CodeEmitter& c) {
    const CodeLabel label = c.newLabel();
    c.bind(label);
    c.bind(label);
  });
  expectRefused("unbalanced join", [](CodeEmitter& c) {
    const CodeLabel join = c.newLabel();
    c.emit(Opcode::PushTrue);
    c.emitBranch(Opcode::IfTrue, join);
    c.emit(Opcode::PushNull);
    // The branch arrives with an empty stack, as IfTrue takes the value, while falling through
    // brings one null: 0 against 1.
    c.bind(join);
  });
}

}  // namespace
}  // namespace lsc::block
