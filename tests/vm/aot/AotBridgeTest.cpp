#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/vm/aot/AotTestSupport.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/NativeBlockGlue.h"
#include "vm/runtime/Toplevel.h"
#include "vm/runtime/AotBridge.h"
#include "vm/aot/AotCreation.h"
#include "vm/aot/AotProperties.h"
#include "vm/runtime/AotThunk.h"
#include "vm/runtime/AotValue.h"

namespace vexcore::testing {
namespace {

// What the compiled functions below saw on their last call.
struct Seen {
    int32_t calls = 0;
    ScriptObject* receiver = nullptr;
    Atom* rest = nullptr;
    int32_t restCount = -1;
    std::vector<Atom> vector;
    String* text = nullptr;
    uint32_t unsignedValue = 0;
    bool flag = false;
};
Seen seen;

// ---- "Compiled" functions with their native signatures, and the thunks the translator would make ----

int32_t sum9(ScriptObject* self, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
             int32_t a8, int32_t a9, MethodEnv*) {
    ++seen.calls;
    seen.receiver = self;
    return a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9;
}
uint64_t sum9Thunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom*, int32_t) {
    const auto fn = reinterpret_cast<decltype(&sum9)>(code);
    const auto i = [a](int32_t k) { return aotArg<int32_t>(a, k); };
    return aotWordOf(fn(aotArg<ScriptObject*>(a, 0), i(1), i(2), i(3), i(4), i(5), i(6), i(7), i(8), i(9), env));
}

// Nine ints and nine doubles, interleaved: more of each than the registers of any calling convention.
double mix(ScriptObject*, int32_t i1, double d1, int32_t i2, double d2, int32_t i3, double d3, int32_t i4, double d4,
           int32_t i5, double d5, int32_t i6, double d6, int32_t i7, double d7, int32_t i8, double d8, int32_t i9,
           double d9, MethodEnv*) {
    ++seen.calls;
    return i1 + 2 * i2 + 3 * i3 + 4 * i4 + 5 * i5 + 6 * i6 + 7 * i7 + 8 * i8 + 9 * i9 +
           (d1 + 2 * d2 + 3 * d3 + 4 * d4 + 5 * d5 + 6 * d6 + 7 * d7 + 8 * d8 + 9 * d9) / 1000;
}
uint64_t mixThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom*, int32_t) {
    const auto fn = reinterpret_cast<decltype(&mix)>(code);
    const auto i = [a](int32_t k) { return aotArg<int32_t>(a, k); };
    const auto d = [a](int32_t k) { return aotArg<double>(a, k); };
    return aotWordOf(fn(aotArg<ScriptObject*>(a, 0), i(1), d(2), i(3), d(4), i(5), d(6), i(7), d(8), i(9), d(10), i(11),
                        d(12), i(13), d(14), i(15), d(16), i(17), d(18), env));
}

// Eight ints, then ten doubles, then a uint: the last doubles and the uint go on the stack.
uint32_t wide(ScriptObject*, int32_t i1, int32_t i2, int32_t i3, int32_t i4, int32_t i5, int32_t i6, int32_t i7,
              int32_t i8, double d1, double d2, double d3, double d4, double d5, double d6, double d7, double d8,
              double d9, double d10, uint32_t last, MethodEnv*) {
    ++seen.calls;
    const int32_t ints[] = {i1, i2, i3, i4, i5, i6, i7, i8};
    const double doubles[] = {d1, d2, d3, d4, d5, d6, d7, d8, d9, d10};
    // Each value must be its position (ints 1..8, doubles 9.5..18.5), else the result names the first wrong one.
    for (int32_t k = 0; k < 8; ++k) {
        if (ints[k] != k + 1) return static_cast<uint32_t>(k + 1);
    }
    for (int32_t k = 0; k < 10; ++k) {
        if (doubles[k] != k + 9.5) return static_cast<uint32_t>(k + 9);
    }
    return last;
}
uint64_t wideThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom*, int32_t) {
    const auto fn = reinterpret_cast<decltype(&wide)>(code);
    const auto i = [a](int32_t k) { return aotArg<int32_t>(a, k); };
    const auto d = [a](int32_t k) { return aotArg<double>(a, k); };
    return aotWordOf(fn(aotArg<ScriptObject*>(a, 0), i(1), i(2), i(3), i(4), i(5), i(6), i(7), i(8), d(9), d(10), d(11),
                        d(12), d(13), d(14), d(15), d(16), d(17), d(18), aotArg<uint32_t>(a, 19), env));
}

