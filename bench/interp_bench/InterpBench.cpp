// The bytecode interpreter against two JavaScript interpreters and Lua 5.4 on the same programs:
// recursive calls, an integer loop, property access on class instances, string building, a sort
// whose comparator (called by native code) calls a helper, and single operations in loops (an
// object vector's element read, an overridden method's calls on several classes in turn, a
// package constant's read in a method and in a package function, a package function's call from a
// method and from another package function, a package function's call that rewrites a package
// variable, a Math.sqrt call) with their time per operation, and a sort of ints by a comparator that is
// their difference. Each program is one function (programs.ls, programs.js, programs.lua) called once per
// iteration; its result is checked once.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <duktape.h>
#include <lua.hpp>
#include <mujs.h>

#include "builtin_glue.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"
#include "vm/core/CodeContext.h"
#include "vm/core/NativeBlockGlue.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/engine/VmEngineCore.h"
#include "vm/runtime/Toplevel.h"

namespace {

struct Program {
    const char* function;
    double expected;
    // The operations one call makes, for the time per operation (0: the program's time only).
    int operations = 0;
};

constexpr Program kPrograms[] = {
    {"bench_fib", 6765},
    {"bench_typedLoop", 15148144},
    {"bench_properties", 2666666680000.0},
    {"bench_strings", 16890},
    {"bench_sortComparator", 295337267},
    // Element reads of a Vector.<C>.
    {"bench_objectVectorRead", 3149488, 100000},
    // Calls of a method four subclasses override, in turn, beside a same-named method of another class.
    {"bench_overriddenCallsInTurn", 29733, 50000},
    // Reads of a package constant in a method.
    {"bench_packageConstantRead", 18928, 100000},
    // Calls of a package function from a method, each found by name.
    {"bench_packageFunctionCall", 6872, 50000},
    // Math.sqrt calls in a package function, the Math class read by name.
    {"bench_mathSqrtCall", 21081692, 100000},
    // Reads of a package constant in a package function.
    {"bench_scriptConstantRead", 37856, 100000},
    // Calls of a package function from another package function.
    {"bench_siblingFunctionCall", 11952, 100000},
    // Calls of a package function that rewrites a package variable, from another package function.
    {"bench_packageVariableStep", 2281, 100000},
    // A sort of an int vector by a comparator that is the difference of its two ints.
    {"bench_differenceSort", 295337267},
};

std::vector<uint8_t> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- Our VM: the builtin toplevel and the programs' block, made once ----------------------------

class BenchCore final : public vexcore::VmEngineCore {
public:
    explicit BenchCore(pelgc::GC* gc) : VmEngineCore(gc, 0) {}
    int32_t defaultApiVersion() override { return 78; }
    void interrupt(vexcore::InterpreterToplevel* toplevel, int32_t) override {
        toplevel->throwError(vexcore::ErrorId::ScriptTimeout);
    }
    void stackOverflow(vexcore::InterpreterToplevel* toplevel) override { toplevel->throwError(vexcore::ErrorId::StackOverflow); }
};

class BenchContext final : public vexcore::CodeContext {
public:
    explicit BenchContext(const vexcore::CompatibilityFlags* flags) : CodeContext(flags) {}
    [[nodiscard]] int32_t apiVersion() const override { return 78; }
};

class ScriptEngine {
public:
    ScriptEngine() {
        pelgc::GCHeap::initInstanceLock();
        gc_ = std::make_unique<pelgc::GC>(*pelgc::GCHeap::init(pelgc::GCHeapSettings{}), pelgc::GCConfig{});
        owner_ = std::make_unique<pelgc::GCOwnerScope>(gc_.get());
        core_ = std::make_unique<BenchCore>(gc_.get());
        core_->initDefaultCompatibilityFlags();
        context_ = std::make_unique<BenchContext>(core_->defaultCompatibilityFlags());
        ready_ = vexcore::catchScriptException(
            *core_,
            [&] {
                core_->initBuiltinPool(vexcore::glue::builtinGlue());
                toplevel_ = core_->initBuiltinClasses(
                    [](vexcore::DomainEnv*, const vexcore::CompatibilityFlags* flags) {
                        return std::make_unique<BenchContext>(flags);
                    });
                const std::vector<uint8_t> block = readFile(INTERP_BENCH_BLOCK);
                global_ = core_->prepareBlock(block.data(), block.size(), toplevel_, nullptr, context_.get())
                              ->initGlobal();
            },
            [](vexcore::ScriptException*) { std::fprintf(stderr, "lumio: the programs did not load\n"); });
    }
    // NaN when the engine did not start or the program threw.
    double call(const char* function) {
        double result = std::nan("");
        if (!ready_) return result;
        (void)vexcore::catchScriptException(
            *core_,
            [&] {
                const vexcore::Atom value =
                    toplevel_->callPublicMethod(global_->toAtom(), core_->internConstantStringLatin1(function));
                result = core_->atomToNumber(value);
            },
            [](vexcore::ScriptException*) {});
        return result;
    }

private:
    std::unique_ptr<pelgc::GC> gc_;
    std::unique_ptr<pelgc::GCOwnerScope> owner_;
    std::unique_ptr<BenchCore> core_;
    std::unique_ptr<BenchContext> context_;
    vexcore::Toplevel* toplevel_ = nullptr;
    vexcore::ScriptObject* global_ = nullptr;
    bool ready_ = false;
};

ScriptEngine& scriptEngine() {
    static ScriptEngine engine;
    return engine;
}

// ---- Duktape ---------------------------------------------------------------------------------------

class DuktapeEngine {
public:
    DuktapeEngine() : context_(duk_create_heap_default()) {
        const std::vector<uint8_t> source = readFile(INTERP_BENCH_JS);
        duk_push_lstring(context_, reinterpret_cast<const char*>(source.data()), source.size());
        if (duk_peval(context_) != 0) std::fprintf(stderr, "duktape: %s\n", duk_safe_to_string(context_, -1));
        duk_pop(context_);
    }
    ~DuktapeEngine() { duk_destroy_heap(context_); }
    double call(const char* function) {
        duk_get_global_string(context_, function);
        double result = 0;
        if (duk_pcall(context_, 0) == 0) result = duk_get_number(context_, -1);
        duk_pop(context_);
        return result;
    }

private:
    duk_context* context_;
};

DuktapeEngine& duktapeEngine() {
    static DuktapeEngine engine;
    return engine;
}

// ---- MuJS ------------------------------------------------------------------------------------------

class MujsEngine {
public:
    MujsEngine() : state_(js_newstate(nullptr, nullptr, JS_STRICT)) {
        const std::vector<uint8_t> source = readFile(INTERP_BENCH_JS);
        const std::string text(source.begin(), source.end());
        if (js_dostring(state_, text.c_str()) != 0) std::fprintf(stderr, "mujs: the programs did not load\n");
    }
    ~MujsEngine() { js_freestate(state_); }
    double call(const char* function) {
        js_getglobal(state_, function);
        js_pushnull(state_);
        double result = 0;
        if (js_pcall(state_, 0) == 0) result = js_tonumber(state_, -1);
        js_pop(state_, 1);
        return result;
    }

private:
    js_State* state_;
};

MujsEngine& mujsEngine() {
    static MujsEngine engine;
    return engine;
}

// ---- Lua 5.4 ---------------------------------------------------------------------------------------

class LuaEngine {
public:
    LuaEngine() : state_(luaL_newstate()) {
        luaL_openlibs(state_);
        if (luaL_dofile(state_, INTERP_BENCH_LUA) != LUA_OK) {
            std::fprintf(stderr, "lua: %s\n", lua_tostring(state_, -1));
            lua_pop(state_, 1);
        }
    }
    ~LuaEngine() { lua_close(state_); }
    double call(const char* function) {
        lua_getglobal(state_, function);
        double result = 0;
        if (lua_pcall(state_, 0, 1, 0) == LUA_OK) result = lua_tonumber(state_, -1);
        lua_pop(state_, 1);
        return result;
    }

private:
    lua_State* state_;
};

LuaEngine& luaEngine() {
    static LuaEngine engine;
    return engine;
}

// One benchmark per engine and program; a wrong result marks the run as failed.
template <typename Engine>
void runProgram(benchmark::State& state, Engine& engine, const Program& program) {
    if (engine.call(program.function) != program.expected) {
        state.SkipWithError("wrong result");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine.call(program.function));
    if (program.operations > 0) {
        // The time of one operation.
        state.counters["per_op"] = benchmark::Counter(program.operations,
                                                         benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
    }
}

void registerAll() {
    for (const Program& program : kPrograms) {
        const std::string name = std::string(program.function).substr(6);
        benchmark::RegisterBenchmark(("lumio/" + name).c_str(), [&program](benchmark::State& state) {
            runProgram(state, scriptEngine(), program);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("duktape/" + name).c_str(), [&program](benchmark::State& state) {
            runProgram(state, duktapeEngine(), program);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("mujs/" + name).c_str(), [&program](benchmark::State& state) {
            runProgram(state, mujsEngine(), program);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("lua/" + name).c_str(), [&program](benchmark::State& state) {
            runProgram(state, luaEngine(), program);
        })->Unit(benchmark::kMicrosecond);
    }
}

const bool kRegistered = (registerAll(), true);

}  // namespace
