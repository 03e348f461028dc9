#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/ExecutionHooks.h"

namespace vexcore {

class BlockEnv;
class CodeWriter;
class DispatchTable;
class MethodEnv;
class MethodInfo;
class Toplevel;
class VmCore;
struct NativeMethodEntry;

// Decides how every method of a core is entered. Nothing is decided before the first call: a method
// starts with first-call stubs in both of its entries; the first call verifies a bytecode method and
// installs one of the four interpreter invokers, or binds a native method to the native argument
// bridge, then forwards the call. One per core, made by the core and used on its thread only.
//
// The core reaches it at four moments: a MethodInfo was made or bound (init), its signature was
// resolved (notifySignatureResolved), a MethodEnv was made (setupEnv) and a block's script
// environments exist (notifyBlockPrepared). setupEnv also installs the stubs of a method that has
// no entries yet, so a method made outside the block parser is still callable.
class ExecutionManager : public ExecutionHooks {
public:
    struct Settings {
        // On-stack replacement thresholds are recorded for bytecode methods only (the interpreter
        // does not replace frames).
        bool osrEnabled = false;
        int32_t osrThreshold = 0;
        // Verify every method of a block when the block is prepared.
        bool verifyAll = false;
        // With verifyAll: verify only; every call of a bytecode method of a loaded block (the builtin
        // block's excepted) through an invoker answers undefined.
        bool verifyOnly = false;
        // The last link of the verifier's writer chain for every bytecode method this manager
        // verifies (null: the do-nothing writer). A translator records the verifier's types here.
        CodeWriter* verifierWriter = nullptr;
    };

    // The settings start from the core's (its verify-only setting turns on both modes).
    explicit ExecutionManager(VmCore& core);
    ~ExecutionManager() override;
    ExecutionManager(const ExecutionManager&) = delete;
    ExecutionManager& operator=(const ExecutionManager&) = delete;

    [[nodiscard]] VmCore& core() const { return core_; }
    Settings settings;

    // ---- What the core tells the manager ---------------------------------------------------------------

    // A method was made (native: its native table entry, or null): records the native entry, the OSR
    // threshold ("execpolicy" verbose word), and installs the first-call stubs when the signature is
    // already resolved and the eager mode is off.
    void init(MethodInfo* method, const NativeMethodEntry* native) override;
    // The method's signature was resolved: installs the first-call stubs unless the eager mode is on.
    void notifySignatureResolved(MethodInfo* method) override;
    // A new method environment: makes sure its method can be called.
    void setupEnv(MethodEnv* env) override;
    // A dispatch table was linked. The interpreter calls interface methods by name, so no interface
    // resolvers are installed.
    void notifyVTableLinked(DispatchTable* vtable) override;
    // The block's script environments exist: in eager mode every method of the block is verified now.
    void notifyBlockPrepared(Toplevel* toplevel, BlockEnv* blockEnv) override;

    // ---- Global definitions ------------------------------------------------------------------------------

    // The core's definition generation (VmCore::definitionGeneration) moves whenever the set of
    // global definitions a domain lookup can find may have changed: a method was made (a block is
    // being parsed), a block's scripts were entered into their domain, or a global was given up.
    // Caches of resolved global names compare it to the value they were filled under.
    void notifyGlobalDropped() override;

    // The execution manager of a core of the engine (which installs one before the builtin block).
    [[nodiscard]] static ExecutionManager& of(const VmCore& core);

    // ---- Calls -------------------------------------------------------------------------------------------

    // Calls env's method with a receiver and argc arguments through its invoke entry.
    Atom call(MethodEnv* env, Atom receiver, int32_t argc, const Atom* args);

    // ---- Preparing a method ------------------------------------------------------------------------------

    // Verifies a bytecode method (or binds a native one) and installs its final entries. A
    // VerifyError marks the method as failed and propagates; the stubs stay.
    void prepareMethod(MethodInfo* method, Toplevel* toplevel, BlockEnv* blockEnv);

    // The first-call stubs (installed in the MethodInfo's entries).
    static Atom invokeOnFirstCall(MethodEnv* env, int32_t argc, Atom* argv);
    static uintptr_t enterOnFirstCall(MethodEnv* env, int32_t argc, uint32_t* args);
    // The entry of a verify-only method.
    static Atom invokeVerifiedOnly(MethodEnv* env, int32_t argc, Atom* argv);

private:
    void installStubs(MethodInfo* method);
    void installInterpreter(MethodInfo* method);
    void prepareAllMethods(Toplevel* toplevel, BlockEnv* blockEnv);
    // Whether method can be verified now: its declaring scope is known, or it needs none.
    [[nodiscard]] static bool hasKnownScope(MethodInfo* method);

    VmCore& core_;
};

}  // namespace vexcore