int32_t identity(ScriptObject*, int32_t a, MethodEnv*) {
    ++seen.calls;
    return a;
}
uint64_t identityThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom*, int32_t) {
    return aotWordOf(reinterpret_cast<decltype(&identity)>(code)(aotArg<ScriptObject*>(a, 0), aotArg<int32_t>(a, 1), env));
}

// (a:int, b:String) using `arguments`, and (a:int, ...more).
int32_t withVector(ScriptObject*, int32_t a, String*, Atom* rest, int32_t count, MethodEnv*) {
    ++seen.calls;
    seen.rest = rest;
    seen.restCount = count;
    seen.vector.assign(rest, rest + (rest != nullptr ? count + 1 : 0));
    return a;
}
uint64_t withVectorThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom* rest, int32_t count) {
    return aotWordOf(reinterpret_cast<decltype(&withVector)>(code)(aotArg<ScriptObject*>(a, 0), aotArg<int32_t>(a, 1),
                                                                  aotArg<String*>(a, 2), rest, count, env));
}
int32_t withRest(ScriptObject*, int32_t a, Atom* rest, int32_t count, MethodEnv*) {
    ++seen.calls;
    seen.rest = rest;
    seen.restCount = count;
    seen.vector.assign(rest, rest + (rest != nullptr ? count : 0));
    return a;
}
uint64_t withRestThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom* rest, int32_t count) {
    return aotWordOf(reinterpret_cast<decltype(&withRest)>(code)(aotArg<ScriptObject*>(a, 0), aotArg<int32_t>(a, 1), rest,
                                                                count, env));
}

String* greet(ScriptObject*, String* s, uint32_t u, bool flag, MethodEnv*) {
    ++seen.calls;
    seen.text = s;
    seen.unsignedValue = u;
    seen.flag = flag;
    return s;
}
uint64_t greetThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom*, int32_t) {
    return aotWordOf(reinterpret_cast<decltype(&greet)>(code)(aotArg<ScriptObject*>(a, 0), aotArg<String*>(a, 1),
                                                             aotArg<uint32_t>(a, 2), aotArg<bool>(a, 3), env));
}

// (a:Array) and (o:Object): what a compiled listener of one argument gets.
Atom takeArray(ScriptObject* self, ScriptObject* array, MethodEnv*) {
    ++seen.calls;
    seen.receiver = self;
    seen.vector = {objectAtom(array)};
    return kUndefinedAtom;
}
uint64_t takeArrayThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom*, int32_t) {
    return aotWordOf(
        reinterpret_cast<decltype(&takeArray)>(code)(aotArg<ScriptObject*>(a, 0), aotArg<ScriptObject*>(a, 1), env));
}
Atom takeAtom(ScriptObject* self, Atom value, MethodEnv*) {
    ++seen.calls;
    seen.receiver = self;
    seen.vector = {value};
    return kUndefinedAtom;
}
uint64_t takeAtomThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom*, int32_t) {
    return aotWordOf(reinterpret_cast<decltype(&takeAtom)>(code)(aotArg<ScriptObject*>(a, 0), aotArg<Atom>(a, 1), env));
}

