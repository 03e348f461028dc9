#include "tests/fuzz/BuiltinToplevel.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "builtin_glue.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/CodeContext.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ErrorId.h"
#include "vm/core/NativeBlockGlue.h"
#include "vm/core/StackAddress.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/engine/VmEngineCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

class FuzzCore final : public VmEngineCore {
public:
    explicit FuzzCore(pelgc::GC* gc) : VmEngineCore(gc, 0) {}
    int32_t defaultApiVersion() override { return ApiVersions::kHighestVersion; }
    void interrupt(InterpreterToplevel* toplevel, int32_t) override { toplevel->throwError(ErrorId::ScriptTimeout); }
    // The error's constructor is script code, which checks the stack too: the error is made with the
    // limit lifted, then thrown under it again, so an overflow ends in the script error instead of
    // overflowing again while the error is made.
    void stackOverflow(InterpreterToplevel* toplevel) override {
        const uintptr_t limit = realStackLimit();
        setStackLimit(0);
        const Atom error = toplevel->errorClass().constructError(formatErrorMessage(errorNumber(ErrorId::StackOverflow)),
                                                                 errorNumber(ErrorId::StackOverflow));
        setStackLimit(limit);
        throwAtom(error);
    }
};

// The room the inputs' script calls may take below the harness's first frame: far less than a thread's
// stack, so that an overflow is met with most of the stack left for making its error and unwinding, even
// with a sanitizer's larger frames.
constexpr uintptr_t kFuzzScriptStackRoom = 1024 * 1024;

class FuzzContext final : public CodeContext {
public:
    explicit FuzzContext(const CompatibilityFlags* flags) : CodeContext(flags) {}
    [[nodiscard]] int32_t apiVersion() const override { return ApiVersions::kHighestVersion; }
};

struct Environment {
    Environment() {
        pelgc::GCHeap::initInstanceLock();
        pelgc::GCHeap* heap = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        gc = std::make_unique<pelgc::GC>(*heap, pelgc::GCConfig{});
        core = std::make_unique<FuzzCore>(gc.get());
        core->initDefaultCompatibilityFlags();
        core->initBuiltinPool(glue::builtinGlue());
        const bool booted = catchScriptException(
            *core,
            [&] {
                toplevel = core->initBuiltinClasses([](DomainEnv*, const CompatibilityFlags* flags) {
                    return std::make_unique<FuzzContext>(flags);
                });
            },
            [](ScriptException*) {});
        if (!booted) std::abort();
        // Without a limit the stack check never fires, and a script recursion (a decoded object graph
        // whose toString runs into itself) would exhaust the native stack.
        core->setStackLimit(stackAddress() - kFuzzScriptStackRoom);
    }
    std::unique_ptr<pelgc::GC> gc;
    std::unique_ptr<FuzzCore> core;
    Toplevel* toplevel = nullptr;
};

}  // namespace

BuiltinToplevel& builtinToplevel() {
    static Environment* environment = new Environment();
    static BuiltinToplevel parts{*environment->gc, *environment->core, *environment->toplevel};
    return parts;
}

bool runCatchingScriptErrors(const std::function<void()>& work) {
    // The input's work runs as the collector's owner, as every host's script work does: a collection
    // started by the heap's free-memory pass from a thread that does not own the collector skips the
    // stack scan, and would free the strings this thread holds only on its stack.
    pelgc::GCOwnerScope owner(&builtinToplevel().gc);
    return catchScriptException(builtinToplevel().core, work, [](ScriptException*) {});
}

}  // namespace vexcore
