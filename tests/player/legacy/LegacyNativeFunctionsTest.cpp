/*
 * Native functions are made from a class id and a method number, then called with their arguments
 * on a value stack. The functions come from makeNativeFunction directly or from the ASnative and
 * ASconstructor factories on the global object, and calls run through callNativeFunction. Where
 * the call itself is under test, a recording dispatcher copies its record into a file-wide
 * variable, which the test reads once the call is over. SetUp clears that record and adds the
 * Object and Function classes, whose prototypes the made functions and their prototype objects are
 * expected to link to.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include "platform/gc/GC.h"
#include "player/legacy/LegacyDate.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/natives/LegacyNativeClassTable.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/legacy/natives/NativeFunctionFactory.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"

namespace lumio {
namespace {

// What the recording dispatcher saw of its last call.
struct SeenCall {
    // Counts over the whole test rather than for one call, so a refused call shows as an unchanged
    // count.
    int calls = 0;
    int32_t argc = 0;
    // A copy that can be compared after the call is over. It lies on the heap, where reaps do not
    // look for values, so it does not keep an argument object alive.
    std::vector<ScriptAtom> args;
    bool constructing = false;
    ScriptAtom thisValue;
    int64_t methodIndex = 0;
    ScriptObject* callee = nullptr;
    ScriptThread* thread = nullptr;
    // Read from inside the dispatcher: 1 for an outermost call, though the runtime is back at 0
    // once the call returns.
    int32_t depth = 0;
    // Run inside the call.
    void (*during)(NativeCallRecord*) = nullptr;
};
// File-wide because a dispatcher receives nothing but the call record.
SeenCall seen;

// Records the call and answers its first argument.
void recordingDispatcher(NativeCallRecord* call) {
    ++seen.calls;
    seen.argc = call->argc;
    seen.args.assign(call->args, call->args + call->argc);
    seen.constructing = call->constructing;
    seen.thisValue = call->thisValue;
    seen.methodIndex = call->methodIndex;
    seen.callee = call->callee;
    seen.thread = call->thread;
    seen.depth = call->runtime->nativeCallDepth();
    // Runs after the fields are stored, so a hook that throws still leaves a full record, but no
    // result is set then.
    if (seen.during != nullptr) seen.during(call);
    call->result = call->arg(0);
}

class LegacyNativeFunctionsTest : public testing::LegacyRuntimeFixture {
protected:
    void SetUp() override {
        LegacyRuntimeFixture::SetUp();
        stack_ = std::make_unique<LumioScriptStack>(&gc());
        // The record outlives a test, and a hook left in it would run inside the next test's
        // calls.
        seen = SeenCall{};
        objectClass_ = addGlobalClass("Object");
        functionClass_ = addGlobalClass("Function");
        global_ = runtime().global;
        installNativeFunctionFactories(*global_);
    }
    void TearDown() override {
        // The stack was built on the runtime's collector, so it goes before the base fixture is
        // torn down.
        stack_.reset();
        LegacyRuntimeFixture::TearDown();
    }
    [[nodiscard]] ScriptAtom value(ScriptObject* object) {
        ScriptAtom atom;
        atom.makeObject(object);
        return atom;
    }
    [[nodiscard]] ScriptAtom number(double n) {
        ScriptAtom atom;
        atom.makeNumber(runtime(), n);
        return atom;
    }
    [[nodiscard]] ScriptAtom string(const char* text) {
        ScriptAtom atom;
        atom.makeString(runtime(), text, 10);
        return atom;
    }
    // An own property's value (undefined when absent) and attributes.
    [[nodiscard]] ScriptAtom own(ScriptObject* object, const char* property) {
        ScriptVariable* slot = object->findSlotExact(name(property));
        return slot != nullptr ? slot->value.unwrapped() : ScriptAtom::undefined();
    }
    // An absent property answers 0xffff, so it shows as a failed comparison instead of a null
    // dereference.
    [[nodiscard]] uint16_t flagsOf(ScriptObject* object, const char* property) {
        ScriptVariable* slot = object->findSlotExact(name(property));
        return slot != nullptr ? slot->getFlags() : 0xffff;
    }
    // The class must have an own prototype that is an object: the kind is not checked here.
    [[nodiscard]] ScriptObject* prototypeOf(ScriptObject* classObject) {
        return own(classObject, "prototype").objectValue();
    }
    // Pushes the arguments last first, calls the function and pops what the call pushed.
    ScriptAtom call(ScriptAtom function, const std::vector<ScriptAtom>& args, ScriptAtom self = ScriptAtom::undefined(),
                    bool constructing = false) {
        // For {a, b, null} the null goes in first and a ends on top, where the call expects its
        // first argument.
        for (auto arg = args.rbegin(); arg != args.rend(); ++arg) stack_->push(*arg);
        // The depth without the arguments. With one value beneath three arguments top is 4 and
        // this is 1, so the call must leave 2: three popped, one pushed.
        const uint32_t below = stack_->top() - static_cast<uint32_t>(args.size());
        EXPECT_TRUE(runtime().callNativeFunction(*function.objectValue(), *stack_, static_cast<int32_t>(args.size()),
                                                 self, constructing, nullptr));
        EXPECT_EQ(stack_->top(), below + 1);
        return stack_->pop();
    }
    [[nodiscard]] ScriptAtom factory(const char* which) { return own(global_, which); }
    // The method number is stored in the pointer's own bits, so it is read back as an integer and
    // must not be dereferenced.
    [[nodiscard]] static int64_t methodIndexOf(ScriptObject* function) {
        return reinterpret_cast<intptr_t>(function->getNativeData());
    }

    ScriptObject* objectClass_ = nullptr;
    ScriptObject* functionClass_ = nullptr;
    ScriptObject* global_ = nullptr;
    std::unique_ptr<LumioScriptStack> stack_;
};

TEST_F(LegacyNativeFunctionsTest, TheTableHoldsEachClassOnceInScanOrder) {
    const auto table = legacyNativeClassTable();
    std::set<uint32_t> ids;
    for (const LegacyNativeClassEntry& entry : table) {
        // insert answers false in second for an id already in the set, so a repeated class fails
        // with its number.
        EXPECT_TRUE(ids.insert(static_cast<uint32_t>(entry.classId)).second) << entry.classId;
        // A class that ignores its calls still has an entry with a dispatcher, as position 19
        // shows below.
        EXPECT_NE(entry.dispatcher, nullptr);
    }
    const struct {
        uint32_t id;
        // Positions follow the table's order and not the ids: 101 comes first and 1 is at 52. An
        // entry added ahead of one of these rows shifts it, and the indexes checked below with it.
        // An id without an entry answers -1.
        int32_t position;
    } positions[] = {{101, 0}, {2107, 19}, {2150, 20}, {2151, 21}, {103, 47}, {1, 52}, {15, 67}, {0, -1}, {106000, -1}};
    for (const auto& row : positions) EXPECT_EQ(scanLegacyNativeClassTable(row.id), row.position) << row.id;
    EXPECT_EQ(table[20].dispatcher, &textRendererSettingsNative);
    EXPECT_EQ(table[21].dispatcher, &textRendererSettingsNative);
    EXPECT_EQ(table[47].dispatcher, &LegacyDate::dispatch);
    EXPECT_EQ(table[19].dispatcher, &ignoreNativeCall);
}

TEST_F(LegacyNativeFunctionsTest, NativeFunctionsAreNewFunctionInstancesAndEachIdIsScannedOnce) {
    // Starts as null, which differs from undefined, so the refused call can be seen to leave it
    // untouched.
    ScriptAtom out = ScriptAtom::null();
    EXPECT_FALSE(runtime().makeNativeFunction(0, 3, false, &out));
    EXPECT_TRUE(out.isNull());
    // A miss is remembered too, as -1.
    EXPECT_EQ(runtime().nativeClassCache().at(0), -1);

    ScriptAtom first;
    ScriptAtom second;
    ASSERT_TRUE(runtime().makeNativeFunction(103, 5, false, &first));
    ASSERT_TRUE(runtime().makeNativeFunction(103, 5, false, &second));
    EXPECT_EQ(runtime().nativeClassCache().at(103), 47);
    // One entry for 0 and one for 103; making a second function of class 103 adds none.
    EXPECT_EQ(runtime().nativeClassCache().size(), 2u);
    ASSERT_EQ(first.kind(), ScriptAtom::Kind::kObject);
    ScriptObject* function = first.objectValue();
    EXPECT_NE(function, second.objectValue());
    for (ScriptObject* made : {function, second.objectValue()}) {
        EXPECT_TRUE(made->isFunction());
        EXPECT_EQ(made->auxiliaryData().nativeDispatcher, &LegacyDate::dispatch);
        EXPECT_EQ(methodIndexOf(made), 5);
    }
    // An instance of the global Function, its prototype link hidden from content below LMV 6; a plain
    // native function has no prototype of its own.
    EXPECT_EQ(own(function, "constructor"), value(functionClass_));
    EXPECT_EQ(function->prototypeLink(), prototypeOf(functionClass_));
    EXPECT_EQ(flagsOf(function, "__proto__"), kDontEnum | kDontDelete | kFromVersion6);
    EXPECT_TRUE(own(function, "prototype").isUndefined());
}

TEST_F(LegacyNativeFunctionsTest, AConstructorsPrototypeIsAnObjectWhoseConstructorIsTheFunction) {
    const ScriptAtom made = call(factory("ASconstructor"), {number(103), number(256)});
    ASSERT_EQ(made.kind(), ScriptAtom::Kind::kObject);
    ScriptObject* function = made.objectValue();
    EXPECT_EQ(methodIndexOf(function), 256);
    const ScriptAtom prototype = own(function, "prototype");
    ASSERT_EQ(prototype.kind(), ScriptAtom::Kind::kObject);
    // The two objects refer to each other: the function's prototype names the function as its
    // constructor.
    EXPECT_EQ(own(prototype.objectValue(), "constructor"), made);
    EXPECT_EQ(prototype.objectValue()->prototypeLink(), prototypeOf(objectClass_));
    // No kFromVersion6 here, unlike on the link of a function made by makeNativeFunction.
    EXPECT_EQ(flagsOf(prototype.objectValue(), "__proto__"), kDontEnum | kDontDelete);
    EXPECT_EQ(flagsOf(function, "prototype"), kDontEnum | kDontDelete);
    EXPECT_EQ(flagsOf(prototype.objectValue(), "constructor"), kDontEnum | kDontDelete);
}

TEST_F(LegacyNativeFunctionsTest, TheFactoryTakesExactlyTwoArgumentsAsUnsignedIntegers) {
    // Rows that are not made must answer undefined. Saturation matters for the class: 2^32 + 103
    // wrapped to 32 bits would be 103 and find a class, while the saturated 0xffffffff finds none.
    const struct Row {
        const char* what;
        std::vector<ScriptAtom> args;
        bool made;
        NativeDispatcher dispatcher;
        int64_t methodIndex;
    } rows[] = {
        {"one argument", {number(103)}, false, nullptr, 0},
        {"three arguments", {number(103), number(1), number(2)}, false, nullptr, 0},
        {"-1 is class 0", {number(-1), number(0)}, false, nullptr, 0},
        {"NaN is class 0", {number(std::nan("")), number(0)}, false, nullptr, 0},
        {"2^32 and above saturate", {number(4294967296.0 + 103), number(0)}, false, nullptr, 0},
        {"fractions truncate", {number(103.9), number(2.99)}, true, &LegacyDate::dispatch, 2},
        {"text", {string("103"), string("16")}, true, &LegacyDate::dispatch, 16},
        {"a saturated method", {number(2150), number(1e12)}, true, &textRendererSettingsNative, 0xffffffff},
        {"the other id of one dispatcher", {number(2151), number(7)}, true, &textRendererSettingsNative, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ScriptAtom made = call(factory("ASnative"), row.args);
        if (!row.made) {
            EXPECT_TRUE(made.isUndefined());
            continue;
        }
        ASSERT_EQ(made.kind(), ScriptAtom::Kind::kObject);
        EXPECT_EQ(made.objectValue()->auxiliaryData().nativeDispatcher, row.dispatcher);
        // The method number is widened without a sign: 1e12 saturates to 0xffffffff and reads back
        // as 4294967295, not -1.
        EXPECT_EQ(methodIndexOf(made.objectValue()), row.methodIndex);
        EXPECT_TRUE(own(made.objectValue(), "prototype").isUndefined());
    }
    // The cached misses show what the refused class numbers became: 0 for -1 and NaN, 0xffffffff
    // for the number above 2^32.
    EXPECT_EQ(runtime().nativeClassCache().at(0), -1);
    EXPECT_EQ(runtime().nativeClassCache().at(0xffffffff), -1);
}

TEST_F(LegacyNativeFunctionsTest, ACallPopsItsArgumentsFirstOnTopAndPushesItsResultOrTheNewObject) {
    ScriptObject* function = newObject();
    function->setNativeDispatcher(recordingDispatcher);
    function->setNativeData(reinterpret_cast<void*>(intptr_t{42}));
    const ScriptAtom a = string("a");
    const ScriptAtom b = number(2.5);
    const ScriptAtom self = value(newObject());
    // Lies beneath the arguments and must survive the calls that pass a true count.
    stack_->push(string("below"));

    EXPECT_EQ(call(value(function), {a, b, ScriptAtom::null()}, self), a);
    EXPECT_EQ(seen.argc, 3);
    EXPECT_EQ(seen.args, (std::vector<ScriptAtom>{a, b, ScriptAtom::null()}));
    EXPECT_FALSE(seen.constructing);
    EXPECT_EQ(seen.thisValue, self);
    EXPECT_EQ(seen.methodIndex, 42);
    EXPECT_EQ(seen.callee, function);
    EXPECT_EQ(seen.depth, 1);
    EXPECT_EQ(runtime().nativeCallDepth(), 0);

    // Constructing pushes this, whatever the result.
    EXPECT_EQ(call(value(function), {a}, self, true), self);
    EXPECT_TRUE(seen.constructing);

    // A count past the stack's values takes only those.
    EXPECT_TRUE(runtime().callNativeFunction(*function, *stack_, 1000, self, false, nullptr));
    // Only the bottom value was left, so 1000 is cut to 1. The call pops it and pushes its result,
    // which brings the depth back to 1.
    EXPECT_EQ(seen.argc, 1);
    EXPECT_EQ(stack_->top(), 1u);

    // An object without a dispatcher is not called and the stack stays as it was.
    stack_->push(a);
    EXPECT_FALSE(runtime().callNativeFunction(*newObject(), *stack_, 1, self, false, nullptr));
    EXPECT_EQ(stack_->top(), 2u);
    // The plain, the constructing and the oversized call; the refused one did not reach the
    // dispatcher.
    EXPECT_EQ(seen.calls, 3);
}

TEST_F(LegacyNativeFunctionsTest, AnExceptionLeavingTheDispatcherLowersTheDepth) {
    ScriptObject* function = newObject();
    function->setNativeDispatcher(recordingDispatcher);
    // The hook is a plain function pointer, so the lambda can capture nothing.
    seen.during = [](NativeCallRecord*) { throw std::bad_alloc(); };
    stack_->push(number(1));
    EXPECT_THROW((void)runtime().callNativeFunction(*function, *stack_, 1, ScriptAtom::undefined(), false, nullptr),
                 std::bad_alloc);
    EXPECT_EQ(seen.depth, 1);
    // A depth left at 1 would make the next outermost call see 2.
    EXPECT_EQ(runtime().nativeCallDepth(), 0);
}

// Without a global object, or without the class in it, nothing changes; a class that is no object
// is none.
TEST_F(LegacyNativeFunctionsTest, AnInstanceOfAMissingClassIsLeftAsItWas) {
    ScriptObject* object = newObject();
    (void)runtime().global->setVariable(name("Number"), number(3), 0);
    // Two ways to be missing: XML is not found in the global object, and Number is found but holds
    // 3.
    for (const char* className : {"XML", "Number"}) {
        EXPECT_FALSE(runtime().setClassByName(*object, className, 0)) << className;
    }
    ScriptObject* const global = runtime().global;
    runtime().global = nullptr;
    // Object does exist in the global object, so only the missing global can cause this refusal.
    EXPECT_FALSE(runtime().setClassByName(*object, "Object", 0));
    runtime().global = global;
    // Neither half of the class link may be left behind: no constructor and no prototype link.
    EXPECT_EQ(object->findSlotExact(name("constructor")), nullptr);
    EXPECT_EQ(object->prototypeLink(), nullptr);
}

TEST_F(LegacyNativeFunctionsTest, ClassesWithoutDispatchersAnswerUndefined) {
    for (const uint32_t id : {2107u, 106u, 101u}) {
        ScriptAtom function;
        // Making the function succeeds, unlike for an id outside the table. The call then still
        // pops both arguments and pushes undefined.
        ASSERT_TRUE(runtime().makeNativeFunction(id, 0, false, &function));
        EXPECT_TRUE(call(function, {number(1), number(2)}).isUndefined()) << id;
    }
}

// Keeps the object off the test's own frame, which would pin it.
[[gnu::noinline]] void pushNewObject(LegacyRuntime& runtime, LumioScriptStack& stack) {
    ScriptAtom object;
    object.makeObject(runtime.newLegacyObject(0));
    stack.push(object);
}

TEST_F(LegacyNativeFunctionsTest, ArgumentsStayAliveWhileTheCallRuns) {
    ScriptObject* function = newObject();
    function->setNativeDispatcher(recordingDispatcher);
    // A counted reference, which keeps the function itself through the reaps.
    RCScriptAtom functionHolder;
    functionHolder.assign(value(function));
    // Static because the hook cannot capture. Both are set again on each run, since they outlive
    // the test's runtime.
    static testing::TestLegacyRuntime* observed;
    static int goneBefore;
    observed = &runtime();
    // Uncounted objects the test made go first. The reaps find values only on thread stacks and in
    // scratch ranges: an argument off the value stack must sit in one.
    gc().reap(false);
    // Taken after the first reap, so the objects that one removes are not counted against the
    // call.
    goneBefore = runtime().objectsGone;
    seen.during = [](NativeCallRecord* call) {
        observed->gc().reap(false);
        EXPECT_EQ(observed->objectsGone, goneBefore);
        // Reads the argument object itself, so the check does not rest on the counter alone.
        EXPECT_EQ(call->args[0].objectValue()->slotCapacity(), ScriptObject::kMinCapacity);
    };
    pushNewObject(runtime(), *stack_);
    EXPECT_TRUE(runtime().callNativeFunction(*function, *stack_, 1, ScriptAtom::undefined(), false, nullptr));
    // The hook's expectations count only if it ran, which this proves.
    EXPECT_EQ(seen.calls, 1);
    functionHolder.release();
}

}  // namespace
}  // namespace lumio
