#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/list/ActionList.h"
#include "display/list/TimelineRegistry.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "player/core/IntervalMgr.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptIntervalTimer.h"
#include "player/legacy/natives/IntervalNatives.h"
#include "player/movie/CorePlayerMovieHost.h"
#include "player/movie/ScriptPlayer.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"
#include "tests/player/legacy/StandInContexts.h"

namespace lumio::testing {
namespace {

// The test model with a context access rule of its own: a context may script its own content and
// whatever the trusted context may. Timers call through the real call entry.
class IntervalTestRuntime final : public TestLegacyRuntime {
public:
    using TestLegacyRuntime::TestLegacyRuntime;
    bool canAccessContext(const SecurityContext& caller, const SecurityContext& target) override {
        return &caller == &target || &caller == trusted;
    }
    bool callMethod(ScriptObject& self, ScriptObject& function, const ScriptAtom* arguments, int count,
                    RCScriptAtom* result) override {
        return LegacyRuntime::callMethod(self, function, arguments, count, result);
    }
    TimelineRegistry* actionRegistry() override { return registry; }
    const SecurityContext* trusted = nullptr;
    TimelineRegistry* registry = nullptr;
};

enum Method : int64_t { kSetInterval = 0, kClearInterval = 1, kSetTimeout = 2 };

// Security contexts the model tells apart by address only, made on first use (not while statics are
// initialised, whose order across files is not known).
SecurityContext* contextA() { return standInContext(0xA); }
SecurityContext* contextB() { return standInContext(0xB); }

class LegacyIntervalTimerTest : public LegacyRuntimeFixture {
protected:
    void SetUp() override {
        LegacyRuntimeFixture::SetUp();
        TestPlayer& player = *players_.back();
        runtime_ = std::make_unique<IntervalTestRuntime>(player);
        auto content = std::make_unique<TestContent>(10);  // 100 ms frames
        content_ = content.get();
        player.setContent(std::move(content));
        for (auto* stack : {&action_, &registers_, &locals_}) *stack = std::make_unique<LumioScriptStack>(&gc());
        runtime_->attachCallStacks(action_.get(), registers_.get(), locals_.get());
    }
    void TearDown() override {
        runtime_->attachCallStacks(nullptr, nullptr, nullptr);
        for (auto* stack : {&action_, &registers_, &locals_}) stack->reset();
        LegacyRuntimeFixture::TearDown();
    }

    [[nodiscard]] IntervalTestRuntime& model() { return static_cast<IntervalTestRuntime&>(runtime()); }
    [[nodiscard]] IntervalMgr& intervals() { return runtime().player().intervals(); }

    // Calls the interval natives directly, the arguments first to last.
    ScriptAtom callNative(int64_t method, std::vector<ScriptAtom> args) {
        NativeCallRecord call;
        call.runtime = &runtime();
        call.argc = static_cast<int32_t>(args.size());
        call.args = args.data();
        call.methodIndex = method;
        intervalNativeDispatch(&call);
        return call.result;
    }
    [[nodiscard]] ScriptAtom text(const char* value) {
        ScriptAtom atom;
        atom.makeString(runtime(), value, 10);
        return atom;
    }
    [[nodiscard]] std::string textOf(ScriptAtom value) {
        char* converted = atomToString(runtime(), value);
        std::string result(converted);
        pelgc::systemFree(converted);
        return result;
    }
    // A function that notes the arguments of each call as "arg,arg" and its this in selves_.
    [[nodiscard]] ScriptAtom recorder(std::vector<std::string>& calls) {
        return newFunction([this, &calls](ScriptObject& self, const ScriptAtom* arguments, int count) {
            std::string line;
            for (int i = 0; i < count; ++i) line += (i > 0 ? "," : "") + textOf(arguments[i]);
            calls.push_back(line);
            selves_.push_back(&self);
            return ScriptAtom::undefined();
        });
    }
    void runFrames(int32_t step, int count) {
        for (int i = 0; i < count; ++i) {
            clock_.advance(step);
            intervals().runFrame();
        }
    }

