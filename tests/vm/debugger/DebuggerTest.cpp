#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/vm/core/CoreTestSupport.h"
#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/debugger/Debugger.h"
#include "vm/core/CallFrameRecord.h"

namespace vexcore::testing {
namespace {

// A debugger whose host counts its stops and answers pause requests as told.
class CountingDebugger final : public Debugger {
public:
    using Debugger::Debugger;
    void suspendForDebugger() override {
        ++stops;
        if (onStop) onStop();
    }
    bool reportException(Atom /*exception*/, bool /*willBeCaught*/) override { return false; }
    bool pauseRequested() override { return pause; }

    int stops = 0;
    bool pause = false;
    std::function<void()> onStop;
};

class DebuggerTest : public ToplevelTest {
protected:
    void SetUp() override {
        ToplevelTest::SetUp();
        core().setConsoleStream(&console_);
        debugger_ = std::make_unique<CountingDebugger>(core(), 0);
    }
    void TearDown() override {
        frames_.clear();
        debugger_.reset();
        ToplevelTest::TearDown();
    }

    // Pushes pseudo frames until the stack is depth deep.
    void pushTo(int32_t depth) {
        while (static_cast<int32_t>(frames_.size()) < depth) {
            frames_.push_back(std::make_unique<CallFrameRecord>(&core(), core().internConstantStringLatin1("[frame]")));
        }
    }
    void popTo(int32_t depth) {
        while (static_cast<int32_t>(frames_.size()) > depth) frames_.pop_back();
    }

    // A block compiled with file and line records; entry_ is its entry script's environment.
    PoolObject* loadWithLines(const std::string& source) {
        const CompiledBlockRecord* record = glue::builtinGlue().record;
        auto builtin =
            lsc::block::BlockReader::read({record->blockBytes, static_cast<std::size_t>(record->blockLength)});
        lsc::compiler::Compiler compiler;
        compiler.setDebugInfo(true);
        compiler.addDependency(std::move(builtin.value()));
        compiler.addSource("lines.ls", source);
        auto block = compiler.compile();
        EXPECT_TRUE(block.has_value()) << compiler.errors();
        auto bytes = lsc::block::BlockWriter::write(*block);
        blockBytes_ = bytes.value();
        PoolObject* pool = nullptr;
        EXPECT_TRUE(catchScriptException(
            core(),
            [&] {
                entry_ =
                    core().prepareBlock(blockBytes_.data(), blockBytes_.size(), toplevel_, nullptr, context_.get());
                pool = entry_->method()->pool();
            },
            [](ScriptException*) {}));
        return pool;
    }

