#pragma once

// The runtime entry points of ahead-of-time compiled code: frames, exceptions, constant pools and
// global definitions. The other families are in AotProperties.h (property access and calls),
// AotConversions.h (coercions, conversions, operators), AotCreation.h (objects, arrays, classes,
// closures, activations), AotMemory.h (global memory and typed element access) and AotBridge.h
// (how the VM enters a compiled method).
//
// Conventions every `aot...` function keeps:
// - The first argument is the caller's own CallFrame (the entry point reads the running MethodEnv
//   from it), its MethodEnv, the VmCore, a PoolObject, or an ignored word, as each declaration says.
// - Errors are raised through the running method's Toplevel as a ScriptExceptionUnwind C++
//   exception; an entry point that throws never returns to its caller.
// - Atoms keep the layout of vm/core/Atom.h; int, uint and Boolean travel as int32_t, uint32_t and
//   bool, Number as double, String, Namespace and class-typed values as untagged pointers.
//
// A compiled method body (what the translator generates) follows this protocol:
//
//     Atom Foo_bar(Atom self, int32_t a, MethodEnv* env) {
//         VmCore& vm = *env->core();             // read once
//         aotCheckStack(env, vm);                // stack limit and interrupts
//         CallFrame frame(vm, env);              // linked as the core's innermost (a DebugCallFrame
//                                                // in a method with debug records)
//         Atom r[...];                           // the registers: receiver, parameters, locals
//         CallFrameRecord record;                // after the registers: it may point at them
//         if (vm.callObserver() != nullptr)      // the profiling frame, while observed (registers
//             aotEnterObserved(&record, env, r, 1);  // the body never reads are filled just before)
//         ...                                    // loops call aotPollInterrupt(env) on back edges;
//                                                // debugline: frame.setLine(n);
//                                                //   if (record.isLinked()) aotReportLine(env, n);
//         aotExitMethod(&frame, vm);             // on every normal return
//         return result;
//     }
//
// A typed body without handlers, debug records or rest array links no record itself: its function
// calls it as Foo_bar_unobserved, or, while observed, through Foo_bar_observed (out of line), which
// checks the stack, links a record over the arguments as they arrived and calls the same body. The
// body then has no cleanup on its exits, so that the C++ compiler keeps its Number values in
// registers across the calls it makes. Compiled callers of the same block part call a function by
// name as Foo_bar_from(..., env, core), passing the core they run on for the observer test; such a
// body takes the core from its entries (Foo_bar_unobserved(..., env, core)) instead of reading it
// through env (one whose arguments fill the integer argument registers reads it through env, as the
// core would travel on the stack), and a small one without a loop is inlined into its callers, its
// frame linked there but its stack unchecked: it runs on the caller's native frame, and its calls
// out of line check on their own entry; Foo_bar (and Foo_bar_linked, the entry other parts call)
// checks for it.
//
// A frameless body (only inline operations: no call, no loop, a small frame) links no frame and
// checks the stack only in Foo_bar, the entry reached by address (thunks, the method table, a call
// through the code address): native code that calls it in a loop polls nowhere else. Foo_bar_from
// leaves the check out, its compiled caller polling on its own entry and back edges. Its null tests
// and the definitions it finds by name link its frame on their slow paths (MethodState's
// linksFrameOnDemand), before they raise an error or run a script, so a stack trace names it.
//
// A method that leaves by a script exception does not pop its frame: the try frame that catches
// the exception puts the core's frame list back. Its CallFrameRecord unlinks itself as it goes out
// of scope, on every exit. A method with handlers keeps one TryFrame and a
// current-offset variable (-1 on entry, the bytecode offset of each operation that may throw just
// before it) and resumes at the handler that aotFindCatchHandler chooses:
//
//     TryFrame tryFrame;
//     tryFrame.beginTry(*env->core());
//     int32_t offset = -1, handler = -1;
//     Atom caught = kUndefinedAtom;
//     for (;;) {
//         try {
//             switch (handler) { case -1: ...body...; case 0: ...handler 0 (uses caught)...; }
//             tryFrame.endTry();
//             aotExitMethod(&frame, env);
//             return result;
//         } catch (const ScriptExceptionUnwind&) {
//         }
//         handler = aotFindCatchHandler(env, &tryFrame, offset, kHandlerCount, kHandlers, types, &caught);
//     }
//
// aotFindCatchHandler is called outside the catch clause, so that its rethrow (no handler takes the
// exception) starts a fresh unwind towards the next outer try frame.

#include <cassert>
#include <cstdint>
#include <new>
#include <type_traits>

#include "vm/core/Atom.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/BlockEnvDefinitionCache.h"
#include "vm/core/CallFrame.h"
#include "vm/core/CallFrameRecord.h"
#include "vm/core/ExecutionObserver.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StackAddress.h"
#include "vm/core/VmCore.h"