    TestContent* content_ = nullptr;
    std::vector<const ScriptObject*> selves_;
    std::unique_ptr<LumioScriptStack> action_;
    std::unique_ptr<LumioScriptStack> registers_;
    std::unique_ptr<LumioScriptStack> locals_;
};

TEST_F(LegacyIntervalTimerTest, AnIntervalCallsItsFunctionWithTheExtraArguments) {
    std::vector<std::string> calls;
    const ScriptAtom function = recorder(calls);
    const ScriptAtom id = callNative(kSetInterval, {function, integer(100), text("a"), integer(7)});
    ASSERT_EQ(id.kind(), ScriptAtom::Kind::kInteger);
    EXPECT_EQ(id.integerValue(), 1);
    runFrames(50, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a,7", "a,7"}));
    // The function form calls the function with itself as this.
    EXPECT_EQ(selves_, (std::vector<const ScriptObject*>{function.objectValue(), function.objectValue()}));
    EXPECT_EQ(callNative(kSetInterval, {function, integer(100)}).integerValue(), 2);
}

TEST_F(LegacyIntervalTimerTest, TheMethodFormCallsTheNamedMethodOnItsObject) {
    std::vector<std::string> calls;
    ScriptObject* target = newObject();
    ASSERT_TRUE(target->setVariable(name("tick"), recorder(calls), 0));
    const ScriptAtom id = callNative(kSetTimeout, {objectValue(target), text("tick"), integer(30), integer(1), integer(2)});
    EXPECT_EQ(id.integerValue(), 1);
    // A method that is missing calls nothing; the timer still ends as a timeout.
    EXPECT_EQ(callNative(kSetTimeout, {objectValue(target), text("missing"), integer(30)}).integerValue(), 2);
    runFrames(50, 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"1,2"}));
    EXPECT_EQ(selves_, (std::vector<const ScriptObject*>{target}));
    EXPECT_EQ(intervals().activeCount(), 0u);
}

TEST_F(LegacyIntervalTimerTest, ARedrawTheCallAsksForIsMadeAfterIt) {
    CorePlayer& player = runtime().player();
    const ScriptAtom function = newFunction([&](ScriptObject&, const ScriptAtom*, int) {
        player.requestUpdateAfterEvent();
        return ScriptAtom::undefined();
    });
    (void)callNative(kSetInterval, {function, integer(50)});
    runFrames(60, 1);
    EXPECT_FALSE(player.updateAfterEventRequested());
}

TEST_F(LegacyIntervalTimerTest, BadArgumentsMakeNoTimer) {
    std::vector<std::string> calls;
    const ScriptAtom function = recorder(calls);
    ScriptObject* target = newObject();
    ScriptObject* refused = newObject();
    model().refused = refused;
    const struct {
        const char* what;
        std::vector<ScriptAtom> args;
    } cases[] = {
        {"no arguments", {}},
        {"only a function", {function}},
        {"an undefined interval", {function, ScriptAtom::undefined()}},
        {"a number as target", {integer(5), integer(100)}},
        {"a string as target", {text("f"), integer(100)}},
        {"a method form without interval", {objectValue(target), text("tick")}},
        {"a method form with an undefined interval", {objectValue(target), text("tick"), ScriptAtom::undefined()}},
        {"a target the caller may not script", {objectValue(refused), text("tick"), integer(100)}},
    };
    for (const auto& c : cases) {
        for (const int64_t method : {kSetInterval, kSetTimeout}) {
            EXPECT_TRUE(callNative(method, c.args).isUndefined()) << c.what;
        }
    }
    EXPECT_TRUE(callNative(7, {function, integer(100)}).isUndefined());
    EXPECT_EQ(intervals().activeCount(), 0u);
    EXPECT_EQ(intervals().nextId(), 1);
}

TEST_F(LegacyIntervalTimerTest, ClearingFromItsOwnCallbackStopsTheTimer) {
    int calls = 0;
    ScriptAtom id;
    const ScriptAtom function = newFunction([&](ScriptObject&, const ScriptAtom*, int) {
        ++calls;
        (void)callNative(kClearInterval, {id});
        EXPECT_EQ(intervals().liveTimer(1), nullptr);
        return ScriptAtom::undefined();
    });
    id = callNative(kSetInterval, {function, integer(20)});
    runFrames(50, 6);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(intervals().activeCount(), 0u);
}

TEST_F(LegacyIntervalTimerTest, ClearsOfIdsThatAreNotLiveDoNothing) {
    std::vector<std::string> calls;
    (void)callNative(kSetInterval, {recorder(calls), integer(100)});
    for (const std::vector<ScriptAtom>& args : std::vector<std::vector<ScriptAtom>>{
             {}, {ScriptAtom::undefined()}, {integer(0)}, {integer(2)}, {integer(-1)}, {text("x")}}) {
        EXPECT_TRUE(callNative(kClearInterval, args).isUndefined());
    }
    EXPECT_EQ(intervals().activeCount(), 1u);
    // The id's text clears it, as its number does.
    (void)callNative(kClearInterval, {text("1")});
    EXPECT_EQ(intervals().activeCount(), 0u);
}

TEST_F(LegacyIntervalTimerTest, OnlyCodeThatMayScriptAGuardedTimerClearsIt) {
    const struct {
        const char* what;
        int32_t version;
        SecurityContext* clearer;
        bool trusted;
        bool cleared;
    } cases[] = {
        {"the maker's own context", 10, contextA(), false, true},
        {"another context", 10, contextB(), false, false},
        {"a context that may script the maker's", 10, contextB(), true, true},
        {"code without a context", 10, nullptr, false, false},
        {"content below version 8 keeps no context", 7, contextB(), false, true},
    };
    for (const auto& c : cases) {
        model().version = c.version;
        model().trusted = c.trusted ? contextB() : nullptr;
        runtime().setCurrentSecurityContext(contextA());
        std::vector<std::string> calls;
        const ScriptAtom id = callNative(kSetInterval, {recorder(calls), integer(100)});
        ASSERT_FALSE(id.isUndefined()) << c.what;
        runtime().setCurrentSecurityContext(c.clearer);
        (void)callNative(kClearInterval, {id});
        EXPECT_EQ(intervals().liveTimer(id.integerValue()) == nullptr, c.cleared) << c.what;
        intervals().clear();
    }
}

TEST_F(LegacyIntervalTimerTest, ATimerWhoseTargetWentEndsWithoutACall) {
    std::vector<std::string> calls;
    ScriptObject* target = newObject();
    ASSERT_TRUE(target->setVariable(name("tick"), recorder(calls), 0));
    (void)callNative(kSetInterval, {objectValue(target), text("tick"), integer(50)});
    // The object is torn down (its clip left): its handle no longer finds it.
    target->clear();
    runFrames(60, 2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(intervals().activeCount(), 0u);
}

TEST_F(LegacyIntervalTimerTest, TheTimerKeepsItsFunctionAndArgumentsAcrossACollection) {
    std::vector<std::string> calls;
    {
        ScriptObject* argument = newObject();
        ASSERT_TRUE(argument->setVariable(name("n"), integer(41), 0));
        const ScriptAtom function = newFunction([&](ScriptObject&, const ScriptAtom* arguments, int count) {
            ScriptObject* held = count == 2 ? arguments[1].objectValue() : nullptr;
            const ScriptVariable* slot = held != nullptr ? held->findSlotExact(name("n")) : nullptr;
            calls.push_back(textOf(arguments[0]) + "," +
                            (slot != nullptr ? std::to_string(slot->value.unwrapped().integerValue()) : "gone"));
            return ScriptAtom::undefined();
        });
        (void)callNative(kSetInterval, {function, integer(50), text("kept"), objectValue(argument)});
    }
    // Nothing but the timer holds the function, the text and the object now.
    gc().collect(false);
    gc().collect(false);
    runFrames(60, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept,41"}));
}

TEST_F(LegacyIntervalTimerTest, TheTimersOfAnUnloadedMovieStop) {
    CorePlayerMovieHost host(runtime().player());
    ScriptPlayer movie(host, "app:/loaded.lmv");
    std::vector<std::string> calls;
    runtime().setCodeMovie(&movie);
    (void)callNative(kSetInterval, {recorder(calls), integer(50), text("movie")});
    runtime().setCodeMovie(nullptr);
    (void)callNative(kSetInterval, {recorder(calls), integer(50), text("root")});
    runFrames(60, 1);
    movie.reset();
    runFrames(60, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"movie", "root", "root"}));
    EXPECT_EQ(intervals().activeCount(), 1u);
}

TEST_F(LegacyIntervalTimerTest, TheNativeClassTableServesTheIntervalClass) {
    std::vector<std::string> calls;
    ScriptAtom setInterval;
    ASSERT_TRUE(runtime().makeNativeFunction(250, kSetInterval, false, &setInterval));
    LumioScriptStack stack(&gc());
    const ScriptAtom function = recorder(calls);
    // Arguments go on the stack last first.
    stack.push(integer(3));
    stack.push(integer(100));
    stack.push(function);
    ASSERT_TRUE(runtime().callNativeFunction(*setInterval.objectValue(), stack, 3, ScriptAtom::undefined(), false,
                                             nullptr));
    EXPECT_EQ(stack.pop().integerValue(), 1);
    runFrames(110, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"3"}));
}