    CapturingStream console_;
    std::unique_ptr<CountingDebugger> debugger_;
    std::vector<std::unique_ptr<CallFrameRecord>> frames_;
    std::vector<uint8_t> blockBytes_;
    ScriptEnv* entry_ = nullptr;
};

TEST_F(DebuggerTest, RegisteredBlockKnowsItsLinesAndRefusesBreakpointsWithoutCode) {
    PoolObject* pool = loadWithLines(
        "package {\n"                       // 1
        "  public function add(a:int, b:int):int {\n"  // 2
        "    var sum:int = a + b;\n"        // 3
        "\n"                                // 4
        "    return sum;\n"                 // 5
        "  }\n"                             // 6
        "}\n");
    ASSERT_NE(pool, nullptr);
    debugger_->registerPool(pool, nullptr);
    debugger_->registerPool(pool, nullptr);
    ASSERT_EQ(debugger_->blockCount(), 1);
    BlockDebugInfo& block = *debugger_->blockAt(0);
    ASSERT_EQ(block.fileCount(), 1);
    SourceFileInfo& source = *block.fileAt(0);
    EXPECT_EQ(block.fileNamed(source.name()), &source);
    EXPECT_TRUE(source.hasCode(3));
    EXPECT_TRUE(source.hasCode(5));
    EXPECT_FALSE(source.hasCode(4));
    EXPECT_GE(source.methodCount(), 1);
    EXPECT_FALSE(debugger_->setLineBreakpoint(source, 4));
    EXPECT_TRUE(debugger_->setLineBreakpoint(source, 5));
    EXPECT_TRUE(source.isBreakpoint(5));
    EXPECT_TRUE(debugger_->clearLineBreakpoint(source, 5));
    EXPECT_FALSE(debugger_->clearLineBreakpoint(source, 5));
}

TEST_F(DebuggerTest, BreakpointStopsTheFrameOfItsSource) {
    PoolObject* pool = loadWithLines("package {\n  var a:int = 1;\n  var b:int = 2;\n  var c:int = 3;\n}\n");
    ASSERT_NE(pool, nullptr);
    debugger_->registerPool(pool, nullptr);
    SourceFileInfo& source = *debugger_->blockAt(0)->fileAt(0);
    ASSERT_TRUE(debugger_->setLineBreakpoint(source, 4));
    Atom receiver[1] = {kNullObjectAtom};
    CallFrameRecord frame(nullptr);
    CallFrameRecord::enter(frame, entry_, receiver, 0);
    debugger_->onFileChange(source.name());
    debugger_->onLineChange(2);
    debugger_->onLineChange(3);
    EXPECT_EQ(debugger_->stops, 0);
    debugger_->onLineChange(4);
    EXPECT_EQ(debugger_->stops, 1);
}

TEST_F(DebuggerTest, FirstLineOfAFrameIsNeitherTracedNorAStop) {
    debugger_->setConsoleTraceLevel(3);
    pushTo(1);
    debugger_->pause = true;
    debugger_->onLineChange(7);
    EXPECT_EQ(console_.captured, "");
    EXPECT_EQ(debugger_->stops, 0);
    // The same line again is nothing; a new one is traced (no file known) and honours the pause.
    debugger_->onLineChange(7);
    EXPECT_EQ(debugger_->stops, 0);
    debugger_->onLineChange(8);
    EXPECT_NE(console_.captured.find(" DUDADU: LINE    8\t\t ??? \n"), std::string::npos);
    EXPECT_EQ(debugger_->stops, 1);
}

TEST_F(DebuggerTest, StepOverStopsAtTheNextLineAtItsDepthOrAbove) {
    pushTo(3);
    debugger_->onLineChange(1);
    debugger_->beginStepOver();
    // A deeper frame's lines go by.
    pushTo(4);
    debugger_->onLineChange(10);
    debugger_->onLineChange(11);
    EXPECT_EQ(debugger_->stops, 0);
    popTo(3);
    debugger_->onLineChange(2);
    EXPECT_EQ(debugger_->stops, 1);
    EXPECT_FALSE(debugger_->isStepping());
}

TEST_F(DebuggerTest, StepOutStopsOnceTheFrameIsLeft) {
    pushTo(2);
    debugger_->onLineChange(1);
    pushTo(3);
    debugger_->onLineChange(5);
    debugger_->beginStepOut();
    debugger_->onLineChange(6);
    EXPECT_EQ(debugger_->stops, 0);
    popTo(2);
    debugger_->onLineChange(2);
    EXPECT_EQ(debugger_->stops, 1);
}

TEST_F(DebuggerTest, MethodTraceListsArgumentsOnlyAtLevelsTwoAndFour) {
    Atom arguments[3] = {kNullObjectAtom, VmCore::intToAtom(1), stringAtom(text("x"))};
    CallFrameRecord frame(nullptr);
    CallFrameRecord::enter(frame, toplevel().mainEntryPoint(), arguments, 2);
    debugger_->setConsoleTraceLevel(1);
    debugger_->onMethodEntry(toplevel().mainEntryPoint());
    EXPECT_NE(console_.captured.find(" DUDADU: MTHD "), std::string::npos);
    EXPECT_NE(console_.captured.find(" ()\n"), std::string::npos);
    console_.captured.clear();
    debugger_->setConsoleTraceLevel(2);
    debugger_->onMethodEntry(toplevel().mainEntryPoint());
    EXPECT_NE(console_.captured.find(" (1,x)\n"), std::string::npos);
}

TEST_F(DebuggerTest, FrameCountStopsAtFiveHundred) {
    pushTo(600);
    EXPECT_EQ(debugger_->frameCount(), Debugger::kMaxFrames);
    EXPECT_EQ(debugger_->frameAt(0), frames_.back().get());
    EXPECT_EQ(debugger_->frameAt(599), frames_.front().get());
    EXPECT_EQ(debugger_->frameAt(600), nullptr);
    EXPECT_EQ(debugger_->frameAt(-1), nullptr);
}

// Where the debugger found the running code at one stop.
struct StopPlace {
    int32_t line;
    int32_t depth;
    int32_t callerLine;
    bool inSource;
    bool operator==(const StopPlace&) const = default;
};

class RunningDebuggerTest : public DebuggerTest {
protected:
    // Runs the block's entry script, recording the top frame at every stop.
    void runEntry(SourceFileInfo& source) {
        debugger_->onStop = [&] {
            const CallFrameRecord* top = debugger_->frameAt(0);
            const CallFrameRecord* caller = top->previous();
            stops_.push_back(StopPlace{top->line(), top->depth(), caller != nullptr ? caller->line() : -1,
                                       top->file() == source.name()});
        };
        EXPECT_TRUE(catchScriptException(core(), [&] { entry_->initGlobal(); }, [](ScriptException*) {}));
        // Every exit, normal or by an exception, unlinked its record.
        EXPECT_EQ(core().callStack().recordTop(), nullptr);
    }