// A compiled method body that calls itself by name through the global object, as generated code
// does, depth times; the frame protocol checks the stack limit on every entry.
Atom recurse(ScriptObject* self, int32_t depth, MethodEnv* env) {
    VmCore& vm = *env->core();
    aotCheckStack(env, vm);
    CallFrame frame(vm, env);
    ++seen.calls;
    if (depth > 0) {
        const Multiname name = env->toplevel()->publicName(env->core()->internStringLatin1("recurse"));
        Atom args[2] = {self->toAtom(), VmCore::intToAtom(depth - 1)};
        (void)aotCallProperty(&frame, &name, 2, args);
    }
    aotExitMethod(&frame, vm);
    return kUndefinedAtom;
}
uint64_t recurseThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom*, int32_t) {
    return aotWordOf(reinterpret_cast<decltype(&recurse)>(code)(aotArg<ScriptObject*>(a, 0), aotArg<int32_t>(a, 1), env));
}

// A compiled body with a large register file, as a method with many locals gets: its own frame
// reaches hundreds of bytes below its caller's stack pointer. It is optimised as generated code is
// (the instruction scheduler of -O2 is free to move the entry check's stack read). clang has no
// per-function optimisation level; its builds compile the whole test at their own.
#if defined(__clang__)
#define WIDE_BODY_OPTIMISATION
#else
#define WIDE_BODY_OPTIMISATION gnu::optimize("O2")
#endif
[[gnu::noinline, gnu::flatten, WIDE_BODY_OPTIMISATION]] Atom wideBody(MethodEnv* env, int32_t seed) {
    VmCore& vm = *env->core();
    aotCheckStack(env, vm);
    CallFrame frame(vm, env);
    Atom r[64];
    for (int32_t i = 0; i < 64; ++i) r[i] = VmCore::intToAtom(seed + i);
    seen.vector.assign(r, r + 64);
    aotExitMethod(&frame, vm);
    return r[seed & 63];
}
// Calls wideBody with the stack limit just below this frame: the return address, the body's saved
// registers and the check's room fit above the limit, the body's registers do not.
[[gnu::noinline]] void callWideBodyJustAboveTheLimit(MethodEnv* env) {
    env->core()->setStackLimit(stackAddress() - 64);
    (void)wideBody(env, 1);
}

// A loop that polls for interrupts on its back edge; an interrupt is requested (as a watchdog
// thread would) after `after` rounds. Answers the rounds it ran.
int32_t spin(ScriptObject*, int32_t after, MethodEnv* env) {
    VmCore& vm = *env->core();
    aotCheckStack(env, vm);
    CallFrame frame(vm, env);
    int32_t rounds = 0;
    for (;;) {
        if (++rounds == after) env->core()->requestInterrupt(VmCore::kScriptTimeout);
        ++seen.calls;
        if (rounds == 1000000) break;
        aotPollInterrupt(env);
    }
    aotExitMethod(&frame, vm);
    return rounds;
}
uint64_t spinThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom*, int32_t) {
    return aotWordOf(reinterpret_cast<decltype(&spin)>(code)(aotArg<ScriptObject*>(a, 0), aotArg<int32_t>(a, 1), env));
}

// A function expression's body: `return this`.
Atom receiverOf(Atom self, MethodEnv*) {
    ++seen.calls;
    return self;
}
uint64_t receiverOfThunk(uintptr_t code, MethodEnv* env, const uint64_t* a, Atom*, int32_t) {
    return aotWordOf(reinterpret_cast<decltype(&receiverOf)>(code)(aotArg<Atom>(a, 0), env));
}

// The compiled slot initialiser of act()'s activation object (fixed form, no thunk of its own).
Atom initializeActivation(ScriptObject* activation, MethodEnv*) {
    ++seen.calls;
    seen.receiver = activation;
    return kUndefinedAtom;
}

// The compiled functions of the test block: its name, the code and the thunk.
struct CompiledFunction {
    const char* name;
    uintptr_t code;
    AotThunk thunk;
};
template <typename Code>
CompiledFunction compiled(const char* name, Code code, AotThunk thunk) {
    return {name, reinterpret_cast<uintptr_t>(code), thunk};
}
const CompiledFunction kCompiledFunctions[] = {
    compiled("sum9", &sum9, &sum9Thunk),
    compiled("mix", &mix, &mixThunk),
    compiled("wide", &wide, &wideThunk),
    compiled("withDefault", &identity, &identityThunk),
    compiled("usesArguments", &withVector, &withVectorThunk),
    compiled("withRest", &withRest, &withRestThunk),
    compiled("greet", &greet, &greetThunk),
    compiled("recurse", &recurse, &recurseThunk),
    compiled("spin", &spin, &spinThunk),
    compiled("takesArray", &takeArray, &takeArrayThunk),
    compiled("takesObject", &takeAtom, &takeAtomThunk),
    compiled("takesTwo", &takeAtom, &takeAtomThunk),
};

