#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/tools/lsbuild/CompiledProgramSupport.h"
#include "vm/core/CallFrameRecord.h"
#include "vm/core/CallStack.h"
#include "vm/core/MethodDebugInfo.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ThrowHooks.h"
#include "vm/debugger/BlockDebugInfo.h"
#include "vm/debugger/Debugger.h"
#include "vm/debugger/FrameInspector.h"
#include "vm/debugger/SourceFileInfo.h"

namespace lumio::lsbuild::testing {
namespace {

// What the debugger saw at one stop.
struct Stop {
    std::string method;
    int32_t line = 0;
    bool compiled = false;
    // The method's debug record: its register names, line range and code length.
    std::vector<std::string> registerNames;
    int32_t firstLine = 0;
    int32_t lastLine = 0;
    int32_t codeLength = 0;
};

// A debugger that stops at every new line and notes where, and what the method's record says.
class NotingDebugger final : public vexcore::Debugger, public vexcore::ExceptionDebugger {
public:
    explicit NotingDebugger(vexcore::VmCore& core) : Debugger(core, 0), core_(core) {}

    void suspendForDebugger() override {
        const vexcore::CallFrameRecord* top = core_.callStack().recordTop();
        if (top == nullptr || top->method() == nullptr) return;
        vexcore::MethodInfo* method = top->method();
        Stop stop{utf8(method->getMethodName()), top->line(), method->isCompiled(), {}, 0, 0, 0};
        if (const vexcore::MethodDebugInfo* info = method->pool()->methodDebugInfo(static_cast<uint32_t>(method->methodId()))) {
            for (int32_t i = 0; i < info->localCount(); ++i) stop.registerNames.push_back(utf8(info->localName(i)));
            stop.firstLine = info->firstLine();
            stop.lastLine = info->lastLine();
            stop.codeLength = info->codeLength();
        }
        stops.push_back(stop);
    }
    bool reportException(vexcore::Atom /*exception*/, bool /*willBeCaught*/) override { return false; }
    bool reportException(vexcore::ScriptException& /*exception*/, bool /*willBeCaught*/) override { return false; }
    bool pauseRequested() override { return true; }

    std::vector<Stop> stops;

private:
    vexcore::VmCore& core_;
};

class CompiledDebugTablesTest : public CompiledProgramTest {};

TEST_F(CompiledDebugTablesTest, TheRecordOfABlockWithLineRecordsCarriesADebugTable) {
    EXPECT_NE(vexcore::aot::compiledBlock_lsbuild_debugged().record->debugTable, nullptr);
    EXPECT_EQ(vexcore::aot::compiledBlock_lsbuild_activations().record->debugTable, nullptr) << "built without line records";
}

// The compiled program runs under the debugger: it stops in area()'s compiled body at its second line
// (a frame's first line is no stop), where the method's record names the registers from the block's
// debug table (the parse of a compiled method reads no body, so nothing else could have named them).
TEST_F(CompiledDebugTablesTest, ADebuggerSeesTheRegisterNamesAndLinesOfCompiledMethods) {
    const CompiledBlockSource source({&vexcore::aot::compiledBlock_lsbuild_debugged()});
    std::vector<Stop> stops;
    const ProgramRun run = runProgram(source, {&vexcore::aot::compiledBlock_lsbuild_debugged()},
                                      [&](lsrun::LsrunCore& core, const std::function<void()>& program) {
                                          NotingDebugger debugger(core);
                                          core.throwHooks().setDebugger(&debugger);
                                          program();
                                          core.throwHooks().setDebugger(nullptr);
                                          stops = debugger.stops;
                                      });
    ASSERT_EQ(run.outcome, lsrun::RunOutcome::kCompleted) << run.output;
    EXPECT_EQ(run.output, "area 12\n");

    std::map<int32_t, Stop> inArea;
    for (const Stop& stop : stops) {
        if (stop.method.find("area") != std::string::npos) inArea[stop.line] = stop;
    }
    ASSERT_EQ(inArea.size(), 1u) << "one stop in area(), at its second line";
    const Stop& stop = inArea.begin()->second;
    EXPECT_EQ(stop.line, 6);
    EXPECT_TRUE(stop.compiled);
    EXPECT_EQ(stop.registerNames, (std::vector<std::string>{"undefined", "width", "height", "product"}));
    EXPECT_EQ(stop.firstLine, 5);
    EXPECT_EQ(stop.lastLine, 6);
    EXPECT_EQ(stop.codeLength, -1) << "the record comes from the compiled block's table";
}

// A debugger that learns the compiled block's sources from its debug table, stops only at breakpoints
// and notes what the inspector of the top frame says there.
class BreakingDebugger final : public vexcore::Debugger {
public:
    explicit BreakingDebugger(vexcore::VmCore& core) : Debugger(core, 0) {}

