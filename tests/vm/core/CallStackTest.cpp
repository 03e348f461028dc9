/*
 * Pushes method and context frames by hand and checks what the call stack answers about context,
 * version, compatibility flags and default XML namespace, then drives the stack limit and
 * interrupt requests through StackCheck. Made-up environments flow through the frames to
 * FakeFrameInfo, which reads the answers back out of them. Frames are stack objects linked to one
 * another, so they exit in the reverse order of entry. The interrupt tests share state in the
 * core: the real and the raised limit, a pending reason and a deferred one. They reset what they
 * changed before ending, and tests that start threads join them before the first fatal assertion.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "platform/gc/EnterFrame.h"
#include "tests/vm/core/ThrowTestCore.h"
#include "vm/core/CallFrame.h"
#include "vm/core/CallStackGuard.h"
#include "vm/core/CodeContext.h"
#include "vm/core/CompatibilityFlags.h"
#include "vm/core/MethodFrameInfo.h"
#include "vm/core/Namespace.h"
#include "vm/core/StackAddress.h"
#include "vm/core/StackCheck.h"

namespace vexcore::testing {
namespace {

// A method environment as the frame queries see it, made up by the tests.
struct FakeEnv {
    // Identifies the method by address only; see fakeMethod().
    MethodInfo* method = nullptr;
    bool builtin = false;
    CodeContext* context = nullptr;
    int32_t apiVersion = 0;
    // Default XML namespace supplied by the method's scope; null means the scope has none.
    Namespace* scopeDxns = nullptr;

    // There is no real MethodEnv behind this pointer. It is only good for comparing and for being
    // turned back by of().
    MethodEnv* env() { return reinterpret_cast<MethodEnv*>(this); }
    static const FakeEnv& of(const MethodEnv* env) { return *reinterpret_cast<const FakeEnv*>(env); }
};

// Answers every query about an environment from the FakeEnv behind it. of() dereferences its
// argument, so the call stack must deal with a frame that has a null environment before it asks
// here.
class FakeFrameInfo final : public MethodFrameInfo {
public:
    MethodInfo* method(const MethodEnv* env) override { return FakeEnv::of(env).method; }
    bool isBuiltin(const MethodEnv* env) override { return FakeEnv::of(env).builtin; }
    CodeContext* codeContext(const MethodEnv* env) override { return FakeEnv::of(env).context; }
    int32_t apiVersion(const MethodEnv* env) override { return FakeEnv::of(env).apiVersion; }
    Namespace* scopeDefaultXmlNamespace(const MethodEnv* env) override { return FakeEnv::of(env).scopeDxns; }
    InterpreterToplevel* toplevel(const MethodEnv*) override { return nullptr; }
    String* methodName(const MethodInfo*) override { return nullptr; }
};

// A code context with a fixed version. The tests compare the flags by address, so the
// CompatibilityFlags object passed in has to outlive the context.
class TestContext final : public CodeContext {
public:
    TestContext(const CompatibilityFlags* flags, int32_t version) : CodeContext(flags), version_(version) {}
    int32_t apiVersion() const override { return version_; }

private:
    int32_t version_;
};

// Makes distinct method pointers that are never dereferenced. Multiplying by 8 keeps them aligned
// like real objects: fakeMethod(1) is address 8 and fakeMethod(2) is address 16. Start at 1, since
// 0 would give null.
MethodInfo* fakeMethod(uintptr_t n) { return reinterpret_cast<MethodInfo*>(n * 8); }

class CallStackTest : public ThrowTest {
protected:
    void SetUp() override {
        ThrowTest::SetUp();
        // Frame queries go through this object from here on, so it is a member of the fixture and
        // lives as long as the test body.
        core().callStack().setMethodFrameInfo(&frameInfo_);
    }
    CallStack& stack() { return core().callStack(); }
    FakeFrameInfo frameInfo_;
};

TEST_F(CallStackTest, FramesPushAndPopInOrder) {
    FakeEnv outerEnv, innerEnv;
    CallFrame outer, inner;
    outer.enterMethod(core(), outerEnv.env());
    inner.enterMethod(core(), innerEnv.env());
    EXPECT_EQ(core().innermostFrame(), &inner);
    EXPECT_EQ(inner.previous(), &outer);
    EXPECT_EQ(inner.methodEnv(), innerEnv.env());
    // A frame entered with a method stores the environment, not a context, so its own context is
    // null.
    EXPECT_EQ(inner.codeContext(), nullptr);
    // Exit makes the previous frame innermost again, which only works when the innermost frame
    // leaves first.
    inner.exit(core());
    EXPECT_EQ(core().innermostFrame(), &outer);
    outer.exit(core());
    EXPECT_EQ(core().innermostFrame(), nullptr);
}

TEST_F(CallStackTest, BuiltinFramesGiveNoContextAndTheDefaultVersion) {
    // The environment claims version 3, which must be ignored because the method is builtin.
    FakeEnv builtinEnv{fakeMethod(1), true, nullptr, 3, nullptr};
    CallFrame frame, empty;
    // A frame with a null environment lies below the builtin one, so the search passes both and
    // runs off the end of the list before it falls back to the defaults.
    empty.enterMethod(core(), nullptr);
    frame.enterMethod(core(), builtinEnv.env());
    EXPECT_EQ(stack().codeContext(), nullptr);
    EXPECT_EQ(stack().currentApiVersion(), core().defaultVersion);
    EXPECT_EQ(stack().currentCompatibilityFlags(), stack().defaultCompatibilityFlags());
    // The default flags have the full second set, the same value that forLevel() gives from level
    // 12 up.
    EXPECT_EQ(stack().currentCompatibilityFlags()->flags2, 0x3F);
    frame.exit(core());
    empty.exit(core());
}

// The search goes from the innermost frame outwards and stops at the first frame that is either a
// context frame or a method that is not builtin.
TEST_F(CallStackTest, InnermostContentFrameOrContextFrameDecides) {
    const CompatibilityFlags level8 = CompatibilityFlags::forLevel(8);
    const CompatibilityFlags level9 = CompatibilityFlags::forLevel(9);
    TestContext hostContext(&level8, 12);
    // The context says 40 and the environment says 41, so the version check below can tell which
    // of the two was used.
    TestContext contentContext(&level9, 40);
    FakeEnv contentEnv{fakeMethod(1), false, &contentContext, 41, nullptr};
    FakeEnv builtinEnv{fakeMethod(2), true, nullptr, 0, nullptr};

    CallFrame host, content, builtin;
    host.enterContext(core(), &hostContext);
    EXPECT_EQ(host.codeContext(), &hostContext);
    // A context frame is the counterpart of a method frame: it has a context but no environment.
    EXPECT_EQ(host.methodEnv(), nullptr);
    EXPECT_EQ(stack().codeContext(), &hostContext);
    EXPECT_EQ(stack().currentApiVersion(), 12);
    EXPECT_EQ(stack().currentCompatibilityFlags(), &level8);

    content.enterMethod(core(), contentEnv.env());
    // Sits on top of the content frame, so the queries that follow have to look past the innermost
    // frame.
    builtin.enterMethod(core(), builtinEnv.env());
    EXPECT_EQ(stack().codeContext(), &contentContext) << "builtin frames are passed over";
    EXPECT_EQ(stack().currentApiVersion(), 41) << "the pool's version, not the context's";
    EXPECT_EQ(stack().currentCompatibilityFlags(), &level9);
    EXPECT_EQ(stack().currentPublicNamespace(), core().publicNamespaceForVersion(41));
    builtin.exit(core());
    content.exit(core());
    host.exit(core());
}

// Takes the namespace from three sources in turn: the public namespace with no frames, the scope
// of the innermost method, and a namespace set on the frame itself.
TEST_F(CallStackTest, DefaultXmlNamespaceFollowsDxnsUntilTheFrameReturns) {
    EXPECT_EQ(stack().defaultXmlNamespace(), core().publicNamespace()) << "empty frame list";

    Namespace* scopeNs = core().newPublicNamespace(text("urn:scope"), Namespace::kPublic, 0);
    FakeEnv outerEnv{fakeMethod(1), false, nullptr, 5, scopeNs};
    FakeEnv innerEnv{fakeMethod(2), false, nullptr, 5, nullptr};
    CallFrame outer, inner;
    outer.enterMethod(core(), outerEnv.env());
    EXPECT_EQ(stack().defaultXmlNamespace(), scopeNs);

    inner.enterMethod(core(), innerEnv.env());
    // The lookup does not go on to the caller: outer still has scopeNs, yet the answer is null.
    EXPECT_EQ(stack().defaultXmlNamespace(), nullptr) << "the inner method's scope has none";
    // Sets the namespace on this one frame, where it takes precedence over the scope's answer.
    stack().setDefaultXmlNamespace(inner, text("urn:dxns"));
    ASSERT_TRUE(inner.hasDefaultXmlNamespace());
    Namespace* set = stack().defaultXmlNamespace();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(utf8(set->uri()), "urn:dxns");
    EXPECT_EQ(set->kind(), Namespace::kPublic);
    EXPECT_EQ(inner.methodEnv(), innerEnv.env()) << "the flag bit keeps the environment readable";

    // The late form takes any atom and uses its string form as the URI, so the integer 12 gives
    // "12". It also replaces the namespace set before on the same frame.
    stack().setDefaultXmlNamespaceLate(inner, VmCore::intToAtom(12));
    EXPECT_EQ(utf8(stack().defaultXmlNamespace()->uri()), "12");
    EXPECT_TRUE(stack().defaultXmlNamespace()->uri()->isInterned());

    // The namespace belongs to the frame, so leaving it is enough to bring the caller's answer
    // back; nothing has to be undone by hand.
    inner.exit(core());
    EXPECT_EQ(stack().defaultXmlNamespace(), scopeNs);
    outer.exit(core());
}

TEST_F(CallStackTest, CollectFrameMethodsReportsOverflowAsCapacityPlusOne) {
    TestContext context(stack().defaultCompatibilityFlags(), 1);
    FakeEnv a{fakeMethod(1)}, b{fakeMethod(2)}, c{fakeMethod(3)};
    // Both an empty list and a list holding only a context frame count as having no script; it
    // takes a method frame to change the answer.
    EXPECT_TRUE(stack().noScriptOnStack());
    CallFrame host, fa, fb, fc;
    host.enterContext(core(), &context);
    EXPECT_TRUE(stack().noScriptOnStack());
    fa.enterMethod(core(), a.env());
    fb.enterMethod(core(), b.env());
    fc.enterMethod(core(), c.env());
    EXPECT_FALSE(stack().noScriptOnStack());

    // One slot more than the capacity passed first, so the unused third slot shows whether
    // anything was written too far.
    MethodInfo* methods[3] = {};
    // Three method frames do not fit into 2, so the result is 2 + 1 = 3. The same 3 with a
    // capacity of 3 below means a complete list, so a caller has to compare the result with the
    // capacity it passed.
    EXPECT_EQ(stack().collectFrameMethods(methods, 2), 3);
    // Methods are listed from the innermost frame outwards; the context frame does not appear.
    EXPECT_EQ(methods[0], fakeMethod(3));
    EXPECT_EQ(methods[1], fakeMethod(2));
    EXPECT_EQ(methods[2], nullptr) << "nothing written past the capacity";
    EXPECT_EQ(stack().collectFrameMethods(methods, 3), 3);
    EXPECT_EQ(methods[2], fakeMethod(1));
    fc.exit(core());
    fb.exit(core());
    fa.exit(core());
    host.exit(core());
}

TEST_F(CallStackTest, NamespaceVisibilityComparesWithTheCurrentVersion) {
    // With no frame pushed, the current version is this default. The namespace made for version 3
    // lies below 20 and is visible; the one made for version 30 lies above and is not.
    core().defaultVersion = 20;
    Namespace* early = core().newPublicNamespace(text("urn:v"), Namespace::kPublic, 3);   // number 3
    Namespace* late = core().newPublicNamespace(text("urn:v"), Namespace::kPublic, 30);   // number 31
    EXPECT_TRUE(stack().isNamespaceVisible(early));
    EXPECT_FALSE(stack().isNamespaceVisible(late));
}

TEST(CompatibilityFlagsTest, BitsAccumulateWithTheLevel) {
    struct Row {
        int32_t level;
        uint16_t flags;
        uint8_t flags2;
    };
    // The rows sit on both sides of each step. In flags2, level 4 brings 0x01, level 5 adds 0x04,
    // level 6 adds 0x02, level 9 adds 0x08 and level 12 adds 0x30. Levels between steps repeat the
    // earlier value, a negative level has no flags, and a level past the last step keeps the full
    // set.
    const Row rows[] = {{-3, 0, 0},        {0, 0, 0},         {1, 0, 0},         {2, 0xEEDF, 0},  {3, 0xEEDF, 0},
                        {4, 0xFFDF, 0x01}, {5, 0xFFDF, 0x05}, {6, 0xFFFF, 0x07}, {8, 0xFFFF, 7},  {9, 0xFFFF, 0x0F},
                        {11, 0xFFFF, 0x0F}, {12, 0xFFFF, 0x3F}, {35, 0xFFFF, 0x3F}};
    for (const Row& row : rows) {
        const CompatibilityFlags flags = CompatibilityFlags::forLevel(row.level);
        EXPECT_EQ(flags.flags, row.flags) << row.level;
        EXPECT_EQ(flags.flags2, row.flags2) << row.level;
    }
    // The pairs 8 and 9, then 3 and 4, pin the exact level at which each named flag appears.
    EXPECT_FALSE(CompatibilityFlags::forLevel(8).hasFlags2(CompatibilityFlags::kStackTraceFromFrames));
    EXPECT_TRUE(CompatibilityFlags::forLevel(9).hasFlags2(CompatibilityFlags::kStackTraceFromFrames));
    EXPECT_FALSE(CompatibilityFlags::forLevel(3).hasFlags2(CompatibilityFlags::kArraySubclassBehaviour));
    EXPECT_TRUE(CompatibilityFlags::forLevel(4).hasFlags2(CompatibilityFlags::kArraySubclassBehaviour));
}

// ---- Stack limit and interrupts ----------------------------------------------------------------

TEST_F(CallStackTest, StackCheckBelowTheLimitThrowsTheOverflowError) {
    // The stack grows down and no address lies below 0, so this limit turns the overflow check
    // off.
    core().setStackLimit(0);
    EXPECT_EQ(catchThrow([&] { StackCheck::check(core(), nullptr); }), nullptr);
    EXPECT_EQ(core().overflows, 0);

    // A limit above the current stack position: every check trips.
    core().setStackLimit(stackAddress() + 4096);
    ScriptException* thrown = catchThrow([&] { StackCheck::check(core(), nullptr); });
    ASSERT_NE(thrown, nullptr);
    // An overflow arrives as the integer -1023, while an interrupt arrives as its negated reason,
    // so the thrown value tells the two apart.
    EXPECT_EQ(thrown->value(), VmCore::intToAtom(-1023));
    EXPECT_EQ(core().overflows, 1);
    // Stops later checks on this core from tripping.
    core().setStackLimit(0);
}

TEST_F(CallStackTest, InterruptFromAnotherThreadIsTakenAtTheNextCheck) {
    core().setStackLimit(0);
    std::thread watchdog([&] { core().requestInterrupt(VmCore::kScriptTimeout); });
    // Joining before the check guarantees that the request is complete, so the test does not
    // depend on timing.
    watchdog.join();
    ScriptException* thrown = catchThrow([&] { StackCheck::check(core(), nullptr); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->value(), VmCore::intToAtom(-VmCore::kScriptTimeout));
    EXPECT_EQ(core().interruptsDelivered, std::vector<int32_t>{VmCore::kScriptTimeout});
    EXPECT_FALSE(core().interruptPending());
    EXPECT_EQ(core().stackLimit(), 0u) << "the real limit is back";
    // Delivery consumed the reason, so the next check has nothing to throw.
    EXPECT_EQ(catchThrow([&] { StackCheck::check(core(), nullptr); }), nullptr) << "taken once";
}

// Follows one timeout through the two slots of the core: builtin code moves it from pending to
// deferred, and content code later delivers it when a poll brings it to a check.
TEST_F(CallStackTest, BuiltinCodeDefersAndAPollInContentCodeDelivers) {
    FakeEnv builtinEnv{fakeMethod(1), true};
    FakeEnv contentEnv{fakeMethod(2), false};
    core().requestInterrupt(VmCore::kScriptTimeout);
    EXPECT_EQ(catchThrow([&] { StackCheck::checkInterruptForMethod(core(), frameInfo_, builtinEnv.env()); }), nullptr);
    EXPECT_EQ(core().pendingInterrupt(), VmCore::kNoInterrupt);
    EXPECT_EQ(core().deferredInterrupt(), VmCore::kScriptTimeout);

    // A safepoint poll taken by builtin code leaves the deferred reason alone.
    core().requestInterrupt(VmCore::kSafepointPoll);
    EXPECT_EQ(catchThrow([&] { StackCheck::checkInterruptForMethod(core(), frameInfo_, builtinEnv.env()); }), nullptr);
    EXPECT_EQ(core().deferredInterrupt(), VmCore::kScriptTimeout);

    // Taken by content code it delivers the deferred timeout.
    core().requestInterrupt(VmCore::kSafepointPoll);
    ScriptException* thrown =
        catchThrow([&] { StackCheck::checkInterruptForMethod(core(), frameInfo_, contentEnv.env()); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->value(), VmCore::intToAtom(-VmCore::kScriptTimeout));
    // Delivery has to empty both slots, otherwise the next poll would deliver the same timeout
    // again.
    EXPECT_EQ(core().deferredInterrupt(), VmCore::kNoInterrupt);
    EXPECT_EQ(core().pendingInterrupt(), VmCore::kNoInterrupt);
}

TEST_F(CallStackTest, AnInterruptHookThatReturnsStopsTheProcess) {
    // Makes the interrupt hook come back instead of throwing, which the handler treats as fatal.
    core().interruptReturns = true;
    core().requestInterrupt(VmCore::kWorkerTermination);
    EXPECT_DEATH(StackCheck::handleInterrupt(core(), nullptr, true), "interrupt hook returned");
    // EXPECT_DEATH runs its statement in a child process, so the request is still pending in this
    // one.
    core().clearInterrupt();
}

// Script-like recursion: a stack check at every level, depth levels deep, then back up.
[[gnu::noinline]] int32_t recurseWithChecks(VmCore& core, int32_t depth) {
    // The volatile array gives each level a real stack frame, and it is read after the recursive
    // call returns, so the call cannot be turned into a loop. The elements are zero, so the sum is
    // 0 at any depth.
    volatile char locals[64] = {};
    StackCheck::check(core, nullptr);
    return depth == 0 ? locals[0] : recurseWithChecks(core, depth - 1) + locals[depth % 64];
}

TEST_F(CallStackTest, InterruptRequestedWhileTheOwnerRecursesIsDeliveredAndTheRealLimitHoldsAfter) {
    // Leaves 256 KiB below the current position: enough for the descents of 100 levels, and small
    // enough for the runaway recursion at the end to reach it quickly.
    core().setStackLimit(stackAddress() - 256 * 1024);
    std::atomic<bool> recursing{false};
    std::atomic<bool> requested{false};
    std::thread watchdog([&] {
        while (!recursing.load(std::memory_order_acquire)) std::this_thread::yield();
        core().requestInterrupt(VmCore::kScriptTimeout);
        requested.store(true, std::memory_order_release);
    });
    // Once the request has returned, the first check of the next descent takes it: a second descent
    // after the request ends the loop without a throw.
    int32_t descentsAfterTheRequest = 0;
    ScriptException* thrown = catchThrow([&] {
        while (descentsAfterTheRequest < 2) {
            // Read before the descent starts, so a counted descent lies wholly after the request
            // and has to take it. Counting afterwards could count one that was already over when
            // the request came.
            if (requested.load(std::memory_order_acquire)) ++descentsAfterTheRequest;
            (void)recurseWithChecks(core(), 100);
            // Set after the first full descent, so the request arrives while this thread is busy
            // descending again.
            recursing.store(true, std::memory_order_release);
        }
    });
    // Must come before the assertions: a fatal one returns from the test, and destroying a thread
    // that has not been joined ends the process.
    watchdog.join();
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->value(), VmCore::intToAtom(-VmCore::kScriptTimeout));
    // The raised limit is gone and the one set at the start is in force again.
    EXPECT_EQ(core().stackLimit(), core().realStackLimit());

    // The real limit is back: runaway recursion ends in the stack-overflow error, and the interrupt
    // is not delivered again.
    thrown = catchThrow([&] { (void)recurseWithChecks(core(), std::numeric_limits<int32_t>::max()); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->value(), VmCore::intToAtom(-1023));
    EXPECT_EQ(core().overflows, 1);
    EXPECT_EQ(core().interruptsDelivered, std::vector<int32_t>{VmCore::kScriptTimeout});
    core().setStackLimit(0);
}

TEST_F(CallStackTest, TimeoutsRacingWithSafepointPollsAreEachDeliveredOnce) {
    // One thread keeps requesting polls, which content code takes at its stack checks; another requests
    // a timeout, waits for its delivery, and requests the next. Whichever comes first, the timeout
    // waits behind the poll or stays pending, and the first check after the request delivers it (a
    // second check ends the round without a throw).
    constexpr int32_t kRounds = 200;
    core().setStackLimit(0);
    std::atomic<bool> stopPolling{false};
    std::atomic<int32_t> requestedRounds{0};
    std::atomic<int32_t> deliveredRounds{0};
    std::thread poller([&] {
        while (!stopPolling.load(std::memory_order_relaxed)) core().requestInterrupt(VmCore::kSafepointPoll);
    });
    std::thread watchdog([&] {
        for (int32_t round = 1; round <= kRounds; ++round) {
            while (deliveredRounds.load(std::memory_order_acquire) < round - 1) std::this_thread::yield();
            // One timeout is outstanding at a time, because the loop above waits for the previous
            // round's delivery. Without that wait two requests could merge into one and the final
            // count would be short.
            core().requestInterrupt(VmCore::kScriptTimeout);
            requestedRounds.store(round, std::memory_order_release);
        }
    });
    for (int32_t round = 1; round <= kRounds; ++round) {
        int32_t checksAfterTheRequest = 0;
        ScriptException* thrown = catchThrow([&] {
            while (checksAfterTheRequest < 2) {
                // Counts first and checks second, so a counted check is known to run after the
                // request of this round.
                if (requestedRounds.load(std::memory_order_acquire) >= round) ++checksAfterTheRequest;
                StackCheck::check(core(), nullptr);
            }
        });
        EXPECT_NE(thrown, nullptr) << round;
        if (thrown == nullptr) {
            // Releases the watchdog from its wait for all remaining rounds; otherwise the join
            // below would hang after a failure.
            deliveredRounds.store(kRounds, std::memory_order_release);
            break;
        }
        EXPECT_EQ(thrown->value(), VmCore::intToAtom(-VmCore::kScriptTimeout)) << round;
        // Lets the watchdog request the next round.
        deliveredRounds.store(round, std::memory_order_release);
    }
    stopPolling.store(true, std::memory_order_relaxed);
    poller.join();
    watchdog.join();
    // One entry per round proves that no timeout was lost or delivered twice, and that polls were
    // not reported as interrupts.
    EXPECT_EQ(core().interruptsDelivered, std::vector<int32_t>(kRounds, VmCore::kScriptTimeout));
    // The poller may have left a last poll pending.
    core().clearInterrupt();
}

// Checks one invariant over many sequences: the limit is raised exactly while the pending slot is
// filled. A deferred reason by itself leaves the real limit in place.
TEST_F(CallStackTest, TakingWithoutDeliveringLeavesTheLimitRaisedExactlyWhileAReasonIsPending) {
    constexpr int32_t kNone = VmCore::kNoInterrupt;
    constexpr int32_t kTimeout = VmCore::kScriptTimeout;
    constexpr int32_t kPoll = VmCore::kSafepointPoll;
    constexpr int32_t kTermination = VmCore::kWorkerTermination;
    FakeEnv builtinEnv{fakeMethod(1), true};
    const auto pollInBuiltinCode = [&] {
        StackCheck::checkInterruptForMethod(core(), frameInfo_, builtinEnv.env());
    };
    struct Row {
        const char* what;
        std::vector<int32_t> requests;
        // Runs once after all requests of the row have been made; an empty step looks at the
        // effect of the requests alone.
        std::function<void()> step;
        int32_t pending;
        int32_t deferred;
    };
    // A poll takes the pending slot and other reasons wait behind it. A termination outranks a
    // timeout: for termination, poll, timeout the poll moves the termination to the deferred slot,
    // and the timeout does not replace it. Builtin code defers a timeout but leaves a termination
    // pending, and with a termination waiting behind a poll it leaves the poll pending too, so the
    // limit stays raised.
    const Row rows[] = {
        {"cleared", {kTimeout}, [&] { core().clearInterrupt(); }, kNone, kNone},
        {"taken", {kTimeout}, [&] { (void)core().takeInterrupt(); }, kNone, kNone},
        {"deferred by builtin code", {kTimeout}, pollInBuiltinCode, kNone, kTimeout},
        {"poll taken by builtin code", {kPoll, kTimeout}, pollInBuiltinCode, kNone, kTimeout},
        {"poll taken by a stack check", {kPoll}, [&] { StackCheck::check(core(), nullptr); }, kNone, kNone},
        {"reason put behind a later poll", {kTimeout, kPoll}, [] {}, kPoll, kTimeout},
        {"second poll", {kPoll, kPoll}, [] {}, kPoll, kNone},
        {"new real limit", {kTimeout}, [&] { core().setStackLimit(0x10); }, kTimeout, kNone},
        {"termination kept pending by builtin code", {kTermination}, pollInBuiltinCode, kTermination, kNone},
        {"termination behind a poll taken by builtin code", {kPoll, kTermination}, pollInBuiltinCode, kPoll,
         kTermination},
        {"time-out after a termination", {kTermination, kTimeout}, [] {}, kTermination, kNone},
        {"time-out after a termination behind a poll", {kPoll, kTermination, kTimeout}, [] {}, kPoll, kTermination},
        {"termination put behind a poll, then a time-out", {kTermination, kPoll, kTimeout}, [] {}, kPoll,
         kTermination},
    };
    for (const Row& row : rows) {
        // One row installs a real limit of 0x10, so each row starts by setting its own.
        core().setStackLimit(0);
        for (const int32_t reason : row.requests) core().requestInterrupt(reason);
        EXPECT_EQ(catchThrow(row.step), nullptr) << row.what;
        EXPECT_EQ(core().pendingInterrupt(), row.pending) << row.what;
        EXPECT_EQ(core().deferredInterrupt(), row.deferred) << row.what;
        // Comparing with realStackLimit() instead of 0 also covers the row that changes the real
        // limit while a reason is pending.
        EXPECT_EQ(core().stackLimit(), row.pending == kNone ? core().realStackLimit() : VmCore::kRaisedStackLimit)
            << row.what;
        core().clearInterrupt();
        // Empties the deferred slot as well, so that a reason left by this row cannot affect the
        // next.
        core().setDeferredInterrupt(kNone);
    }
    EXPECT_TRUE(core().interruptsDelivered.empty());
}

TEST_F(CallStackTest, ALimitRaisedForAReasonAlreadyTakenOnlyChecksTheRealLimit) {
    // What a request leaves when an interrupt poll takes its reason before the request raises the limit.
    const auto requestTakenBeforeTheRaise = [&] {
        // Builds the state in two steps: the request stores the reason and raises the limit, then
        // the update empties the stored state without touching the limit.
        core().requestInterrupt(VmCore::kScriptTimeout);
        (void)core().updateInterrupts([](VmCore::InterruptState) { return VmCore::InterruptState{}; });
        // A fatal assertion inside a lambda only leaves the lambda, so the loop below would still
        // go on.
        ASSERT_EQ(core().stackLimit(), VmCore::kRaisedStackLimit);
    };
    struct Row {
        uintptr_t realLimit;
        int overflows;
    };
    // The first real limit can never trip; the second lies above the current stack position and
    // does. The check passes the raised limit in both rows, finds no reason, and has to compare
    // again with the real one.
    const Row rows[] = {{0, 0}, {stackAddress() + 4096, 1}};
    for (const Row& row : rows) {
        core().setStackLimit(row.realLimit);
        requestTakenBeforeTheRaise();
        ScriptException* thrown = catchThrow([&] { StackCheck::check(core(), nullptr); });
        EXPECT_EQ(thrown == nullptr ? 0 : 1, row.overflows);
        // The core's counter runs on across rows. The expected values still match because the
        // first row adds 0 and the second adds 1.
        EXPECT_EQ(core().overflows, row.overflows);
        EXPECT_EQ(core().stackLimit(), row.realLimit);
    }
    EXPECT_TRUE(core().interruptsDelivered.empty());
    core().setStackLimit(0);
}

TEST_F(CallStackTest, GuardRestoresTheRecordListOnAbort) {
    // Made-up addresses that are stored and compared but never followed.
    auto* saved = reinterpret_cast<CallFrameRecord*>(uintptr_t{0x1000});
    auto* later = reinterpret_cast<CallFrameRecord*>(uintptr_t{0x2000});
    stack().setRecordTop(saved);
    // The guard captures the record top when it is built, so saved has to be in place before this
    // line and later after it.
    CallStackGuard guard(stack());
    stack().setRecordTop(later);
    guard.unwind();
    EXPECT_EQ(stack().recordTop(), saved);
    // No frame was entered in this test, so the guard has none to name.
    EXPECT_EQ(guard.owningFrame(), nullptr);
}

}  // namespace
}  // namespace vexcore::testing