namespace vexcore {

class PoolObject;
class ScriptObject;
class String;
class Traits;
class TryFrame;
struct CompiledBlockRecord;

// One entry of a compiled method's handler table, in the order of the method's bytecode exception
// table: the protected range [from, to) in bytecode offsets, then words the translator keeps for
// itself (the runtime reads only the range).
struct AotHandler {
    int32_t from;
    int32_t to;
    int32_t target;
    int32_t typeIndex;
    int32_t nameIndex;
    int32_t reserved;
};
static_assert(sizeof(AotHandler) == 24, "compiled code emits six words per handler");

// What aotResolveType builds a catch scope's traits from: a word the translator may use as a
// cache, the pool multiname of the catch variable (0: no variable, the scope is a plain Object)
// and the block offset of the handler's type-name field.
struct AotCatchTypeRecord {
    uintptr_t cache;
    uint32_t nameIndex;
    uint32_t typePos;
};

// ---- Frame protocol ---------------------------------------------------------------------------------

// The entry of every compiled body (of a frameless one, its entry reached by address only): delivers
// a pending interrupt or the stack-overflow error (below the stack limit). A body that calls
// something then declares its frame linked for env (`CallFrame frame(vm, env)`); one that calls
// nothing and cannot throw links none. Compiled code
// reads env's core once and passes it to the entry and to every exit: the core is three dependent
// loads away from the environment. The toplevel is read only on the slow path.
inline void aotCheckStack(MethodEnv* env, VmCore& core) {
    if (core.isStackPastLimit()) [[unlikely]] {
        core.handleStackOverflowOrInterrupt(env->interpreterToplevel());
    }
}

// The frame of a frameless body: room for the CallFrame that only its rare paths link, left unwritten
// until then, so that a call of the body (often inlined into a caller's loop) stores none of the
// frame's words. Nothing reads the room before aotLinkFrameOnDemand has made the frame in it.
class UnlinkedFrame {
public:
    UnlinkedFrame() {}
    UnlinkedFrame(const UnlinkedFrame&) = delete;
    UnlinkedFrame& operator=(const UnlinkedFrame&) = delete;