class AotBridgeTest : public AotTest {
protected:
    // The script, with every function of kCompiledFunctions bound to its compiled code through a
    // compiled-block record, as the translator's output is loaded.
    void SetUp() override {
        AotTest::SetUp();
        seen = Seen{};
        std::vector<uint8_t> bytes = compileScript(
            "package { public function sum9(a:int, b:int, c:int, d:int, e:int, f:int, g:int, h:int, i:int):int"
            " { return 0; } }\n"
            "package { public function mix(a:int, b:Number, c:int, d:Number, e:int, f:Number, g:int, h:Number,"
            " i:int, j:Number, k:int, l:Number, m:int, n:Number, o:int, p:Number, q:int, r:Number):Number"
            " { return 0; } }\n"
            "package { public function wide(a:int, b:int, c:int, d:int, e:int, f:int, g:int, h:int,"
            " i:Number, j:Number, k:Number, l:Number, m:Number, n:Number, o:Number, p:Number, q:Number,"
            " r:Number, last:uint):uint { return 0; } }\n"
            "package { public function withDefault(a:int = 5):int { return 0; } }\n"
            "package { public function usesArguments(a:int, b:String):int { return arguments.length; } }\n"
            "package { public function withRest(a:int, ...more):int { return 0; } }\n"
            "package { public function greet(s:String, u:uint, flag:Boolean):String { return s; } }\n"
            "package { public function recurse(depth:int):void { } }\n"
            "package { public function spin(after:int):int { return 0; } }\n"
            "package { public function takesArray(a:Array):void { } }\n"
            "package { public function takesObject(o:Object):void { } }\n"
            "package { public function takesTwo(a:Array, b:Array):void { } }\n"
            "package { public function interpretedArray(a:Array):void { } }\n"
            "package { public var closure:Function = function():* { return this; }; }\n"
            "package { public function act():Function { var kept:String = \"k\";"
            " return function():String { return kept; }; } }\n");
        ASSERT_FALSE(bytes.empty());
        auto block = lsc::block::BlockReader::read({bytes.data(), bytes.size()});
        ASSERT_TRUE(block.ok());
        const std::size_t methodCount = block.value().methods.size();
        codes_.assign(methodCount, 0);
        for (const CompiledFunction& function : kCompiledFunctions) {
            const int32_t index = methodIndexOf(bytes, function.name);
            ASSERT_GE(index, 0) << function.name;
            codes_[static_cast<std::size_t>(index)] = function.code;
        }
        // act()'s activation has a compiled slot initialiser (per-method extras of the record).
        const int32_t act = methodIndexOf(bytes, "act");
        ASSERT_GE(act, 0);
        extras_.assign(methodCount, ActivationInitializer{-1, 0, 0});
        extras_[static_cast<std::size_t>(act)] =
            ActivationInitializer{act, 0, reinterpret_cast<uintptr_t>(&initializeActivation)};
        record_ = CompiledBlockRecord{};
        record_.methodTable = codes_.data();
        record_.methodCount = methodCount;
        record_.methodExtras = extras_.data();
        glue_ = NativeBlockGlue{"aot-test", &record_, nullptr, nullptr, 0, 0, nullptr};
        loadBlock(std::move(bytes), &glue_);
        // Each method gets its thunk, as the translator's loader binds them; the execution manager
        // gives it the bridge's entries on its first call.
        for (const CompiledFunction& function : kCompiledFunctions) {
            MethodInfo* method = functionEnv(function.name)->method();
            ASSERT_TRUE(method->isCompiled()) << function.name;
            method->bindCompiledCode(function.code, reinterpret_cast<uintptr_t>(function.thunk));
        }
    }

