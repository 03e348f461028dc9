#include "tests/fuzz/BuiltinToplevel.h"

#include <cstdlib>
#include <memory>

#include "builtin_glue.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/CodeContext.h"
#include "vm/core/NativeBlockGlue.h"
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
    void stackOverflow(InterpreterToplevel* toplevel) override { toplevel->throwError(ErrorId::StackOverflow); }
};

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
    return catchScriptException(builtinToplevel().core, work, [](ScriptException*) {});
}

}  // namespace vexcore