    [[nodiscard]] CallFrame* room() { return reinterpret_cast<CallFrame*>(words_); }

private:
    alignas(CallFrame) unsigned char words_[sizeof(CallFrame)];
};
static_assert(std::is_trivially_destructible_v<CallFrame>, "a frame made in an UnlinkedFrame is never destroyed");

// Makes the frame of a frameless body in its room (UnlinkedFrame::room), linked as the core's
// innermost for env, before a rare path raises an error or runs code that reads the frame list.
inline CallFrame* aotLinkFrameOnDemand(CallFrame* room, VmCore& core, MethodEnv* env) {
    return ::new (static_cast<void*>(room)) CallFrame(core, env);
}

// Normal return: unlinks frame (the innermost). Compiled bodies link and unlink their frames in
// strict nesting (a callee that throws is unlinked by the try frame that catches), so optimised code
// leaves out CallFrame::exit's order check, which costs a compare and a register on every call; test
// programs' generated code, built unoptimised, keeps it.
inline void aotExitMethod(CallFrame* frame, VmCore& core) {
#ifndef __OPTIMIZE__
    assert(core.innermostFrame() == frame && "frames leave in the order they entered");
#endif
    core.setInnermostFrame(frame->previous());
}
inline void aotExitMethod(CallFrame* frame, MethodEnv* env) { aotExitMethod(frame, *env->core()); }

// While the core's execution observer (a sampler or a debugger) watches calls, links record as the method's
// frame on the profiling call stack, over registers[0 .. argc] (the receiver first), and reports the
// entry; unobserved, one test of the observer pointer. The record is a local of the compiled
// function (an unlinked CallFrameRecord), so its destructor unlinks it on every exit, exceptions too.
inline void aotEnterObserved(CallFrameRecord* record, MethodEnv* env, Atom* registers, int32_t argc) {
    if (ExecutionObserver* observer = env->core()->callObserver()) [[unlikely]] {
        CallFrameRecord::enter(*record, env, registers, argc);
        observer->onMethodEntry(env);
    }
}

// Whether calls are watched on the core a compiled caller runs on: the callee's core, as objects
// and their methods never leave the core that made them (the caller's core is at hand in a register).
inline bool aotCallerObserved(const MethodEnv* callee, const VmCore& caller) {
#ifndef __OPTIMIZE__
    assert(callee->core() == &caller && "a compiled call stays on its core");
#endif
    (void)callee;
    return caller.callObserver() != nullptr;
}

// debugline and debugfile of a method whose record is linked (compiled code tests the record
// first, so unobserved code pays one test per debug instruction): the line, and the pool string
// fileIndex, go to the observer when one is still attached.
void aotReportLine(MethodEnv* env, int32_t line);
void aotReportFile(MethodEnv* env, uint32_t fileIndex);

// Loop back edges: a pending interrupt (script timeout, worker termination) is delivered as the
// interpreter delivers it; builtin methods defer it.
inline void aotPollInterrupt(MethodEnv* env) {
    VmCore& core = *env->core();
    if (core.interruptPending()) core.checkInterruptForMethod(env);
}

// `default xml namespace = uri` in the frame's method (a pool string, or any value converted).
void aotSetDefaultXmlNamespace(CallFrame* frame, String* uri);
void aotSetDefaultXmlNamespaceLate(CallFrame* frame, Atom uri);

// The running method's environment of a frame that compiled code pushed.
[[nodiscard]] inline MethodEnv* aotFrameEnv(const CallFrame* frame) { return frame->methodEnv(); }

// ---- Exceptions ---------------------------------------------------------------------------------------

// Throws value as a script exception.
[[noreturn]] void aotThrow(CallFrame* frame, Atom value);
// TypeError #1009.
[[noreturn]] void aotThrowNullPointerError(MethodEnv* env);
// TypeError #1010 for undefined, #1009 for anything else.
[[noreturn]] void aotThrowNullOrUndefinedError(MethodEnv* env, Atom value);
// A new TypeError (#1010 for undefined, else #1009), not thrown.
[[nodiscard]] Atom aotNewNullReferenceError(CallFrame* frame, Atom value);

// The handler that takes the exception just caught in tryFrame at bytecode offset: restores the
// state the try frame saved, then picks the first handler in table order whose range holds offset
// and whose type (types[i], null for any) accepts the thrown value. For that handler the try frame
// is armed again (a throw from the handler's body comes back here) and the value is stored in *out.
// No handler (or an uncatchable exception): the exception is thrown on to the next try frame.
[[nodiscard]] int32_t aotFindCatchHandler(MethodEnv* env, TryFrame* tryFrame, int32_t offset, int32_t handlerCount,
                                          const AotHandler* handlers, Traits* const* types, Atom* out);

// The traits of a catch scope: the core's Object instance traits for a record without a variable,
// else new catch traits named by the record's multiname and typed by its handler's type.
[[nodiscard]] Traits* aotResolveType(MethodEnv* env, const AotCatchTypeRecord* record);

// ---- Constant pools and global definitions --------------------------------------------------------------

// Pool string index (0: the empty string, without touching the pool).
[[nodiscard]] String* aotPoolString(PoolObject* pool, uint32_t index);
// The pool the caller's core parsed from record (another compiled block, such as the builtin
// block whose error classes typed catch clauses name); null when that core has not loaded it.
[[nodiscard]] PoolObject* aotPoolForBlock(PoolObject* callerPool, const CompiledBlockRecord* record);

// The global object of the script that defines pool multiname multinameIndex (the name of a
// global definition), resolved once and kept in the block environment's definition cache when that
// environment was made for env's pool (its slots are indexed by that pool's names); a script found
// but not run yet is run first. ReferenceError #1065 when no script defines it, #1008 when two do;
// the cache keeps nothing then, so a later call tries again.
[[nodiscard]] ScriptObject* aotResolveDefinitionCache(MethodEnv* env, uint32_t multinameIndex);
// The cached definition alone: null when the cache does not hold it yet. multinameIndex is a name of
// pool (1 to its multiname count less one), as every index compiled code passes is: a block
// environment makes its cache with a slot for each name of its pool before any of its code runs, so
// once the pools agree the slot is there and only the pools are compared.
[[nodiscard, gnu::always_inline]] inline ScriptObject* aotCachedDefinition(BlockEnv* blockEnv, PoolObject* pool,
                                                                           uint32_t multinameIndex) {
    if (blockEnv->pool() == pool) [[likely]] {
#ifndef __OPTIMIZE__
        assert(multinameIndex - 1 < blockEnv->definitionCache()->count() && "a name of the block's own pool");
#endif
        return blockEnv->definitionCache()->get(multinameIndex - 1);
    }
    return nullptr;
}
// The cached definition when there is one, else the resolution above (blockEnv and pool: env's
// block environment and its method's pool, which compiled code keeps at hand; the cache answers
// only when blockEnv was made for pool). Inline: a compiled body that reads a package variable
// pays a few loads and compares for it, not a call.
[[nodiscard, gnu::always_inline]] inline ScriptObject* aotFindDefinition(MethodEnv* env, BlockEnv* blockEnv, PoolObject* pool,
                                                     uint32_t multinameIndex) {
    if (ScriptObject* definition = aotCachedDefinition(blockEnv, pool, multinameIndex)) [[likely]] return definition;
    return aotResolveDefinitionCache(env, multinameIndex);
}

}  // namespace vexcore