    void TearDown() override {
        core().setStackLimit(0);
        AotTest::TearDown();
    }

    // Calls a public function of the script from compiled code, by name. The vector is copied to
    // the native stack, where the collector sees the values (a std::vector's buffer it does not).
    Atom call(CallFrame* frame, const char* name, const Atom* arguments, std::size_t count) {
        Atom argv[kMaxArguments + 1];
        EXPECT_LE(count, kMaxArguments);
        argv[0] = global();
        std::copy(arguments, arguments + count, argv + 1);
        const Multiname multiname = publicName(name);
        return aotCallProperty(frame, &multiname, static_cast<int32_t>(count + 1), argv);
    }
    Atom call(CallFrame* frame, const char* name, const std::vector<Atom>& arguments) {
        return call(frame, name, arguments.data(), arguments.size());
    }
    static constexpr std::size_t kMaxArguments = 20;

    // One entry of the record's per-method extras: the compiled activation initialiser.
    struct ActivationInitializer {
        int32_t methodIndex;
        int32_t padding;
        uintptr_t function;
    };
    std::vector<uintptr_t> codes_;
    std::vector<ActivationInitializer> extras_;
    CompiledBlockRecord record_{};
    NativeBlockGlue glue_{};
};

TEST_F(AotBridgeTest, NineIntArgumentsArriveInOrder) {
        ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  std::vector<Atom> args;
                  for (int k = 1; k <= 9; ++k) args.push_back(integerAtom(k));
                  EXPECT_EQ(call(frame, "sum9", args), integerAtom(285));
              }),
              0);
    EXPECT_EQ(seen.receiver, script_->global());
}

TEST_F(AotBridgeTest, ArgumentsAreCoercedToTheirDeclaredTypes) {
        ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  Atom args[9];
                  std::fill(args, args + 9, integerAtom(0));
                  args[0] = boxed(3.9);           // ToInt32: 3
                  args[1] = string("2");          // 2
                  args[8] = boxed(4294967297.0);  // 1
                  EXPECT_EQ(call(frame, "sum9", args, 9), integerAtom(3 + 4 + 9));
              }),
              0);
}

TEST_F(AotBridgeTest, IntsAndDoublesBeyondTheRegisters) {
    MethodEnv* function = functionEnv("mix");
    double expected = 0;
    std::vector<uint64_t> area{script_->global()->toAtom() & ~kAtomTagMask};
    for (int k = 1; k <= 9; ++k) {
        area.push_back(static_cast<uint32_t>(k));
        area.push_back(AotValue::fromDouble(k + 0.5));
        expected += k * k + k * (k + 0.5) / 1000;
    }
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  Atom args[18];
                  for (int k = 1; k <= 9; ++k) {
                      args[2 * k - 2] = integerAtom(k);
                      args[2 * k - 1] = number(k + 0.5);
                  }
                  const Atom result = call(frame, "mix", args, 18);
                  EXPECT_DOUBLE_EQ(numericAtomValue(result), expected);
                  // The implementation entry takes the native area and answers the double unchanged.
                  EXPECT_DOUBLE_EQ(AotBridge::invokeCompiledNumber(function, 18, reinterpret_cast<uint32_t*>(area.data())),
                                   expected);
                  EXPECT_DOUBLE_EQ(AotValue::toDouble(AotBridge::invokeCompiled(function, 18,
                                                                                reinterpret_cast<uint32_t*>(area.data()))),
                                   expected);
              }),
              0);
}

