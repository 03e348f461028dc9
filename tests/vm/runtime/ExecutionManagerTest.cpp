#include <string>

#include "tests/vm/core/CoreTestSupport.h"
#include "tests/vm/core/InterpreterTestSupport.h"
#include "vm/runtime/ExecutionManager.h"

namespace vexcore::testing {
namespace {

constexpr uint8_t kPop = 0x29, kPushNull = 0x20, kPushString = 0x2C, kNewFunction = 0x40, kCall = 0x41,
                  kReturnValue = 0x48, kGetLocal1 = 0xD1, kSetLocal1 = 0xD5;

class ExecutionManagerTest : public InterpreterTest {};

TEST_F(ExecutionManagerTest, TypedIntParameterIsCoercedBeforeTheBody) {
    // function (n:int) { return n; } called with "7".
    BlockModel model;
    const uint32_t function = model.method({model.name("int")});
    lb::MethodBody body;
    body.method = function;
    body.maxStack = 1;
    body.localCount = 2;
    body.maxScopeDepth = 0;
    body.code = {kGetLocal1, kReturnValue};
    model.block.bodies.push_back(body);
    const auto seven = static_cast<uint8_t>(model.pools.stringIndex("7"));
    const auto index = static_cast<uint8_t>(function);
    const RunResult result =
        runBlock(scriptBlock(model, {{kNewFunction, index, kPushNull, kPushString, seven, kCall, 1, kReturnValue}}));
    EXPECT_EQ(result.value, VmCore::intToAtom(7));
}

TEST_F(ExecutionManagerTest, MethodThatFailsVerificationThrowsOnEveryCall) {
    // function () { returnvalue } with an empty stack; the script calls it inside a handler that
    // drops the error, then calls it again.
    BlockModel model;
    const uint32_t function = model.method();
    lb::MethodBody body;
    body.method = function;
    body.maxStack = 1;
    body.localCount = 1;
    body.code = {kReturnValue};
    model.block.bodies.push_back(body);
    const auto index = static_cast<uint8_t>(function);
    Script script{{kNewFunction, index, kSetLocal1,                     // 0..2
                   kGetLocal1, kPushNull, kCall, 0, kReturnValue,        // 3..7: first call
                   kPop, kGetLocal1, kPushNull, kCall, 0, kReturnValue}};  // 8..13: second call
    script.handlers = {lb::ExceptionHandler{3, 7, 8, 0, 0}};
    EXPECT_EQ(runBlock(scriptBlock(model, script)).errorId, 1024);
}

TEST_F(ExecutionManagerTest, EachMethodIsPreparedOnceWhateverItsEnvironments) {
    // Two closures of one function (two environments), each called once.
    BlockModel model;
    const uint32_t function = model.method();
    lb::MethodBody body;
    body.method = function;
    body.maxStack = 1;
    body.localCount = 1;
    body.code = {0x24, 3, kReturnValue};
    model.block.bodies.push_back(body);
    const auto index = static_cast<uint8_t>(function);
    CapturingStream console;
    core_->setConsoleStream(&console);
    core_->setVerboseFlags(VmCore::kVerboseExecPolicy);
    const RunResult result = runBlock(scriptBlock(model, {{kNewFunction, index, kPushNull, kCall, 0, kPop,
                                                           kNewFunction, index, kPushNull, kCall, 0, kReturnValue}}));
    core_->setVerboseFlags(0);
    core_->setConsoleStream(nullptr);
    EXPECT_EQ(result.value, VmCore::intToAtom(3));
    // The script's initialiser and the function, each once.
    std::size_t prepared = 0;
    for (std::size_t at = console.captured.find("execpolicy interp "); at != std::string::npos;
         at = console.captured.find("execpolicy interp ", at + 1)) {
        ++prepared;
    }
    EXPECT_EQ(prepared, 2u) << console.captured;
    EXPECT_NE(console.captured.find("execpolicy OSR=0 ("), std::string::npos) << console.captured;
}

TEST_F(ExecutionManagerTest, VerifyOnlyModeVerifiesOnLoadAndRunsNothing) {
    ExecutionManager& manager = *core_->execMgr();
    manager.settings.verifyAll = true;
    manager.settings.verifyOnly = true;
    // pushbyte 5; returnvalue: verified when the block is prepared, then the call answers undefined.
    const RunResult result = run(Script{{0x24, 5, kReturnValue}});
    EXPECT_EQ(result.errorId, 0);
    EXPECT_EQ(result.value, kUndefinedAtom);
}

TEST_F(ExecutionManagerTest, VerifyOnlyModeThrowsTheVerifyErrorItself) {
    ExecutionManager& manager = *core_->execMgr();
    manager.settings.verifyAll = true;
    manager.settings.verifyOnly = true;
    // returnvalue with an empty stack: the caller gets the VerifyError object, not undefined.
    const RunResult result = run(Script{{kReturnValue}});
    EXPECT_EQ(result.errorId, 1024);
}

}  // namespace
}  // namespace vexcore::testing
