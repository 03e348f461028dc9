#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <span>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "tests/vm/core/CoreTestSupport.h"
#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/compiler/Compiler.h"
#include "vm/core/CallFrameRecord.h"
#include "vm/core/Domain.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/debugger/Debugger.h"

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
    bool reportException(Atom exception, bool willBeCaught) override {
        reported.push_back({exception, willBeCaught});
        return true;
    }
    bool pauseRequested() override { return pause; }

    int stops = 0;
    bool pause = false;
    std::vector<std::pair<Atom, bool>> reported;
    std::function<void()> onStop;
};

// The bytes of a block compiled from source (named file) with file and line records.
std::vector<uint8_t> compileWithLines(const std::string& file, const std::string& source) {
    const CompiledBlockRecord* record = glue::builtinGlue().record;
    auto builtin = lsc::block::BlockReader::read({record->blockBytes, static_cast<std::size_t>(record->blockLength)});
    lsc::compiler::Compiler compiler;
    compiler.setDebugInfo(true);
    compiler.addDependency(std::move(builtin.value()));
    compiler.addSource(file, source);
    auto block = compiler.compile();
    EXPECT_TRUE(block.has_value()) << compiler.errors();
    return lsc::block::BlockWriter::write(*block).value();
}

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
        blockBytes_ = compileWithLines("lines.ls", source);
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
    CallFrameRecord frame;
    CallFrameRecord::enter(frame, entry_, receiver, 0);
    debugger_->onFileChange(source.name());
    debugger_->onLineChange(2);
    debugger_->onLineChange(3);
    EXPECT_EQ(debugger_->stops, 0);
    debugger_->onLineChange(4);
    EXPECT_EQ(debugger_->stops, 1);
}

// Registers a block of source file parsed into a domain of its own, which goes when this returns;
// answers the pool's address and a weak reference to it.
[[gnu::noinline]] std::pair<const PoolObject*, pelgc::GCWeakRef*> registerInPassingDomain(
    VmEngineCore& core, Toplevel* toplevel, Debugger& debugger, std::vector<std::vector<uint8_t>>& bytes,
    const char* file) {
    bytes.push_back(compileWithLines(file, "package {\n  public var kept:int = 1;\n}\n"));
    PoolObject* pool = nullptr;
    EXPECT_TRUE(catchScriptException(
        core,
        [&] {
            pool = core.parseBlock(bytes.back().data(), bytes.back().size(), toplevel,
                                   Domain::create(core, core.builtinDomain()), nullptr, ApiVersions::kHighestVersion);
        },
        [](ScriptException*) {}));
    if (pool == nullptr) return {nullptr, nullptr};
    debugger.registerPool(pool, nullptr);
    return {pool, core.gc()->getWeakRef(pool)};
}

// The trace listener keeps a count from the debugger while it is set, as the script that handed it over
// may keep no reference to it (a root alone does not keep a counted object from a reap that finds it on
// no stack); it goes with the first reap after it is replaced.
TEST_F(DebuggerTest, TheTraceListenerKeepsACountWhileItIsSet) {
    ScriptObject* listener = toplevel_->newArray(nullptr, 0);
    pelgc::GCWeakRef* watch = gc().getWeakRef(listener);
    const pelgc::GCRoot watchRoot(&gc(), &watch, sizeof(watch));
    debugger_->setListener(listener->toAtom());
    gc().reap(false);
    EXPECT_FALSE(watch->isNull());
    EXPECT_EQ(debugger_->listener(), listener->toAtom());
    debugger_->setListener(kNullObjectAtom);
    gc().reap(false);
    EXPECT_TRUE(watch->isNull());
}