TEST_F(AotBridgeTest, EightIntsTenDoublesAndOneMoreOnTheStack) {
    MethodEnv* function = functionEnv("wide");
    // From Atoms (the invoke entry) and from the native area (the implementation entry).
    Atom args[19];
    std::vector<uint64_t> area{script_->global()->toAtom() & ~kAtomTagMask};
    for (int32_t k = 0; k < 8; ++k) {
        args[k] = integerAtom(k + 1);
        area.push_back(static_cast<uint32_t>(k + 1));
    }
    for (int32_t k = 0; k < 10; ++k) {
        args[8 + k] = number(k + 9.5);
        area.push_back(aotWordOf(k + 9.5));
    }
    args[18] = number(4000000000.0);
    area.push_back(4000000000u);
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  EXPECT_EQ(numericAtomValue(call(frame, "wide", args, 19)), 4000000000.0);
                  EXPECT_EQ(AotBridge::invokeCompiled(function, 19, reinterpret_cast<uint32_t*>(area.data())),
                            4000000000u);
              }),
              0);
    EXPECT_EQ(seen.calls, 2);
}

TEST_F(AotBridgeTest, ThunkWordsRoundTripEveryNativeForm) {
    const uint64_t words[] = {aotWordOf(int32_t{-7}), aotWordOf(uint32_t{4000000000u}), aotWordOf(true), aotWordOf(-0.5),
                              aotWordOf(Atom{kUndefinedAtom}), aotWordOf(script_->global())};
    EXPECT_EQ(aotArg<int32_t>(words, 0), -7);
    EXPECT_EQ(aotArg<uint32_t>(words, 1), 4000000000u);
    EXPECT_TRUE(aotArg<bool>(words, 2));
    EXPECT_EQ(aotArg<double>(words, 3), -0.5);
    EXPECT_EQ(aotArg<Atom>(words, 4), kUndefinedAtom);
    EXPECT_EQ(aotArg<ScriptObject*>(words, 5), script_->global());
    // The words are those of the bridge's own conversions.
    EXPECT_EQ(words[0], AotValue::unbox(core(), AotValueKind::kInt, integerAtom(-7)));
    EXPECT_EQ(words[3], AotValue::unbox(core(), AotValueKind::kNumber, number(-0.5)));
}

TEST_F(AotBridgeTest, DeepRecursionRaisesStackOverflowInsteadOfCrashing) {
    // A shallow call stays below the limit.
    ASSERT_EQ(inFrame([&](CallFrame* frame) { (void)call(frame, "recurse", {integerAtom(10)}); }), 0);
    EXPECT_EQ(seen.calls, 11);
    core().setStackLimit(stackAddress() - 256 * 1024);
    seen.calls = 0;
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)call(frame, "recurse", {integerAtom(1000000)}); }), 1023);
    EXPECT_GT(seen.calls, 10);
    EXPECT_LT(seen.calls, 1000000);
    // Every compiled frame is gone with the exception.
    EXPECT_EQ(core().innermostFrame(), nullptr);
    // The entry check counts the body's own frame, however the compiler orders the body's prologue.
    // (The error is read once the limit is lifted: reading it runs script code.)
    seen.vector.clear();
    Atom thrown = kUndefinedAtom;
    (void)catchScriptException(
        core(), [&] { callWideBodyJustAboveTheLimit(env()); },
        [&](ScriptException* exception) { thrown = exception->value(); });
    core().setStackLimit(0);
    EXPECT_TRUE(seen.vector.empty()) << "the body ran below the limit";
    ASSERT_NE(thrown, kUndefinedAtom);
    EXPECT_EQ(errorIdOf(thrown), 1023);
}

TEST_F(AotBridgeTest, LoopBackEdgesDeliverAPendingInterrupt) {
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)call(frame, "spin", {integerAtom(500)}); }), 1502);
    EXPECT_EQ(seen.calls, 500);
    EXPECT_FALSE(core().interruptPending());
    EXPECT_EQ(core().innermostFrame(), nullptr);
    // Requested before the call, the interrupt is taken at the method's entry.
    seen.calls = 0;
    EXPECT_EQ(inFrame([&](CallFrame* frame) {
                  core().requestInterrupt(VmCore::kScriptTimeout);
                  (void)call(frame, "spin", {integerAtom(5)});
              }),
              1502);
    EXPECT_EQ(seen.calls, 0);
}

