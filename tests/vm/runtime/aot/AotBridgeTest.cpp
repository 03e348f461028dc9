/*
 * Checks that calls from scripts and from native code reach compiled functions with the right
 * arguments and come back with the right results. The fixture loads script functions for their
 * signatures, binds each one to a native C++ function and its thunk, and calls it either through
 * aotCallProperty with Atoms or through AotBridge::invokeCompiled with 64-bit native slots. In
 * both cases the thunk unpacks the slots and calls the native function, which notes what it got in
 * the global record that the tests then read. The last test checks the AotValue conversions on
 * their own, without a call.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/vm/runtime/aot/AotTestSupport.h"
#include "vm/core/MethodInfo.h"
#include "vm/runtime/aot/AotBridge.h"
#include "vm/runtime/aot/AotProperties.h"
#include "vm/runtime/aot/AotValue.h"

namespace vexcore::testing {
namespace {

// What the compiled functions below saw on their last call.
struct Seen {
    int32_t calls = 0;
    // Holds the receiver as a plain object pointer, not as an Atom, because that is what the
    // thunks pass on.
    ScriptObject* receiver = nullptr;
    Atom* rest = nullptr;
    // Starts at -1 so that a call with no extra arguments, which stores 0, differs from no call at
    // all.
    int32_t restCount = -1;
    // A copy made during the call, so the tests never read through the rest pointer once the call
    // has returned.
    std::vector<Atom> vector;
    String* text = nullptr;
    uint32_t unsignedValue = 0;
    bool flag = false;
};
// The native functions have no access to the fixture, so they report through this global. It
// outlives a single test, which is why SetUp resets it.
Seen seen;

// ---- "Compiled" functions with their native signatures, and the thunks the translator would make ----

int32_t sum9(ScriptObject* self, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
             int32_t a8, int32_t a9, MethodEnv*) {
    ++seen.calls;
    seen.receiver = self;
    // A different weight for each position makes a swap visible: 1 to 9 in order give 285, but
    // with the first two exchanged the sum is 284.
    return a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9;
}
// Slot 0 is the untagged receiver pointer and slots 1 to 9 hold the ints in their low 32 bits. The
// result goes through uint32_t so that a negative int leaves the upper half of the slot zero: -1
// becomes 0x00000000FFFFFFFF.
uint64_t sum9Thunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom*, int32_t) {
    const auto fn = reinterpret_cast<decltype(&sum9)>(code);
    const auto i = [a](int k) { return static_cast<int32_t>(a[k]); };
    return static_cast<uint32_t>(fn(reinterpret_cast<ScriptObject*>(a[0]), i(1), i(2), i(3), i(4), i(5), i(6), i(7), i(8),
                                    i(9), env));
}

// Nine ints and nine doubles, interleaved: more of each than the registers of any calling convention.
double mix(ScriptObject*, int32_t i1, double d1, int32_t i2, double d2, int32_t i3, double d3, int32_t i4, double d4,
           int32_t i5, double d5, int32_t i6, double d6, int32_t i7, double d7, int32_t i8, double d8, int32_t i9,
           double d9, MethodEnv*) {
    ++seen.calls;
    // The doubles are scaled down by 1000 so that the two groups stay apart in the result: for the
    // values used below the ints give 285 and the doubles 0.3075.
    return i1 + 2 * i2 + 3 * i3 + 4 * i4 + 5 * i5 + 6 * i6 + 7 * i7 + 8 * i8 + 9 * i9 +
           (d1 + 2 * d2 + 3 * d3 + 4 * d4 + 5 * d5 + 6 * d6 + 7 * d7 + 8 * d8 + 9 * d9) / 1000;
}
// After the receiver, the odd slots carry ints and the even slots carry the bits of doubles. Each
// parameter takes one whole slot, whatever its type, so slot 18 is the ninth double.
uint64_t mixThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom*, int32_t) {
    const auto fn = reinterpret_cast<decltype(&mix)>(code);
    const auto i = [a](int k) { return static_cast<int32_t>(a[k]); };
    const auto d = [a](int k) { return AotValue::toDouble(a[k]); };
    return AotValue::fromDouble(fn(reinterpret_cast<ScriptObject*>(a[0]), i(1), d(2), i(3), d(4), i(5), d(6), i(7), d(8),
                                   i(9), d(10), i(11), d(12), i(13), d(14), i(15), d(16), i(17), d(18), env));
}

// Returns its argument, so a caller sees directly which value the bridge supplied, including a
// default.
int32_t identity(ScriptObject*, int32_t a, MethodEnv*) {
    ++seen.calls;
    return a;
}
uint64_t identityThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom*, int32_t) {
    return static_cast<uint32_t>(reinterpret_cast<decltype(&identity)>(code)(reinterpret_cast<ScriptObject*>(a[0]),
                                                                             static_cast<int32_t>(a[1]), env));
}

// (a:int, b:String) using `arguments`, and (a:int, ...more).
int32_t withVector(ScriptObject*, int32_t a, String*, Atom* rest, int32_t count, MethodEnv*) {
    ++seen.calls;
    seen.rest = rest;
    seen.restCount = count;
    // Here count leaves out the receiver, which sits at rest[0], so count + 1 Atoms are copied. A
    // null rest gives an empty vector.
    seen.vector.assign(rest, rest + (rest != nullptr ? count + 1 : 0));
    return a;
}
uint64_t withVectorThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom* rest, int32_t count) {
    return static_cast<uint32_t>(reinterpret_cast<decltype(&withVector)>(code)(
        reinterpret_cast<ScriptObject*>(a[0]), static_cast<int32_t>(a[1]), reinterpret_cast<String*>(a[2]), rest, count, env));
}
int32_t withRest(ScriptObject*, int32_t a, Atom* rest, int32_t count, MethodEnv*) {
    ++seen.calls;
    seen.rest = rest;
    seen.restCount = count;
    // Unlike in withVector, the array has no receiver in front, so exactly count Atoms are copied.
    seen.vector.assign(rest, rest + (rest != nullptr ? count : 0));
    return a;
}
uint64_t withRestThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom* rest, int32_t count) {
    return static_cast<uint32_t>(reinterpret_cast<decltype(&withRest)>(code)(reinterpret_cast<ScriptObject*>(a[0]),
                                                                             static_cast<int32_t>(a[1]), rest, count, env));
}

String* greet(ScriptObject*, String* s, uint32_t u, bool flag, MethodEnv*) {
    ++seen.calls;
    seen.text = s;
    seen.unsignedValue = u;
    seen.flag = flag;
    return s;
}
// The String travels as an untagged pointer in both directions, the uint in the low 32 bits, and
// the Boolean is true for any nonzero slot.
uint64_t greetThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom*, int32_t) {
    return reinterpret_cast<uint64_t>(reinterpret_cast<decltype(&greet)>(code)(
        reinterpret_cast<ScriptObject*>(a[0]), reinterpret_cast<String*>(a[1]), static_cast<uint32_t>(a[2]), a[3] != 0, env));
}

class AotBridgeTest : public AotTest {
protected:
    void SetUp() override {
        AotTest::SetUp();
        // Without this reset, a count or pointer left by an earlier test could satisfy or break an
        // expectation here.
        seen = Seen{};
        // The signatures matter more than the bodies: they declare the types, the default, the
        // rest parameter and the use of `arguments` that the tests rely on. The script sum9
        // returns 0, for example, so a result of 285 can only come from the compiled function.
        loadScript(
            "package { public function sum9(a:int, b:int, c:int, d:int, e:int, f:int, g:int, h:int, i:int):int"
            " { return 0; } }\n"
            "package { public function mix(a:int, b:Number, c:int, d:Number, e:int, f:Number, g:int, h:Number,"
            " i:int, j:Number, k:int, l:Number, m:int, n:Number, o:int, p:Number, q:int, r:Number):Number"
            " { return 0; } }\n"
            "package { public function withDefault(a:int = 5):int { return 0; } }\n"
            "package { public function usesArguments(a:int, b:String):int { return arguments.length; } }\n"
            "package { public function withRest(a:int, ...more):int { return 0; } }\n"
            "package { public function greet(s:String, u:uint, flag:Boolean):String { return s; } }\n");
    }

    // The public function name bound to compiled code, as binding would bind it.
    template <typename Code>
    MethodEnv* bind(const char* name, Code code, AotBridge::Thunk thunk) {
        MethodEnv* function = functionEnv(name);
        MethodInfo* method = function->method();
        // install receives nothing but the method, so the code and thunk addresses are stored in
        // it first.
        method->bindCompiledCode(reinterpret_cast<uintptr_t>(code), reinterpret_cast<uintptr_t>(thunk));
        AotBridge::install(method);
        return function;
    }

    // Calls a public function of the script from compiled code, by name. The vector is copied to
    // the native stack, where the collector sees the values (a std::vector's buffer it does not).
    Atom call(CallFrame* frame, const char* name, const Atom* arguments, std::size_t count) {
        // One slot more than the argument limit, because slot 0 is taken by the receiver.
        Atom argv[kMaxArguments + 1];
        EXPECT_LE(count, kMaxArguments);
        argv[0] = global();
        std::copy(arguments, arguments + count, argv + 1);
        const Multiname multiname = publicName(name);
        // The count given here includes the receiver, unlike the one given to invokeCompiled: nine
        // arguments are passed as 10.
        return aotCallProperty(frame, &multiname, static_cast<int32_t>(count + 1), argv);
    }
    Atom call(CallFrame* frame, const char* name, const std::vector<Atom>& arguments) {
        return call(frame, name, arguments.data(), arguments.size());
    }
    // The longest call in these tests, the one to mix, passes 18 arguments.
    static constexpr std::size_t kMaxArguments = 20;
};

TEST_F(AotBridgeTest, NineIntArgumentsArriveInOrder) {
    (void)bind("sum9", &sum9, &sum9Thunk);
    // inFrame answers 0 when the lambda finishes without a script error and the error's number
    // otherwise, so comparing with 0 also shows that nothing was thrown.
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  std::vector<Atom> args;
                  for (int k = 1; k <= 9; ++k) args.push_back(integerAtom(k));
                  EXPECT_EQ(call(frame, "sum9", args), integerAtom(285));
              }),
              0);
    EXPECT_EQ(seen.receiver, script_->global());
}

TEST_F(AotBridgeTest, ArgumentsAreCoercedToTheirDeclaredTypes) {
    (void)bind("sum9", &sum9, &sum9Thunk);
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  // A plain array on the native stack keeps the string and the boxed doubles
                  // visible to the collector while the later ones are made.
                  Atom args[9];
                  std::fill(args, args + 9, integerAtom(0));
                  args[0] = boxed(3.9);           // ToInt32: 3
                  args[1] = string("2");          // 2
                  args[8] = boxed(4294967297.0);  // 1
                  // With the weights of sum9 this is 1 * 3 + 2 * 2 + 9 * 1 = 16; the other six
                  // arguments are zero.
                  EXPECT_EQ(call(frame, "sum9", args, 9), integerAtom(3 + 4 + 9));
              }),
              0);
}

TEST_F(AotBridgeTest, IntsAndDoublesBeyondTheRegisters) {
    MethodEnv* function = bind("mix", &mix, &mixThunk);
    double expected = 0;
    // The thunk casts slot 0 straight to a pointer, so the tag bits of the global's Atom have to
    // be removed here.
    std::vector<uint64_t> area{script_->global()->toAtom() & ~kAtomTagMask};
    for (int k = 1; k <= 9; ++k) {
        area.push_back(static_cast<uint32_t>(k));
        area.push_back(AotValue::fromDouble(k + 0.5));
        // Adds up to 285 + 0.3075 = 285.3075. Each term is divided separately here, while mix
        // divides the whole sum once, so the last bits may differ and the comparison allows for
        // that.
        expected += k * k + k * (k + 0.5) / 1000;
    }
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  Atom args[18];
                  for (int k = 1; k <= 9; ++k) {
                      // Places the pairs in parameter order: k = 1 fills indexes 0 and 1, k = 9
                      // fills 16 and 17.
                      args[2 * k - 2] = integerAtom(k);
                      args[2 * k - 1] = number(k + 0.5);
                  }
                  const Atom result = call(frame, "mix", args, 18);
                  EXPECT_DOUBLE_EQ(numericAtomValue(result), expected);
                  // The implementation entry takes the native area and answers the double unchanged.
                  EXPECT_DOUBLE_EQ(AotBridge::invokeCompiledNumber(function, 18, reinterpret_cast<uint32_t*>(area.data())),
                                   expected);
                  // invokeCompiled answers a raw slot, so for a Number result its bits have to be
                  // turned back into a double.
                  EXPECT_DOUBLE_EQ(AotValue::toDouble(AotBridge::invokeCompiled(function, 18,
                                                                                reinterpret_cast<uint32_t*>(area.data()))),
                                   expected);
              }),
              0);
}

TEST_F(AotBridgeTest, MissingOptionalArgumentGetsItsDefault) {
    MethodEnv* function = bind("withDefault", &identity, &identityThunk);
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  EXPECT_EQ(call(frame, "withDefault", {}), integerAtom(5));
                  EXPECT_EQ(call(frame, "withDefault", {integerAtom(8)}), integerAtom(8));
                  // The area holds the receiver alone and the count is 0, so the 5 has to be
                  // supplied by the bridge and cannot be read from the area.
                  uint64_t area[1] = {script_->global()->toAtom() & ~kAtomTagMask};
                  EXPECT_EQ(AotBridge::invokeCompiled(function, 0, reinterpret_cast<uint32_t*>(area)), 5u);
                  // Asked for a Number, an int result converts.
                  EXPECT_EQ(AotBridge::invokeCompiledNumber(function, 0, reinterpret_cast<uint32_t*>(area)), 5.0);
              }),
              0);
}

TEST_F(AotBridgeTest, ArgumentCountMismatchThrowsBeforeRunning) {
    (void)bind("sum9", &sum9, &sum9Thunk);
    (void)bind("withDefault", &identity, &identityThunk);
    // sum9 has nine required parameters, so ten arguments are too many and eight, on the next
    // line, too few. withDefault takes at most one.
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)call(frame, "sum9", std::vector<Atom>(10, integerAtom(1))); }), 1063);
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)call(frame, "sum9", std::vector<Atom>(8, integerAtom(1))); }), 1063);
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)call(frame, "withDefault", {integerAtom(1), integerAtom(2)}); }),
              1063);
    // The thunk calls the native function directly, so a count of zero shows that the error came
    // before any compiled code ran.
    EXPECT_EQ(seen.calls, 0);
}

TEST_F(AotBridgeTest, ArgumentsVectorHoldsTheReceiverFirst) {
    MethodEnv* function = bind("usesArguments", &withVector, &withVectorThunk);
    ASSERT_EQ(inFrame([&](CallFrame* frame) { (void)call(frame, "usesArguments", {integerAtom(4), string("x")}); }), 0);
    // Two arguments were passed; the receiver is in the vector but not in this count, hence three
    // entries below.
    EXPECT_EQ(seen.restCount, 2);
    ASSERT_EQ(seen.vector.size(), 3u);
    EXPECT_EQ(seen.vector[0], global());
    EXPECT_EQ(seen.vector[1], integerAtom(4));
    EXPECT_EQ(textOf(seen.vector[2]), "x");
    // From the native area, the declared values are boxed into the vector; extra ones are Atoms.
    uint64_t area[4] = {global() & ~kAtomTagMask, 6, reinterpret_cast<uint64_t>(text("y")), integerAtom(9)};
    // Three arguments for two declared parameters: slots 1 and 2 are in native form, a bare 6 and
    // a String pointer, while slot 3 has no declared type and is already an Atom.
    ASSERT_EQ(inFrame([&](CallFrame*) { (void)AotBridge::invokeCompiled(function, 3, reinterpret_cast<uint32_t*>(area)); }),
              0);
    ASSERT_EQ(seen.vector.size(), 4u);
    EXPECT_EQ(seen.vector[0], global());
    EXPECT_EQ(seen.vector[1], integerAtom(6));
    EXPECT_EQ(textOf(seen.vector[2]), "y");
    EXPECT_EQ(seen.vector[3], integerAtom(9));
}

TEST_F(AotBridgeTest, RestParameterGetsTheExtraArguments) {
    (void)bind("withRest", &withRest, &withRestThunk);
    ASSERT_EQ(inFrame([&](CallFrame* frame) { (void)call(frame, "withRest", {integerAtom(1)}); }), 0);
    EXPECT_EQ(seen.rest, nullptr);
    // The record starts at -1, so this 0 also proves that the function ran; the null pointer above
    // would look the same without a call.
    EXPECT_EQ(seen.restCount, 0);
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  (void)call(frame, "withRest", {integerAtom(1), string("a"), kTrueAtom});
              }),
              0);
    // Of the three arguments the first goes to the declared parameter, which leaves two.
    EXPECT_EQ(seen.restCount, 2);
    ASSERT_EQ(seen.vector.size(), 2u);
    EXPECT_EQ(textOf(seen.vector[0]), "a");
    EXPECT_EQ(seen.vector[1], kTrueAtom);
}

TEST_F(AotBridgeTest, StringUintAndBooleanForms) {
    (void)bind("greet", &greet, &greetThunk);
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  EXPECT_EQ(textOf(call(frame, "greet", {string("hi"), integerAtom(-1), integerAtom(2)})), "hi");
                  EXPECT_EQ(utf8(seen.text), "hi");
                  // -1 converted to uint wraps modulo 2^32, and the 2 passed for the Boolean
                  // becomes true.
                  EXPECT_EQ(seen.unsignedValue, 4294967295u);
                  EXPECT_TRUE(seen.flag);
                  // null passes as a null String and comes back as null.
                  EXPECT_EQ(call(frame, "greet", {kNullObjectAtom, integerAtom(0), kFalseAtom}), kNullStringAtom);
                  // The previous call left a String and a true flag in the record, so null and
                  // false here must come from this call.
                  EXPECT_EQ(seen.text, nullptr);
                  EXPECT_FALSE(seen.flag);
              }),
              0);
}

TEST_F(AotBridgeTest, ValueBoxingRoundTrips) {
    // The uint case lies above 2147483647, so treating its slot as a signed int would change the
    // value. The null String, object and namespace must each come back as the null Atom of their
    // own kind.
    const struct {
        AotValueKind kind;
        Atom value;
    } cases[] = {{AotValueKind::kInt, integerAtom(-7)},   {AotValueKind::kUint, integerAtom(4000000000)},
                 {AotValueKind::kBoolean, kTrueAtom},     {AotValueKind::kBoolean, kFalseAtom},
                 {AotValueKind::kString, kNullStringAtom}, {AotValueKind::kObject, kNullObjectAtom},
                 {AotValueKind::kObject, global()},       {AotValueKind::kAtom, kUndefinedAtom},
                 {AotValueKind::kNamespace, kNullNamespaceAtom}};
    for (const auto& c : cases) {
        EXPECT_EQ(AotValue::box(core(), c.kind, AotValue::unbox(core(), c.kind, c.value)), c.value)
            << static_cast<int>(c.kind);
    }
    // A Number is compared by its value, not by its Atom, because boxing may put the same double
    // in a new place.
    const Atom half = AotValue::box(core(), AotValueKind::kNumber, AotValue::unbox(core(), AotValueKind::kNumber, boxed(0.5)));
    EXPECT_EQ(atomDouble(half), 0.5);
    // A void result ignores whatever the slot contains and is always undefined.
    EXPECT_EQ(AotValue::box(core(), AotValueKind::kVoid, 123), kUndefinedAtom);
    // A missing type and Object both stay Atoms, since a value of either can be of any type.
    // Array, checked last, is a specific class and uses the object form.
    EXPECT_EQ(AotValue::kindOf(nullptr), AotValueKind::kAtom);
    EXPECT_EQ(AotValue::kindOf(toplevel().builtinTraits(BuiltinType::kObject)), AotValueKind::kAtom);
    EXPECT_EQ(AotValue::kindOf(toplevel().builtinTraits(BuiltinType::kNumber)), AotValueKind::kNumber);
    EXPECT_EQ(AotValue::kindOf(toplevel().builtinTraits(BuiltinType::kArray)), AotValueKind::kObject);
}

}  // namespace
}  // namespace vexcore::testing
