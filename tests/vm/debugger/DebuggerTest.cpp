#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/vm/core/CoreTestSupport.h"
#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/debugger/Debugger.h"
#include "vm/sampler/CallFrameRecord.h"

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

}  // namespace
}  // namespace vexcore::testing
