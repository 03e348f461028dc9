#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/gc/ScratchStack.h"
#include "vm/core/Atom.h"

namespace vexcore {

class LeafExpression;
class MethodEnv;
class ResolvedSignature;
struct NestedFrameBlock;
struct KeptActivation;

// Runs the verified bytecode body of env's method and answers its result, coerced to the declared
// return type. argv[0] is the receiver and argv[1..argc] the arguments, already counted and coerced
// by one of the interpreter invokers or by a prepared invocation doing their work (the only
// callers). The activation pushes a CallFrame for the method, keeps the offset of the current
// instruction for the exception handler search, and polls for interrupts on backward branches. Under
// the core's "interp" verbose word every instruction is traced to the core console. A method kept as
// a leaf expression (see LeafExpression.h) is evaluated without a frame where nothing could tell.
Atom interpret(MethodEnv* env, int32_t argc, Atom* argv);
// The leaf expression (see LeafExpression.h) that interpret() evaluates for a call of env with argc
// arguments in place of running the body, as things stand (the method's entry, the trace, the call
// observer, the stack); null when it runs the body.
const LeafExpression* evaluatedLeafOf(MethodEnv* env, int32_t argc);
// What native code entering the interpreter many times in a row (a sort calling its comparator)
// keeps between the entries: the collector root for the frames of the entries' nested calls, so that
// each entry need not link one of its own (made by the first entry that nests a call, empty between
// entries), and one activation the entries run on in turn. It must outlive every entry given it, and
// the method environment must stay alive while it lives (the caller holds it). Its two collector roots
// are scratch roots: unlike a general root they are not synchronised and are not detached when the
// collector goes, so the state is used, and dropped, only on the thread that owns the collector (the
// thread whose frame block its nested frames' root lies in, which no entry checks), and it is dropped
// before the collector is destroyed.
struct KeptEntryState {
    KeptEntryState();
    ~KeptEntryState();
    KeptEntryState(const KeptEntryState&) = delete;
    KeptEntryState& operator=(const KeptEntryState&) = delete;

    std::optional<pelgc::ScratchRoot> root;
    // The thread's frame block the root lies in (set with the root), so that an entry starting where
    // the root starts takes it at once.
    NestedFrameBlock* block = nullptr;
    // The entries' activation with its frame words, made at the first entry (remade when an entry
    // runs another method).
    std::unique_ptr<KeptActivation> activation;
};

// The same with the method's signature already at hand (the invokers fetched it for their checks),
// and, from a caller that enters many times, its kept state.
Atom interpret(MethodEnv* env, ResolvedSignature* signature, int32_t argc, Atom* argv,
               KeptEntryState* keptState = nullptr);

}  // namespace vexcore