// A collected pool's records go with it, so that a pool made later at its address is learnt as the
// block it is (before, the dead block's records answered for it and its sources stayed unknown).
TEST_F(DebuggerTest, ACollectedPoolsRecordsGoWithIt) {
    constexpr int kLoads = 6;
    std::vector<std::vector<uint8_t>> bytes;
    bytes.reserve(2 * kLoads);
    std::vector<std::pair<const PoolObject*, pelgc::GCWeakRef*>> gone;
    for (int i = 0; i < kLoads; ++i) {
        gone.push_back(registerInPassingDomain(core(), toplevel_, *debugger_, bytes, "gone.ls"));
    }
    ASSERT_EQ(debugger_->blockCount(), kLoads);
    gc().collect();
    int collected = 0;
    for (const auto& [pool, weak] : gone) {
        ASSERT_NE(pool, nullptr);
        const bool alive = weak->get() != nullptr;
        collected += alive ? 0 : 1;
        EXPECT_EQ(debugger_->blockOf(pool) != nullptr, alive);
    }
    // A stale stack word may still hold one.
    EXPECT_GE(collected, kLoads - 1);
    EXPECT_EQ(debugger_->blockCount(), kLoads - collected);
    // New pools may take the collected ones' addresses: each is known by its own source.
    String* later = core().internStringLatin1("later.ls");
    for (int i = 0; i < kLoads; ++i) {
        const auto [pool, weak] = registerInPassingDomain(core(), toplevel_, *debugger_, bytes, "later.ls");
        const BlockDebugInfo* block = debugger_->blockOf(pool);
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->fileCount(), 1);
        EXPECT_EQ(block->fileAt(0)->name(), later);
    }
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

// The method trace: entries only at level 1; at levels 2 and 4 the declared parameters as well (the rest
// array and the locals are not arguments).
TEST_F(RunningDebuggerTest, LevelOneTracesMethodEntriesWithoutArguments) {
    PoolObject* pool = loadWithLines(
        "package {\n"                                                   // 1
        "  function pair(a:int, b:String, ...more):void {\n"            // 2
        "    var first:int = a;\n"                                      // 3
        "  }\n"                                                         // 4
        "  pair(1, \"x\", 7, 8);\n"                                     // 5
        "}\n");
    ASSERT_NE(pool, nullptr);
    debugger_->registerPool(pool, nullptr);
    debugger_->setConsoleTraceLevel(1);
    runEntry(*debugger_->blockAt(0)->fileAt(0));
    EXPECT_NE(console_.captured.find(" DUDADU: MTHD "), std::string::npos);
    EXPECT_NE(console_.captured.find("pair ()\n"), std::string::npos) << console_.captured;
}

TEST_F(RunningDebuggerTest, LevelTwoTracesTheDeclaredParametersWithoutTheRest) {
    PoolObject* pool = loadWithLines(
        "package {\n"                                                   // 1
        "  function pair(a:int, b:String, ...more):void {\n"            // 2
        "    var first:int = a;\n"                                      // 3
        "  }\n"                                                         // 4
        "  pair(2, \"y\", 9, 10, 11, 12);\n"                            // 5
        "}\n");
    ASSERT_NE(pool, nullptr);
    debugger_->registerPool(pool, nullptr);
    debugger_->setConsoleTraceLevel(2);
    runEntry(*debugger_->blockAt(0)->fileAt(0));
    // The rest array and the locals are not arguments of the trace.
    EXPECT_NE(console_.captured.find("pair (2,y)\n"), std::string::npos) << console_.captured;
}