// Only a compiled method that one object argument reaches unchanged has a direct entry, which passes
// the receiver and the argument in their native forms.
TEST_F(AotBridgeTest, OneArgumentEntriesOnlyWhereTheGenericCallChangesNothing) {
    const struct {
        const char* name;
        bool direct;
    } cases[] = {{"takesArray", true},   {"takesObject", true},    {"takesTwo", false},       {"withDefault", false},
                 {"withRest", false},    {"usesArguments", false}, {"interpretedArray", false}};
    for (const auto& c : cases) {
        MethodInfo* method = functionEnv(c.name)->method();
        // The entries the execution manager gives a compiled method on its first call.
        if (method->isCompiled()) AotBridge::install(method);
        EXPECT_EQ(AotBridge::oneArgumentEntry(functionEnv(c.name)).exists(), c.direct) << c.name;
    }
    ScriptObject* array = toplevel().newArray(nullptr, 0);
    ScriptObject* script = script_->global();
    const OneArgumentEntry takesArray = AotBridge::oneArgumentEntry(functionEnv("takesArray"));
    EXPECT_TRUE(takesArray.accepts(*array));
    EXPECT_FALSE(takesArray.accepts(*script));
    const OneArgumentEntry takesObject = AotBridge::oneArgumentEntry(functionEnv("takesObject"));
    EXPECT_TRUE(takesObject.accepts(*script));
    ASSERT_EQ(inFrame([&](CallFrame*) {
                  takesArray.callTimed(global(), *array);
                  EXPECT_EQ(seen.receiver, script);
                  EXPECT_EQ(seen.vector, std::vector<Atom>{objectAtom(array)});
                  takesObject.callTimed(global(), *array);
                  EXPECT_EQ(seen.vector, std::vector<Atom>{objectAtom(array)});
              }),
              0);
    EXPECT_EQ(seen.calls, 2);
}

TEST_F(AotBridgeTest, FunctionClosuresTakeAnyReceiverAsAnAtom) {
    const Atom closure = toplevel().getPublicProperty(global(), text("closure"));
    MethodInfo* method = atomObject(closure)->functionCallEnv()->method();
    ASSERT_TRUE(method->isFunctionClosure());
    method->bindCompiledCode(reinterpret_cast<uintptr_t>(&receiverOf), reinterpret_cast<uintptr_t>(&receiverOfThunk));
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  // As Function.call passes them: primitives too.
                  for (const Atom receiver : {string("text"), integerAtom(5), kTrueAtom, global()}) {
                      Atom args[1] = {receiver};
                      EXPECT_EQ(aotCallValue(frame, closure, 1, args), receiver);
                  }
              }),
              0)
        << textOf(thrown_);
    EXPECT_EQ(seen.calls, 4);
}

TEST_F(AotBridgeTest, NewActivationRunsTheCompiledSlotInitialiser) {
    MethodEnv* act = functionEnv("act");
    ScriptObject* activation = nullptr;
    ASSERT_EQ(inFrame([&](CallFrame*) { activation = aotNewActivation(act); }), 0) << textOf(thrown_);
    ASSERT_NE(activation, nullptr);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.receiver, activation);
}

TEST_F(AotBridgeTest, MissingOptionalArgumentGetsItsDefault) {
    MethodEnv* function = functionEnv("withDefault");
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  EXPECT_EQ(call(frame, "withDefault", {}), integerAtom(5));
                  EXPECT_EQ(call(frame, "withDefault", {integerAtom(8)}), integerAtom(8));
                  uint64_t area[1] = {script_->global()->toAtom() & ~kAtomTagMask};
                  EXPECT_EQ(AotBridge::invokeCompiled(function, 0, reinterpret_cast<uint32_t*>(area)), 5u);
                  // Asked for a Number, an int result converts.
                  EXPECT_EQ(AotBridge::invokeCompiledNumber(function, 0, reinterpret_cast<uint32_t*>(area)), 5.0);
              }),
              0);
}

TEST_F(AotBridgeTest, ArgumentCountMismatchThrowsBeforeRunning) {
            EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)call(frame, "sum9", std::vector<Atom>(10, integerAtom(1))); }), 1063);
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)call(frame, "sum9", std::vector<Atom>(8, integerAtom(1))); }), 1063);
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)call(frame, "withDefault", {integerAtom(1), integerAtom(2)}); }),
              1063);
    EXPECT_EQ(seen.calls, 0);
}

