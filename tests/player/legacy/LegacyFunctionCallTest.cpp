/*
 * Drives the legacy player's call entry, callFunction, and judges it by what it leaves on the
 * script stack and by what recording native functions saw. A test pushes arguments, calls with a
 * count, then reads the single result from the top; a value pushed below the call must survive.
 * Other tests reach the same entry through hooks such as callMethod, getter reads, broadcasts and
 * local connection messages, or through deferred calls that the player replays. The last two tests
 * cover scoped guards, for queued actions and for security contexts. Runtime switches such as
 * version and dialogOpen steer a call, so they are set before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyLocalConnectionListener.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/SecurityContextScope.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/legacy/LegacyCallFixture.h"

namespace lumio::testing {
namespace {

// The recorder writes into the fixture's fields, so these describe the latest call and nothing
// earlier. To show that a call did not happen, a test either relies on seen still being empty or
// presets a value that the recorder would overwrite.
class LegacyFunctionCallTest : public LegacyCallFixture {
protected:
    // A native function that records its arguments (as integers) and this, and answers result.
    ScriptObject* recorder(ScriptAtom result = ScriptAtom::undefined()) {
        // The lambda holds the fixture pointer and a copy of result, so the function may run at
        // any time while the fixture lives, including in a later replay. Arguments are read with
        // integerValue, so tests hand it integers.
        return native([this, result](NativeCallRecord& call) {
            seen.clear();
            for (int32_t i = 0; i < call.argc; ++i) seen.push_back(call.args[i].integerValue());
            seenThis = call.thisValue;
            seenConstructing = call.constructing;
            call.result = result;
        });
    }
    // A stand-in timeline that only its address tells apart (the call entry never reads it here).
    ScriptThread* standInClip() { return reinterpret_cast<ScriptThread*>(&clipStorage_); }

    // Cleared at the start of each recorder call: an empty list after a preset therefore means a
    // call without arguments, not a missing call.
    std::vector<int32_t> seen;
    ScriptAtom seenThis;
    bool seenConstructing = false;

private:
    // One buffer per fixture, so each standInClip() in a test gives the same pointer and an entry
    // in runtime().removed matches the clip passed to the call.
    alignas(16) unsigned char clipStorage_[64] = {};
};

// pushArguments leaves the first argument on top of the stack, while at(0) is the bottom. The
// function is given directly here, so the name is undefined and no lookup decides what runs.
TEST_F(LegacyFunctionCallTest, AGivenFunctionGetsTheArgumentsFirstPoppedFirstAndItsResultReplacesThem) {
    ScriptObject* self = newObject();
    ScriptObject* function = recorder(integer(42));
    stack().push(integer(99));  // below the call: stays
    pushArguments({integer(1), integer(2), integer(3)});
    EXPECT_FALSE(runtime().callFunction(self, nullptr, ScriptAtom::undefined(), 3, false, function, 0,
                                        LegacyCallKind::kPlain))
        << "only a queued body answers true";
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(seenThis.objectValue(), self);
    // The depth was 4 before the call (99 and three arguments); three are popped and one result is
    // pushed, which gives 2.
    ASSERT_EQ(stack().top(), 2u);
    EXPECT_EQ(stack().at(1).integerValue(), 42);
    EXPECT_EQ(stack().at(0).integerValue(), 99);
}

// The listener turns a received method name and byte body into a call on the connecting object. It
// has to leave the stack as it found it, whether or not the method exists.
TEST_F(LegacyFunctionCallTest, ALocalConnectionMessageCallsTheNamedMethodWithTheEncodedValues) {
    // The connecting object has no security context, so the listener gives it the remote sandbox.
    runtime().setCurrentSecurityContext(nullptr);
    ScriptObject* connection = newObject();
    // Set again before the recorder is made, so that the connecting object alone is created
    // without a context.
    runtime().setCurrentSecurityContext(testing::standInContext(0x1000));
    ASSERT_TRUE(connection->setVariable(name("onMessage"), objectValue(recorder(integer(7))), 0));
    // Allocated with the collector but ended by the explicit delete at the end of the test, after
    // the last message.
    auto* listener = new (&gc()) LegacyLocalConnectionListener(*connection, "_channel");
    EXPECT_EQ(listener->versionCharacter(), '3');
    EXPECT_STREQ(listener->connectionName(), "_channel");
    EXPECT_EQ(listener->targetObject(), connection);
    EXPECT_EQ(listener->sandboxType(), 0);
    struct Case {
        const char* what;
        const char* method;
        std::vector<uint8_t> body;
        std::vector<int32_t> arguments;  // what the method saw; {-1} when it was not called
    };
    const Case cases[] = {
        {"three numbers, encoded last first", "onMessage",
         {0, 0x40, 0x08, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0},
         {1, 2, 3}},
        {"an empty body", "onMessage", {}, {}},
        {"a method the object lacks", "onOther", {0, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}, {-1}},
    };
    stack().push(integer(99));  // below the delivery: stays
    for (const Case& c : cases) {
        // The preset tells three outcomes apart: {1, 2, 3} for a call with values, an empty list
        // for a call without any, and {-1} when the recorder never ran to clear it.
        seen = {-1};
        listener->invoke(c.method, c.body.data(), static_cast<int32_t>(c.body.size()));
        EXPECT_EQ(seen, c.arguments) << c.what;
        // The method's result 7 must not stay behind: the listener has no caller to hand it to, so
        // the depth is back to the one value below.
        ASSERT_EQ(stack().top(), 1u) << c.what;
        EXPECT_EQ(stack().at(0).integerValue(), 99) << c.what;
    }
    delete listener;
}

// The this of a call depends on the route to the function: the object that was asked when a member
// comes from its prototype, undefined when the object itself is called, and the owner when a
// global variable is found.
TEST_F(LegacyFunctionCallTest, HowTheFunctionIsFoundDecidesThis) {
    ScriptObject* function = recorder(integer(7));
    ScriptObject* prototype = newObject();
    (void)prototype->setVariable(name("greet"), objectValue(function), 0);
    ScriptObject* self = newObject();
    (void)self->setPrototype(objectValue(prototype), 0);

    // A member found on the prototype is called on the object.
    pushArguments({integer(5)});
    (void)runtime().callFunction(self, nullptr, name("greet"), 1, false, nullptr, 0, LegacyCallKind::kPlain);
    EXPECT_EQ(seen, (std::vector<int32_t>{5}));
    // The function lives on the prototype, yet this is self, the object the lookup started from.
    EXPECT_EQ(seenThis.objectValue(), self);
    EXPECT_EQ(stack().pop().integerValue(), 7);

    // An empty name calls the this-object itself, without a this.
    seenThis = integer(0);
    (void)runtime().callFunction(function, nullptr, name(""), 0, false, nullptr, 0, LegacyCallKind::kPlain);
    // The integer preset makes this check count: undefined can only have come from the recorder
    // running without a this.
    EXPECT_TRUE(seenThis.isUndefined());
    EXPECT_EQ(stack().pop().integerValue(), 7);
    // A name that is no text names nothing: the this-object is not called.
    for (const ScriptAtom notText : {ScriptAtom::undefined(), integer(3)}) {
        // The same preset read the other way: here the integer 0 must still be there after the
        // call.
        seenThis = integer(0);
        (void)runtime().callFunction(function, nullptr, notText, 0, false, nullptr, 0, LegacyCallKind::kPlain);
        EXPECT_EQ(seenThis.integerValue(), 0) << "not called";
        // Even a call that finds nothing pushes one undefined, so the pop keeps the stack level
        // for the next round.
        EXPECT_TRUE(stack().pop().isUndefined());
    }

    // A variable of the global object, seen without a this-object, is called on the object it was found on.
    addGlobalClass("Unused");
    (void)runtime().global->setVariable(name("helper"), objectValue(function), 0);
    (void)runtime().callFunction(nullptr, nullptr, name("helper"), 0, false, nullptr, 0, LegacyCallKind::kPlain);
    EXPECT_EQ(seenThis.objectValue(), runtime().global);
    EXPECT_EQ(stack().pop().integerValue(), 7);
    // Each call above left one value and each was popped, so any surplus or shortage from one of
    // the routes would show here.
    EXPECT_EQ(stack().top(), 0u);
}

// Covers a name that is absent, one that holds a number and one that holds an object that cannot
// be called. All three keep the stack contract of a normal call, so a caller can pop one value
// without asking whether anything ran.
TEST_F(LegacyFunctionCallTest, NothingCallableDropsTheArgumentsAndLeavesOneUndefined) {
    ScriptObject* self = newObject();
    (void)self->setVariable(name("number"), integer(3), 0);
    (void)self->setVariable(name("plain"), objectValue(newObject()), 0);
    for (const char* missing : {"absent", "number", "plain"}) {
        pushArguments({integer(1), integer(2)});
        EXPECT_FALSE(runtime().callFunction(self, nullptr, name(missing), 2, false, nullptr, 0,
                                            LegacyCallKind::kPlain));
        // Two arguments go and one undefined comes, so the depth is 1 rather than 2 or 3.
        ASSERT_EQ(stack().top(), 1u) << missing;
        EXPECT_TRUE(stack().pop().isUndefined()) << missing;
    }
    // A target clip gone meanwhile finds nothing, even for a function given directly.
    ScriptObject* function = recorder(integer(1));
    runtime().removed.insert(standInClip());
    pushArguments({integer(4)});
    (void)runtime().callFunction(self, standInClip(), ScriptAtom::undefined(), 1, false, function, 0,
                                 LegacyCallKind::kPlain);
    EXPECT_TRUE(seen.empty()) << "not called";
    ASSERT_EQ(stack().top(), 1u);
    EXPECT_TRUE(stack().pop().isUndefined());
}

// This is the exception to the rule that a call swaps its arguments for one result: once scripts
// are aborted, the entry neither pops nor pushes. Code that pops after a call has to allow for
// that.
TEST_F(LegacyFunctionCallTest, ACallWhileScriptsAreAbortedLeavesTheStackUntouched) {
    ScriptObject* function = recorder(integer(1));
    // Used here to bring the runtime into its aborted state without running a script.
    runtime().prototypeChainTooLong();
    pushArguments({integer(1), integer(2)});
    EXPECT_FALSE(runtime().callFunction(nullptr, nullptr, ScriptAtom::undefined(), 2, false, function, 0,
                                        LegacyCallKind::kPlain));
    EXPECT_TRUE(seen.empty());
    ASSERT_EQ(stack().top(), 2u);
    EXPECT_EQ(stack().at(1).integerValue(), 1);
    // The hooks other code calls through answer that nothing was called.
    RCScriptAtom result;
    const ScriptAtom argument = integer(8);
    // The hook puts its argument 8 on the stack before it enters the call. As the entry leaves it
    // there, the hook has to take it off again, or 8 would pass for the result and the depth would
    // be 3.
    EXPECT_FALSE(runtime().callMethod(*function, *function, &argument, 1, &result));
    EXPECT_TRUE(result.isUndefined()) << "the argument left on the stack is no result";
    EXPECT_EQ(stack().top(), 2u);
}

// The count comes from the caller and may exceed what is on the stack; it is cut down to the
// values present before anything is read or popped.
TEST_F(LegacyFunctionCallTest, ACountBeyondTheStackPassesOnlyTheValuesPresent) {
    ScriptObject* function = recorder(integer(6));
    pushArguments({integer(1), integer(2)});
    (void)runtime().callFunction(nullptr, nullptr, ScriptAtom::undefined(), 5, false, function, 0,
                                 LegacyCallKind::kPlain);
    // Asked for 5 with 2 on the stack, the function gets argc 2, with no undefined values filled
    // in for the other three.
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2}));
    ASSERT_EQ(stack().top(), 1u);
    EXPECT_EQ(stack().pop().integerValue(), 6);
    // A missing function with such a count pops only what is there.
    pushArguments({integer(1)});
    (void)runtime().callFunction(newObject(), nullptr, name("none"), 9, false, nullptr, 0, LegacyCallKind::kPlain);
    // Asked to drop 9 with 1 present, the call pops that one and pushes undefined, so the depth
    // ends at 1 and does not run below zero.
    ASSERT_EQ(stack().top(), 1u);
    EXPECT_TRUE(stack().pop().isUndefined());
}

// A constructing call creates the object, links it to the function's prototype, runs the native
// with it as this, and answers the object whatever the native returned.
TEST_F(LegacyFunctionCallTest, ANativeConstructorPushesTheNewObjectLinkedToItsClass) {
    ScriptObject* constructor = recorder(integer(13));
    ScriptObject* prototype = newObject();
    (void)constructor->setVariable(name("prototype"), objectValue(prototype), 0);
    ScriptObject* holder = newObject();
    (void)holder->setVariable(name("Thing"), objectValue(constructor), 0);
    struct Case {
        int32_t version;
        bool hasVisibleConstructor;
    };
    // Both versions store the class under __constructor__; the version decides whether a slot
    // named constructor appears as well: with 6 it does, with 7 it does not.
    for (const Case c : {Case{6, true}, Case{7, false}}) {
        runtime().version = c.version;
        pushArguments({integer(2)});
        (void)runtime().callFunction(holder, nullptr, name("Thing"), 1, true, nullptr, 0, LegacyCallKind::kPlain);
        ASSERT_EQ(stack().top(), 1u);
        const ScriptAtom made = stack().pop();
        ASSERT_EQ(made.kind(), ScriptAtom::Kind::kObject) << "the object, not the native's 13";
        ScriptObject* object = made.objectValue();
        EXPECT_NE(object, holder) << "found by name: a new object";
        EXPECT_EQ(seenThis.objectValue(), object);
        EXPECT_TRUE(seenConstructing);
        EXPECT_EQ(object->prototypeLink(), prototype);
        EXPECT_EQ(slotValue(*object, "__constructor__").objectValue(), constructor);
        // An exact slot search is needed: a lookup through the prototype could find an inherited
        // constructor and hide the difference between the versions.
        const ScriptVariable* visible = object->findSlotExact(name("constructor"));
        EXPECT_EQ(visible != nullptr, c.hasVisibleConstructor) << c.version;
        if (visible != nullptr) {
            // The visible slot is flagged so that scripts listing the object's members do not meet
            // it.
            EXPECT_NE(visible->getFlags() & kDontEnum, 0);
        }
    }
    // A function given directly constructs the given this-object.
    ScriptObject* given = newObject();
    (void)runtime().callFunction(given, nullptr, ScriptAtom::undefined(), 0, true, constructor, 0,
                                 LegacyCallKind::kPlain);
    // No new object is made on this route: the result is the very this-object that was passed in,
    // and again not the native's 13.
    EXPECT_EQ(stack().pop().objectValue(), given);
}

// The construct event runs before the constructor and may remove the clip being built. The call
// then stops at once and leaves its arguments, unlike a clip that was gone before the call, where
// they are dropped and undefined is pushed.
TEST_F(LegacyFunctionCallTest, AClipRemovedByItsConstructStepEndsTheCallWithItsArgumentsInPlace) {
    ScriptObject* constructor = recorder(integer(1));
    runtime().removeOnConstruct = true;
    pushArguments({integer(1), integer(2)});
    EXPECT_FALSE(runtime().callFunction(newObject(), standInClip(), ScriptAtom::undefined(), 2, true, constructor, 0,
                                        LegacyCallKind::kClipConstruct));
    EXPECT_EQ(runtime().constructEvents, 1);
    EXPECT_TRUE(seen.empty()) << "the constructor never ran";
    ASSERT_EQ(stack().top(), 2u) << "nothing popped, nothing pushed";
    EXPECT_EQ(stack().at(1).integerValue(), 1);
    // Other kinds of calls do not run the construct event.
    runtime().removed.clear();
    runtime().removeOnConstruct = false;
    // The aborted construction left its two arguments, so they are cleared by hand before the next
    // call is measured.
    stack().truncate(0);
    (void)runtime().callFunction(newObject(), standInClip(), ScriptAtom::undefined(), 0, true, constructor, 0,
                                 LegacyCallKind::kPlain);
    // Still 1 from the first call: kPlain skips the event even though a clip is passed and the
    // call constructs.
    EXPECT_EQ(runtime().constructEvents, 1);
    // The single value shows that this construction ran through and pushed its object.
    EXPECT_EQ(stack().top(), 1u);
}

// While a dialog is open, a call becomes a record in the player's list, and undefined stands in
// for its result at once. The test fills the list, overflows it by one, then closes the dialog and
// replays.
TEST_F(LegacyFunctionCallTest, WhileADialogIsOpenCallsWaitUntilTheListHolds2048) {
    std::vector<std::vector<int32_t>> calls;
    // Integers as they are, an object as the integer in its "v".
    ScriptObject* function = native([this, &calls](NativeCallRecord& call) {
        // Values are turned into integers during the call. The object is read through its "v", so
        // a replay that still yields 2 shows that the object outlived the collection.
        std::vector<int32_t> arguments;
        for (int32_t i = 0; i < call.argc; ++i) {
            const ScriptAtom argument = call.args[i];
            arguments.push_back(argument.kind() == ScriptAtom::Kind::kObject
                                    ? slotValue(*argument.objectValue(), "v").integerValue()
                                    : argument.integerValue());
        }
        calls.push_back(arguments);
    });
    CorePlayer& player = runtime().player();
    runtime().dialogOpen = true;
    // An object only the waiting call holds.
    ScriptObject* kept = newObject();
    (void)kept->setVariable(name("v"), integer(2), 0);
    pushArguments({integer(1), objectValue(kept)});
    // Drops the test's own pointer, so that the waiting record is what has to keep the object
    // alive.
    kept = nullptr;
    EXPECT_FALSE(runtime().callFunction(nullptr, nullptr, ScriptAtom::undefined(), 2, false, function, 0,
                                        LegacyCallKind::kPlain));
    ASSERT_EQ(stack().top(), 1u) << "the arguments moved into the record";
    EXPECT_TRUE(stack().pop().isUndefined());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(player.deferredCallCount(), 1u);
    // The kept arguments survive a collection that does not scan the stack: the record holds them.
    gc().collect(false);

    // Starts at 1 because one call is already waiting; the loop adds the rest up to the limit.
    // Each deferred call pushes its undefined, which is popped to keep the stack from growing.
    for (std::size_t i = 1; i < LegacyRuntime::kMaxDeferredCalls; ++i) {
        (void)runtime().callFunction(nullptr, nullptr, ScriptAtom::undefined(), 0, false, function, 0,
                                     LegacyCallKind::kPlain);
        (void)stack().pop();
    }
    ASSERT_EQ(player.deferredCallCount(), LegacyRuntime::kMaxDeferredCalls);
    pushArguments({integer(3), integer(4), integer(5)});
    EXPECT_FALSE(runtime().callFunction(nullptr, nullptr, ScriptAtom::undefined(), 3, false, function, 0,
                                        LegacyCallKind::kPlain));
    ASSERT_EQ(stack().top(), 1u) << "a full list drops the call: its arguments go, one undefined comes";
    EXPECT_TRUE(stack().pop().isUndefined());
    EXPECT_EQ(player.deferredCallCount(), LegacyRuntime::kMaxDeferredCalls);

    // Once the dialog closed, the player's replay makes each call as it was asked for.
    runtime().dialogOpen = false;
    player.debuggerKeepsDeferredCalls = true;
    player.runDeferredCalls();
    // Equal to the limit, not one more: the call with 3, 4 and 5 was dropped for good and is not
    // made up for later.
    ASSERT_EQ(calls.size(), LegacyRuntime::kMaxDeferredCalls);
    // The first call asked for is the first replayed, with its arguments in their original order.
    EXPECT_EQ(calls[0], (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(player.deferredCallCount(), 0u);
    EXPECT_EQ(stack().top(), 0u) << "replayed results are dropped";
}

// Suspension defers calls just as an open dialog does: the arguments move into a record and the
// caller gets undefined straight away.
TEST_F(LegacyFunctionCallTest, ASuspendedPlayerDefersCallsUntilItResumes) {
    ScriptObject* function = recorder(integer(1));
    CorePlayer& player = runtime().player();
    player.setSuspended(true);
    pushArguments({integer(3)});
    (void)runtime().callFunction(nullptr, nullptr, ScriptAtom::undefined(), 1, false, function, 0,
                                 LegacyCallKind::kPlain);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(player.deferredCallCount(), 1u);
    EXPECT_TRUE(stack().pop().isUndefined());
    // Resuming comes before the replay; with the player still suspended, the call would meet the
    // same condition that deferred it.
    player.setSuspended(false);
    player.debuggerKeepsDeferredCalls = true;
    player.runDeferredCalls();
    EXPECT_EQ(seen, (std::vector<int32_t>{3}));
}

TEST_F(LegacyFunctionCallTest, TheRecursionLimitAbortsScriptsAndTellsTheDebuggerOnce) {
    EXPECT_EQ(runtime().recursionLimit(),
              runtime().player().isMaster() ? LegacyRuntime::kMainRecursionLimit : LegacyRuntime::kOtherRecursionLimit);
    // A small limit keeps the recursion short and lets the exact depth be checked.
    runtime().setRecursionLimit(5);
    int deepest = 0;
    ScriptObject* recursive = nullptr;
    // Captures by reference because the pointer is still null when the lambda is built; it is
    // filled in by this very assignment, before the first call reads it.
    recursive = native([&](NativeCallRecord& call) {
        deepest = std::max(deepest, runtime().nativeCallDepth());
        RCScriptAtom result;
        (void)call.runtime->callMethod(*recursive, *recursive, nullptr, 0, &result);
        result.release();
    });
    RCScriptAtom result;
    // The outermost call did run its function, so it answers true, even though scripts were
    // aborted further in.
    EXPECT_TRUE(runtime().callMethod(*recursive, *recursive, nullptr, 0, &result));
    // The native's body ran at depths up to 5; the call it made from there was refused before
    // reaching the body, so no greater depth was recorded.
    EXPECT_EQ(deepest, 5);
    EXPECT_TRUE(runtime().scriptsAborted());
    // One entry, although five nested calls unwind after the limit was hit.
    EXPECT_EQ(runtime().limitReports, (std::vector<int32_t>{1}));
    EXPECT_EQ(stack().top(), 0u);
    // Each level gives back its depth on the way out, also after an abort; otherwise later calls
    // would start nearer to the limit.
    EXPECT_EQ(runtime().nativeCallDepth(), 0);
}

// callMethod, callMethodByName and a getter read all take their result off the stack themselves,
// so the depth is 0 at the end without a pop in the test.
TEST_F(LegacyFunctionCallTest, TheHooksOtherCodeCallsGoThroughTheEntry) {
    ScriptObject* self = newObject();
    ScriptObject* adder = native([](NativeCallRecord& call) {
        call.result.makeInt(call.arg(0).integerValue() + call.arg(1).integerValue(), *call.runtime);
    });
    // In plain order, first argument first: the hook does the reversing that the stack needs, so
    // the adder sees 20 as arg(0) and 22 as arg(1).
    const ScriptAtom arguments[] = {integer(20), integer(22)};
    RCScriptAtom result;
    EXPECT_TRUE(runtime().callMethod(*self, *adder, arguments, 2, &result));
    EXPECT_EQ(result.integerValue(), 42);
    (void)self->setVariable(name("answer"), objectValue(recorder(integer(9))), 0);
    EXPECT_EQ(runtime().callMethodByName(*self, "answer").integerValue(), 9);
    EXPECT_TRUE(runtime().callMethodByName(*self, "missing").isUndefined());
    // A getter property reads through the same path.
    ASSERT_TRUE(self->addProperty(name("computed"), objectValue(recorder(integer(5))), ScriptAtom::null(), 0));
    RCScriptAtom read;
    ASSERT_TRUE(getMember(runtime(), *self, name("computed"), read, 0, nullptr));
    EXPECT_EQ(read.integerValue(), 5);
    EXPECT_EQ(stack().top(), 0u);
    result.release();
    read.release();
}

// broadcastMessage calls the object's own broadcastMessage method with the event name first and
// the arguments after it. The native below plays that method and passes the call on to each
// listener.
TEST_F(LegacyFunctionCallTest, BroadcastsReachListenersAndAnswerTrueOnlyForTrue) {
    // A broadcaster whose broadcastMessage calls the event's method of each listener in "_listeners".
    ScriptObject* broadcaster = newObject();
    ScriptObject* listeners = runtime().newArrayObject();
    (void)broadcaster->setVariable(name("_listeners"), objectValue(listeners), 0);
    ScriptObject* broadcast = native([listeners](NativeCallRecord& call) {
        bool anyTrue = false;
        LumioScriptStack& stack = *call.runtime->actionStack();
        for (int32_t i = 0; i < listeners->getLength(); ++i) {
            RCScriptAtom listener;
            listeners->getElement(i, listener);
            // Pushed from the last down to index 1, so the first event argument ends on top. Index
            // 0 is the event name and serves as the method name, hence the count argc - 1: with a
            // name and one argument, one value is pushed and 1 is passed.
            for (int32_t a = call.argc - 1; a >= 1; --a) stack.push(call.args[a]);
            (void)call.runtime->callFunction(listener.objectValue(), nullptr, call.args[0], call.argc - 1, false,
                                             nullptr, 0, LegacyCallKind::kPlain);
            // Popped for each listener, used or not, since every one of these calls leaves a value
            // that would otherwise lie beneath the next listener's arguments.
            const ScriptAtom answer = stack.pop();
            // The kind is checked first, so listener b's integer 1 does not count as true.
            anyTrue = anyTrue || (answer.kind() == ScriptAtom::Kind::kBoolean && answer.booleanValue());
            listener.release();
        }
        call.result = ScriptAtom::boolean(anyTrue);
    });
    (void)broadcaster->setVariable(name("broadcastMessage"), objectValue(broadcast), 0);

    std::vector<std::string> heard;
    auto listenerAnswering = [&](const char* label, ScriptAtom answer) {
        ScriptObject* listener = newObject();
        (void)listener->setVariable(name("onResize"), objectValue(native([&heard, label, answer](NativeCallRecord& call) {
                                        const ScriptAtom argument = call.arg(0);
                                        heard.push_back(std::string(label) + (argument.isNull() ? ":null" : ":value"));
                                        call.result = answer;
                                    })),
                                    0);
        listeners->push(objectValue(listener), 0);
    };
    listenerAnswering("a", ScriptAtom::undefined());
    listenerAnswering("b", integer(1));
    // The argument belongs to another sandbox.
    SecurityContext* running = runtime().currentSecurityContext();
    // An object belongs to the context that is running when it is made, so the contexts are
    // switched just for the next newObject and put back before the broadcast.
    runtime().setCurrentSecurityContext(standInContext(0x2000));
    runtime().setEffectiveSecurityContext(standInContext(0x2000));
    ScriptObject* sent = newObject();
    runtime().setCurrentSecurityContext(running);
    runtime().setEffectiveSecurityContext(nullptr);
    const ScriptAtom argument = objectValue(sent);
    EXPECT_FALSE(runtime().broadcastMessage(*broadcaster, "onResize", &argument, 1, false))
        << "a true-ish number is not true";
    // Added after the first broadcast, so that one reached a and b alone and answered false; the
    // second gets its true from c.
    listenerAnswering("c", ScriptAtom::boolean(true));
    EXPECT_EQ(heard, (std::vector<std::string>{"a:value", "b:value"}));
    heard.clear();
    // From here the runtime refuses access to this object, so the same argument that arrived as a
    // value before is replaced by null.
    runtime().refused = sent;
    EXPECT_TRUE(runtime().broadcastMessage(*broadcaster, "onResize", &argument, 1, false));
    EXPECT_EQ(heard, (std::vector<std::string>{"a:null", "b:null", "c:null"}))
        << "an object the running context may not touch arrives as null";
    EXPECT_EQ(stack().top(), 0u);
}

TEST_F(LegacyFunctionCallTest, AFlushGuardDropsQueuedActionsNobodyCanRunForVersion6AndLater) {
    auto registry = std::make_unique<TimelineRegistry>(gc());
    // The runtime keeps a bare pointer to a registry that the test owns, so it is set back to null
    // before the registry goes out of scope.
    runtime().registry = registry.get();
    static const uint8_t kCode[] = {0x07, 0x00};
    struct Case {
        int32_t version;
        bool keptQueued;
    };
    for (const Case c : {Case{5, true}, Case{6, false}}) {
        runtime().version = c.version;
        QueuedAction action;
        action.code = kCode;
        action.context = runtime().currentSecurityContext();
        registry->actionList(0).queueActions(action);
        { const ScriptFlushGuard guard(runtime()); }
        // The guard sits in its own braces so that its end, where the queue is dealt with, comes
        // before this check. Version 5 keeps the action and version 6 drops it.
        EXPECT_EQ(registry->actionList(0).head() != nullptr, c.keptQueued) << c.version;
        // Without this, the action kept by the version 5 case would still be queued and make the
        // version 6 case fail.
        registry->actionList(0).clear();
    }
    runtime().registry = nullptr;
}

// Which contexts a scope makes current and effective, from a running pair.
TEST_F(LegacyFunctionCallTest, ScopesEnterTheContentsContextOnlyWhereItChangesSomething) {
    SecurityTestHost host;
    SecurityContextTable table(host);
    auto movie = [&table](const char* url, int32_t version) {
        return table.contextForURL(UrlResolution(url), version, false, SecurityContextTable::kUseNetwork);
    };
    SecurityContext* a = movie("http://a.lan/m.lmv", 9);
    SecurityContext* b = movie("http://b.lan/m.lmv", 9);
    SecurityContext* old = movie("http://old.lan/m.lmv", 6);
    SecurityContext* copyOfA = &table.deriveContext(*a);
    SecurityContext* copyOfOld = &table.deriveContext(*old);
    SecurityContext* media = &table.contextForLoadedURL(UrlResolution("http://img.lan/a.png"), 9);
    // Each row gives the running pair, the context entered and the pair expected inside the scope.
    // Entering b from a replaces both; null, or the image's context over a running a, changes
    // nothing, though that image context is taken when none is running. A derived copy of a
    // changes nothing while a runs, but a copy of the version 6 context becomes current while the
    // effective one stays.
    const struct {
        SecurityContext* current;
        SecurityContext* effective;
        SecurityContext* entered;
        SecurityContext* nowCurrent;
        SecurityContext* nowEffective;
    } cases[] = {
        {a, b, nullptr, a, b},
        {a, b, a, a, b},
        {a, a, b, b, b},
        {a, a, media, a, a},
        {nullptr, nullptr, media, media, media},
        {a, a, copyOfA, a, a},
        {old, old, copyOfOld, copyOfOld, old},
        {b, b, copyOfA, copyOfA, copyOfA},
    };
    SecurityContext* running = runtime().currentSecurityContext();
    SecurityContext* runningEffective = runtime().effectiveSecurityContext();
    for (const auto& c : cases) {
        runtime().setCurrentSecurityContext(c.current);
        runtime().setEffectiveSecurityContext(c.effective);
        {
            // The inner braces end the scope before the last two checks, which ask for the exact
            // earlier pair, also where it was null or its two halves differed.
            const SecurityContextScope scope(runtime(), c.entered);
            EXPECT_EQ(runtime().currentSecurityContext(), c.nowCurrent);
            EXPECT_EQ(runtime().effectiveSecurityContext(), c.nowEffective);
        }
        EXPECT_EQ(runtime().currentSecurityContext(), c.current);
        EXPECT_EQ(runtime().effectiveSecurityContext(), c.effective);
    }
    // Put back so that the runtime does not go on pointing at contexts from the table, which is
    // local to this test.
    runtime().setCurrentSecurityContext(running);
    runtime().setEffectiveSecurityContext(runningEffective);
}

}  // namespace
}  // namespace lumio::testing
