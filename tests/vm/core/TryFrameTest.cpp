/*
 * Exercises how try frames link to a core, catch script exceptions and unlink again. Most tests go
 * through catchScriptException, which runs a region, passes a thrown exception to a handler and
 * answers whether the region ran to its end; others drive a TryFrame by hand with beginTry, endTry
 * and beginCatch. The checks then read the state the frames share through the core: the innermost
 * call frame, the record top, the innermost try frame and the current exception. Two small
 * doubles, a debugger and a core subclass, keep what they were told during a throw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/vm/core/ThrowTestCore.h"
#include "vm/core/CallFrame.h"
#include "vm/core/TryFrame.h"

namespace vexcore::testing {
namespace {

// A debugger that asks about every exception and keeps whether each would be caught.
class WatchingDebugger final : public ExceptionDebugger {
public:
    bool reportsCaughtExceptions() const override { return true; }
    bool reportException(ScriptException&, bool willBeCaught) override {
        answers.push_back(willBeCaught);
        return false;
    }
    // Holds one answer per report, oldest first. The table test reads only the last one after each
    // throw.
    std::vector<bool> answers;
};

class TryFrameTest : public ThrowTest {
protected:
    // Any aligned address stands for a call-stack record: the frames only store and restore it.
    static CallFrameRecord* record(uintptr_t n) { return reinterpret_cast<CallFrameRecord*>(n * 16); }

    // Throws the integer value from under depth native frames, each of which pushed a script frame
    // that set its own default XML namespace and moved the record top; none of them gets to pop.
    void throwThroughFrames(int depth, int32_t value) {
        // Each level's frame lives on the native stack. Once the throw has unwound that level, a
        // core still pointing here would hold a dangling address, so the catch has to put the
        // older frame back.
        CallFrame frame;
        frame.enterContext(core(), nullptr);
        core().callStack().setDefaultXmlNamespace(frame, text("inner"));
        // The record differs per level: a call with depth 4 sets records 104, 103, 102 and 101 in
        // turn, so a top that was not restored is told apart from record(1).
        core().callStack().setRecordTop(record(100 + static_cast<uintptr_t>(depth)));
        // Through a std::function, so that each level is a separate native call.
        const std::function<void()> next = [&] {
            // The recursive call always leaves by exception, so the throwAtom below runs only at
            // depth 1.
            if (depth > 1) throwThroughFrames(depth - 1, value);
            core().throwAtom(VmCore::intToAtom(value));
        };
        next();
        // Not reached, because next() throws at every level. It is the ordinary pairing with
        // enterContext, and skipping it is the situation under test.
        frame.exit(core());
    }
};

TEST_F(TryFrameTest, ThrowThroughNativeFramesRestoresTheLinkedState) {
    // This state is set up before any try frame is linked, so it is what the catch must bring back
    // after four inner frames have replaced it.
    CallFrame outer;
    outer.enterContext(core(), nullptr);
    core().callStack().setDefaultXmlNamespace(outer, text("outer"));
    core().callStack().setRecordTop(record(1));
    Namespace* before = core().defaultXmlNamespace();

    ScriptException* caught = nullptr;
    const bool completed = catchScriptException(
        core(), [&] { throwThroughFrames(4, 7); }, [&](ScriptException* exception) { caught = exception; });

    // The result is false as soon as the region was left by a throw, even though the handler
    // returned normally.
    EXPECT_FALSE(completed);
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(caught->value(), VmCore::intToAtom(7));
    EXPECT_EQ(core().innermostFrame(), &outer);
    EXPECT_EQ(core().defaultXmlNamespace(), before);
    EXPECT_EQ(core().callStack().recordTop(), record(1));
    EXPECT_EQ(core().innermostTryFrame(), nullptr);
    // The catch also takes the exception off the thrower, so nothing is left pending for later
    // code on this core.
    EXPECT_EQ(core().thrower.currentException(), nullptr);
    outer.exit(core());
}

// Counterpart of the restoring test: the record top goes from 1 to 2 inside the region and stays
// 2, because only a catch puts the saved value back.
TEST_F(TryFrameTest, NormalExitKeepsTheRecordTopTheRegionLeft) {
    core().callStack().setRecordTop(record(1));
    const bool completed = catchScriptException(
        core(), [&] { core().callStack().setRecordTop(record(2)); }, [](ScriptException*) { FAIL(); });
    EXPECT_TRUE(completed);
    EXPECT_EQ(core().callStack().recordTop(), record(2));
    EXPECT_EQ(core().innermostTryFrame(), nullptr);
}

TEST_F(TryFrameTest, EndTryOnANeverLinkedFrameDoesNothing) {
    TryFrame outer;
    outer.beginTry(core());
    // A frame that never saw beginTry has no core, so endTry has nothing to restore. If it wrote
    // its empty state anyway, the frame that is linked, outer, would be lost from the chain.
    TryFrame neverLinked;
    neverLinked.endTry();
    EXPECT_EQ(neverLinked.core(), nullptr);
    EXPECT_EQ(core().innermostTryFrame(), &outer);
    outer.endTry();
    EXPECT_EQ(core().innermostTryFrame(), nullptr);
}

TEST_F(TryFrameTest, InnermostFrameCatchesAndARethrowReachesTheNextOne) {
    std::vector<int> order;
    ScriptException* inner = nullptr;
    ScriptException* outer = nullptr;
    catchScriptException(
        core(),
        [&] {
            // Taken at the start of the outer region, so this is the frame that the outer
            // catchScriptException linked.
            TryFrame* outerFrame = core().innermostTryFrame();
            catchScriptException(
                core(), [&] { core().throwAtom(VmCore::intToAtom(3)); },
                [&](ScriptException* exception) {
                    order.push_back(1);
                    inner = exception;
                    // The inner frame is already unlinked when its handler runs. That is why the
                    // rethrow on the next line lands in the outer handler and not in this one
                    // again.
                    EXPECT_EQ(core().innermostTryFrame(), outerFrame);
                    core().throwException(exception);
                });
            order.push_back(99);  // not reached: the rethrow leaves the inner region
        },
        [&](ScriptException* exception) {
            order.push_back(2);
            outer = exception;
        });
    // The absence of 99 shows that the inner call did not return after its handler threw.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // A rethrow passes on the same exception object; it does not make a new one.
    EXPECT_EQ(inner, outer);
    EXPECT_EQ(core().innermostTryFrame(), nullptr);
}

TEST_F(TryFrameTest, ACaughtFrameCanBeLinkedAgain) {
    TryFrame frame;
    int caught = 0;
    for (int round = 0; round < 2; ++round) {
        frame.beginTry(core());
        try {
            core().throwAtom(VmCore::intToAtom(round));
        } catch (const ScriptExceptionUnwind&) {
            (void)core().thrower.takeException();
            // beginCatch unlinks the frame, which is what lets the next round call beginTry on the
            // same object. The exception is taken from the thrower first, so round 1 starts with
            // none pending.
            frame.beginCatch();
            ++caught;
        }
    }
    EXPECT_EQ(caught, 2);
    EXPECT_FALSE(frame.isLinked());
    EXPECT_EQ(core().innermostTryFrame(), nullptr);
}

TEST_F(TryFrameTest, ScratchSegmentsPushedInTheRegionAreReleasedByTheCatch) {
    pelgc::ScratchStack& scratch = gc().scratchStack();
    const char* topBefore = scratch.top();
    const std::size_t segmentsBefore = scratch.segmentCount();
    catchScriptException(
        core(),
        [&] {
            pelgc::ScratchGuard small;
            pelgc::ScratchGuard large;
            (void)gc().stackAllocPush(64, small);
            (void)gc().stackAllocPush(64 * 1024, large);
            // The 64 KB push is there to force a further segment. Without this check, the equal
            // counts after the catch could also mean that no segment was ever added.
            EXPECT_GT(scratch.segmentCount(), segmentsBefore);
            core().throwAtom(VmCore::intToAtom(1));
        },
        [](ScriptException*) {});
    EXPECT_EQ(scratch.top(), topBefore);
    EXPECT_EQ(scratch.segmentCount(), segmentsBefore);
}

// willExceptionBeCaught reads the kinds from the innermost frame out.
TEST_F(TryFrameTest, CatchKindsDecideWhetherAThrowWillBeCaught) {
    struct Case {
        std::vector<int32_t> kindsOuterFirst;
        bool caught;
    };
    // Read each row from its last kind, the innermost frame. Catch-all over cleanup gives true
    // because the cleanup frame is passed over; catch-all over ends-search gives false because the
    // search stops before the catch-all is seen. Script handlers alone give false here, yet they
    // let the search go on to an engine entry outside them.
    const Case cases[] = {
        {{}, false},
        {{TryFrame::kNativeCatchAll}, true},
        {{TryFrame::kEngineEntry}, true},
        {{TryFrame::kEndsSearch}, false},
        {{TryFrame::kNativeCatchAll, TryFrame::kCleanupAndRethrow}, true},
        {{TryFrame::kNativeCatchAll, TryFrame::kEndsSearch}, false},
        {{TryFrame::kEndsSearch, TryFrame::kNativeCatchAll}, true},
        {{TryFrame::kScriptHandlers}, false},
        {{TryFrame::kEngineEntry, TryFrame::kScriptHandlers}, true},
    };
    WatchingDebugger debugger;
    core().hooks.setDebugger(&debugger);
    for (const Case& c : cases) {
        // Sized once and never grown, because the core refers to linked frames by address and a
        // reallocation would move them.
        std::vector<TryFrame> frames(c.kindsOuterFirst.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            frames[i].beginTry(core());
            frames[i].setCatchKind(c.kindsOuterFirst[i]);
        }
        (void)catchThrow([&] { core().throwAtom(VmCore::intToAtom(1)); });
        // Unlinks innermost first, the reverse of linking. The test precedes the decrement, so two
        // frames give i = 1 then 0, and an empty vector runs no round and does not wrap.
        for (std::size_t i = frames.size(); i-- > 0;) frames[i].endTry();
        ASSERT_FALSE(debugger.answers.empty());
        EXPECT_EQ(debugger.answers.back(), c.caught) << "frames: " << c.kindsOuterFirst.size();
    }
    // The debugger is a local of this test, so the core must let go of its address before the test
    // returns.
    core().hooks.setDebugger(nullptr);
}

// A core that keeps what its stack-recovery hook and stack-base hook were given.
class RecoveryCore final : public VmCore {
public:
    explicit RecoveryCore(pelgc::GC* gc) : VmCore(gc, 0) {}
    int32_t defaultApiVersion() override { return 0; }
    // This hook and stackOverflow have no part in the test, so a call to either ends the process
    // at once.
    void interrupt(InterpreterToplevel*, int32_t) override { std::abort(); }
    void stackOverflow(InterpreterToplevel*) override { std::abort(); }
    void setStackBaseFromThread() override { ++stackBaseFixes; }
    void checkStackRecovery(int32_t reason) override { recoveries.push_back(reason); }
    int stackBaseFixes = 0;
    std::vector<int32_t> recoveries;
};

TEST_F(TryFrameTest, CatchHookGetsTheKindAndOnlyTheOutermostFrameFixesTheStackBase) {
    // Cores live in FixedMalloc memory; this test's core replaces the fixture's.
    core_.reset();
    auto owned = std::make_unique<RecoveryCore>(&gc());
    RecoveryCore& recovery = *owned;
    // The throw of 1 is caught by the inner frame while the outer one is still linked, so only its
    // kind is recorded. The throw of 2 then reaches the outermost frame, which records its own
    // kind and also fixes the stack base. That gives one fix and two recoveries, inner kind first.
    catchScriptException(
        recovery,
        [&] {
            catchScriptException(
                recovery, [&] { recovery.throwAtom(VmCore::intToAtom(1)); }, [](ScriptException*) {},
                TryFrame::kCleanupAndRethrow);
            recovery.throwAtom(VmCore::intToAtom(2));
        },
        [](ScriptException*) {}, TryFrame::kEngineEntry);
    EXPECT_EQ(recovery.stackBaseFixes, 1);
    EXPECT_EQ(recovery.recoveries, (std::vector<int32_t>{TryFrame::kCleanupAndRethrow, TryFrame::kEngineEntry}));
}

}  // namespace
}  // namespace vexcore::testing