// The inspector over a stopped interpreted frame: where it stands, its receiver, parameters, locals
// and register names; a changed local is what the script goes on with.
TEST_F(RunningDebuggerTest, InspectorReadsAndChangesAStoppedFrame) {
    PoolObject* pool = loadWithLines(
        "package {\n"                                               // 1
        "  public var result:int;\n"                                // 2
        "  public var restLength:int;\n"                            // 3
        "  function scale(factor:int, label:String):int {\n"        // 4
        "    var base:int = 10;\n"                                  // 5
        "    var product:int = base * factor;\n"                    // 6
        "    return product;\n"                                     // 7
        "  }\n"                                                     // 8
        "  function tail(first:int, ...more):int {\n"               // 9
        "    first++;\n"                                            // 10
        "    return more.length;\n"                                 // 11
        "  }\n"                                                     // 12
        "  result = scale(3, \"x\");\n"                             // 13
        "  restLength = tail(1, 2, 3);\n"                           // 14
        "}\n");
    ASSERT_NE(pool, nullptr);
    debugger_->registerPool(pool, nullptr);
    SourceFileInfo& source = *debugger_->blockAt(0)->fileAt(0);
    ASSERT_TRUE(debugger_->setLineBreakpoint(source, 7));
    ASSERT_TRUE(debugger_->setLineBreakpoint(source, 11));
    std::vector<std::string> seen;
    debugger_->onStop = [&] {
        std::optional<FrameInspector> top = debugger_->inspectFrame(0);
        ASSERT_TRUE(top.has_value());
        SourceFileInfo* where = nullptr;
        int32_t line = 0;
        ASSERT_TRUE(top->location(where, line));
        EXPECT_EQ(where, &source);
        std::span<const Atom> arguments;
        std::span<const Atom> locals;
        ASSERT_TRUE(top->arguments(arguments));
        ASSERT_TRUE(top->locals(locals));
        Atom self = kUndefinedAtom;
        EXPECT_TRUE(top->thisValue(self));
        EXPECT_TRUE(isObjectAtom(self));
        String* name = nullptr;
        ASSERT_TRUE(top->methodName(name));
        seen.push_back(utf8(name));
        if (line == 7) {
            ASSERT_EQ(arguments.size(), 2u);
            EXPECT_EQ(arguments[0], VmCore::intToAtom(3));
            EXPECT_EQ(utf8(core().atomToString(arguments[1])), "x");
            ASSERT_EQ(locals.size(), 2u);
            EXPECT_EQ(locals[0], VmCore::intToAtom(10));
            EXPECT_EQ(locals[1], VmCore::intToAtom(30));
            ASSERT_TRUE(top->localName(1, name));
            EXPECT_EQ(utf8(name), "factor");
            ASSERT_TRUE(top->localName(4, name));
            EXPECT_EQ(utf8(name), "product");
            // A parameter takes its declared type; a value that does not convert is refused.
            EXPECT_TRUE(top->setArgument(0, stringAtom(text("5"))));
            EXPECT_EQ(arguments[0], VmCore::intToAtom(5));
            EXPECT_FALSE(top->setArgument(2, VmCore::intToAtom(1)));
            EXPECT_FALSE(top->setLocal(2, VmCore::intToAtom(1)));
            // The script returns the changed local.
            EXPECT_TRUE(top->setLocal(1, VmCore::intToAtom(42)));
            // The caller stands on its calling line; there is nothing below it.
            std::optional<FrameInspector> caller = debugger_->inspectFrame(1);
            ASSERT_TRUE(caller.has_value());
            ASSERT_TRUE(caller->location(where, line));
            EXPECT_EQ(line, 13);
            EXPECT_TRUE(caller->arguments(arguments));
            EXPECT_TRUE(arguments.empty());
            EXPECT_FALSE(debugger_->inspectFrame(2).has_value());
            EXPECT_FALSE(debugger_->inspectFrame(-1).has_value());
        } else {
            // The rest array is the first local and cannot be replaced.
            ASSERT_EQ(arguments.size(), 1u);
            ASSERT_GE(locals.size(), 1u);
            EXPECT_TRUE(isObjectAtom(locals[0]));
            EXPECT_FALSE(top->setLocal(0, kNullObjectAtom));
        }
    };
    ScriptObject* global = nullptr;
    ASSERT_TRUE(catchScriptException(core(), [&] { global = entry_->initGlobal(); }, [](ScriptException*) {}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].find("scale"), std::string::npos);
    EXPECT_NE(seen[1].find("tail"), std::string::npos);
    EXPECT_EQ(toplevel().getPublicProperty(global->toAtom(), text("result")), VmCore::intToAtom(42));
    EXPECT_EQ(toplevel().getPublicProperty(global->toAtom(), text("restLength")), VmCore::intToAtom(2));
}