    void suspendForDebugger() override {
        std::optional<vexcore::FrameInspector> frame = inspectFrame(0);
        if (!frame) return;
        vexcore::SourceFileInfo* source = nullptr;
        int32_t line = 0;
        vexcore::String* name = nullptr;
        std::string text = frame->location(source, line) ? utf8(source->name()) + ":" + std::to_string(line) : "?";
        text += frame->methodName(name) ? " " + utf8(name) : " ?";
        for (int32_t reg = 1; reg <= 3; ++reg) text += frame->localName(reg, name) ? " " + utf8(name) : " ?";
        stops.push_back(text);
    }
    bool reportException(vexcore::Atom /*exception*/, bool /*willBeCaught*/) override { return false; }
    bool pauseRequested() override { return false; }

    std::vector<std::string> stops;
};

// The debugger knows the compiled method's lines from the table: a breakpoint on a line of area()'s
// compiled body is accepted (one on a line without code is not), and the program stops there once,
// with the frame's source, line, method and register names known.
TEST_F(CompiledDebugTablesTest, ABreakpointOnACompiledLineStopsThere) {
    std::unique_ptr<BreakingDebugger> debugger;
    bool breakpointSet = false;
    bool refusedWithoutCode = false;
    const NotingBlockSource source({&vexcore::aot::compiledBlock_lsbuild_debugged()}, [&](lsrun::LsrunCore&, vexcore::PoolObject* pool) {
        debugger->registerPool(pool, nullptr);
        vexcore::BlockDebugInfo* block = debugger->blockOf(pool);
        if (block == nullptr || block->fileCount() != 1) return;
        refusedWithoutCode = !debugger->setLineBreakpoint(*block->fileAt(0), 7);
        breakpointSet = debugger->setLineBreakpoint(*block->fileAt(0), 6);
    });
    std::vector<std::string> stops;
    const ProgramRun run = runProgram(source, {&vexcore::aot::compiledBlock_lsbuild_debugged()},
                                      [&](lsrun::LsrunCore& core, const std::function<void()>& program) {
                                          debugger = std::make_unique<BreakingDebugger>(core);
                                          program();
                                          stops = debugger->stops;
                                          debugger.reset();
                                      });
    ASSERT_EQ(run.outcome, lsrun::RunOutcome::kCompleted) << run.output;
    EXPECT_TRUE(breakpointSet);
    EXPECT_TRUE(refusedWithoutCode);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NE(stops[0].find("debugged.ls:6 "), std::string::npos) << stops[0];
    EXPECT_NE(stops[0].find("area width height product"), std::string::npos) << stops[0];
}

// Without a debugger the table costs nothing at load: no method gets a debug record.
TEST_F(CompiledDebugTablesTest, WithoutADebuggerNoRecordIsMade) {
    int32_t records = -1;
    const NotingBlockSource source({&vexcore::aot::compiledBlock_lsbuild_debugged()}, [&](lsrun::LsrunCore&, vexcore::PoolObject* pool) {
        records = 0;
        for (uint32_t i = 0; i < pool->methodCount(); ++i) records += pool->methodDebugInfo(i) != nullptr ? 1 : 0;
    });
    const ProgramRun run = runProgram(source, {&vexcore::aot::compiledBlock_lsbuild_debugged()});
    ASSERT_EQ(run.outcome, lsrun::RunOutcome::kCompleted) << run.output;
    EXPECT_EQ(records, 0);
}

}  // namespace
}  // namespace lumio::lsbuild::testing
