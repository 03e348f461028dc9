/*
 * Runs the native methods of script objects, functions, Number and Boolean objects the way a
 * script reaches them. callNative builds a native function from a class id and a method number,
 * pushes the arguments on the script stack, makes the call and pops the single value it leaves; a
 * few tests call the runtime or the conversion helpers directly. The tests check the answer and
 * often the state left behind on the object or the runtime. The steps of a test share one runtime,
 * so fields such as version, global and refused are set before the step that depends on them and
 * put back where later steps need the old value.
 */
#include "player/legacy/natives/LegacyObjectNatives.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObjectKind.h"
#include "tests/player/legacy/LegacyCallFixture.h"

namespace lumio {
namespace {

// Method numbers count within a class id: method 2 of the Number id and method 2 of the Boolean id
// are different functions, so a method number means nothing without its id.
constexpr uint32_t kObjectNativeClass = 101;
constexpr uint32_t kNumberNativeClass = 106;
constexpr uint32_t kBooleanNativeClass = 107;
using ObjectMethod = LegacyObjectMethod;

// Each test drives the natives through these helpers, which check the stack balance of every call
// on the way. Values are made in the fixture's runtime and belong to its collector.
class LegacyObjectNativesTest : public testing::LegacyCallFixture {
protected:
    // Calls the native method on self with the arguments as a script would; answers what it pushed.
    ScriptAtom callNative(uint32_t classId, int32_t method, ScriptAtom self, std::initializer_list<ScriptAtom> args,
                          bool constructing = false) {
        ScriptAtom function;
        EXPECT_TRUE(runtime().makeNativeFunction(classId, static_cast<uint32_t>(method), constructing, &function));
        // Read before the arguments are pushed, so that the check after the call covers them too.
        // With two arguments on an empty stack the top goes from 0 to 2 and must be 1 afterwards:
        // arguments gone, one answer left. A native that answers nothing still has to leave
        // undefined there.
        const uint32_t below = stack().top();
        pushArguments(args);
        // The constructing flag goes both into the function made above and into the call, so a
        // method sees the same mode from either side.
        EXPECT_TRUE(runtime().callNativeFunction(*function.objectValue(), stack(), static_cast<int32_t>(args.size()),
                                                 self, constructing, nullptr));
        EXPECT_EQ(stack().top(), below + 1);
        return stack().pop().unwrapped();
    }
    // Always a plain call, never one with new; the tests of construction use callNative with its
    // last argument set.
    ScriptAtom object(ObjectMethod method, ScriptAtom self, std::initializer_list<ScriptAtom> args) {
        return callNative(kObjectNativeClass, static_cast<int32_t>(method), self, args);
    }
    ScriptAtom text(const char* utf8) {
        ScriptAtom atom;
        atom.makeString(runtime(), utf8, 10);
        return atom;
    }
    ScriptAtom number(double value) {
        ScriptAtom atom;
        atom.makeNumber(runtime(), value);
        return atom;
    }
    std::string textOf(ScriptAtom value) {
        // The caller owns the bytes that atomToString returns. They are copied into the result
        // before systemFree gives them back to the allocator they came from.
        char* bytes = atomToString(runtime(), value);
        std::string result = bytes;
        pelgc::systemFree(bytes);
        return result;
    }
    // An object that records, into log, each call of its method "name" and the first argument.
    ScriptObject* listener(const char* method, std::string* log, const char* tag) {
        ScriptObject* self = newObject();
        // The function keeps the log and tag pointers, not copies, so the string behind log must
        // outlive every call of the listener. Only the first argument is written: two arguments
        // "old" and "new" log as "tag(old);", and no argument logs as "tag();".
        ScriptObject* function = native([this, log, tag](NativeCallRecord& call) {
            *log += std::string(tag) + "(" + (call.argc > 0 ? textOf(call.args[0]) : std::string()) + ");";
        });
        (void)self->setVariable(name(method), objectValue(function), 0);
        return self;
    }
    ScriptObject* newArray(std::initializer_list<ScriptAtom> values) {
        ScriptObject* array = runtime().newArrayObject();
        for (const ScriptAtom value : values) array->push(value, 0);
        return array;
    }
};

TEST_F(LegacyObjectNativesTest, TextValueOwnPropertyEnumerableAndPrototypeTests) {
    ScriptObject* self = newObject();
    ScriptObject* function = native([](NativeCallRecord&) {});
    EXPECT_EQ(textOf(object(ObjectMethod::kToString, objectValue(self), {})), "[object Object]");
    EXPECT_EQ(textOf(object(ObjectMethod::kToString, objectValue(function), {})), "[type Function]");
    // valueOf hands back its this unchanged, even when that is a plain integer and not an object.
    EXPECT_EQ(object(ObjectMethod::kValueOf, integer(5), {}), integer(5));

    (void)self->setVariable(name("shown"), integer(1), 0);
    (void)self->setVariable(name("hidden"), integer(1), kDontEnum);
    // kSystemSet marks a property set by the player and not by script, which is what the
    // own-property test looks at.
    ScriptVariable* byPlayer = self->addSlot(name("byPlayer"), kSystemSet);
    ASSERT_NE(byPlayer, nullptr);
    // The two questions are independent: "hidden" is own but not enumerable, "byPlayer" is
    // enumerable but not own. A property that does not exist answers false to both.
    const struct {
        const char* property;
        bool own;
        bool enumerable;
    } cases[] = {{"shown", true, true}, {"hidden", true, false}, {"byPlayer", false, true}, {"absent", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(object(ObjectMethod::kHasOwnProperty, objectValue(self), {text(c.property)}),
                  ScriptAtom::boolean(c.own))
            << c.property;
        EXPECT_EQ(object(ObjectMethod::kIsPropertyEnumerable, objectValue(self), {text(c.property)}),
                  ScriptAtom::boolean(c.enumerable))
            << c.property;
    }
    // Once script assigns it, the player's property is the object's own.
    (void)self->setVariable(name("byPlayer"), integer(2), 0);
    EXPECT_EQ(object(ObjectMethod::kHasOwnProperty, objectValue(self), {text("byPlayer")}), ScriptAtom::boolean(true));
    // Without an argument the answer is false, not undefined; undefined is kept for a this that is
    // no object, as the last check of the test shows.
    EXPECT_EQ(object(ObjectMethod::kHasOwnProperty, objectValue(self), {}), ScriptAtom::boolean(false));

    // isPrototypeOf walks from the argument's prototype, not the argument itself.
    ScriptObject* base = newObject();
    ScriptObject* middle = newObject();
    ScriptObject* leaf = newObject();
    (void)middle->setPrototype(objectValue(base), 0);
    (void)leaf->setPrototype(objectValue(middle), 0);
    // Found on the second step of the walk: the prototype of leaf is middle, whose prototype is
    // base.
    EXPECT_EQ(object(ObjectMethod::kIsPrototypeOf, objectValue(base), {objectValue(leaf)}), ScriptAtom::boolean(true));
    EXPECT_EQ(object(ObjectMethod::kIsPrototypeOf, objectValue(leaf), {objectValue(leaf)}), ScriptAtom::boolean(false));
    // A number as argument gives the walk no object to start from, so the answer is false.
    EXPECT_EQ(object(ObjectMethod::kIsPrototypeOf, objectValue(base), {integer(3)}), ScriptAtom::boolean(false));
    // A cycle of prototypes ends the walk.
    ScriptObject* loopA = newObject();
    ScriptObject* loopB = newObject();
    (void)loopA->setPrototype(objectValue(loopB), 0);
    (void)loopB->setPrototype(objectValue(loopA), 0);
    // The walk goes from loopA to loopB and back to loopA without meeting base, so it must notice
    // the cycle or it would never return.
    EXPECT_EQ(object(ObjectMethod::kIsPrototypeOf, objectValue(base), {objectValue(loopA)}),
              ScriptAtom::boolean(false));
    // The cycle does not hide a real match: the prototype of loopB is loopA, found on the first
    // step.
    EXPECT_EQ(object(ObjectMethod::kIsPrototypeOf, objectValue(loopA), {objectValue(loopB)}),
              ScriptAtom::boolean(true));
    // A this that is no object answers nothing.
    EXPECT_TRUE(object(ObjectMethod::kHasOwnProperty, ScriptAtom::undefined(), {text("x")}).isUndefined());
}

TEST_F(LegacyObjectNativesTest, WatchUnwatchAndAddPropertyThroughTheNatives) {
    ScriptObject* self = newObject();
    std::string seen;
    // A watch callback gets the property name, the old value, the new value and the data given to
    // watch, in that order. Its result is what gets stored, so answering 42 makes the replacement
    // visible.
    ScriptObject* callback = native([this, &seen](NativeCallRecord& call) {
        seen += textOf(call.arg(0)) + ":" + textOf(call.arg(1)) + "->" + textOf(call.arg(2)) + "/" +
                textOf(call.arg(3)) + ";";
        call.result = integer(42);
    });
    EXPECT_EQ(object(ObjectMethod::kWatch, objectValue(self), {text("x"), objectValue(callback), text("data")}),
              ScriptAtom::boolean(true));
    (void)self->setVariable(name("x"), integer(1), 0);
    // The assignment wrote 1, but the callback's answer took its place.
    EXPECT_EQ(slotValue(*self, "x"), integer(42));
    // The old value reads as undefined because x did not exist yet: a name can be watched before
    // it has a property.
    EXPECT_EQ(seen, "x:undefined->1/data;");
    EXPECT_EQ(object(ObjectMethod::kUnwatch, objectValue(self), {text("x")}), ScriptAtom::boolean(true));
    (void)self->setVariable(name("x"), integer(5), 0);
    // With the watch gone, the assigned 5 arrives as it is instead of turning into 42.
    EXPECT_EQ(slotValue(*self, "x"), integer(5));
    // Too few arguments, or a callback that is no function, watch nothing.
    EXPECT_EQ(object(ObjectMethod::kWatch, objectValue(self), {text("y")}), ScriptAtom::boolean(false));
    EXPECT_EQ(object(ObjectMethod::kWatch, objectValue(self), {text("y"), integer(3)}), ScriptAtom::boolean(false));

    // Written by the setter below through a reference, so the test can see which value an
    // assignment handed over.
    int32_t stored = 0;
    ScriptObject* getter = native([this](NativeCallRecord& call) { call.result = integer(7); });
    ScriptObject* setter =
        native([this, &stored](NativeCallRecord& call) { stored = atomToInt(runtime(), call.arg(0)); });
    EXPECT_EQ(
        object(ObjectMethod::kAddProperty, objectValue(self), {text("p"), objectValue(getter), objectValue(setter)}),
        ScriptAtom::boolean(true));
    RCScriptAtom read;
    // The read goes through the member lookup and not straight to the slot, because only the
    // lookup runs the getter. The answer 7 exists nowhere but in that getter.
    ASSERT_TRUE(getMemberByMovieCase(runtime(), *self, name("p"), read, 0, nullptr));
    EXPECT_EQ(read.unwrapped(), integer(7));
    (void)self->setVariable(name("p"), integer(3), 0);
    // The assignment called the setter with 3.
    EXPECT_EQ(stored, 3);
    // A getter without a setter argument is refused, so a property cannot be added with two
    // arguments alone.
    EXPECT_EQ(object(ObjectMethod::kAddProperty, objectValue(self), {text("q"), objectValue(getter)}),
              ScriptAtom::boolean(false));
}

TEST_F(LegacyObjectNativesTest, WatchedNamesCompareWithTheirCaseFromVersion7) {
    for (const int32_t version : {6, 7}) {
        // Version and case rule are separate fields of the runtime. Setting one does not change
        // the other, so the test sets them as a pair.
        runtime().version = version;
        runtime().caseSensitive = version >= 7;
        ScriptObject* self = newObject();
        int calls = 0;
        ScriptObject* callback = native([&calls](NativeCallRecord& call) {
            ++calls;
            // Passes the new value through, so the watch counts calls without changing what is
            // stored.
            call.result = call.arg(2);
        });
        ASSERT_EQ(object(ObjectMethod::kWatch, objectValue(self), {text("Speed"), objectValue(callback)}),
                  ScriptAtom::boolean(true));
        (void)self->setVariable(name("speed"), integer(1), 0);
        // The watch is on "Speed" and the assignment goes to "speed". Version 6 treats them as one
        // name and calls back once; version 7 sees two names and does not call.
        EXPECT_EQ(calls, version >= 7 ? 0 : 1) << "version " << version;
    }
}

TEST_F(LegacyObjectNativesTest, RegisterClassNeedsAFunctionOrNullAndASecurityContext) {
    ScriptObject* first = native([](NativeCallRecord&) {});
    ScriptObject* second = native([](NativeCallRecord&) {});
    // The call has undefined as its this: registration works from its two arguments and the
    // current security context.
    const auto registerAs = [this](const char* className, ScriptAtom classValue) {
        return object(ObjectMethod::kRegisterClass, ScriptAtom::undefined(), {text(className), classValue});
    };
    EXPECT_EQ(registerAs("Point", objectValue(first)), ScriptAtom::boolean(true));
    EXPECT_EQ(runtime().findRegisteredClass("Point"), first);
    // The registry can be asked in both directions, by name for the class function and by function
    // for the name. Registration also leaves the name on the function as its debug name.
    EXPECT_EQ(runtime().registeredClassName(*first), name("Point"));
    EXPECT_STREQ(first->auxiliaryData().debugName, "Point");
    // A plain object is no class: nothing registered, the earlier entry kept.
    EXPECT_EQ(registerAs("Point", objectValue(newObject())), ScriptAtom::boolean(false));
    EXPECT_EQ(runtime().findRegisteredClass("Point"), first);
    // A second class replaces the first, which is registered under no name any more.
    EXPECT_EQ(registerAs("Point", objectValue(second)), ScriptAtom::boolean(true));
    EXPECT_EQ(runtime().findRegisteredClass("Point"), second);
    // The reverse entry has to go with the replaced class; otherwise first would still claim a
    // name that now leads to second.
    EXPECT_TRUE(runtime().registeredClassName(*first).isUndefined());
    // Another security context keeps its own registry.
    auto* other = testing::standInContext(0x2000);
    // Kept so that the context can be put back before null is registered below; under the other
    // context that call would not reach the "Point" entry made here.
    SecurityContext* own = runtime().currentSecurityContext();
    runtime().setCurrentSecurityContext(other);
    EXPECT_EQ(runtime().findRegisteredClass("Point"), nullptr);
    runtime().setCurrentSecurityContext(own);
    // Null removes the entry.
    EXPECT_EQ(registerAs("Point", ScriptAtom::null()), ScriptAtom::boolean(true));
    EXPECT_EQ(runtime().findRegisteredClass("Point"), nullptr);
    // Without a current security context nothing is registered.
    runtime().setCurrentSecurityContext(nullptr);
    // The same arguments succeeded at the start of the test, so the false comes from the missing
    // context alone.
    EXPECT_EQ(registerAs("Point", objectValue(first)), ScriptAtom::boolean(false));
}

TEST_F(LegacyObjectNativesTest, RegisteredNamesIgnoreCaseBeforeVersion7) {
    ScriptObject* classFunction = native([](NativeCallRecord&) {});
    struct Case {
        bool caseSensitive;
        bool foundByOtherCase;
    };
    // When case is ignored, "POINT" finds the class and registering null under "point" removes it.
    // When case counts, "POINT" finds nothing and the entry "Point" outlives the null registered
    // under "point".
    for (const Case& each : {Case{false, true}, Case{true, false}}) {
        runtime().caseSensitive = each.caseSensitive;
        EXPECT_TRUE(runtime().registerClass("Point", classFunction));
        EXPECT_EQ(runtime().findRegisteredClass("POINT") == classFunction, each.foundByOtherCase);
        // Registering null under the other case removes the entry only when names ignore case.
        EXPECT_TRUE(runtime().registerClass("point", nullptr));
        EXPECT_EQ(runtime().findRegisteredClass("Point") == nullptr, each.foundByOtherCase);
        // Leaves no entry for the next round. In the first round the entry is already gone, which
        // shows that registering null for an unknown name still answers true.
        EXPECT_TRUE(runtime().registerClass("Point", nullptr));
    }
}

TEST_F(LegacyObjectNativesTest, ObjectConstructorConvertsOrMakesAPlainObject) {
    ScriptObject* given = newObject();
    // Called as a function, the constructor answers an object argument with that same object, not
    // a copy.
    EXPECT_EQ(object(ObjectMethod::kConstructor, ScriptAtom::undefined(), {objectValue(given)}), objectValue(given));
    // Null cannot be turned into an object, so a new one is made; the checks below tell it from
    // given.
    const ScriptAtom made = object(ObjectMethod::kConstructor, ScriptAtom::undefined(), {ScriptAtom::null()});
    ASSERT_NE(NativeCallRecord::objectOfValue(made), nullptr);
    EXPECT_NE(NativeCallRecord::objectOfValue(made), given);
    // With new: the argument replaces the constructed object; without one the new object stays.
    ScriptObject* fresh = newObject();
    // With new, the object under construction comes in as this, and the answer decides which
    // object the expression yields.
    EXPECT_EQ(callNative(kObjectNativeClass, 9, objectValue(fresh), {objectValue(given)}, true), objectValue(given));
    EXPECT_EQ(callNative(kObjectNativeClass, 9, objectValue(fresh), {}, true), objectValue(fresh));
}

TEST_F(LegacyObjectNativesTest, CallAndApplyPassThisAndArguments) {
    ScriptObject* thisArg = newObject();
    ScriptObject* seenThis = nullptr;
    std::string seenArgs;
    ScriptObject* function = native([&](NativeCallRecord& call) {
        seenThis = call.thisObject();
        // Emptied on each call, so that every check sees the arguments of its own call only.
        seenArgs.clear();
        for (int32_t i = 0; i < call.argc; ++i) seenArgs += textOf(call.args[i]) + ",";
        // Answering the argument count lets the value that comes back through call or apply tell
        // how many arguments arrived.
        call.result = integer(call.argc);
    });
    // Three arguments go in and the function sees two: the first one becomes its this.
    EXPECT_EQ(object(ObjectMethod::kCall, objectValue(function), {objectValue(thisArg), integer(1), text("two")}),
              integer(2));
    EXPECT_EQ(seenThis, thisArg);
    EXPECT_EQ(seenArgs, "1,two,");
    // Apply spreads the array, so the three elements arrive as three arguments in index order.
    EXPECT_EQ(object(ObjectMethod::kApply, objectValue(function),
                     {objectValue(thisArg), objectValue(newArray({integer(3), integer(4), integer(5)}))}),
              integer(3));
    EXPECT_EQ(seenArgs, "3,4,5,");
    // A second argument that is no array passes nothing.
    EXPECT_EQ(object(ObjectMethod::kApply, objectValue(function), {objectValue(thisArg), integer(9)}), integer(0));
    // Without a this object the global object stands in.
    ScriptObject* global = newObject();
    runtime().global = global;
    // With no argument at all there is still a call, with zero arguments and the global object as
    // this.
    EXPECT_EQ(object(ObjectMethod::kCall, objectValue(function), {}), integer(0));
    EXPECT_EQ(seenThis, global);
    // A this object the script may not touch: nothing is called.
    runtime().refused = global;
    // Still holds global from the call before, so it is cleared first; if it stays null, the
    // function did not run.
    seenThis = nullptr;
    EXPECT_TRUE(object(ObjectMethod::kCall, objectValue(function), {}).isUndefined());
    EXPECT_EQ(seenThis, nullptr);
    // Access is given back before the last check, so that its undefined answer comes from the this
    // that is no function and not from the refusal.
    runtime().refused = nullptr;
    runtime().global = nullptr;
    // A this that is no function calls nothing.
    EXPECT_TRUE(object(ObjectMethod::kCall, objectValue(newObject()), {objectValue(newObject())}).isUndefined());
}

TEST_F(LegacyObjectNativesTest, BroadcastSkipsNonObjectsAndReadsTheLiveArrayBeforeVersion7) {
    for (const int32_t version : {6, 7}) {
        runtime().version = version;
        std::string log;
        ScriptObject* broadcaster = newObject();
        // Made before the broadcast but not put in the array; the first listener adds it while the
        // broadcast is running.
        ScriptObject* late = listener("onEvent", &log, "late");
        // A number in the array is skipped, not wrapped into an object with the method.
        runtime().constructed = listener("onEvent", &log, "wrapped");
        ScriptObject* listeners = newArray({integer(5)});
        // The first listener adds another one while it is called.
        ScriptObject* first = newObject();
        // Takes listeners and late by value and the log by reference. The log is local to the
        // round, and so is the broadcast that calls this function.
        ScriptObject* adding = native([&, listeners, late](NativeCallRecord& call) {
            log += "first(" + textOf(call.arg(0)) + ");";
            listeners->push(objectValue(late), 0);
        });
        (void)first->setVariable(name("onEvent"), objectValue(adding), 0);
        listeners->push(objectValue(first), 0);
        (void)broadcaster->setVariable(name("_listeners"), objectValue(listeners), 0);

        EXPECT_EQ(object(ObjectMethod::kBroadcastMessage, objectValue(broadcaster), {text("onEvent"), text("hi")}),
                  ScriptAtom::boolean(true));
        // The array starts as 5, first. Version 6 rereads it after the first call, finds late at
        // index 2 and calls it; version 7 works on a copy of the two values taken before any call.
        // A "wrapped(hi);" in either log would mean the number had been turned into an object.
        EXPECT_EQ(log, version < 7 ? "first(hi);late(hi);" : "first(hi);") << "version " << version;
    }
    runtime().constructed = nullptr;
    // No listener object in the array: nothing answered.
    ScriptObject* quiet = newObject();
    (void)quiet->setVariable(name("_listeners"), objectValue(newArray({integer(1), text("x")})), 0);
    EXPECT_TRUE(object(ObjectMethod::kBroadcastMessage, objectValue(quiet), {text("onEvent")}).isUndefined());
    // Without an event name there is nothing to call, and the answer is the same undefined as for
    // an array without listener objects.
    EXPECT_TRUE(object(ObjectMethod::kBroadcastMessage, objectValue(quiet), {}).isUndefined());
}

// The copy of the listeners is a root: a listener that empties the array and lets a collection run
// leaves the others alive for their call.
TEST_F(LegacyObjectNativesTest, CopiedListenersSurviveACollectionDuringTheBroadcast) {
    // Version 7 is the one that broadcasts from a copy; earlier versions read the live array,
    // which this test empties.
    runtime().version = 7;
    std::string log;
    ScriptObject* listeners = newArray({});
    ScriptObject* emptying = newObject();
    (void)emptying->setVariable(name("onEvent"), objectValue(native([&, listeners](NativeCallRecord&) {
                                    // Takes away the array's references, which leaves the
                                    // broadcast's copy as the holder of the remaining listeners.
                                    // The collection and the reaping then run at once, in the
                                    // middle of the broadcast.
                                    listeners->setLength(0, false);
                                    gc().collect();
                                    gc().reap(false);
                                })),
                                0);
    // Has to be first in the array, so that the collection happens before the other two listeners
    // are called.
    listeners->push(objectValue(emptying), 0);
    for (const char* tag : {"second", "third"}) listeners->push(objectValue(listener("onEvent", &log, tag)), 0);
    ScriptObject* broadcaster = newObject();
    (void)broadcaster->setVariable(name("_listeners"), objectValue(listeners), 0);
    // The count before the broadcast. An equal count afterwards shows that no object was destroyed
    // during it, beyond the calls having reached their listeners.
    const int gone = runtime().objectsGone;
    EXPECT_EQ(object(ObjectMethod::kBroadcastMessage, objectValue(broadcaster), {text("onEvent"), text("hi")}),
              ScriptAtom::boolean(true));
    EXPECT_EQ(log, "second(hi);third(hi);");
    EXPECT_EQ(runtime().objectsGone, gone);
}

// A length the script made up copies at most 65535 values, for apply and for broadcasts.
TEST_F(LegacyObjectNativesTest, MadeUpLengthsCopyABoundedNumberOfValues) {
    // A plain object with a length and no elements. Apply and broadcasts read it like an array, so
    // the length alone decides how many values are copied.
    ScriptObject* huge = newObject();
    (void)huge->setVariable(name("length"), integer(2147483647), 0);
    // Answers its argument count, which makes the limit visible: 2147483647 is asked for and 65535
    // arguments arrive.
    ScriptObject* function = native([this](NativeCallRecord& call) { call.result = integer(call.argc); });
    EXPECT_EQ(object(ObjectMethod::kApply, objectValue(function), {ScriptAtom::null(), objectValue(huge)}),
              integer(65535));
    for (const int32_t version : {6, 7}) {
        runtime().version = version;
        ScriptObject* broadcaster = newObject();
        (void)broadcaster->setVariable(name("_listeners"), objectValue(huge), 0);
        // None of the copied values is an object, so no listener is called and the answer is
        // undefined. The point is that both ways of reading the array come to an end.
        EXPECT_TRUE(object(ObjectMethod::kBroadcastMessage, objectValue(broadcaster), {text("onEvent")}).isUndefined())
            << "version " << version;
    }
}

TEST_F(LegacyObjectNativesTest, PlayerBroadcastsReachListenersThroughTheBroadcasterMethod) {
    std::string log;
    ScriptObject* broadcaster = newObject();
    ScriptAtom method;
    // The runtime's own broadcast looks up a broadcastMessage method on the object, so the native
    // is stored there under that name.
    ASSERT_TRUE(runtime().makeNativeFunction(kObjectNativeClass, static_cast<uint32_t>(ObjectMethod::kBroadcastMessage),
                                             false, &method));
    (void)broadcaster->setVariable(name("broadcastMessage"), method, 0);
    (void)broadcaster->setVariable(name("_listeners"),
                                   objectValue(newArray({objectValue(listener("onSetFocus", &log, "heard"))})), 0);
    const ScriptAtom arguments[] = {text("old"), text("new")};
    EXPECT_TRUE(runtime().broadcastMessage(*broadcaster, "onSetFocus", arguments, 2, false));
    // Both arguments are sent, but the listener writes down the first one only.
    EXPECT_EQ(log, "heard(old);");
    // This call does not go through callNative, so the stack is checked here: the event name, the
    // arguments and the method's answer are all gone.
    EXPECT_EQ(stack().top(), 0u);
}

TEST_F(LegacyObjectNativesTest, NumberObjectsHoldTheirValueAndWriteItInARadix) {
    // In the Number class method 2 constructs or converts, 0 reads the value back and 1 writes it
    // as text. Without new, method 2 converts its argument, and no argument gives 0.
    EXPECT_EQ(callNative(kNumberNativeClass, 2, ScriptAtom::undefined(), {}), integer(0));
    EXPECT_EQ(callNative(kNumberNativeClass, 2, ScriptAtom::undefined(), {text("12")}), integer(12));
    ScriptObject* self = newObject();
    callNative(kNumberNativeClass, 2, objectValue(self), {number(255.9)}, true);
    EXPECT_EQ(self->kind(), ScriptObjectKind::kNumber);
    // One instance for the one construction; the two conversions above made none.
    EXPECT_EQ(runtime().nativeInstancesCreated, 1);
    EXPECT_EQ(atomToNumber(runtime(), callNative(kNumberNativeClass, 0, objectValue(self), {})), 255.9);
    // A radix from 2 to 36 other than 10 drops the fraction: 255.9 becomes 255, which is "ff" in
    // 16, eight ones in 2 and "73" in 36 (7 x 36 + 3). Radix 10, no radix and the out-of-range 1
    // and 37 write the number in decimal with its fraction.
    const struct {
        double radix;  // NaN: no argument
        const char* text;
    } radixes[] = {{16, "ff"},    {std::numeric_limits<double>::quiet_NaN(), "255.9"},
                   {37, "255.9"}, {1, "255.9"},
                   {10, "255.9"}, {2, "11111111"},
                   {36, "73"}};
    for (const auto& r : radixes) {
        // NaN equals nothing, itself included, so the marker for a missing argument has to be
        // found with isnan.
        const ScriptAtom result = std::isnan(r.radix)
                                      ? callNative(kNumberNativeClass, 1, objectValue(self), {})
                                      : callNative(kNumberNativeClass, 1, objectValue(self), {number(r.radix)});
        EXPECT_EQ(textOf(result), r.text) << r.radix;
    }
    ScriptObject* minusOne = newObject();
    callNative(kNumberNativeClass, 2, objectValue(minusOne), {integer(-1)}, true);
    // A negative value is written as a minus sign and its magnitude, not as the bit pattern of a
    // 32-bit integer.
    EXPECT_EQ(textOf(callNative(kNumberNativeClass, 1, objectValue(minusOne), {integer(16)})), "-1");
    ScriptObject* large = newObject();
    callNative(kNumberNativeClass, 2, objectValue(large), {number(3e10)}, true);
    // 3e10 does not fit an int32, so the value is held at 2147483647 before it is written, and
    // that is 31 ones in binary.
    EXPECT_EQ(textOf(callNative(kNumberNativeClass, 1, objectValue(large), {integer(2)})), std::string(31, '1'));
    // Methods on another kind of object, and construction over a non-plain object, do nothing.
    EXPECT_TRUE(callNative(kNumberNativeClass, 0, objectValue(newObject()), {}).isUndefined());
    ScriptObject* array = newArray({});
    callNative(kNumberNativeClass, 2, objectValue(array), {integer(3)}, true);
    // Construction over an array leaves it an array; turning it into a Number would take away the
    // kind its own methods depend on.
    EXPECT_EQ(array->kind(), ScriptObjectKind::kArray);
}

TEST_F(LegacyObjectNativesTest, BooleanObjectsHoldTheirTruthValue) {
    // Converting without an argument gives undefined here, where the Number class gives 0.
    EXPECT_TRUE(callNative(kBooleanNativeClass, 2, ScriptAtom::undefined(), {}).isUndefined());
    EXPECT_EQ(callNative(kBooleanNativeClass, 2, ScriptAtom::undefined(), {text("x")}), ScriptAtom::boolean(true));
    for (const bool value : {false, true}) {
        ScriptObject* self = newObject();
        callNative(kBooleanNativeClass, 2, objectValue(self), {ScriptAtom::boolean(value)}, true);
        EXPECT_EQ(self->kind(), ScriptObjectKind::kBoolean);
        EXPECT_EQ(callNative(kBooleanNativeClass, 0, objectValue(self), {}), ScriptAtom::boolean(value));
        EXPECT_EQ(textOf(callNative(kBooleanNativeClass, 1, objectValue(self), {})), value ? "true" : "false");
    }
    EXPECT_TRUE(callNative(kBooleanNativeClass, 1, objectValue(newObject()), {}).isUndefined());
}

TEST_F(LegacyObjectNativesTest, NumberArgumentHelpersRoundHalvesAwayFromZero) {
    // NaN and infinity count as 0, and 3e10 rounds to the largest int32. The last two rows catch
    // rounding done by adding a half: 0.49999999999999994 + 0.5 is exactly 1.0 in double
    // arithmetic, so that way would answer 1 instead of 0.
    const struct {
        double value;
        double finite;
        int32_t rounded;
    } cases[] = {{2.5, 2.5, 3},
                 {-2.5, -2.5, -3},
                 {1.4, 1.4, 1},
                 {-1.6, -1.6, -2},
                 {std::numeric_limits<double>::quiet_NaN(), 0, 0},
                 {std::numeric_limits<double>::infinity(), 0, 0},
                 {3e10, 3e10, 2147483647},
                 {0.49999999999999994, 0.49999999999999994, 0},
                 {-0.49999999999999994, -0.49999999999999994, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(toFiniteNumberArg(runtime(), number(c.value)), c.finite) << c.value;
        EXPECT_EQ(toRoundedIntArg(runtime(), number(c.value)), c.rounded) << c.value;
    }
}

}  // namespace
}  // namespace lumio