// A method's first call goes through its invoker, which prepares it; later calls between plain int
// functions run inside their caller's dispatch loop. The debugger sees both rounds alike: each frame's
// own arguments and locals, the callers on their calling lines, and a step out of the innermost
// stopping in its caller's next line at the caller's depth.
TEST_F(RunningDebuggerTest, CallsRunInTheCallersLoopAreInspectedAndSteppedAsOthers) {
    PoolObject* pool = loadWithLines(
        "var result:int;\n"                         // 1
        "function inner(n:int):int {\n"             // 2
        "  var tripled:int = n * 3;\n"              // 3
        "  return tripled;\n"                       // 4
        "}\n"                                       // 5
        "function outer(m:int):int {\n"             // 6
        "  var plusOne:int = m + 1;\n"              // 7
        "  var value:int = inner(plusOne);\n"       // 8
        "  value += 100;\n"                         // 9
        "  return value;\n"                         // 10
        "}\n"                                       // 11
        "result = outer(4);\n"                      // 12
        "result += outer(4);\n");                   // 13
    ASSERT_NE(pool, nullptr);
    debugger_->registerPool(pool, nullptr);
    SourceFileInfo& source = *debugger_->blockAt(0)->fileAt(0);
    ASSERT_TRUE(debugger_->setLineBreakpoint(source, 4));
    // Each frame from the innermost: its line, its arguments and its locals.
    struct FrameView {
        int32_t line;
        std::vector<Atom> arguments;
        std::vector<Atom> locals;
        bool operator==(const FrameView&) const = default;
    };
    std::vector<std::vector<FrameView>> stops;
    debugger_->onStop = [&] {
        std::vector<FrameView> frames;
        for (int32_t i = 0; std::optional<FrameInspector> frame = debugger_->inspectFrame(i); ++i) {
            SourceFileInfo* where = nullptr;
            int32_t line = 0;
            std::span<const Atom> arguments;
            std::span<const Atom> locals;
            ASSERT_TRUE(frame->location(where, line));
            ASSERT_TRUE(frame->arguments(arguments));
            ASSERT_TRUE(frame->locals(locals));
            frames.push_back({line, {arguments.begin(), arguments.end()}, {locals.begin(), locals.end()}});
        }
        if (frames.front().line == 4) debugger_->beginStepOut();
        stops.push_back(std::move(frames));
    };
    ASSERT_TRUE(catchScriptException(core(), [&] { entry_->initGlobal(); }, [](ScriptException*) {}));
    const auto i = [](int32_t value) { return VmCore::intToAtom(value); };
    std::vector<std::vector<FrameView>> expected;
    for (const int32_t scriptLine : {12, 13}) {
        const FrameView script{scriptLine, {}, {}};
        // At the breakpoint: inner(5) with tripled 15, called from outer(4) with plusOne 5 and value not
        // yet set.
        expected.push_back({{4, {i(5)}, {i(15)}}, {8, {i(4)}, {i(5), i(0)}}, script});
        // Stepped out: outer on its next line with inner's result, nothing deeper.
        expected.push_back({{9, {i(4)}, {i(5), i(15)}}, script});
    }
    EXPECT_EQ(stops, expected);
}

// A pseudo frame has no method: only its place is asked, and it has none in a source.
TEST_F(DebuggerTest, InspectorOfAPseudoFrameAnswersFalse) {
    pushTo(1);
    std::optional<FrameInspector> frame = debugger_->inspectFrame(0);
    ASSERT_TRUE(frame.has_value());
    std::span<const Atom> values;
    Atom self = kNullObjectAtom;
    String* name = nullptr;
    SourceFileInfo* where = nullptr;
    int32_t line = 0;
    EXPECT_FALSE(frame->location(where, line));
    EXPECT_FALSE(frame->arguments(values));
    EXPECT_FALSE(frame->locals(values));
    EXPECT_FALSE(frame->thisValue(self));
    EXPECT_EQ(self, kUndefinedAtom);
    EXPECT_FALSE(frame->methodName(name));
    EXPECT_FALSE(frame->localName(0, name));
    EXPECT_FALSE(frame->setLocal(0, kNullObjectAtom));
}


// Attached, the debugger is the one the throw machinery reports uncaught exceptions to, and runtime
// errors carry their text.
TEST_F(RunningDebuggerTest, UncaughtExceptionsAreReportedWithTheirText) {
    PoolObject* pool = loadWithLines(
        "package {\n"                                   // 1
        "  var nothing:Object = null;\n"                // 2
        "  nothing.field = 1;\n"                        // 3
        "}\n");
    ASSERT_NE(pool, nullptr);
    std::string message;
    EXPECT_FALSE(catchScriptException(
        core(), [&] { entry_->initGlobal(); },
        [&](ScriptException* exception) { message = utf8(core().atomToString(exception->value())); },
        TryFrame::kEndsSearch));
    ASSERT_EQ(debugger_->reported.size(), 1u);
    EXPECT_FALSE(debugger_->reported[0].second);
    EXPECT_EQ(message, "TypeError: Error #1009: Cannot access a property or method of a null object reference.");
}

}  // namespace
}  // namespace vexcore::testing