TEST_F(AotBridgeTest, ArgumentsVectorHoldsTheReceiverFirst) {
    MethodEnv* function = functionEnv("usesArguments");
    ASSERT_EQ(inFrame([&](CallFrame* frame) { (void)call(frame, "usesArguments", {integerAtom(4), string("x")}); }), 0);
    EXPECT_EQ(seen.restCount, 2);
    ASSERT_EQ(seen.vector.size(), 3u);
    EXPECT_EQ(seen.vector[0], global());
    EXPECT_EQ(seen.vector[1], integerAtom(4));
    EXPECT_EQ(textOf(seen.vector[2]), "x");
    // From the native area, the declared values are boxed into the vector; extra ones are Atoms.
    uint64_t area[4] = {global() & ~kAtomTagMask, 6, reinterpret_cast<uint64_t>(text("y")), integerAtom(9)};
    ASSERT_EQ(inFrame([&](CallFrame*) { (void)AotBridge::invokeCompiled(function, 3, reinterpret_cast<uint32_t*>(area)); }),
              0);
    ASSERT_EQ(seen.vector.size(), 4u);
    EXPECT_EQ(seen.vector[0], global());
    EXPECT_EQ(seen.vector[1], integerAtom(6));
    EXPECT_EQ(textOf(seen.vector[2]), "y");
    EXPECT_EQ(seen.vector[3], integerAtom(9));
}

TEST_F(AotBridgeTest, RestParameterGetsTheExtraArguments) {
        ASSERT_EQ(inFrame([&](CallFrame* frame) { (void)call(frame, "withRest", {integerAtom(1)}); }), 0);
    EXPECT_EQ(seen.rest, nullptr);
    EXPECT_EQ(seen.restCount, 0);
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  (void)call(frame, "withRest", {integerAtom(1), string("a"), kTrueAtom});
              }),
              0);
    EXPECT_EQ(seen.restCount, 2);
    ASSERT_EQ(seen.vector.size(), 2u);
    EXPECT_EQ(textOf(seen.vector[0]), "a");
    EXPECT_EQ(seen.vector[1], kTrueAtom);
}

TEST_F(AotBridgeTest, StringUintAndBooleanForms) {
        ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  EXPECT_EQ(textOf(call(frame, "greet", {string("hi"), integerAtom(-1), integerAtom(2)})), "hi");
                  EXPECT_EQ(utf8(seen.text), "hi");
                  EXPECT_EQ(seen.unsignedValue, 4294967295u);
                  EXPECT_TRUE(seen.flag);
                  // null passes as a null String and comes back as null.
                  EXPECT_EQ(call(frame, "greet", {kNullObjectAtom, integerAtom(0), kFalseAtom}), kNullStringAtom);
                  EXPECT_EQ(seen.text, nullptr);
                  EXPECT_FALSE(seen.flag);
              }),
              0);
}

TEST_F(AotBridgeTest, ValueBoxingRoundTrips) {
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
    const Atom half = AotValue::box(core(), AotValueKind::kNumber, AotValue::unbox(core(), AotValueKind::kNumber, boxed(0.5)));
    EXPECT_EQ(atomDouble(half), 0.5);
    EXPECT_EQ(AotValue::box(core(), AotValueKind::kVoid, 123), kUndefinedAtom);
    EXPECT_EQ(AotValue::kindOf(nullptr), AotValueKind::kAtom);
    EXPECT_EQ(AotValue::kindOf(toplevel().builtinTraits(BuiltinType::kObject)), AotValueKind::kAtom);
    EXPECT_EQ(AotValue::kindOf(toplevel().builtinTraits(BuiltinType::kNumber)), AotValueKind::kNumber);
    EXPECT_EQ(AotValue::kindOf(toplevel().builtinTraits(BuiltinType::kArray)), AotValueKind::kObject);
}

}  // namespace
}  // namespace vexcore::testing
