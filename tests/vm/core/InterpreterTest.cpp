#include <algorithm>
#include <cmath>
#include <chrono>
#include <set>
#include <span>
#include <string>
#include <thread>

#include "tests/vm/core/CoreTestSupport.h"

#include "tests/vm/core/InterpreterTestSupport.h"
#include "tests/vm/core/MethodEnvTestSupport.h"
#include "vm/core/CallFrameRecord.h"
#include "vm/core/CallStack.h"
#include "vm/core/ExecutionObserver.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/runtime/Invokers.h"
#include "vm/runtime/PreparedInvocation.h"

namespace vexcore::testing {
namespace {

// Opcode bytes of the crafted bodies.
constexpr uint8_t kThrow = 0x03, kIfNlt = 0x0C, kIfLt = 0x15, kLookupSwitch = 0x1B, kPushByte = 0x24,
                  kPushShort = 0x25, kPushNaN = 0x28, kPop = 0x29, kPushScope = 0x30, kLi32 = 0x37, kReturnVoid = 0x47,
                  kReturnValue = 0x48, kNegate = 0x90, kAdd = 0xA0, kGetLocal0 = 0xD0;

TEST_F(InterpreterTest, PushShortAndPushByteSignExtend) {
    // pushshort 0xFFFF (u30 FF FF 03)
    EXPECT_EQ(run(Script{{kPushShort, 0xFF, 0xFF, 0x03, kReturnValue}}).value, VmCore::intToAtom(-1));
    EXPECT_EQ(run(Script{{kPushByte, 0xFF, kReturnValue}}).value, VmCore::intToAtom(-1));
}

TEST_F(InterpreterTest, NegateOfIntegerZeroIsMinusZero) {
    const Atom zero = run(Script{{kPushByte, 0, kNegate, kReturnValue}}).value;
    ASSERT_TRUE(isDoubleAtom(zero));
    EXPECT_TRUE(std::signbit(atomDouble(zero)));
    EXPECT_EQ(run(Script{{kPushByte, 5, kNegate, kReturnValue}}).value, VmCore::intToAtom(-5));
}

TEST_F(InterpreterTest, LookupSwitchOutsideTheCasesTakesTheDefault) {
    // 0: pushbyte index; 2: lookupswitch default=+11 (13), cases [+14 (16), +17 (19)];
    // 13: push 10, 16: push 20, 19: push 30, each returned.
    auto body = [](uint8_t index) {
        return Script{{kPushByte, index, kLookupSwitch, 11, 0, 0, 1, 14, 0, 0, 17, 0, 0,
                       kPushByte, 10, kReturnValue, kPushByte, 20, kReturnValue, kPushByte, 30, kReturnValue}};
    };
    EXPECT_EQ(run(body(0)).value, VmCore::intToAtom(20));
    EXPECT_EQ(run(body(1)).value, VmCore::intToAtom(30));
    EXPECT_EQ(run(body(2)).value, VmCore::intToAtom(10));
    EXPECT_EQ(run(body(0xFF)).value, VmCore::intToAtom(10));  // -1
}

TEST_F(InterpreterTest, NaNComparisonsBranchOnlyWhenNegated) {
    // 0: pushnan; 1: pushbyte 1; 3: branch +3 (to 10); 7: return 0; 10: return 1.
    auto body = [](uint8_t branch) {
        return Script{{kPushNaN, kPushByte, 1, branch, 3, 0, 0, kPushByte, 0, kReturnValue, kPushByte, 1, kReturnValue}};
    };
    EXPECT_EQ(run(body(kIfLt)).value, VmCore::intToAtom(0));
    EXPECT_EQ(run(body(kIfNlt)).value, VmCore::intToAtom(1));
}

TEST_F(InterpreterTest, ReturnVoidFromAnIntMethodGivesZero) {
    BlockModel model;
    const uint32_t intType = model.name("int");
    EXPECT_EQ(runBlock(scriptBlock(model, {{kReturnVoid}}, intType)).value, VmCore::intToAtom(0));
}

TEST_F(InterpreterTest, CaughtExceptionResumesWithOnlyTheValue) {
    // 0: getlocal0; 1: pushscope; 2: pushbyte 7; 4: throw; 5 (handler of [0, 5)): returnvalue.
    Script script{{kGetLocal0, kPushScope, kPushByte, 7, kThrow, kReturnValue}};
    script.handlers = {lb::ExceptionHandler{0, 5, 5, 0, 0}};
    EXPECT_EQ(run(script).value, VmCore::intToAtom(7));
}

TEST_F(InterpreterTest, GlobalMemoryLoadChecksTheWholeRange) {
    // The default global memory holds 1024 zero bytes: 1020..1023 is the last word.
    EXPECT_EQ(run(Script{{kPushShort, 0xFC, 0x07, kLi32, kReturnValue}}).value, VmCore::intToAtom(0));
    EXPECT_EQ(run(Script{{kPushShort, 0xFD, 0x07, kLi32, kReturnValue}}).errorId, 1506);
}

TEST_F(InterpreterTest, BackwardBranchTakesAnInterruptFromAnotherThread) {
    // 0: label; 1: jump -5 (back to 0), for ever; a second thread asks for a script timeout.
    std::thread requester([core = core_.get()] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        core->requestInterrupt(VmCore::kScriptTimeout);
    });
    const RunResult result = run(Script{{0x09, 0x10, 0xFB, 0xFF, 0xFF}});
    requester.join();
    EXPECT_EQ(result.errorId, 1502);
}

// Asks for a script timeout as the first watched method begins, after its entry checks: the next poll
// is its first backward branch's. (Later entries, such as the timeout error's constructor, ask nothing.)
class TimeoutAtFirstEntry final : public ExecutionObserver {
public:
    explicit TimeoutAtFirstEntry(VmCore& core) : core_(core) {}
    void onMethodEntry(MethodEnv* /*env*/) override {
        if (requested_) return;
        requested_ = true;
        core_.requestInterrupt(VmCore::kScriptTimeout);
    }

private:
    VmCore& core_;
    bool requested_ = false;
};

TEST_F(InterpreterTest, InterruptAtABackwardBranchIsCaughtByTheRangeOfItsTarget) {
    // Each loop's head is a label, the one instruction its handler covers; the handler answers 42
    // (pop; pushbyte 42; returnvalue). The timeout, taken as the branch lands, is thrown from the label.
    constexpr uint8_t kLabel = 0x09, kJump = 0x10, kIncrement = 0x91, kDup = 0x2A, kGetLocal1 = 0xD1, kSetLocal1 = 0xD5,
                      kIncLocalI = 0xC2;
    struct Case {
        const char* loop;
        Script script;
    };
    const Case cases[] = {
        // 0: label; 1: jump -5 (back to 0), for ever; 5: the handler.
        {"a jump", {{kLabel, kJump, 0xFB, 0xFF, 0xFF, kPop, kPushByte, 42, kReturnValue}, {{0, 1, 5, 0, 0}}}},
        // 0: pushbyte 0; 2: setlocal1; 3: label; 4: getlocal1; 5: increment; 6: dup; 7: setlocal1;
        // 8: pushshort 1000; 11: iflt -12 (back to 3), the push and the branch run as one step;
        // 15: pushbyte 0; 17: returnvalue (a missed interrupt answers 0); 18: the handler.
        {"a pushed constant and an int compare",
         {{kPushByte, 0, kSetLocal1, kLabel, kGetLocal1, kIncrement, kDup, kSetLocal1, kPushShort, 0xE8, 0x07, kIfLt,
           0xF4, 0xFF, 0xFF, kPushByte, 0, kReturnValue, kPop, kPushByte, 42, kReturnValue},
          {{3, 4, 18, 0, 0}}}},
        // 0: pushbyte 0; 2: setlocal1; 3: label; 4: inclocal_i 1; 6: getlocal1; 7: pushshort 1000;
        // 10: iflt -11 (back to 3), the step, the read, the push and the branch run as one step;
        // 14: pushbyte 0; 16: returnvalue; 17: the handler.
        {"an int step read back and compared with a pushed constant",
         {{kPushByte, 0, kSetLocal1, kLabel, kIncLocalI, 1, kGetLocal1, kPushShort, 0xE8, 0x07, kIfLt, 0xF5, 0xFF, 0xFF,
           kPushByte, 0, kReturnValue, kPop, kPushByte, 42, kReturnValue},
          {{3, 4, 17, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        TimeoutAtFirstEntry observer(*core_);
        const RunResult result = run(c.script, 0, &observer);
        EXPECT_EQ(result.errorId, 0);
        EXPECT_EQ(result.value, VmCore::intToAtom(42));
    }
}

TEST_F(InterpreterTest, CallsWithoutBranchesTakeAnInterruptFromAnotherThread) {
    // f(n) = n == 0 ? 0 : f(n - 1) + f(n - 1), a script method called through the global object: 2^25
    // calls, none with a backward branch, so only the calls can see the script timeout. The tree takes
    // seconds, far longer than the 20 ms before the request, yet ends: a missed interrupt fails the
    // test (the tree answers 0) rather than hanging it.
    constexpr uint8_t kGetLocal1 = 0xD1, kIfNe = 0x14, kDecrement = 0x93, kCallProperty = 0x46;
    BlockModel model;
    const uint32_t fName = model.name("f");
    const uint32_t f = model.method({0}, 0, "f");
    model.addScript({lb::Trait::methodOf(lb::TraitKind::Method, fName, f)});
    const auto name = static_cast<uint8_t>(fName);
    ASSERT_EQ(name, fName);
    lb::MethodBody fBody;
    fBody.method = f;
    fBody.maxStack = 4;
    fBody.localCount = 2;
    fBody.maxScopeDepth = 1;
    // 0: getlocal1; 1: pushbyte 0; 3: ifne +3 (to 10); 7: pushbyte 0; 9: returnvalue;
    // 10: f(n - 1) twice on the receiver, added and returned.
    fBody.code = {kGetLocal1, kPushByte, 0, kIfNe, 3, 0, 0, kPushByte, 0, kReturnValue,
                  kGetLocal0, kGetLocal1, kDecrement, kCallProperty, name, 1,
                  kGetLocal0, kGetLocal1, kDecrement, kCallProperty, name, 1, kAdd, kReturnValue};
    model.block.bodies.push_back(fBody);
    lb::MethodBody init;
    init.method = model.block.scripts[0].initializer;
    init.maxStack = 2;
    init.localCount = 1;
    init.maxScopeDepth = 1;
    init.code = {kGetLocal0, kPushByte, 24, kCallProperty, name, 1, kReturnValue};
    model.block.bodies.push_back(init);
    std::thread requester([core = core_.get()] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        core->requestInterrupt(VmCore::kScriptTimeout);
    });
    const RunResult result = runBlock(model.bytes());
    requester.join();
    EXPECT_EQ(result.errorId, 1502);
}

TEST_F(InterpreterTest, InterpTraceShowsFrameAndInstruction) {
    CapturingStream console;
    core_->setConsoleStream(&console);
    core_->setVerboseFlags(VmCore::kVerboseInterp);
    Script script{{kPushByte, 5, kReturnValue}};
    script.localCount = 1;
    EXPECT_EQ(run(script).value, VmCore::intToAtom(5));
    core_->setVerboseFlags(0);
    core_->setConsoleStream(nullptr);
    const std::string& text = console.captured;
    // The entry line, then per instruction the frame (26 spaces, registers, scopes, operand stack)
    // and the offset with the instruction text, then the exit line.
    EXPECT_NE(text.find("interp "), std::string::npos) << text;
    EXPECT_NE(text.find("\n                          [global"), std::string::npos) << text;
    EXPECT_NE(text.find("] {} ()\n  0:pushbyte 5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("] {} (5)\n  2:returnvalue\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nexit "), std::string::npos) << text;
}

TEST_F(InterpreterTest, InterpTraceShowsEachInstructionOfPairsThatRunAsOneStepUntraced) {
    // 0: pushbyte 9; 2: setlocal1; 3: pushbyte 4; 5: setlocal2; 6: getlocal1; 7: getlocal2;
    // 8: subtract (9 - 4); 9: dup; 10: pushbyte bound; 12: iflt +1 (to 17); 16: negate; 17: pushbyte 1;
    // 19: add; 20: returnvalue. The answer is 6 where 5 < bound, -4 otherwise; a wrong register or
    // push order, or a wrong branch, answers something else.
    constexpr uint8_t kGetLocal1 = 0xD1, kGetLocal2 = 0xD2, kSetLocal1 = 0xD5, kSetLocal2 = 0xD6, kDup = 0x2A,
                      kSubtract = 0xA1;
    auto body = [](uint8_t bound) {
        Script script{{kPushByte, 9, kSetLocal1, kPushByte, 4, kSetLocal2, kGetLocal1, kGetLocal2, kSubtract, kDup,
                       kPushByte, bound, kIfLt, 1, 0, 0, kNegate, kPushByte, 1, kAdd, kReturnValue}};
        script.localCount = 3;
        return script;
    };
    const struct {
        uint8_t bound;
        int32_t answer;
    } cases[] = {{6, 6}, {5, -4}, {0xFB, -4}};  // taken, not taken at equal, not taken below (-5)
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        EXPECT_EQ(run(body(c.bound)).value, VmCore::intToAtom(c.answer));
        CapturingStream console;
        core_->setConsoleStream(&console);
        core_->setVerboseFlags(VmCore::kVerboseInterp);
        EXPECT_EQ(run(body(c.bound)).value, VmCore::intToAtom(c.answer));
        core_->setVerboseFlags(0);
        core_->setConsoleStream(nullptr);
        const std::string& text = console.captured;
        for (const char* line : {"\n  6:getlocal1\n", "\n  7:getlocal2\n", "\n  10:pushbyte ", "\n  12:iflt 17\n",
                                 "\n  17:pushbyte 1\n", "\n  19:add\n"}) {
            EXPECT_NE(text.find(line), std::string::npos) << line << text;
        }
    }
}

TEST_F(InterpreterTest, IncrementProductAndMaskPairsKeepTheirOperandsAndTrace) {
    // 0: pushbyte start; 2: setlocal1; 3: inclocal_i 1; 5: getlocal1; 6: getlocal1; 7: pushbyte factor;
    // 9: multiply; 10: add; 11: pushbyte 15; 13: bitand; 14: setlocal2; 15: getlocal2; 16: returnvalue.
    // The answer is (r + r * factor) & 15 with r = start + 1: the increment read back, the product
    // added to the register below it and the masked sum stored into register 2.
    constexpr uint8_t kGetLocal1 = 0xD1, kGetLocal2 = 0xD2, kSetLocal1 = 0xD5, kSetLocal2 = 0xD6, kIncLocalI = 0xC2,
                      kMultiply = 0xA2, kBitAnd = 0xA8;
    auto body = [](uint8_t start, uint8_t factor) {
        Script script{{kPushByte, start, kSetLocal1, kIncLocalI, 1, kGetLocal1, kGetLocal1, kPushByte, factor,
                       kMultiply, kAdd, kPushByte, 15, kBitAnd, kSetLocal2, kGetLocal2, kReturnValue}};
        script.localCount = 3;
        return script;
    };
    const struct {
        uint8_t start;
        uint8_t factor;
        int32_t answer;
    } cases[] = {
        {6, 3, 12},       // 7 + 21 = 28
        {0xF8, 0, 9},     // -7 + -0 = -7
        {0xF8, 1, 2},     // -7 + -7 = -14
        {0x7F, 0x81, 0},  // 128 + 128 * -127 = -16128
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << int{c.start} << " factor " << int{c.factor});
        EXPECT_EQ(run(body(c.start, c.factor)).value, VmCore::intToAtom(c.answer));
        CapturingStream console;
        core_->setConsoleStream(&console);
        core_->setVerboseFlags(VmCore::kVerboseInterp);
        EXPECT_EQ(run(body(c.start, c.factor)).value, VmCore::intToAtom(c.answer));
        core_->setVerboseFlags(0);
        core_->setConsoleStream(nullptr);
        const std::string& text = console.captured;
        for (const char* line :
             {"\n  5:getlocal1\n", "\n  9:multiply\n", "\n  10:add\n", "\n  13:bitand\n", "\n  14:setlocal2\n"}) {
            EXPECT_NE(text.find(line), std::string::npos) << line << text;
        }
    }
}

TEST_F(InterpreterTest, BranchToTheSecondInstructionOfAPairRunsItAlone) {
    // Each body reaches the second instruction of a pair both by a jump (iftrue on `jumps`) and by
    // falling from the first, with other operands on each way; its answer tells which ran.
    constexpr uint8_t kIfTrue = 0x11, kConvertS = 0x70, kMultiply = 0xA2, kDivide = 0xA3, kBitAnd = 0xA8,
                      kIncLocalI = 0xC2, kGetLocal1 = 0xD1, kSetLocal1 = 0xD5;
    // 0: pushbyte value; 2: pushbyte 20; 4: pushbyte jumps; 6: iftrue +3 (to 13, with value and 20
    // stacked); 10: pop; 11: pushbyte 10; 13: iflt +3 (to 20); 17: pushbyte 0; 19: returnvalue;
    // 20: pushbyte 1; 22: returnvalue. The jump compares value with 20, the fall into the pair with 10.
    auto relation = [](uint8_t value, uint8_t jumps) -> std::vector<uint8_t> {
        return {kPushByte, value, kPushByte, 20, kPushByte, jumps, kIfTrue, 3, 0, 0, kPop, kPushByte, 10, kIfLt,
                3, 0, 0, kPushByte, 0, kReturnValue, kPushByte, 1, kReturnValue};
    };
    // 0: pushbyte a; 2: negate; 3: pushbyte b; 5: pushbyte jumps; 7: iftrue +3 (to 14); 11: pushbyte c;
    // 13: multiply; 14: add; 15: returnvalue. The jump answers -a + b, the fall -a + b * c.
    auto productSum = [](uint8_t a, uint8_t b, uint8_t c, uint8_t jumps) -> std::vector<uint8_t> {
        return {kPushByte, a, kNegate, kPushByte, b, kPushByte, jumps, kIfTrue, 3, 0, 0, kPushByte, c, kMultiply, kAdd,
                kReturnValue};
    };
    // 0: pushbyte a; 2: pushbyte jumps; 4: iftrue +3 (to 11); 8: pushbyte mask; 10: bitand; 11: setlocal1;
    // 12: getlocal1; 13: returnvalue. The jump stores a, the fall a & mask.
    auto masked = [](uint8_t a, uint8_t mask, uint8_t jumps) -> std::vector<uint8_t> {
        return {kPushByte, a, kPushByte, jumps, kIfTrue, 3, 0, 0, kPushByte, mask, kBitAnd, kSetLocal1, kGetLocal1,
                kReturnValue};
    };
    // After `start` (which pushes the register's first value): setlocal1; pushbyte jumps; iftrue +2 (past
    // the increment); inclocal_i 1; getlocal1; pushbyte 10; iflt +3; getlocal1; negate; returnvalue;
    // getlocal1; returnvalue. The answer is r where r < 10, else -r: r is the first value on the jump,
    // the int increment of it on the fall.
    auto loopStep = [](std::vector<uint8_t> start, uint8_t jumps) {
        start.insert(start.end(), {kSetLocal1, kPushByte, jumps, kIfTrue, 2, 0, 0, kIncLocalI, 1, kGetLocal1, kPushByte,
                                   10, kIfLt, 3, 0, 0, kGetLocal1, kNegate, kReturnValue, kGetLocal1, kReturnValue});
        return start;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> code;
        double answer;
    } cases[] = {
        {"15 < 20 jumped", relation(15, 1), 1},
        {"15 < 10", relation(15, 0), 0},
        {"5 < 20 jumped", relation(5, 1), 1},
        {"5 < 10", relation(5, 0), 1},
        {"25 < 20 jumped", relation(25, 1), 0},
        {"25 < 10", relation(25, 0), 0},
        {"-5 + 3 jumped", productSum(5, 3, 4, 1), -2},
        {"-5 + 3 * 4", productSum(5, 3, 4, 0), 7},
        {"-0 + 0 jumped", productSum(0, 0, 0, 1), 0.0},
        // An int product would make this +0: the -0 product goes through the general add.
        {"-0 + 0 * -5", productSum(0, 0, 0xFB, 0), -0.0},
        {"45 stored jumped", masked(45, 15, 1), 45},
        {"45 & 15 stored", masked(45, 15, 0), 13},
        {"9 read jumped", loopStep({kPushByte, 9}, 1), 9},
        {"9 + 1 read", loopStep({kPushByte, 9}, 0), -10},
        // A register that is not an int when the increment comes (compiled code never has one there):
        // the increment converts it to an int first.
        {"NaN + 1", loopStep({kPushNaN}, 0), 1},
        {"2.5 + 1", loopStep({kPushByte, 5, kPushByte, 2, kDivide}, 0), 3},
        {"-2.5 + 1", loopStep({kPushByte, 0xFB, kPushByte, 2, kDivide}, 0), -1},
        {"\"7\" + 1", loopStep({kPushByte, 7, kConvertS}, 0), 8},
        {"\"127\" + 1", loopStep({kPushByte, 127, kConvertS}, 0), -128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Atom value = run(Script{c.code}).value;
        ASSERT_TRUE(isIntegerAtom(value) || isDoubleAtom(value));
        const double number = isIntegerAtom(value) ? static_cast<double>(atomIntegerValue(value)) : atomDouble(value);
        EXPECT_EQ(number, c.answer);
        EXPECT_EQ(std::signbit(number), std::signbit(c.answer));
    }
}

TEST_F(InterpreterTest, RegisterReadsByOperandRunInPairsAndAloneFromABranch) {
    // Registers 4 to 6 hold 10, 3 and 7; two ways reach 23, the second of three reads by operand: a
    // jump (iftrue on `jumps`, with 50 stacked) and the fall from the first read (10 stacked). Then
    // x - 3 * 7: 29 by the jump, -11 by the fall. The trace shows the block's own instructions.
    constexpr uint8_t kIfTrue = 0x11, kGetLocal = 0x62, kSetLocal = 0x63, kMultiply = 0xA2, kSubtract = 0xA1;
    // 0-11: the registers set; 12: pushbyte 50; 14: pushbyte jumps; 16: iftrue +3 (to 23); 20: pop;
    // 21: getlocal 4; 23: getlocal 5; 25: getlocal 6; 27: multiply; 28: subtract; 29: returnvalue.
    auto body = [](uint8_t jumps) {
        Script script{{kPushByte, 10, kSetLocal, 4, kPushByte, 3, kSetLocal, 5, kPushByte, 7, kSetLocal, 6, kPushByte,
                       50, kPushByte, jumps, kIfTrue, 3, 0, 0, kPop, kGetLocal, 4, kGetLocal, 5, kGetLocal, 6, kMultiply,
                       kSubtract, kReturnValue}};
        script.localCount = 7;
        return script;
    };
    for (const auto& [jumps, answer] : {std::pair<uint8_t, int32_t>{1, 29}, {0, -11}}) {
        SCOPED_TRACE(int{jumps});
        EXPECT_EQ(run(body(jumps)).value, VmCore::intToAtom(answer));
        CapturingStream console;
        core_->setConsoleStream(&console);
        core_->setVerboseFlags(VmCore::kVerboseInterp);
        EXPECT_EQ(run(body(jumps)).value, VmCore::intToAtom(answer));
        core_->setVerboseFlags(0);
        core_->setConsoleStream(nullptr);
        const std::string& text = console.captured;
        for (const char* line : {"\n  2:setlocal 4\n", "\n  23:getlocal 5\n", "\n  25:getlocal 6\n"}) {
            EXPECT_NE(text.find(line), std::string::npos) << line << text;
        }
    }
}

TEST_F(InterpreterTest, NumberArithmeticOfTypedOperandsKeepsItsResults) {
    // Numbers typed so by convert_d: two halves (1 / 2) added, multiplied and divided, and two whole
    // numbers, which the typed forms leave to the general code; each result taken as a Number (so
    // that it stays in its box, which a returned value would leave) and returned.
    constexpr uint8_t kConvertD = 0x75, kSubtract = 0xA1, kMultiply = 0xA2, kDivide = 0xA3;
    auto body = [](uint8_t a, uint8_t b, uint8_t operation) {
        return Script{{kPushByte, a, kPushByte, 2, kDivide, kConvertD, kPushByte, b, kPushByte, 2, kDivide, kConvertD,
                       operation, kConvertD, kReturnValue}};
    };
    const struct {
        uint8_t a, b, operation;
        double answer;
    } cases[] = {
        {1, 1, kAdd, 1}, {1, 3, kSubtract, -1}, {3, 3, kMultiply, 2.25}, {1, 3, kDivide, 1.0 / 3},
        {4, 6, kAdd, 5}, {4, 6, kMultiply, 6}, {0xFF, 1, kDivide, -1}, {0, 0xFF, kMultiply, -0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int{c.a} << " " << int{c.operation} << " " << int{c.b});
        const Atom result = run(body(c.a, c.b, c.operation)).value;
        ASSERT_TRUE(isNumericAtom(result));
        EXPECT_EQ(numericAtomValue(result), c.answer);
        EXPECT_EQ(std::signbit(numericAtomValue(result)), std::signbit(c.answer));
    }
}

// At every reported entry: the chain of call-stack records, checked link by link, and where the top
// record lies. A method's first call goes through its invoker (which prepares it), whose record is
// on the native stack, above the observer's frame; its later calls run inside the caller's loop,
// their records in the interpreter's frame memory.
class FrameChainObserver final : public ExecutionObserver {
public:
    explicit FrameChainObserver(VmCore& core) : core_(core) {}

    void onMethodEntry(MethodEnv* env) override {
        const CallFrameRecord* top = core_.callStack().recordTop();
        for (const CallFrameRecord* r = top; r->previous() != nullptr; r = r->previous()) {
            if (r->previous()->depth() != r->depth() - 1) ++brokenLinks;
        }
        MethodInfo* method = env->method();
        if (scriptPool == nullptr) scriptPool = method->pool();
        deepest = std::max(deepest, top->depth());
        if (method->pool() != scriptPool) return;
        constexpr uintptr_t kNativeStackReach = uintptr_t{8} << 20;
        const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        const auto at = reinterpret_cast<uintptr_t>(top);
        const bool onNativeStack = at > here && at - here < kNativeStackReach;
        if (entered.insert(method).second) {
            firstEntriesOnNativeStack += onNativeStack ? 1 : 0;
        } else {
            ++repeatedEntries;
            repeatedEntriesOnNativeStack += onNativeStack ? 1 : 0;
        }
    }

    int brokenLinks = 0;
    int32_t deepest = 0;
    // The script's own methods (those of the block whose initialiser came first) entered so far, and
    // how many of their first and later entries had their record on the native stack.
    PoolObject* scriptPool = nullptr;
    std::set<MethodInfo*> entered;
    int firstEntriesOnNativeStack = 0;
    int repeatedEntries = 0;
    int repeatedEntriesOnNativeStack = 0;

private:
    VmCore& core_;
};

// Collection work at every allocation while scripts run, each collection checked for anything
// reachable left unmarked.
class CollectingFramesTest : public ScriptFixture {
protected:
    [[nodiscard]] pelgc::GCConfig collectorConfig() const override {
        pelgc::GCConfig settings;
        settings.stress = true;
        settings.verifyMarking = true;
        return settings;
    }

    // A script run after the nested-frames prelude, what it leaves in out, and, observed, the entries
    // after each method's first, how many of those went through invokers (their records on the native
    // stack), and the deepest record.
    struct NestedFramesCase {
        const char* name;
        std::string body;
        const char* out;
        bool observed = false;
        int repeatedEntries = 0;
        int repeatedThroughInvokers = 0;
        int32_t deepest = 0;
    };
    void runNestedFramesCases(std::span<const NestedFramesCase> cases);
};

// held keeps an array only in its own frame at every level while the deepest level allocates, so
// that collections run there; sum and fresh run over memory that deeper or unwound frames used
// before. Observed, every nested frame's record is linked too, and the throw unlinks them as it
// unwinds; the observer shows these calls ran inside the caller's loop (the unobserved rows make the
// same calls with the same argument types, so they take the same path).
const char* const kNestedFramesPrelude =
    "function churn(count:int):void { var junk:Array; for (var i:int = 0; i < count; ++i) junk = [i, \"j\" + i]; }\n"
    "function held(depth:int, junk:int = 50):String {\n"
    "  var mine:Array = [\"d\" + depth];\n"
    "  var inner:String = \"\";\n"
    "  if (depth == 0) churn(junk); else inner = held(depth - 1, junk);\n"
    "  return mine.join(\"\") + inner;\n"
    "}\n"
    "function sum(depth:int):int { var own:int = depth; return depth == 0 ? 0 : own + sum(depth - 1); }\n"
    "function thrower(depth:int):String {\n"
    "  var mine:Array = [\"t\" + depth];\n"
    "  if (depth == 0) { churn(50); throw new Error(\"deep\"); }\n"
    "  return thrower(depth - 1) + mine[0];\n"
    "}\n"
    "function fresh():String { var a:*; var b:Array; return String(a) + \" \" + String(b); }\n"
    // Comparators whose nested helpers hold arrays only in their own frames; a sort enters each
    // comparator call from native code, the helpers' frames nested in that entry. Their helpers
    // allocate only a little: under stress every allocation collects.
    "function byHeld(a:int, b:int):int { return held(1, 2) == \"d1d0\" ? a - b : 100; }\n"
    "function innerSorted():String { var mine:Array = [3, 1, 2, 0]; mine.sort(byHeld); return mine.join(\"\"); }\n"
    "function byInnerSort(a:int, b:int):int { return innerSorted() + held(1, 2) == \"0123d1d0\" ? a - b : 100; }\n"
    "var calls:int = 0;\n"
    "function failingOnFourth(a:int, b:int):int { if (++calls == 4) thrower(2); return held(1, 2).length - 4 + a - b; }\n"
    // Repeated calls through their invokers: an argument the int parameter converts, and an
    // argument of an interface type (always coerced: no object's own class is an interface) whose
    // last call's coercion fails before its frame exists.
    "function truncated(x:int, depth:int):int { return depth == 0 ? x : truncated(x + 0.5, depth - 1); }\n"
    "interface Counted { function get length():uint; }\n"
    "class CountedList implements Counted { public function get length():uint { return 2; } }\n"
    "function wantsArray(a:Counted, depth:int):int {\n"
    "  if (depth == 0) return a.length;\n"
    "  var next:* = depth == 1 ? {} : a;\n"
    "  return wantsArray(next, depth - 1);\n"
    "}\n"
    // An int parameter given an object whose valueOf throws: the nested call is given up before the
    // invoker converts the argument, so the error's trace shows the caller's frames only.
    "var throwing:Object = {valueOf: function():int { throw new Error(\"valueOf\"); }};\n"
    "function takesInt(x:int, depth:int):int { return depth == 0 ? x : takesInt(depth == 1 ? throwing : x, depth - 1); }\n"
    // An error's stack trace from its first frame, the lines joined by commas.
    "function framesOf(e:Error):String {\n"
    "  var trace:String = e.getStackTrace();\n"
    "  return trace.substring(trace.indexOf(\"\\tat \")).split(\"\\n\").join(\",\");\n"
    "}\n";

const char* const kThrowThenReuse =
    "var out:String;\n"
    "try { out = thrower(10); } catch (e:Error) { out = e.message; }\n"
    "out += \" \" + sum(12) + \" \" + held(3) + \" \" + fresh();\n";

void CollectingFramesTest::runNestedFramesCases(std::span<const NestedFramesCase> cases) {
    for (const NestedFramesCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptEnv* env = load({kNestedFramesPrelude + c.body});
        ASSERT_NE(env, nullptr);
        lastScript_ = env;
        FrameChainObserver observer(*core_);
        if (c.observed) core_->setExecutionObserver(&observer);
        const uint32_t sweepsBefore = gc_->sweeps();
        const std::string threw = thrown([&] { env->initGlobal(); });
        const uint32_t sweepsAfter = gc_->sweeps();
        core_->setExecutionObserver(nullptr);
        ASSERT_EQ(threw, "");
        EXPECT_EQ(core_->innermostFrame(), nullptr) << "a call frame was left linked";
        EXPECT_EQ(globalText("out"), c.out);
        EXPECT_GT(sweepsAfter, sweepsBefore) << "no collection ran while the script ran";
        if (!c.observed) continue;
        EXPECT_EQ(core_->callStack().recordTop(), nullptr) << "a record was left linked";
        EXPECT_EQ(observer.brokenLinks, 0);
        EXPECT_EQ(observer.repeatedEntries, c.repeatedEntries);
        EXPECT_EQ(observer.deepest, c.deepest);
        EXPECT_EQ(observer.firstEntriesOnNativeStack, static_cast<int>(observer.entered.size()));
        EXPECT_EQ(observer.repeatedEntriesOnNativeStack, c.repeatedThroughInvokers);
    }
}

TEST_F(CollectingFramesTest, NestedFramesKeepTheirValuesAcrossCollectionsAndReuse) {
    const std::string sortAfterThrow =
        "var list:Array = [4, 8, 1, 6, 3, 9, 2];\n"
        "var out:String;\n"
        "try { list.sort(failingOnFourth); out = \"no throw\"; } catch (e:Error) { out = e.message + \" \" + list; }\n";
    const NestedFramesCase cases[] = {
        {"a chain run twice in the caller's loop",
         "var out:String = \"\"; for (var k:int = 0; k < 2; ++k) out += held(8) + \" \";\n",
         "d8d7d6d5d4d3d2d1d0 d8d7d6d5d4d3d2d1d0 "},
        {"popped frames pushed again deeper",
         "var out:String = sum(3) + \" \" + sum(20) + \" \" + held(4) + \" \" + fresh();\n", "6 210 d4d3d2d1d0 undefined null"},
        {"frames unwound by a throw caught in the entry", kThrowThenReuse, "deep 78 d3d2d1d0 undefined null"},
        {"a comparator's helper frames, sort after sort",
         "var list:Array = [5, 3, 9, 1, 7, 2, 8];\n"
         "var out:String = list.sort(byHeld) + \" \" + list.sort(byHeld, Array.DESCENDING);\n",
         "1,2,3,5,7,8,9 9,8,7,5,3,2,1"},
        {"a sort inside the comparator, helper frames at both levels",
         "var list:Array = [5, 3, 9];\nvar out:String = list.sort(byInnerSort) + \" \" + innerSorted();\n", "3,5,9 0123"},
        {"a comparator's helper throws, then other sorts and a collection",
         sortAfterThrow + "out += \" \" + list.sort(byHeld) + \" \" + innerSorted(); churn(50); out += \" \" + held(3);\n",
         "deep 4,8,1,6,3,9,2 1,2,3,4,6,8,9 0123 d3d2d1d0"},
        {"the comparator that threw sorts in full the next time",
         sortAfterThrow + "out += \" \" + list.sort(failingOnFourth) + \" \" + held(2);\n",
         "deep 4,8,1,6,3,9,2 1,2,3,4,6,8,9 d2d1d0"},
        {"a static method and a global function called by name again and again while they allocate",
         "class Maker { public static function make(n:int):String { var mine:Array = [\"m\" + n]; churn(3); return mine.join(\"\"); } }\n"
         "var self:* = this;\n"
         "var out:String = \"\";\n"
         "for (var k:int = 0; k < 3; ++k) out += Maker.make(k) + self.held(1, 2) + \" \";\n",
         "m0d1d0 m1d1d0 m2d1d0 "},
    };
    runNestedFramesCases(cases);
}

TEST_F(CollectingFramesTest, ObservedNestedFramesLinkTheirRecordsAndGiveUpCoercedCalls) {
    const NestedFramesCase cases[] = {
        // The calls after each method's first: thrower 10, churn 1 (under held), sum 12, held 3. sum
        // reaches depth 14, the initialiser's record at 1 (a record the throw left linked would put
        // it deeper).
        {"frames unwound by a throw caught in the entry", kThrowThenReuse, "deep 78 d3d2d1d0 undefined null", true,
         10 + 1 + 12 + 3, 0, 14},
        // truncated's three later calls go through its invoker, which converts x; the last is at
        // depth 5, the initialiser's record at 1.
        {"repeated calls whose int argument is converted", "var out:String = String(truncated(1, 3));\n", "1", true, 3, 3,
         5},
        // wantsArray's two later calls go through its invoker; its third fails there, before its
        // frame is linked. The TypeError's construction takes three records above the last
        // wantsArray at 4, and its trace shows wantsArray's three frames.
        {"repeated calls whose interface argument is coerced, the last failing",
         "var out:String;\n"
         "try { wantsArray(new CountedList(), 3); } catch (e:TypeError) { out = e.errorID + \" \" + framesOf(e); }\n",
         "1034 \tat global/file0::wantsArray(),\tat global/file0::wantsArray(),\tat global/file0::wantsArray(),"
         "\tat global$init()",
         true, 2, 2, 7},
        // takesInt's second and third calls run in the caller's loop; its fourth is given up, and
        // its invoker's conversion runs valueOf (at 5, the Error's construction two records above)
        // before that call's entry: the error's trace shows valueOf's frame over takesInt's three.
        {"an error made while a given-up call's argument is converted",
         "var out:String;\n"
         "try { takesInt(1, 3); } catch (e:Error) { out = e.message + \" \" + framesOf(e); }\n",
         "valueOf \tat Function/<anonymous>(),\tat global/file0::takesInt(),\tat global/file0::takesInt(),"
         "\tat global/file0::takesInt(),\tat global$init()",
         true, 2, 0, 7},
    };
    runNestedFramesCases(cases);
}

using PreparedInvocationTest = ScriptFixture;

// The root ranges the collector scans from the scratch stack: its segments' allocated parts and every
// linked root (an empty one too).
std::size_t scratchRootRanges(pelgc::ScratchStack& stack) {
    std::size_t count = 0;
    auto visit = [&count](const void*, std::size_t) { ++count; };
    stack.forEachRootRange(visit);
    return count;
}

// An invoke entry installed part way through a run of calls: counts its calls and does the typed
// interpreter invoker's work.
int countedEntryCalls = 0;
Atom countedInterpreterEntry(MethodEnv* env, int32_t argc, Atom* argv) {
    ++countedEntryCalls;
    return Invokers::invokeInterpretedTyped(env, argc, argv);
}

TEST_F(PreparedInvocationTest, RepeatedCallsShareOneKeptRootForTheirNestedFrames) {
    // byHelper's calls nest helper's frames from the second call on (the first prepares both): every
    // entry after the first starts its frames at the same place, so the one root kept by the prepared
    // calls serves them all and stays linked, empty, between them until the prepared calls go (with the
    // root of the activation the entries run on, kept as long). A native function's calls go to its
    // entry and nest no interpreter frames. An entry installed after the third call is noticed at the
    // fourth and called directly from then on. (helper keeps its product in a local: a body that only
    // computes a number from its parameters is evaluated without a frame, see LeafExpression.h.)
    ASSERT_EQ(run({"function helper(x:int):int { var scaled:int = x * 10; return scaled; }\n"
                   "function byHelper(a:int, b:int):int { return helper(a) - helper(b); }\n"
                   "var native:Function = Math.max;\n"}),
              "");
    struct Case {
        const char* function;
        int64_t (*expected)(int64_t a, int64_t b);
        bool keepsRoot;
        bool entryChangedAfterThirdCall = false;
    };
    const auto byHelper = [](int64_t a, int64_t b) { return (a - b) * 10; };
    const Case cases[] = {
        {"byHelper", byHelper, true},
        {"native", [](int64_t a, int64_t b) { return std::max(a, b); }, false},
        {"byHelper", byHelper, true, true},
    };
    pelgc::ScratchStack& scratch = core_->gc()->scratchStack();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        FunctionObject* function = atomObject(global(c.function))->asFunction();
        ASSERT_NE(function, nullptr);
        ASSERT_TRUE(function->callsAreFixed());
        MethodInfo* method = function->callEnvironment()->method();
        const MethodInfo::InvokeEntry entryBefore = method->invokeEntry();
        countedEntryCalls = 0;
        const std::size_t rangesBefore = scratchRootRanges(scratch);
        {
            PreparedInvocation calls(function->callEnvironment(), 2);
            const Atom receiver = function->coercedReceiver(kNullObjectAtom);
            for (int64_t i = 0; i < 6; ++i) {
                Atom argv[3] = {receiver, integerAtom(i), integerAtom(3)};
                const Atom result = calls.invoke(argv);
                ASSERT_TRUE(isIntegerAtom(result));
                EXPECT_EQ(atomIntegerValue(result), c.expected(i, 3)) << "call " << i;
                // The first call goes through the environment, its nested frames under their own root;
                // the kept state's two roots (nested frames, activation) stay from the second on.
                const std::size_t keptRoots = c.keepsRoot && i > 0 ? 2 : 0;
                EXPECT_EQ(scratchRootRanges(scratch), rangesBefore + keptRoots) << "after call " << i;
                if (c.entryChangedAfterThirdCall && i == 2) method->setInvokeEntry(&countedInterpreterEntry);
            }
        }
        method->setInvokeEntry(entryBefore);
        EXPECT_EQ(countedEntryCalls, c.entryChangedAfterThirdCall ? 3 : 0);
        EXPECT_EQ(scratchRootRanges(scratch), rangesBefore) << "the kept root outlived its calls";
    }
}

TEST_F(PreparedInvocationTest, OneKeptEntryServesMethodsEnteredInTurn) {
    // Entries of several methods (nesting a call or not, catching their own throw, throwing out)
    // alternate over one kept state: each entry runs its own method, the kept activation is remade
    // exactly when the method changes, and a method entered twice in a row reuses it. An entry ending
    // in an exception, caught inside it or not, leaves the activation free for the next one: an entry
    // of another method then remakes it (one still marked in use would be kept, the entry taking a
    // frame of its own). An entry whose checks fail on a pending interrupt (the timeout error) makes
    // no activation and keeps the one there: a first entry leaves the state empty, another method's
    // entry leaves the old method's activation for its next entry. (plain keeps its result in a
    // local, so that its body runs; the body of leaf only computes a number, which its entries give
    // without an activation: they leave the kept one as it is, and fail on a pending interrupt as
    // the others do.)
    ASSERT_EQ(run({"function helper(x:int):int { return x * 10; }\n"
                   "function byHelper(a:int, b:int):int { return helper(a) - b; }\n"
                   "function plain(a:int, b:int):int { var r:int = a * 100 + b; return r; }\n"
                   "function leaf(a:int, b:int):int { return a * 100 + b; }\n"
                   "function thrower(x:int):int { if (x > 3) throw x; return x; }\n"
                   "function catches(a:int, b:int):int {\n"
                   "  try { return thrower(a) + b; } catch (e:*) { return int(e) * 2 + b; }\n"
                   "  return 0;\n"
                   "}\n"
                   "function throwsOut(a:int, b:int):int { return thrower(a) - b; }\n"}),
              "");
    const Atom receiver = atomObject(global("plain"))->asFunction()->coercedReceiver(kNullObjectAtom);
    struct Row {
        const char* function;
        int64_t a;
        int64_t result;      // with b = 3
        const char* thrown;  // what the entry throws, or part of the timeout error's text
        bool remade;
        bool interruptPending = false;
    };
    const Row rows[] = {
        {"plain", 1, 0, "#1502", false, true},
        {"byHelper", 1, 7, "", true},
        {"leaf", 2, 203, "", false},
        {"plain", 2, 203, "", true},
        {"leaf", 1, 0, "#1502", false, true},
        {"plain", 3, 303, "", false},
        {"byHelper", 4, 0, "#1502", false, true},
        {"plain", 4, 403, "", false},
        {"byHelper", 4, 37, "", true},
        {"plain", 5, 503, "", true},
        {"byHelper", 6, 57, "", true},
        {"byHelper", 7, 0, "#1502", false, true},
        {"byHelper", 7, 67, "", false},
        {"catches", 8, 19, "", true},
        {"catches", 9, 21, "", false},
        {"catches", 2, 5, "", false},
        {"plain", 1, 103, "", true},
        {"throwsOut", 9, 0, "9", true},
        {"throwsOut", 2, -1, "", false},
        {"throwsOut", 5, 0, "5", false},
        {"plain", 6, 603, "", true},
        {"throwsOut", 4, 0, "4", true},
        {"catches", 1, 4, "", true},
    };
    // The first calls prepare every method (and the ones they call).
    for (const char* function : {"byHelper", "plain", "leaf", "catches", "throwsOut"}) {
        Atom argv[3] = {receiver, integerAtom(1), integerAtom(2)};
        (void)atomObject(global(function))->asFunction()->callEnvironment()->invoke(2, argv);
    }
    KeptEntryState kept;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "entry " << i << ": " << row.function << "(" << row.a << ", 3)");
        MethodEnv* env = atomObject(global(row.function))->asFunction()->callEnvironment();
        const KeptActivation* before = kept.activation.get();
        Atom argv[3] = {receiver, integerAtom(row.a), integerAtom(3)};
        Atom result = kUndefinedAtom;
        if (row.interruptPending) core_->requestInterrupt(VmCore::kScriptTimeout);
        const std::string error = thrown([&] { result = interpret(env, env->resolvedSignature(), 2, argv, &kept); });
        if (row.interruptPending) {
            EXPECT_NE(error.find(row.thrown), std::string::npos) << error;
        } else {
            EXPECT_EQ(error, row.thrown);
        }
        if (*row.thrown == '\0') {
            EXPECT_EQ(result, integerAtom(row.result));
        }
        EXPECT_EQ(kept.activation.get() != before, row.remade);
    }
}

// Reaps the zero-count table, scanning only the scratch ranges (no thread stack), as a watched
// method is entered once armed.
class ReapAtEntry final : public ExecutionObserver {
public:
    ReapAtEntry(pelgc::GC& gc, MethodEnv* env) : gc_(gc), env_(env) {}
    void onMethodEntry(MethodEnv* env) override {
        if (armed && env == env_) gc_.reap(false);
    }
    bool armed = false;

private:
    pelgc::GC& gc_;
    MethodEnv* env_;
};

TEST_F(PreparedInvocationTest, AReapDuringAKeptEntryKeepsWhatOnlyItsFrameReferences) {
    // The rest array and the local string live only in the kept activation's registers, where no
    // count reaches them: a reap as helper is entered must find them there, or it frees them and
    // helper's own allocations take their memory. The first call goes through the environment, on
    // the native stack, which this reap does not scan: it is not armed then.
    ASSERT_EQ(run({"function helper():void {\n"
                   "  var filler:Array = [9, 9, 9, 9, 9, 9, 9];\n"
                   "  var text:String = String(filler.length) + \"filler\";\n"
                   "}\n"
                   "function rest(...r):int {\n"
                   "  var s:String = String(r[0]) + \"x\";\n"
                   "  helper();\n"
                   "  return r.length * 10 + s.length;\n"
                   "}\n"}),
              "");
    FunctionObject* function = atomObject(global("rest"))->asFunction();
    ReapAtEntry observer(*core_->gc(), atomObject(global("helper"))->asFunction()->callEnvironment());
    core_->setExecutionObserver(&observer);
    {
        PreparedInvocation calls(function->callEnvironment(), 2);
        const Atom receiver = function->coercedReceiver(kNullObjectAtom);
        for (int64_t i = 0; i < 5; ++i) {
            Atom argv[3] = {receiver, integerAtom(i * 111), integerAtom(3)};
            const Atom result = calls.invoke(argv);
            // "0x", "111x", ...: two arguments and the string's length.
            const auto length = static_cast<int64_t>(std::to_string(i * 111).size()) + 1;
            EXPECT_EQ(result, integerAtom(20 + length)) << "call " << i;
            observer.armed = true;
        }
    }
    core_->setExecutionObserver(nullptr);
}

TEST_F(PreparedInvocationTest, ArgumentsFoundPassingHoldForTheMethodWhateverItsEntry) {
    // The first call goes to an entry other than the interpreter's; what passes unchanged is still
    // what the method's declared types let pass, so a later interpreter entry may take such values
    // unchecked.
    ASSERT_EQ(run({"function typed(a:int, b:Number):int { return a; }\n"
                   "function untyped(a:*, b:*):int { return 0; }\n"}),
              "");
    struct Case {
        const char* function;
        Atom value;
        bool passesAsFirst;
        bool passesAsSecond;
    };
    const Case cases[] = {
        {"typed", integerAtom(5), true, true},
        {"typed", core_->doubleToAtom(1.5), false, true},
        {"typed", kUndefinedAtom, false, false},
        {"untyped", kUndefinedAtom, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        FunctionObject* function = atomObject(global(c.function))->asFunction();
        MethodEnv* env = function->callEnvironment();
        MethodInfo* method = env->method();
        Atom prepare[3] = {function->coercedReceiver(kNullObjectAtom), integerAtom(1), integerAtom(2)};
        (void)env->invoke(2, prepare);
        const MethodInfo::InvokeEntry entryBefore = method->invokeEntry();
        method->setInvokeEntry(&countedInterpreterEntry);
        PreparedInvocation calls(env, 2);
        Atom argv[3] = {prepare[0], integerAtom(1), integerAtom(2)};
        (void)calls.invoke(argv);
        method->setInvokeEntry(entryBefore);
        EXPECT_EQ(calls.argumentPassesUnchanged(1, c.value), c.passesAsFirst);
        EXPECT_EQ(calls.argumentPassesUnchanged(2, c.value), c.passesAsSecond);
    }
}

// Enters its method once more, on the same kept state, as the method's first watched entry begins
// (its registers already filled).
class ReenterAtEntry final : public ExecutionObserver {
public:
    ReenterAtEntry(MethodEnv* env, KeptEntryState& kept, Atom receiver) : env_(env), kept_(kept), receiver_(receiver) {}
    void onMethodEntry(MethodEnv* env) override {
        if (env != env_ || reentered_) return;
        reentered_ = true;
        Atom argv[3] = {receiver_, integerAtom(7), integerAtom(8)};
        inner = interpret(env_, env_->resolvedSignature(), 2, argv, &kept_);
    }
    Atom inner = kUndefinedAtom;

private:
    MethodEnv* env_;
    KeptEntryState& kept_;
    Atom receiver_;
    bool reentered_ = false;
};

TEST_F(PreparedInvocationTest, AnEntryWhileTheKeptActivationRunsTakesAFrameOfItsOwn) {
    // The inner entry begins while the outer one runs on the kept activation: both answer their own
    // arguments' result.
    ASSERT_EQ(run({"function plain(a:int, b:int):int { return a * 100 + b; }\n"}), "");
    FunctionObject* function = atomObject(global("plain"))->asFunction();
    MethodEnv* env = function->callEnvironment();
    const Atom receiver = function->coercedReceiver(kNullObjectAtom);
    Atom first[3] = {receiver, integerAtom(1), integerAtom(2)};
    (void)env->invoke(2, first);
    KeptEntryState kept;
    Atom warm[3] = {receiver, integerAtom(3), integerAtom(4)};
    EXPECT_EQ(interpret(env, env->resolvedSignature(), 2, warm, &kept), integerAtom(304));
    ReenterAtEntry observer(env, kept, receiver);
    core_->setExecutionObserver(&observer);
    Atom outer[3] = {receiver, integerAtom(5), integerAtom(6)};
    const Atom result = interpret(env, env->resolvedSignature(), 2, outer, &kept);
    core_->setExecutionObserver(nullptr);
    EXPECT_EQ(result, integerAtom(506));
    EXPECT_EQ(observer.inner, integerAtom(708));
}

}  // namespace
}  // namespace vexcore::testing
