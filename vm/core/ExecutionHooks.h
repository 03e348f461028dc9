#pragma once

#include <cstdint>

namespace vexcore {

class BlockEnv;
class DispatchTable;
class MethodEnv;
class MethodInfo;
class Toplevel;
struct NativeMethodEntry;

// What the core tells the execution manager, which decides how methods are entered and lives in the
// runtime above the core: a MethodInfo was made or bound (init), its signature was resolved, a
// MethodEnv was made (setupEnv), a dispatch table was linked, and a block's script environments
// exist. The engine's core installs one (VmCore::setExecutionHooks) before the builtin block is
// parsed; without one the core tells nobody and methods keep the entries they were made with.
class ExecutionHooks {
public:
    virtual ~ExecutionHooks() = default;

    // A method was made (native: its native table entry, or null).
    virtual void init(MethodInfo* method, const NativeMethodEntry* native) = 0;
    virtual void notifySignatureResolved(MethodInfo* method) = 0;
    // A new method environment: its method must be callable.
    virtual void setupEnv(MethodEnv* env) = 0;
    virtual void notifyVTableLinked(DispatchTable* vtable) = 0;
    virtual void notifyBlockPrepared(Toplevel* toplevel, BlockEnv* blockEnv) = 0;
    // A script's global object was given up because its initialiser threw: lookups that found it
    // must resolve again (the next one makes a new global), so the core's definition generation
    // (VmCore::definitionGeneration) moves.
    virtual void notifyGlobalDropped() = 0;

protected:
    ExecutionHooks() = default;
    ExecutionHooks(const ExecutionHooks&) = default;
    ExecutionHooks& operator=(const ExecutionHooks&) = default;
};

}  // namespace vexcore
