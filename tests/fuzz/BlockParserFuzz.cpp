// Feeds arbitrary bytes to the block parser, as a full block with bindings and as a compiled-block
// stub: every input must either parse or fail with a script error, never crash or read out of bounds.
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <memory>

#include "builtin_glue.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "vm/core/BlockBindings.h"
#include "vm/core/BlockDomainTable.h"
#include "vm/core/BlockErrorThrower.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/CoreThrowHooks.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ScriptExceptionUnwind.h"
#include "vm/core/ScriptThrower.h"
#include "vm/core/VmCore.h"

namespace {

using namespace vexcore;

class FuzzCore final : public VmCore {
public:
    explicit FuzzCore(pelgc::GC* gc) : VmCore(gc, 0), hooks(*this), thrower(*this, hooks) {}
    int32_t defaultApiVersion() override { return 78; }
    void interrupt(InterpreterToplevel*, int32_t) override { thrower.throwAtom(kUndefinedAtom); }
    void stackOverflow(InterpreterToplevel*) override { thrower.throwAtom(kUndefinedAtom); }
    CoreThrowHooks hooks;
    ScriptThrower thrower;
};

// Errors become plain integer values: the fuzzer only cares that they are thrown cleanly.
class IdErrorClass final : public ErrorClass {
public:
    explicit IdErrorClass(ScriptThrower& thrower) : ErrorClass(thrower) {}
    Atom constructError(String*, int32_t id) override { return VmCore::intToAtom(id); }
};

// One collector and core for a run of inputs; renewed now and then so that kept pools stay few.
struct Environment {
    Environment() {
        pelgc::GCHeap::initInstanceLock();
        pelgc::GCHeap* heap = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        // With LUMIO_FUZZ_COLLECT set the collector runs as in the engine; otherwise it stays quiet so
        // that a failure points at the parser alone.
        pelgc::GCConfig config;
        if (std::getenv("LUMIO_FUZZ_COLLECT") == nullptr) {
            config.initialPages = 500000;
            config.stress = false;
        }
        gc.reset(new pelgc::GC(*heap, config));
        core.reset(new FuzzCore(gc.get()));
        verifyError = std::make_unique<IdErrorClass>(core->thrower);
        reporter = std::make_unique<BlockErrorThrower>(*verifyError, *verifyError);
        loader.reset(new BlockLoader(*core));
        domain.reset(new BlockDomainTable(gc.get()));
        // The builtin block first, as every core loads it: the inputs are then user blocks whose names
        // resolve against the builtin classes, as a movie's blocks do.
        core->parseBuiltinPool(glue::builtinGlue());
    }
    ~Environment() {
        domain.reset();
        loader.reset();
        reporter.reset();
        verifyError.reset();
        core.reset();
        gc.reset();
    }
    std::unique_ptr<pelgc::GC> gc;
    std::unique_ptr<FuzzCore> core;
    std::unique_ptr<IdErrorClass> verifyError;
    std::unique_ptr<BlockErrorThrower> reporter;
    std::unique_ptr<BlockLoader> loader;
    std::unique_ptr<BlockDomainTable> domain;
};

void decodeOnce(Environment& env, const uint8_t* data, std::size_t size, BlockBindings* bindings) {
    try {
        (void)env.loader->decode(data, size, env.reporter.get(), env.domain.get(), bindings, 78);
    } catch (const ScriptExceptionUnwind&) {
        (void)env.core->thrower.takeException();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Kept past the end of the run on purpose (torn down at exit it would outlive the core's own
    // process-wide tables); it stays reachable, so the leak checker sees what it holds.
    static Environment* env = nullptr;
    static int runs = 0;
    if (env == nullptr || ++runs % 2000 == 0) {
        delete env;
        env = new Environment();
    }
    // Each input as a block with (empty) native bindings, then as a plain user block.
    BlockBindings bindings(*env->loader, nullptr, nullptr, 0, 0);
    decodeOnce(*env, data, size, &bindings);
    decodeOnce(*env, data, size, nullptr);
    return 0;
}