TEST_F(LegacyIntervalTimerTest, ObjectArgumentsAreConvertedBeforeTheTimerIsMade) {
    std::vector<std::string> calls;
    ScriptObject* target = newObject();
    ASSERT_TRUE(target->setVariable(name("tick"), recorder(calls), 0));
    // An object as interval counts as the number it converts to (its valueOf answers 100 here).
    ScriptObject* numberLike = newObject();
    model().methodResult = integer(100);
    const ScriptAtom id = callNative(kSetInterval, {objectValue(target), text("tick"), objectValue(numberLike)});
    ASSERT_FALSE(id.isUndefined());
    const auto* timer = dynamic_cast<const ScriptIntervalTimer*>(intervals().liveTimer(id.integerValue()));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_TRUE(ScriptAtom::namesEqual(timer->methodName(), name("tick"), true));
    EXPECT_EQ(timer->argCount(), 0);
    // An object as id counts as its number too.
    model().methodResult = id;
    (void)callNative(kClearInterval, {objectValue(numberLike)});
    EXPECT_EQ(intervals().liveTimer(id.integerValue()), nullptr);
}

TEST_F(LegacyIntervalTimerTest, CallsDuringAModalWaitLeaveTheirCompletionForLater) {
    std::vector<std::string> calls;
    CorePlayer& player = runtime().player();
    (void)callNative(kSetInterval, {recorder(calls), integer(50), text("repeating")});
    (void)callNative(kSetTimeout, {recorder(calls), integer(50), text("once")});
    // Actions a timeline has queued stay queued: a call kept for later is no abort.
    TimelineRegistry registry(gc());
    model().registry = &registry;
    static const uint8_t kCode[] = {0x07, 0x00};
    QueuedAction action;
    action.code = kCode;
    action.context = contextA();
    registry.actionList(0).queueActions(action);
    ASSERT_NE(registry.actionList(0).head(), nullptr);
    player.setSuspended(true);
    runFrames(60, 1);
    // The calls wait for the end of the wait, after which their timers' completions run.
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(registry.actionList(0).head(), nullptr);
    registry.actionList(0).clear();
    model().registry = nullptr;
    // The timeout is gone since its run's sweep: its completion was cancelled and is skipped; the
    // interval's completion starts its next period from now.
    player.debuggerKeepsDeferredCalls = true;
    clock_.advance(30);
    player.setSuspended(false);
    player.runDeferredCalls();
    EXPECT_EQ(calls, (std::vector<std::string>{"repeating", "once"}));
    EXPECT_EQ(player.deferredCallCount(), 0u);
    // Without the completion the interval would be due again at 100; it is next due a period later.
    runFrames(40, 1);
    EXPECT_EQ(calls.size(), 2u);
    runFrames(30, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"repeating", "once", "repeating"}));
}

}  // namespace
}  // namespace lumio::testing
