// Feeds arbitrary bytes to the AMF3 reader on a booted builtin toplevel: every input must either read
// or fail with a script error, never crash, read out of bounds, recurse without end or allocate far
// beyond its own size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "builtin_glue.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "vm/bytearray/Amf3Reader.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ToplevelStreamHost.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/CodeContext.h"
#include "vm/core/NativeBlockGlue.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/engine/VmEngineCore.h"
#include "vm/runtime/Toplevel.h"

namespace {

using namespace vexcore;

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

// One collector, core and builtin toplevel for the whole run.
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
        host = std::make_unique<ToplevelStreamHost>(*toplevel);
    }
    std::unique_ptr<pelgc::GC> gc;
    std::unique_ptr<FuzzCore> core;
    Toplevel* toplevel = nullptr;
    std::unique_ptr<ToplevelStreamHost> host;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Kept past the end of the run on purpose (torn down at exit it would outlive the core's
    // process-wide tables). Run with ASAN_OPTIONS=detect_leaks=0.
    static Environment* env = new Environment();
    if (size > 0xFFFF) return 0;
    ByteArray input(*env->host);
    (void)catchScriptException(
        *env->core,
        [&] {
            input.write(data, static_cast<uint32_t>(size));
            input.setPosition(0);
            // Values one after another, as a stream of writeObject calls would leave them.
            while (input.available() != 0) {
                Amf3Reader reader(*env->toplevel, input);
                (void)reader.readAtom();
            }
        },
        [](ScriptException*) {});
    return 0;
}