    std::vector<StopPlace> stops_;
};

TEST_F(RunningDebuggerTest, InterpretedCodeReportsItsLinesFilesAndMethods) {
    PoolObject* pool = loadWithLines(
        "package {\n"                             // 1
        "  function twice(n:int):int {\n"         // 2
        "    var doubled:int = n * 2;\n"          // 3
        "    return doubled;\n"                   // 4
        "  }\n"                                   // 5
        "  var result:int = twice(20);\n"         // 6
        "  result = twice(result);\n"             // 7
        "}\n");
    ASSERT_NE(pool, nullptr);
    debugger_->registerPool(pool, nullptr);
    SourceFileInfo& source = *debugger_->blockAt(0)->fileAt(0);
    ASSERT_TRUE(debugger_->setLineBreakpoint(source, 4));
    debugger_->setConsoleTraceLevel(3);
    runEntry(source);
    // The breakpoint holds in both calls, one frame above the script's, which stands on the calling line.
    EXPECT_EQ(stops_, (std::vector<StopPlace>{{4, 2, 6, true}, {4, 2, 7, true}}));
    // Methods are traced on entry; lines after a frame's first one.
    const std::string& trace = console_.captured;
    EXPECT_NE(trace.find(" DUDADU: MTHD "), std::string::npos);
    EXPECT_NE(trace.find(" DUDADU: LINE    4\t\t "), std::string::npos);
    EXPECT_NE(trace.find(" DUDADU: LINE    7\t\t "), std::string::npos);
    EXPECT_EQ(trace.find("???"), std::string::npos);
}

TEST_F(RunningDebuggerTest, ExceptionUnlinksTheThrowingFramesRecords) {
    PoolObject* pool = loadWithLines(
        "package {\n"                                       // 1
        "  function fail():void {\n"                        // 2
        "    var why:String = \"out\";\n"                   // 3
        "    throw new Error(why);\n"                       // 4
        "  }\n"                                             // 5
        "  function callsFail():void { fail(); }\n"         // 6
        "  var caught:Boolean = false;\n"                   // 7
        "  try { callsFail(); } catch (e:Error) {\n"        // 8
        "    caught = true;\n"                              // 9
        "  }\n"                                             // 10
        "  caught = !caught;\n"                             // 11
        "}\n");
    ASSERT_NE(pool, nullptr);
    debugger_->registerPool(pool, nullptr);
    SourceFileInfo& source = *debugger_->blockAt(0)->fileAt(0);
    ASSERT_TRUE(debugger_->setLineBreakpoint(source, 4));
    ASSERT_TRUE(debugger_->setLineBreakpoint(source, 9));
    ASSERT_TRUE(debugger_->setLineBreakpoint(source, 11));
    runEntry(source);
    // The throw three frames deep; the catch and the line after it in the script's own frame.
    EXPECT_EQ(stops_, (std::vector<StopPlace>{{4, 3, 6, true}, {9, 1, -1, true}, {11, 1, -1, true}}));
}

}  // namespace
}  // namespace vexcore::testing
