#include "vm/core/Interpreter.h"

#include <alloca.h>

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/gc/GC.h"
#include "platform/gc/ScratchStack.h"
#include "vm/core/AtomFastPaths.h"
#include "vm/core/AtomValueList.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/BlockErrorReporter.h"
#include "vm/core/BlockEnvDefinitionCache.h"
#include "vm/core/BlockNameCaches.h"
#include "vm/core/CallFrame.h"
#include "vm/core/CallFrameRecord.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DataList.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/ExceptionHandlerTable.h"
#include "vm/core/ExecutionObserver.h"
#include "vm/core/FrameNumberBoxes.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/GlobalMemoryOps.h"
#include "vm/core/InterpreterCode.h"
#include "vm/core/InterpreterOps.h"
#include "vm/core/InterpreterToplevel.h"
#include "vm/core/InterpreterTrace.h"
#include "vm/core/LeafExpression.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/NumericTypeTest.h"
#include "vm/core/Multiname.h"
#include "vm/core/PlacedElements.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/ScopeChain.h"
#include "vm/core/ScriptException.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/SlotTemplate.h"
#include "vm/core/StoredMultinameArray.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/format/Opcode.h"
#include "vm/format/VarInt.h"

namespace vexcore {

namespace {

// Frames up to this size live on the native stack; bigger ones on the collector's scratch stack.
constexpr std::size_t kNativeFrameLimit = 4000;

// Verified code: every operand lies inside the body.
inline uint32_t readU30(const uint8_t*& p) { return readVarIntUnchecked(p); }

// Moves p past a u30 operand it does not read. (Inline always: a call of the decoder out of line would
// take p's address, and the loop then keeps p in memory everywhere.)
[[gnu::always_inline]] inline void skipU30(const uint8_t*& p) {
    while ((*p++ & 0x80) != 0) {
    }
}

// The opcode of the running instruction, from p just past its opcode byte (before its operands are read).
inline Opcode runningOpcode(const uint8_t* p) { return static_cast<Opcode>(p[-1]); }

// The call instruction whose code the running one takes: itself, or the original of a typed-arguments
// call form (one load from a table by the opcode byte, where a switch took a compare per form).
constexpr std::array<Opcode, 256> kPropertyCallOpcodes = [] {
    std::array<Opcode, 256> opcodes{};
    for (std::size_t code = 0; code < opcodes.size(); ++code) opcodes[code] = static_cast<Opcode>(code);
    opcodes[static_cast<uint8_t>(SpecialisedOpcode::kCallTypedProperty)] = Opcode::CallProperty;
    opcodes[static_cast<uint8_t>(SpecialisedOpcode::kCallTypedPropVoid)] = Opcode::CallPropVoid;
    opcodes[static_cast<uint8_t>(SpecialisedOpcode::kCallLeafProperty)] = Opcode::CallProperty;
    return opcodes;
}();
constexpr Opcode propertyCallOpcode(Opcode running) { return kPropertyCallOpcodes[static_cast<uint8_t>(running)]; }

// The conditional branches that compare two values, each with the relation it takes for two ints
// (no NaN among them, so a negated form is the other order's relation).
#define INT_RELATION_BRANCHES(X) \
    X(IfLt, <)                   \
    X(IfNge, <)                  \
    X(IfLe, <=)                  \
    X(IfNgt, <=)                 \
    X(IfGt, >)                   \
    X(IfNle, >)                  \
    X(IfGe, >=)                  \
    X(IfNlt, >=)

// What an int constant push pairs with, by the opcode after it (see PAIR_CONSTANT): a relation
// branch is marked with the outcomes of comparing two ints for which it is taken (bit 0 less, bit 1
// equal, bit 2 greater: 1 to 6), an add, a subtract (and their integer forms, see InterpreterCode.h)
// and a bitand with marks above those; every other opcode with 0.
enum ConstantPairing : uint8_t { kUnpaired = 0, kAddPairing = 8, kSubtractPairing, kBitAndPairing };
constexpr std::array<ConstantPairing, 256> kConstantPairings = [] {
    std::array<ConstantPairing, 256> pairings{};
#define INT_RELATION_OUTCOMES(identifier, relation) \
    pairings[static_cast<uint8_t>(Opcode::identifier)] = static_cast<ConstantPairing>(intBranchOutcomes(Opcode::identifier));
    INT_RELATION_BRANCHES(INT_RELATION_OUTCOMES)
#undef INT_RELATION_OUTCOMES
    pairings[static_cast<uint8_t>(Opcode::Add)] = kAddPairing;
    pairings[static_cast<uint8_t>(Opcode::Subtract)] = kSubtractPairing;
    pairings[static_cast<uint8_t>(SpecialisedOpcode::kAddIntegers)] = kAddPairing;
    pairings[static_cast<uint8_t>(SpecialisedOpcode::kSubtractIntegers)] = kSubtractPairing;
    pairings[static_cast<uint8_t>(Opcode::BitAnd)] = kBitAndPairing;
    return pairings;
}();

// Whether a branch with the given outcomes is taken for two int atoms, which order as their tagged
// words.
inline bool intRelationHolds(uint8_t outcomes, Atom lhs, Atom rhs) {
    const auto left = static_cast<int64_t>(lhs);
    const auto right = static_cast<int64_t>(rhs);
    const uint8_t outcome = left < right ? 1 : left == right ? 2 : 4;
    return (outcomes & outcome) != 0;
}

// A signed 24-bit operand: one little-endian word read with the byte before the operand (an operand
// always follows at least its instruction's opcode, so the word lies inside the body), shifted down.
inline int32_t readS24(const uint8_t*& p) {
    static_assert(std::endian::native == std::endian::little);
    uint32_t word;
    std::memcpy(&word, p - 1, sizeof word);
    p += 3;
    return static_cast<int32_t>(word) >> 8;
}

// A method's code as its block holds it.
inline const uint8_t* blockCode(const MethodInfo* method, const PoolObject* pool) {
    return pool->blockBytes() + method->codePos();
}
// The code a method's activations run: the interpreter's copy with its specialised forms when the
// method has one (see InterpreterCode.h), else the block's own.
inline const uint8_t* runningCode(const MethodInfo* method, const PoolObject* pool) {
    const uint8_t* specialised = method->interpreterCode();
    return specialised != nullptr ? specialised : blockCode(method, pool);
}

// Unlinks the activation's call frame however the activation ends.
class CallFrameGuard {
public:
    CallFrameGuard(VmCore& core, CallFrame& frame, MethodEnv* env) : core_(core), frame_(frame) {
        frame_.enterMethod(core_, env);
    }
    ~CallFrameGuard() {
        if (core_.innermostFrame() == &frame_) frame_.exit(core_);
    }
    CallFrameGuard(const CallFrameGuard&) = delete;
    CallFrameGuard& operator=(const CallFrameGuard&) = delete;

private:
    VmCore& core_;
    CallFrame& frame_;
};

// What an activation takes from its method environment and signature: the same for every activation
// of them, which each activation reads through a pointer (see prepareActivationMethod).
struct ActivationMethod {
    // env's method, pool, core and toplevel, the code it runs and the scopes it captured.
    ActivationMethod(MethodEnv* env, ResolvedSignature* signature)
        : env(env),
          method(env->method()),
          pool(method->pool()),
          core(*pool->core()),
          toplevel(env->interpreterToplevel()),
          signature(signature),
          codeStart(runningCode(method, pool)),
          codeLength(method->codeLength()),
          caches(env->blockEnv(), pool),
          scriptLevel(env->scope() != nullptr && env->scope()->size() == 0),
          hasOuterScopes(env->scope() != nullptr && env->scope()->size() > 0),
          outerGlobalScope(hasOuterScopes ? env->scope()->scope(0) : kNullObjectAtom),
          numberBoxes(method->frameNumberBoxes()),
          resultFactDistance(numberBoxes != nullptr ? FrameNumberBoxes::resultDistance(numberBoxes, codeStart) : 0),
          boxDistance(signature->maxStack()),
          frameBytes(sizeof(Atom) * static_cast<std::size_t>(signature->frameSize())),
          opensWithReceiverScope(method->hasExtraFlag(MethodInfo::kOpensWithReceiverScope)),
          allParamsUntyped(method->hasFlag(MethodInfo::kAllParamsUntyped)),
          makesRestOrArguments((method->flags() & (MethodInfo::kNeedRest | MethodInfo::kNeedArguments)) != 0) {}

    MethodEnv* env;
    MethodInfo* method;
    PoolObject* pool;
    VmCore& core;
    InterpreterToplevel* toplevel;
    ResolvedSignature* signature;
    const uint8_t* codeStart;
    uint32_t codeLength;
    // The pool's names, decoded once, and the block's caches of global definitions and bindings
    // (kept by the names of the block's own pool).
    BlockNameCaches caches;
    // A script-level method: no captured scopes, so with only the global object on its scope stack a
    // name is looked up among the domain's definitions at once.
    bool scriptLevel;
    // Whether the method captured scopes, and the global scope it captured (the null object without).
    bool hasOuterScopes;
    Atom outerGlobalScope;
    // Where the method keeps Numbers in boxes of its frame (see FrameNumberBoxes; null when nowhere),
    // the distance from an instruction's operands to the byte that says whether its Number result is
    // kept in its box (see FrameNumberBoxes::resultDistance; 0 when the method keeps none), and the
    // words from a stack slot to its box: read by every Number result, so kept here, one load from
    // the activation each.
    const uint8_t* numberBoxes;
    intptr_t resultFactDistance;
    int32_t boxDistance;
    // The bytes of an activation's frame words, which every call takes and every return of a double
    // tests its cell against.
    std::size_t frameBytes;
    // Whether the method opens with getlocal0 and pushscope (see Activation::openReceiverScope), takes
    // untyped parameters only, and keeps its rest array or arguments object in a register: what every
    // call asks of the method, read here with the other fields.
    bool opensWithReceiverScope;
    bool allParamsUntyped;
    bool makesRestOrArguments;
};

static_assert(std::is_trivially_destructible_v<ActivationMethod>);

// The method part of env's activations with signature, prepared at the first activation and kept by
// the environment, which each activation reads through a pointer (a call copies nothing of it). It is
// made once and never replaced, so that every activation that points at it may: the activations of
// another signature (which an environment's callers do not pass: every invoker and every nested call
// takes its resolved signature) make their own, null here.
[[gnu::noinline]] const ActivationMethod* prepareActivationMethod(MethodEnv* env, ResolvedSignature* signature) {
    if (env->interpreterLayout() != nullptr) return nullptr;
    return new (env->makeInterpreterLayout(sizeof(ActivationMethod))) ActivationMethod(env, signature);
}
[[gnu::always_inline]] inline const ActivationMethod* preparedActivationMethod(MethodEnv* env,
                                                                               ResolvedSignature* signature) {
    const auto* prepared = reinterpret_cast<const ActivationMethod*>(env->interpreterLayout());
    if (prepared != nullptr && prepared->signature == signature) [[likely]] return prepared;
    return prepareActivationMethod(env, signature);
}

// The method part of an entry's activation of env with signature: the one prepared for the
// environment, else one made in own, which the activation must not outlive.
[[gnu::always_inline]] inline const ActivationMethod* entryActivationMethod(MethodEnv* env,
                                                                            ResolvedSignature* signature,
                                                                            std::optional<ActivationMethod>& own) {
    if (const ActivationMethod* prepared = preparedActivationMethod(env, signature)) [[likely]] return prepared;
    return &own.emplace(env, signature);
}

// Where a nested call links its call frame: as the activation is made, so that its words are written
// once.
struct LinkedFrame {};

// One activation: the frame words and the interpreter state around them.
struct Activation {
    // The activation of a nested call, its frame linked as the core's innermost.
    Activation(const ActivationMethod* prepared, Atom* words, LinkedFrame)
        : prepared(prepared),
          registers(words),
          scopeBase(words + prepared->signature->localCount()),
          stackBase(words + prepared->signature->localCount() + prepared->signature->scopeRange()),
          frame(prepared->core, prepared->env, DebugCallFrame::Unmarked{}) {}
    // The activation of an entry on a frame of its own or of a kept entry, its frame not yet linked
    // (the entry links it).
    Activation(const ActivationMethod* prepared, Atom* words)
        : prepared(prepared),
          registers(words),
          scopeBase(words + prepared->signature->localCount()),
          stackBase(words + prepared->signature->localCount() + prepared->signature->scopeRange()) {}

    // What the activation takes from its method environment and signature (outlives it).
    const ActivationMethod* prepared;
    Atom* registers;
    Atom* scopeBase;
    Atom* stackBase;
    // The scope stack's state, set by resetScopes before the activation runs.
    int32_t scopeDepth;
    // Index of the lowest with scope, or -1.
    int32_t withBase;
    Atom globalScope;
    // Just past the opcode byte of the instruction a handler search starts from: the last that ran of
    // those that may throw (each records itself as it begins), the target of the last backward branch
    // (an interrupt polled there throws from it), or, with the trace on, every instruction as it is
    // traced. (The byte after the opcode is what dispatch leaves in hand, so recording it takes one
    // store.) It is read only after a store in the same run: by the handler search after an
    // instruction of the loop threw, by the trace, and by setproperty and initproperty telling
    // themselves apart; so it is left unset at an entry (as it was left, on a kept activation) and at
    // a nested call's push.
    const uint8_t* instruction;

    [[nodiscard]] uint32_t pc() const { return static_cast<uint32_t>(instruction - 1 - prepared->codeStart); }
    bool verbose = false;
    // Marked at the method's first debug record, which then keeps its source position there.
    DebugCallFrame frame;
    // The profiling call-stack record, linked for the activation's lifetime when an observer saw the
    // call begin (null otherwise): only such activations report their lines and files.
    CallFrameRecord* record = nullptr;
    Multiname name;

    // The receiver and arguments, defaults of missing optional ones, undefined, then the rest array or
    // arguments object; empty scopes.
    [[gnu::always_inline]] void fillRegisters(int32_t argc, Atom* argv) {
        const int32_t copied = prepared->signature->declaredArgumentCount(argc);
        copyArguments(argv, copied);
        fillRegistersAfterArguments(argc, argv, copied);
        resetScopes();
    }
    // The same for a call run inside the caller's loop, whose declared arguments must pass unchanged
    // (see signatureForNestedCall): false, with the registers partly filled, when one does not. The
    // call's frame is then still linked, the innermost, and must be popped with popReturning.
    // (argumentsTyped: the caller's verifier proved that every argument passes, see InterpreterCode.h.)
    [[gnu::always_inline]] bool fillRegistersIfArgumentsPassUnchanged(int32_t argc, Atom* argv, bool argumentsTyped) {
        const int32_t copied = prepared->signature->declaredArgumentCount(argc);
        if (argumentsTyped) {
            copyFewArguments(argv, copied);
        } else if (prepared->allParamsUntyped) {
            copyArguments(argv, copied);
        } else {
            registers[0] = argv[0];
            if (!prepared->signature->copyArgumentsPassingUnchanged(argv, copied, registers)) return false;
        }
        fillRegistersAfterArguments(argc, argv, copied);
        resetScopes();
        return true;
    }
    // The receiver and argv[1 .. copied] into registers[0 .. copied].
    [[gnu::always_inline]] void copyArguments(const Atom* argv, int32_t copied) {
        for (int32_t i = 0; i <= copied; ++i) registers[i] = argv[i];
    }
    // The same without a loop for the counts of most calls.
    [[gnu::always_inline]] void copyFewArguments(const Atom* argv, int32_t copied) {
        switch (copied) {
            case 3: registers[3] = argv[3]; [[fallthrough]];
            case 2: registers[2] = argv[2]; [[fallthrough]];
            case 1: registers[1] = argv[1]; [[fallthrough]];
            case 0: registers[0] = argv[0]; return;
            default: copyArguments(argv, copied);
        }
    }
    // What follows the copied arguments (registers[0 .. copied] set). (The counts are read into locals
    // once: the stores into the frame words could otherwise be taken to change them.)
    [[gnu::always_inline]] void fillRegistersAfterArguments(int32_t argc, Atom* argv, int32_t copied) {
        const ResolvedSignature* const described = prepared->signature;
        Atom* const words = registers;
        const int32_t paramCount = described->paramCount();
        const int32_t localCount = described->localCount();
        if (copied < paramCount) [[unlikely]] {
            for (int32_t k = copied + 1; k <= paramCount; ++k) words[k] = described->defaultValue(k);
        }
        for (int32_t i = paramCount + 1; i < localCount; ++i) words[i] = kUndefinedAtom;
        // The Number boxes after the operand stack are left as the memory held them, as the operand
        // stack is: nothing reads a box before a double is written into it, and what an earlier frame
        // left there stays rooted, conservatively, while this frame lives (clearing them cost every
        // call of a method with boxes a call of memset).
        if (prepared->makesRestOrArguments) [[unlikely]] {
            MethodEnv* const env = prepared->env;
            words[paramCount + 1] =
                objectAtom(prepared->method->hasFlag(MethodInfo::kNeedRest) ? env->makeRestArray(argv, argc)
                                                                            : env->makeArgumentsObject(argv, argc));
        }
    }

    // The profiler or debugger sees the call as it sees any other: the record (made in place, where
    // the activation keeps it) on the call stack, then the entry itself.
    void reportEntry(CallFrameRecord* place, int32_t argc) {
        if (ExecutionObserver* observer = prepared->core.callObserver()) reportEntryTo(observer, place, argc);
    }
    void reportEntryTo(ExecutionObserver* observer, CallFrameRecord* place, int32_t argc) {
        CallFrameRecord::enter(*place, prepared->env, registers, argc);
        record = place;
        observer->onMethodEntry(prepared->env);
    }

    // Where a run of the method starts: past its opening getlocal0 and pushscope (see
    // MethodInfo::kOpensWithReceiverScope), done here, when the receiver is neither null nor undefined
    // (pushscope would throw), else at the start. The scopes are empty before.
    [[gnu::always_inline]] uint32_t openReceiverScope() {
        const Atom receiver = registers[0];
        if (!prepared->opensWithReceiverScope || isNullOrUndefinedAtom(receiver)) return 0;
        if (isNullOrUndefinedAtom(globalScope)) globalScope = receiver;
        scopeBase[0] = receiver;
        scopeDepth = 1;
        return 2;
    }

    // An empty scope stack, its slots left as they are: nothing reads a slot at or above the depth
    // (the verifier bounds every scope access by it, and a closure captures only the scopes below: it
    // captures as many as its function's or class's recorded scope list holds, which the verifier
    // takes from the depth where the closure is made, refusing a second place that records a different
    // list), so the slots keep what the memory held before, scanned conservatively like the operand
    // stack above its top: the native or scratch stack under the run's own activation, what earlier
    // frames left in a nested call's, the scopes of the code that threw at a handler's restart.
    void resetScopes() {
        scopeDepth = 0;
        withBase = -1;
        globalScope = prepared->outerGlobalScope;
    }
};

// A call run inside the caller's dispatch loop: the callee's activation, where the caller resumes, and
// (right after it) the callee's frame words, then, when an observer watches as the call begins, its
// call-stack record.
struct NestedCall {
    // The callee's activation of the method part prepared for it, over words.
    NestedCall(NestedCall* outer, Activation* caller, const ActivationMethod* prepared, Atom* words)
        : activation(prepared, words, LinkedFrame{}), outer(outer), caller(caller) {}

    Activation activation;
    // The nested call the caller is (null: the run's own activation).
    NestedCall* outer;
    Activation* caller;
    // The caller's next instruction, the stack slot that takes the result and the caller's stack top
    // after the call (that slot when the result is kept, the one below when not: the result is then
    // written above the top, where it is dead), so that the return tests nothing: set by the loop once
    // the call is entered (setting them inside the entry measured slower). Until then they
    // hold what an earlier frame left there, rooted conservatively like the rest of that memory: a
    // code address (at worst keeping an older block's bytes a moment longer) and places in this frame
    // block.
    const uint8_t* resume;
    Atom* result;
    Atom* resumeTop;
    // Where a constructor run here returns its value, which the new drops: the new's result is the
    // instance, left in the caller's slot (resumeTop) as the call's receiver.
    Atom discardedResult;
};

// A call just pushed on the nested-call stack, and where its call-stack record is to be made (null
// when the call was not observed as it began).
struct PushedNestedCall {
    NestedCall* call;
    CallFrameRecord* recordPlace;
};

}  // namespace

// The memory in which a thread runs the frames of the calls made inside a caller's dispatch loop:
// made at the thread's first such call and kept until the thread ends, so that native code entering
// the interpreter again and again (a sort's comparator, an event listener) takes no memory each time.
// Frames are pushed and popped at the top, last in first out, whatever core they belong to (the
// entries of every core on the thread nest in one order). What lies above the top is left as the
// popped frames left it: no collector root reaches past the top.
struct NestedFrameBlock {
    static constexpr std::size_t kBytes = 16384;

    // Zero-filled (make_unique value-initialises the words): until frames have used it, the memory
    // a frame leaves unwritten (its operand stack above the top, padding) holds nothing.
    NestedFrameBlock() : memory(std::make_unique<uint64_t[]>(kBytes / sizeof(uint64_t))) {}

    [[nodiscard]] char* start() const { return reinterpret_cast<char*>(memory.get()); }
    [[nodiscard]] char* limit() const { return start() + kBytes; }

    std::unique_ptr<uint64_t[]> memory;
    char* top = start();
};

namespace {

NestedFrameBlock& threadNestedFrameBlock() {
    static thread_local NestedFrameBlock block;
    return block;
}

// The nested calls of one interpreter entry, innermost last, at the top of the thread's frame block.
// An entry that native code starts inside another (a call that went through its invoker, a callback)
// continues above the other's frames. A call that does not fit goes through its invoker, so the
// native stack still bounds the depth of script calls. From its first nested call the entry roots
// the block from its frames' start to the top in its core's collector. The root follows the top, so
// a popped frame is not cleared: a frame pushed over its memory makes its activation as it is pushed
// (all of it but the running instruction and the scope stack state), then sets its registers and
// scope stack state, and, when observed, its call-stack record in full; the loop sets where the call
// returns to once it is entered (see NestedCall). The padding beside the header's small fields, its
// running instruction (see Activation::instruction), its scope slots (see Activation::resetScopes)
// and its operand stack are left as they were (clearing the stack at every call costs the calls a
// few percent): the bytes there, and the words above its stack top, still hold what earlier frames
// left, which stays rooted, conservatively, while this frame lives.
// Unwinding pops every frame, unlinking each call frame that is still the innermost (a try frame
// that catches puts back the rest).
class NestedCallStack {
public:
    // kept: the kept state of a caller that enters the interpreter again and again (null: none).
    NestedCallStack(VmCore& core, KeptEntryState* kept) : core_(core), kept_(kept) {
        // The kept block is read unchecked: the caller enters with a kept state on one thread only, the
        // one whose block the state's root lies in (see KeptEntryState). A check of the thread's block
        // here would cost every entry a thread-local look-up.
        // A kept root made for frames that start at the block's top serves from the first call on.
        if (kept != nullptr && kept->block != nullptr && kept->root->start() == kept->block->top) {
            block_ = kept->block;
            rootStart_ = block_->top;
            root_ = &*kept->root;
        }
    }
    ~NestedCallStack() { popAll(); }
    NestedCallStack(const NestedCallStack&) = delete;
    NestedCallStack& operator=(const NestedCallStack&) = delete;

    [[nodiscard]] NestedCall* innermost() const { return innermost_; }
    // What an exception leaving the loop does, and a caught one before its handler runs: every nested
    // call is left, innermost first.
    void popAll() {
        while (innermost_ != nullptr) pop();
    }

    // The activation of a call of env from caller, its frame linked, with room for its record when
    // observed; a null call when the block is full (or, never in practice, when the environment's
    // prepared method part is of another signature).
    [[gnu::always_inline]] PushedNestedCall push(Activation* caller, MethodEnv* env, ResolvedSignature* signature,
                                                 bool observed) {
        const ActivationMethod* prepared = preparedActivationMethod(env, signature);
        if (prepared == nullptr) [[unlikely]] return {nullptr, nullptr};
        const std::size_t frameBytes = kHeaderBytes + prepared->frameBytes;
        const std::size_t bytes = frameBytes + (observed ? sizeof(CallFrameRecord) : 0);
        if (!root_) [[unlikely]] open();
        char* const top = block_->top;
        if (bytes > static_cast<std::size_t>(block_->limit() - top)) return {nullptr, nullptr};
        auto* words = reinterpret_cast<Atom*>(top + kHeaderBytes);
        auto* call = new (top) NestedCall(innermost_, caller, prepared, words);
        block_->top = top + bytes;
        root_->resize(static_cast<std::size_t>(block_->top - rootStart_));
        innermost_ = call;
        if (observed) [[unlikely]] return {call, new (top + frameBytes) CallFrameRecord()};
        return {call, nullptr};
    }

    // Unlinks the innermost call's frame (when still the innermost: a catching try frame may have put
    // back an older list) and its record, and gives its memory back.
    [[gnu::always_inline]] void pop() {
        NestedCall* call = innermost_;
        if (core_.innermostFrame() == &call->activation.frame) call->activation.frame.exit(core_);
        release(call);
    }
    // The same where the innermost call's frame is the core's innermost: as the call returns, or as
    // its entry is given up.
    [[gnu::always_inline]] void popReturning() {
        NestedCall* call = innermost_;
        call->activation.frame.exit(core_);
        release(call);
    }

private:
    static constexpr std::size_t kHeaderBytes = (sizeof(NestedCall) + 7) & ~std::size_t{7};

    // The rest of a pop, once the call's frame is unlinked.
    [[gnu::always_inline]] void release(NestedCall* call) {
        Activation& activation = call->activation;
        if (activation.record != nullptr) [[unlikely]] activation.record->exit();
        innermost_ = call->outer;
        call->~NestedCall();
        block_->top = reinterpret_cast<char*>(call);
        root_->resize(static_cast<std::size_t>(block_->top - rootStart_));
    }

    // At the entry's first nested call: its frames start at the block's top. The caller's kept root
    // serves when it starts there (every entry of a run of them does: each leaves the block as it
    // found it); it is made at the first such entry and left, empty, between entries.
    [[gnu::noinline]] void open() {
        block_ = &threadNestedFrameBlock();
        rootStart_ = block_->top;
        if (kept_ != nullptr) {
            // A kept root lies in this thread's block: its state is used on this thread only.
            if (!kept_->root) {
                kept_->root.emplace(core_.gc()->scratchStack(), rootStart_, 0);
                kept_->block = block_;
            }
            if (kept_->root->start() == rootStart_) {
                root_ = &*kept_->root;
                return;
            }
        }
        ownRoot_.emplace(core_.gc()->scratchStack(), rootStart_, 0);
        root_ = &*ownRoot_;
    }

    VmCore& core_;
    NestedFrameBlock* block_ = nullptr;
    // Where this entry's frames start: the root covers them up to the block's top.
    char* rootStart_ = nullptr;
    KeptEntryState* kept_;
    // The root of this entry's frames: the kept one or the entry's own.
    pelgc::ScratchRoot* root_ = nullptr;
    std::optional<pelgc::ScratchRoot> ownRoot_;
    NestedCall* innermost_ = nullptr;
};

// Whether a call of callee with argc arguments may run inside the caller's loop: a plain interpreted
// method (constructs: an interpreted initialiser, for a new) without handlers (both flags say so),
// from the same core,
// while no trace is written, with an argument count its signature takes. Its declared arguments must
// also be of their types already (the invoker's checks and coercions would change nothing; a
// class-typed one: null or an object of exactly that class, see ResolvedSignature::passesClassCheck),
// which is checked as they are copied into the callee's frame. Any other call goes through the
// callee's invoker.
[[gnu::always_inline]] inline ResolvedSignature* signatureForNestedCall(VmCore& core, MethodEnv* callee, int32_t argc,
                                                                        bool constructs) {
    MethodInfo* method = callee->method();
    if (constructs ? !method->hasFlag(MethodInfo::kConstructedInCallersLoop)
                   : !method->hasExtraFlag(MethodInfo::kInterpretedInCallersLoop)) {
        return nullptr;
    }
    if ((core.verboseFlags() & VmCore::kVerboseInterp) != 0) return nullptr;
    if (method->pool()->core() != &core) return nullptr;
    ResolvedSignature* signature = callee->resolvedSignature();
    if (!signature->takesArgumentCountUnchanged(argc)) return nullptr;
    return signature;
}

// The nested call of callee from caller with args[1 .. argc], its registers filled (the caller sets
// where it resumes); null when the call goes through its invoker. Inlined into the loop, which saves
// the call's register saves (the other instructions' counts were measured unchanged by it).
// (argumentsTyped: a typed-arguments call form's, whose arguments pass unchecked.)
[[gnu::always_inline]] inline NestedCall* enterNestedCall(NestedCallStack& nested, Activation* caller,
                                                          MethodEnv* callee, int32_t argc, Atom* args,
                                                          bool constructs = false, bool argumentsTyped = false) {
    VmCore& core = caller->prepared->core;
    ResolvedSignature* signature = signatureForNestedCall(core, callee, argc, constructs);
    if (signature == nullptr) return nullptr;
    // Read once, before the push that places the call-stack record: the registers' fill after it may
    // allocate (a rest array, an arguments object), but nothing sets the observer while the collector
    // runs (it is attached and detached by the host between calls), so it still holds at the report.
    ExecutionObserver* const observer = core.callObserver();
    const PushedNestedCall pushed = nested.push(caller, callee, signature, observer != nullptr);
    if (pushed.call == nullptr) return nullptr;
    // Given up (its frame just linked, so the innermost) when an argument needs its coercion, or when
    // the stack check finds an interrupt pending (the native stack does not grow here): the invoker
    // then coerces and makes the check once, in that order, before it links the callee's frame, so
    // that an error either raises shows the caller's frames only.
    Activation& activation = pushed.call->activation;
    if (!activation.fillRegistersIfArgumentsPassUnchanged(argc, args, argumentsTyped) ||
        core.isStackPastLimit()) [[unlikely]] {
        nested.popReturning();
        return nullptr;
    }
    if (observer != nullptr) [[unlikely]] activation.reportEntryTo(observer, pushed.recordPlace, argc);
    return pushed.call;
}

// The leaf expression of callee (see LeafExpression.h) that a call with args[1 .. argc] evaluates in
// place of running the body, when the call's arguments are of the declared types (a typed-arguments
// call form's, which pass unchecked, or an entry's from native code, which its invoker coerced) and
// nothing could tell the two apart: the method's entry is still the
// interpreter's (see signatureForNestedCall; of whatever core: the expression reads nothing of one),
// the call passes every parameter, no trace is written, no observer watches calls (the profiler and
// the debugger see each call begin) and the stack check finds nothing (the invoker then delivers the
// pending interrupt or throws the overflow as it would). Null otherwise, and for any other method.
[[gnu::always_inline]] inline const LeafExpression* evaluatedLeaf(VmCore& core, MethodEnv* callee, int32_t argc) {
    const MethodInfo* method = callee->method();
    const LeafExpression* leaf = method->leafExpression();
    if (leaf == nullptr || leaf->argumentCount() != argc) return nullptr;
    if (!method->hasExtraFlag(MethodInfo::kInterpretedInCallersLoop) ||
        (core.verboseFlags() & VmCore::kVerboseInterp) != 0 || core.callObserver() != nullptr ||
        core.isStackPastLimit()) {
        return nullptr;
    }
    return leaf;
}

// The class object a new of constructor makes its instance with and runs the constructor of, as
// ClassClosure::construct does, when the interpreter may do both itself: a class object of a script
// class (no class of its own answers its construct) with an instance table; null otherwise.
inline ClassClosure* scriptClassOf(ScriptObject* constructor) {
    if (typeid(*constructor) != typeid(ClassClosure)) return nullptr;
    auto* scriptClass = static_cast<ClassClosure*>(constructor);
    return scriptClass->instanceTable() != nullptr ? scriptClass : nullptr;
}

// Whether the class of constructor has recorded its instances' initial slot values (or found it has
// none), so that its slot step stores them without a lookup that could throw; the first instance
// takes the invoker, whose slot step records them.
inline bool hasRecordedSlotValues(MethodEnv* constructor) {
    const Traits* traits = constructor->method()->declaringTraits();
    return (traits->flags() & Traits::kNoSlotDefaults) != 0 || traits->slotTemplate() != nullptr;
}

// The slot step of the invoker of such a constructor, for an instance.
inline void storeRecordedSlotValues(MethodEnv* constructor, ScriptObject* instance) {
    if (const SlotTemplate* values = constructor->method()->declaringTraits()->slotTemplate()) values->apply(instance);
}

// A Vector.<Number>'s element below the length, read in place: put in box (a frame box, see
// FrameNumberBoxes, whose number readers take a whole double as the int), or without a box as the
// vector's own read gives it. Out of the loop, so that the double takes no word of the loop's own
// frame (which is scanned conservatively while it runs).
[[gnu::noinline]] Atom numberElement(VmCore& core, const PlacedNumberList<double>& list, uint32_t index, Atom* box) {
    const double value = list.get(index);
    if (box == nullptr) return core.doubleToAtom(value);
    return FrameNumberBoxes::boxed(box, value);
}

// The element at index of an object that keeps its elements in place (see PlacedElements), when
// index lies below its length: an int, uint or script value read here (a never-written word of a
// value list reads as null, as the vector's own read gives it), a Number by numberElement (its box
// from numberBox(), asked only then). kNoAtom for any other object or index, which the object's own
// read answers.
template <typename NumberBox>
[[gnu::always_inline]] inline Atom placedElement(VmCore& core, ScriptObject* object, uint32_t index,
                                                 NumberBox&& numberBox) {
    const PlacedElements place = object->vtable()->placedElements();
    switch (place.kind) {
        case PlacedElements::Kind::kNone: return kNoAtom;
        case PlacedElements::Kind::kInt: {
            const auto& list = place.listOf<PlacedNumberList<int32_t>>(object);
            return index < list.length() ? VmCore::intToAtom(list.get(index)) : kNoAtom;
        }
        case PlacedElements::Kind::kUint: {
            const auto& list = place.listOf<PlacedNumberList<uint32_t>>(object);
            return index < list.length() ? VmCore::uintToAtom(list.get(index)) : kNoAtom;
        }
        case PlacedElements::Kind::kNumber: {
            const auto& list = place.listOf<PlacedNumberList<double>>(object);
            return index < list.length() ? numberElement(core, list, index, numberBox()) : kNoAtom;
        }
        case PlacedElements::Kind::kObject: {
            const auto& list = place.listOf<PlacedValueList>(object);
            if (index >= list.length()) return kNoAtom;
            const Atom value = list.get(index);
            return value == kNoAtom ? kNullObjectAtom : value;
        }
    }
    return kNoAtom;
}

// Stores value at index of an object that keeps its elements in place as numbers, when index lies
// below its length and value needs no conversion (an int atom for int and uint elements, a number
// for Number ones), as the vector's own write would store it; false, with nothing written, otherwise.
[[gnu::always_inline]] inline bool storeNumericElement(ScriptObject* object, uint32_t index, Atom value) {
    const PlacedElements place = object->vtable()->placedElements();
    switch (place.kind) {
        case PlacedElements::Kind::kNone: return false;
        case PlacedElements::Kind::kInt: {
            auto& list = place.listOf<PlacedNumberList<int32_t>>(object);
            if (!isIntegerAtom(value) || index >= list.length()) return false;
            list.set(index, static_cast<int32_t>(atomIntegerValue(value)));
            return true;
        }
        case PlacedElements::Kind::kUint: {
            auto& list = place.listOf<PlacedNumberList<uint32_t>>(object);
            if (!isIntegerAtom(value) || index >= list.length()) return false;
            list.set(index, static_cast<uint32_t>(atomIntegerValue(value)));
            return true;
        }
        case PlacedElements::Kind::kNumber: {
            auto& list = place.listOf<PlacedNumberList<double>>(object);
            if (!isNumericAtom(value) || index >= list.length()) return false;
            list.set(index, numericAtomValue(value));
            return true;
        }
        // A script value is coerced to the element type, and counted, by the vector's own write.
        case PlacedElements::Kind::kObject: return false;
    }
    return false;
}

// The number list of a vector that keeps its elements in place as kind (a specialised element access's
// receiver, see InterpreterCode.h), when object is such a vector and key an int below its length;
// null otherwise (null, a key out of range), which the access's original code answers.
template <typename Number>
[[gnu::always_inline]] inline PlacedNumberList<Number>* placedNumberList(Atom object, Atom key,
                                                                         PlacedElements::Kind kind) {
    if (!isIntegerAtom(key) || !isObjectAtom(object)) return nullptr;
    ScriptObject* holder = atomObject(object);
    const PlacedElements place = holder->vtable()->placedElements();
    if (place.kind != kind) return nullptr;
    auto& list = place.listOf<PlacedNumberList<Number>>(holder);
    return static_cast<uint64_t>(atomIntegerValue(key)) < list.length() ? &list : nullptr;
}

// The length of value when it is an object that keeps its elements in place (a vector), which is what
// its length getter answers; kNoPlacedLength otherwise.
constexpr uint64_t kNoPlacedLength = ~uint64_t{0};
[[gnu::always_inline]] inline uint64_t placedLength(Atom value) {
    if (!isObjectAtom(value)) return kNoPlacedLength;
    ScriptObject* object = atomObject(value);
    const PlacedElements place = object->vtable()->placedElements();
    switch (place.kind) {
        case PlacedElements::Kind::kNone: return kNoPlacedLength;
        case PlacedElements::Kind::kInt: return place.listOf<PlacedNumberList<int32_t>>(object).length();
        case PlacedElements::Kind::kUint: return place.listOf<PlacedNumberList<uint32_t>>(object).length();
        case PlacedElements::Kind::kNumber: return place.listOf<PlacedNumberList<double>>(object).length();
        case PlacedElements::Kind::kObject: return place.listOf<PlacedValueList>(object).length();
    }
    return kNoPlacedLength;
}

// The call of a static native of a class declared (Number):Number (MethodInfo::kNumberFunctionNative)
// on receiver, its class, with a number: its handler called with the double, as the glue's thunk calls
// it once the invoker's checks pass (which such an argument passes unchanged), without a cell for the
// result.
[[gnu::always_inline]] inline double callNumberFunction(MethodEnv* callee, Atom receiver, Atom argument) {
    using Handler = double (*)(MethodEnv*, ClassClosure*, double);
    const auto handler = reinterpret_cast<Handler>(callee->method()->nativeEntry().handler);
    return handler(callee, static_cast<ClassClosure*>(atomObject(receiver)), numericAtomValue(argument));
}

// The box of slot for the Number result of the instruction whose operands start at operands in the
// method of an activation (see FrameNumberBoxes): null when the method keeps no such result there.
// (A function, not a lambda of the loop: reached from the lambdas the loop's readers pass, a lambda
// took the activation through one more load, that of the closure that captured it.)
[[gnu::always_inline]] inline Atom* resultBox(const ActivationMethod& method, Atom* slot, const uint8_t* operands) {
    const intptr_t distance = method.resultFactDistance;
    if (distance == 0 || !FrameNumberBoxes::keepsResultAtDistance(operands, distance)) return nullptr;
    return slot + method.boxDistance;
}

// A number as the interpreter holds it (see FrameNumberBoxes): in box, or, when box is null, out of the
// frame: an int atom when whole, else a new cell.
[[gnu::always_inline]] inline Atom numberAtom(VmCore& core, double value, Atom* box) {
    if (box != nullptr) return FrameNumberBoxes::boxed(box, value);
    if (int32_t whole; isInt32WholeNumber(value, whole)) return integerAtom(whole);
    return core.allocDouble(value);
}

// Where the leaf call form at operands (see InterpreterCode.h) leaves the stack's top and goes on,
// when the method the caches hold for the receiver is evaluated as its leaf expression (see
// evaluatedLeaf), its result stored where the call's goes; nulls, with nothing done, otherwise. Out of
// the loop, whose code keeps its registers and place without it.
struct LeafCallEnd {
    Atom* top;
    const uint8_t* next;
};
[[gnu::noinline]] LeafCallEnd evaluateLeafCall(const ActivationMethod& prepared, const uint8_t* operands, Atom* sp) {
    const uint8_t* p = operands;
    const uint32_t nameIndex = readU30(p);
    const auto argc = static_cast<int32_t>(readU30(p));
    Atom* args = sp - argc;
    MethodEnv* callee = prepared.caches.cachedCallee(nameIndex, args[0]);
    const LeafExpression* leaf = callee != nullptr ? evaluatedLeaf(prepared.core, callee, argc) : nullptr;
    if (leaf == nullptr) return {nullptr, nullptr};
    const double value = leaf->evaluate(args);
    *args = leaf->returnsInt() ? VmCore::intToAtom(static_cast<int32_t>(value))
                               : numberAtom(prepared.core, value, resultBox(prepared, args, operands));
    return {args, p};
}

// Runs from code offset start with the given stack top until the method returns: the loop of the
// trace when the entry writes one, else the loop without it.
Atom run(Activation& entry, NestedCallStack& nested, uint32_t start, Atom* sp);

}  // namespace

// The kept activation is of a type local to this file, held through this base.
struct KeptActivation {
    virtual ~KeptActivation() = default;
};

KeptEntryState::KeptEntryState() = default;
KeptEntryState::~KeptEntryState() = default;

namespace {

// What a caller entering one method many times keeps: one activation and its frame words, made at
// the first entry and set up again by each. They are rooted as scratch memory, as an entry's own
// frame on the native or scratch stack is: the collector's final mark scans them conservatively, and
// a reap of the zero-count table pins what they reference, so a counted object whose only reference
// is in the registers, scopes, operand stack or scratch name (a rest array, a local string, a name
// completed at run time) is not freed while an entry runs. The registers keep what the last
// entry left until the next entry rewrites them or the activation goes; the operand stack and the
// scope slots above the depth an entry reaches keep the values of whichever earlier entry reached
// that high (see Activation::resetScopes), rooted as long as the activation lives (a sort's
// comparator: until the sort ends or another method's entry remakes it). An entry made while another one runs on it makes its own frame.
class KeptEntryActivation final : public KeptActivation {
    static constexpr std::size_t kActivationBytes = (sizeof(Activation) + sizeof(Atom) - 1) & ~(sizeof(Atom) - 1);
    static_assert(alignof(Activation) <= alignof(Atom));

public:
    KeptEntryActivation(MethodEnv* env, ResolvedSignature* signature)
        : bytes_(kActivationBytes + sizeof(Atom) * static_cast<std::size_t>(signature->frameSize())),
          storage_(std::make_unique<std::byte[]>(bytes_)),
          activation(*new (storage_.get()) Activation(entryActivationMethod(env, signature, ownMethod_),
                                                      reinterpret_cast<Atom*>(storage_.get() + kActivationBytes))),
          root_(activation.prepared->core.gc()->scratchStack(), storage_.get(), bytes_) {}
    ~KeptEntryActivation() override { activation.~Activation(); }
    KeptEntryActivation(const KeptEntryActivation&) = delete;
    KeptEntryActivation& operator=(const KeptEntryActivation&) = delete;

private:
    // The activation, then the frame words (zeroed at first).
    std::size_t bytes_;
    std::unique_ptr<std::byte[]> storage_;
    // The activation's method part when the environment's prepared one does not serve.
    std::optional<ActivationMethod> ownMethod_;

public:
    Activation& activation;
    // Whether an entry runs on the activation now.
    bool inUse = false;

private:
    pelgc::ScratchRoot root_;
};

// What every entry does before its frame is made: the entry line of method, when the trace shows
// it, then the check for native stack exhaustion and pending interrupts. Answers whether the trace
// is on for the method.
[[gnu::always_inline]] inline bool beginEntry(VmCore& core, MethodInfo* method, InterpreterToplevel* toplevel) {
    const bool verbose = (core.verboseFlags() & VmCore::kVerboseInterp) != 0 &&
                         InterpreterTrace::isVerbose(core, VmCore::kVerboseInterp, method);
    if (verbose) {
        core.console().write("interp ");
        method->writeTo(core.console()).write("\n");
    }
    core.stackCheck(toplevel);
    return verbose;
}

Atom runWithHandlers(Activation& a, NestedCallStack& nested, uint32_t start);

// The entry once its activation a is made over its frame words (the entry line written and the
// stack checked).
[[gnu::always_inline]] inline Atom enter(Activation& a, bool verbose, int32_t argc, Atom* argv, KeptEntryState* keptState) {
    VmCore& core = a.prepared->core;
    MethodInfo* method = a.prepared->method;
    a.verbose = verbose;
    // The profiling call-stack record: linked for the activation's lifetime while an observer watches.
    CallFrameRecord record;
    CallFrameGuard frameGuard(core, a.frame, a.prepared->env);
    // The calls the loop runs inside itself; left before this frame is.
    NestedCallStack nested(core, keptState);

    // Registers and scopes.
    a.fillRegisters(argc, argv);
    a.reportEntry(&record, argc);

    // A method with handlers runs its loop inside one try frame; a caught exception resumes at its
    // handler with empty scopes and the thrown value alone on the operand stack.
    // (The flag, in the word already read, marks the bodies that have a handler table.)
    // (The trace shows every instruction, the opening ones too.)
    const uint32_t start = verbose ? 0 : a.openReceiverScope();
    if (!method->hasFlag(MethodInfo::kHasExceptions)) return run(a, nested, start, a.stackBase - 1);
    return runWithHandlers(a, nested, start);
}

// The run of a method whose body may have handlers. Out of line, so that the entries of the methods
// without (most of them: every comparator, every small callback) keep a small frame.
[[gnu::noinline]] Atom runWithHandlers(Activation& a, NestedCallStack& nested, uint32_t start) {
    VmCore& core = a.prepared->core;
    MethodInfo* method = a.prepared->method;
    auto* handlers = static_cast<ExceptionHandlerTable*>(method->exceptionTable());
    if (handlers == nullptr || handlers->count() == 0) return run(a, nested, start, a.stackBase - 1);
    TryFrame tryFrame;
    tryFrame.beginTry(core);
    Atom* sp = a.stackBase - 1;
    for (;;) {
        ScriptException* exception = nullptr;
        try {
            Atom result = run(a, nested, start, sp);
            tryFrame.endTry();
            return result;
        } catch (const ScriptExceptionUnwind&) {
            exception = core.scriptThrower().takeException();
            nested.popAll();
            tryFrame.beginCatch();
        }
        const ExceptionHandlerTable::Handler* handler = core.findHandlerOrRethrow(method, static_cast<int32_t>(a.pc()),
                                                                                 exception);
        a.resetScopes();
        start = static_cast<uint32_t>(handler->target);
        sp = a.stackBase;
        *sp = exception->value();
        tryFrame.beginTry(core);
    }
}

// An entry on a frame of its own: the words on the native stack when small.
[[gnu::always_inline]] inline Atom enterOwnFrame(MethodEnv* env, ResolvedSignature* signature, int32_t argc, Atom* argv,
                                                 KeptEntryState* keptState) {
    // The method part prepared for the environment, else one of its own (see entryActivationMethod).
    std::optional<ActivationMethod> own;
    const ActivationMethod* prepared = entryActivationMethod(env, signature, own);
    VmCore& core = prepared->core;
    const bool verbose = beginEntry(core, prepared->method, prepared->toplevel);
    const std::size_t frameBytes = prepared->frameBytes;
    pelgc::ScratchGuard scratch;
    void* memory = frameBytes <= kNativeFrameLimit ? alloca(frameBytes) : core.gc()->stackAllocPush(frameBytes, scratch);
    Activation a(prepared, static_cast<Atom*>(memory));
    return enter(a, verbose, argc, argv, keptState);
}

// The entry's checks, then a new kept activation for env's method, as an own frame is made after
// them; whether the trace is on for the method. Out of line, so that the entries reusing the
// activation stay short.
[[gnu::noinline]] bool beginEntryOnNewActivation(KeptEntryState& state, MethodEnv* env, ResolvedSignature* signature) {
    MethodInfo* method = env->method();
    const bool verbose = beginEntry(*method->pool()->core(), method, env->interpreterToplevel());
    state.activation = std::make_unique<KeptEntryActivation>(env, signature);
    return verbose;
}

// Marks a kept activation in use for one entry, however the entry ends.
class KeptActivationUse {
public:
    explicit KeptActivationUse(KeptEntryActivation& kept) : kept_(kept) { kept_.inUse = true; }
    ~KeptActivationUse() { kept_.inUse = false; }
    KeptActivationUse(const KeptActivationUse&) = delete;
    KeptActivationUse& operator=(const KeptActivationUse&) = delete;

private:
    KeptEntryActivation& kept_;
};

// An entry on the kept activation, its checks made: set up as a new activation is (no call-stack
// record).
[[gnu::always_inline]] inline Atom enterKeptActivation(KeptEntryActivation& kept, bool verbose, int32_t argc,
                                                       Atom* argv, KeptEntryState& keptState) {
    Activation& a = kept.activation;
    a.record = nullptr;
    const KeptActivationUse use(kept);
    return enter(a, verbose, argc, argv, &keptState);
}

}  // namespace

Atom interpret(MethodEnv* env, int32_t argc, Atom* argv) {
    return interpret(env, env->method()->getSignature(), argc, argv);
}

namespace {

// An entry on a frame of its own, out of line: the entries without a kept state, and the kept
// entries that cannot run on the kept activation.
[[gnu::noinline]] Atom enterOnOwnFrame(MethodEnv* env, ResolvedSignature* signature, int32_t argc, Atom* argv,
                                       KeptEntryState* keptState) {
    return enterOwnFrame(env, signature, argc, argv, keptState);
}

// A kept entry that does not find the kept activation made for env's method and free: the first
// entry, or one of another method, makes a new activation (unless an entry runs on the old one);
// an entry while another runs on it takes a frame of its own.
[[gnu::noinline]] Atom enterKeptOtherwise(MethodEnv* env, ResolvedSignature* signature, int32_t argc, Atom* argv,
                                          KeptEntryState& keptState) {
    auto* kept = static_cast<KeptEntryActivation*>(keptState.activation.get());
    if (kept != nullptr && kept->inUse) return enterOnOwnFrame(env, signature, argc, argv, &keptState);
    const bool verbose = beginEntryOnNewActivation(keptState, env, signature);
    kept = static_cast<KeptEntryActivation*>(keptState.activation.get());
    return enterKeptActivation(*kept, verbose, argc, argv, keptState);
}

// An entry from native code that runs the body: on the kept activation when the caller keeps one
// and it is free, else on a frame of its own.
[[gnu::noinline]] Atom enterBody(MethodEnv* env, ResolvedSignature* signature, int32_t argc, Atom* argv,
                                 KeptEntryState* keptState) {
    if (keptState == nullptr) return enterOnOwnFrame(env, signature, argc, argv, nullptr);
    auto* kept = static_cast<KeptEntryActivation*>(keptState->activation.get());
    if (kept == nullptr || kept->activation.prepared->env != env || kept->activation.prepared->signature != signature ||
        kept->inUse) [[unlikely]] {
        return enterKeptOtherwise(env, signature, argc, argv, *keptState);
    }
    const ActivationMethod& prepared = *kept->activation.prepared;
    const bool verbose = beginEntry(prepared.core, prepared.method, prepared.toplevel);
    return enterKeptActivation(*kept, verbose, argc, argv, *keptState);
}

}  // namespace

const LeafExpression* evaluatedLeafOf(MethodEnv* env, int32_t argc) { return evaluatedLeaf(*env->core(), env, argc); }

Atom interpret(MethodEnv* env, ResolvedSignature* signature, int32_t argc, Atom* argv, KeptEntryState* keptState) {
    // Native code's calls of a leaf method (a sort's comparator), their arguments coerced by the
    // invoker, evaluate it without a frame (see evaluatedLeaf), its result the number as the body's
    // return leaves the frame. The body's entry is a call of its own, so that this test is all the
    // other methods' entries add.
    if (env->method()->leafExpression() != nullptr) [[unlikely]] {
        VmCore& core = *env->core();
        if (const LeafExpression* leaf = evaluatedLeaf(core, env, argc)) {
            const double value = leaf->evaluate(argv);
            return leaf->returnsInt() ? VmCore::intToAtom(static_cast<int32_t>(value)) : numberAtom(core, value, nullptr);
        }
    }
    return enterBody(env, signature, argc, argv, keptState);
}

namespace {

// The code of one instruction in run(). One that may throw first records itself as the running
// instruction, for the handler search; the others (the opcode table says which) store nothing of their
// own, so that dispatch stores nothing. Where several labels lead into one code, each runs the stores
// of those after it, so such chains start with their throwers; the chains of the call instructions,
// all throwers, store only in their last (THROWER_SHARING_NEXT marks the others). The one exception
// is returnvoid: it leads into returnvalue's code and so records itself through returnvalue's store,
// which it does not need (it cannot throw) but which costs it one store.
#define INSTRUCTION(identifier) \
    op_##identifier:            \
    if constexpr (opcodeInfo(Opcode::identifier).mayThrow) a->instruction = p;

// A label that leads into the code of next, the thrower after it, whose store (or next's own next's)
// records it too: the first labels of a chain of throwers, so that each records itself once. (That
// next is the label that follows is not checked: only that it throws, and so stores.)
#define THROWER_SHARING_NEXT(identifier, next)                    \
    op_##identifier: {                                            \
        static_assert(opcodeInfo(Opcode::identifier).mayThrow);  \
        static_assert(opcodeInfo(Opcode::next).mayThrow);        \
    }

// Marks the code after a label as rarely run, which leaves the registers of the code around it as they
// would be without it (GCC's label attribute; clang takes the attribute on functions only).
#if defined(__clang__)
#define LUMIO_COLD_LABEL
#else
#define LUMIO_COLD_LABEL __attribute__((cold))
#endif

// Ends an instruction: the next one's code, through the dispatch table.
#define NEXT_INSTRUCTION()        \
    do {                          \
        goto* instructions[*p++]; \
    } while (false)

// Fetches, from the operands at p, a pool name completed from the stack.
#define READ_NAME()                                              \
    a->prepared->caches.names()->at(readU30(p)).copyTo(a->name); \
    sp = InterpreterOps::completeName(a->prepared->env, a->name, sp)

// The dispatch loop, made twice: with the trace (kTraced, every instruction shown and run alone) and
// without it, where the steps the trace would hide (stepped-over no-ops, fused pairs) are decided
// when the loop is compiled, so that no instruction tests a flag for them. The function starts on a
// cache-line boundary, so that where the loop's code falls in the lines (which moves its speed)
// changes only with the code of the loop itself, not with the size of the code placed before it.
template <bool kTraced>
[[gnu::aligned(64)]] Atom runLoop(Activation& entry, NestedCallStack& nested, uint32_t start, Atom* sp) {
    Activation* a = &entry;
    VmCore& core = a->prepared->core;
    // The running activation (a nested call switches to its own and back); its values are read through
    // it, which keeps one register for all of them, but for its registers, which the local and slot
    // instructions read at every step, and its method part: their addresses are kept apart (set with
    // a at each switch), one load fewer for each of them.
    Atom* registers = a->registers;
    const ActivationMethod* prepared = a->prepared;
    const uint8_t* p = prepared->codeStart + start;

    // Calls between interpreted methods run inside this loop, their frames on the nested-call stack;
    // a call that cannot (see signatureForNestedCall) goes through its invoker. The caller's
    // instruction stays its current one, so a handler search there sees the call.

    // Runs the call of callee with args[1 .. argc] here when it can: continues with its first instruction.
#define ENTER_NESTED(callee, argc, args, keeps, argumentsTyped)                                       \
    if (NestedCall* call = enterNestedCall(nested, a, callee, argc, args, false, argumentsTyped)) { \
        RUN_NESTED(call, args, args - ((keeps) ? 0 : 1));                                           \
    }
// Runs the interpreted constructor init of instance here when it can, as its invoker runs it: the
// class's recorded slot values stored first; the call's result is dropped and the caller resumes with
// its stack at top.
#define ENTER_NESTED_CONSTRUCTOR(init, argc, args, instance, top)                                             \
    if (NestedCall* call = hasRecordedSlotValues(init) ? enterNestedCall(nested, a, init, argc, args, true) \
                                                       : nullptr) {                                           \
        storeRecordedSlotValues(init, instance);                                                              \
        RUN_NESTED(call, &call->discardedResult, top);                                                        \
    }
// Runs the entered call, the caller resuming after its instruction with the result at resultPlace and
// its stack at top: the callee's first instruction.
#define RUN_NESTED(call, resultPlace, top)                \
    do {                                                  \
        (call)->resume = p;                               \
        (call)->result = (resultPlace);                   \
        (call)->resumeTop = (top);                        \
        a = &(call)->activation;                          \
        registers = a->registers;                         \
        prepared = a->prepared;                           \
        p = prepared->codeStart + a->openReceiverScope(); \
        sp = a->stackBase - 1;                            \
        NEXT_INSTRUCTION();                               \
    } while (false)

    // Without the trace, instructions that cannot change what a value is (a label at a loop's head,
    // a coerce_i of a result that already is an int) are stepped over rather than dispatched; the
    // trace shows every instruction, so it runs them all.
    constexpr bool skipNoOps = !kTraced;
    // A backward branch polls for interrupts (content code only; the rare pending interrupt is tested
    // first, so that the common branch reads no method flags).
    auto backwardBranch = [&](const uint8_t* target) {
        a->instruction = target + 1;
        if (core.interruptPending() && !prepared->method->hasFlag(MethodInfo::kBuiltinBlock)) {
            core.checkInterruptForMethod(prepared->env);
        }
    };
    auto branchIf = [&](bool taken, int32_t offset) __attribute__((always_inline)) {
        if (!taken) return;
        p += offset;
        if (offset < 0) {
            backwardBranch(p);
            if (skipNoOps && *p == static_cast<uint8_t>(Opcode::Label)) ++p;
        }
    };
    // The global forms' condition (see InterpreterCode.h): the global object the block remembers as
    // the definition of name index, when it is the frame's bottom scope; null otherwise.
    auto definitionAtBottomScope = [&](uint32_t index) __attribute__((always_inline)) -> ScriptObject* {
        ScriptObject* definition = prepared->caches.rememberedDefinition(index);
        return definition != nullptr && objectAtom(definition) == a->scopeBase[0] ? definition : nullptr;
    };
    // Outside the trace, common pairs of instructions run as one step with the effect of the two: an
    // int constant push followed by a relation branch, an add, a subtract or a bitand on an int (a
    // bitand's result then also popped into the register a setlocal after it names), an int product
    // and the add or subtract that takes it, two register reads, and an int increment of a register
    // and a register read (with a constant push and a relation branch after it, a loop's step and
    // test, all four). (The instructions after the first cannot throw there, a backward branch still
    // polls for interrupts, and a branch to a later one runs it alone.)
    constexpr bool fusesPairs = skipNoOps;
    // After an instruction whose result is an int.
    auto skipCoerceToInt = [&] {
        if (skipNoOps && *p == static_cast<uint8_t>(Opcode::CoerceI)) ++p;
    };
    // Numbers in boxes of the frame (see FrameNumberBoxes): a number in box, or out of the frame when
    // box is null: then an int atom when whole, else a new cell. Only number readers see a box, and
    // they read a whole double as they read the int, so the choice of the int form is left to the
    // values that leave the frame. A result goes in the box of its slot that resultBox gives.
    auto numberIn = [&](double value, Atom* box) { return numberAtom(core, value, box); };
    auto numberResult = [&](double value, Atom* slot, const uint8_t* operands) {
        return numberIn(value, resultBox(*prepared, slot, operands));
    };
    // The value a method returns, out of its frame: a double in one of the frame's boxes is copied into
    // the box of the caller's slot for it when the caller keeps the call's result there (a call run
    // in this loop, see FrameNumberBoxes), else out of the frame (see numberIn). (call: the nested call returning,
    // null for the run's own activation.)
    auto returnedValue = [&](Atom value, NestedCall* call) {
        if (!isDoubleAtom(value)) return value;
        const auto cell = reinterpret_cast<uintptr_t>(atomPointer(value));
        const auto frame = reinterpret_cast<uintptr_t>(registers);
        if (cell - frame >= prepared->frameBytes) return value;
        Atom* box =
            call != nullptr ? resultBox(*call->caller->prepared, call->result, call->caller->instruction) : nullptr;
        return numberIn(atomDouble(value), box);
    };
    // A register write: a double into a register that keeps its own box is copied into the box, so
    // that the register never shares a box with another value.
    auto storeRegister = [&](uint32_t index, Atom value) {
        if (isDoubleAtom(value)) [[unlikely]] {
            const uint8_t* boxes = prepared->numberBoxes;
            if (boxes != nullptr && FrameNumberBoxes::keepsRegister(boxes, index)) {
                value = FrameNumberBoxes::boxed(a->stackBase + 2 * prepared->boxDistance + index, atomDouble(value));
            }
        }
        registers[index] = value;
    };

    // The value a return gives, coerced to the return type.
    auto resultOf = [&](Atom value) {
        if (!prepared->signature->resultPassesUnchanged(value)) {
            value = InterpreterOps::coerce(prepared->env, value, prepared->signature->returnType());
        }
        return value;
    };

    // The int constant of a pushbyte, pushshort or pushint whose operands start at operands (moved
    // past them).
    auto pushedIntConstant = [&](Opcode push, const uint8_t*& operands) {
        switch (push) {
            case Opcode::PushByte: return VmCore::intToAtom(static_cast<int8_t>(*operands++));
            case Opcode::PushShort: return VmCore::intToAtom(static_cast<int16_t>(readU30(operands)));
            default: return VmCore::intToAtom(prepared->pool->getInt(readU30(operands)));
        }
    };

    // Whether pool name index is complete (no run-time parts), so that the caches kept by name index
    // apply to it. Its fields are copied into a->name (nameOf) only where a lookup needs them.
    auto isCachedName = [&](uint32_t index) { return prepared->caches.isCachedName(index); };
    auto nameOf = [&](uint32_t index) { return prepared->caches.nameOf(index, a->name); };
    // The value of the complete pool name index on object; a slot is read at once.
    auto getNamedProperty = [&](uint32_t index, Atom object) {
        return prepared->caches.getProperty(prepared->toplevel, index, object, a->name);
    };
    // The scope search for the complete pool name index (script-level code: through the block's
    // remembered global definitions).
    auto findName = [&](uint32_t index, bool strict) {
        Atom* withBase = a->withBase >= 0 ? a->scopeBase + a->withBase : nullptr;
        return prepared->caches.findProperty(prepared->env, index, strict, prepared->scriptLevel, a->scopeBase,
                                             a->scopeDepth, withBase, a->name);
    };

    // The pool name of a call, completed from the run-time parts that lie between the receiver and
    // the argc arguments; answers the receiver's slot, with the arguments moved right after it.
    auto receiverAndArguments = [&](uint32_t nameIndex, int32_t argc) {
        (void)nameOf(nameIndex);
        Atom* first = sp - argc + 1;
        Atom* receiver = InterpreterOps::completeName(prepared->env, a->name, first - 1);
        if (receiver != first - 1) std::memmove(receiver + 1, first, sizeof(Atom) * static_cast<std::size_t>(argc));
        return receiver;
    };

    // Threaded dispatch: every instruction ends by jumping through the table to the next one's code,
    // so that each has its own indirect jump for the branch predictor. The table comes from the
    // opcode definitions; codes the verifier refuses lead to the damaged-body stop. With the trace on,
    // every code first goes through the tracing step.
    // The specialised forms (see InterpreterCode.h) take codes unassigned in the instruction set.
#define SPECIALISED_FORM_AT(code, form, value, label) code == (value) ? &&label:
#define LUMIO_DISPATCH_Emittable(code, identifier) &&op_##identifier
#define LUMIO_DISPATCH_NeverEmitted(code, identifier) &&op_refused
#define LUMIO_DISPATCH_Internal(code, identifier) &&op_refused
#define LUMIO_DISPATCH_Disabled(code, identifier) &&op_refused
#define LUMIO_DISPATCH_Unassigned(code, identifier) (LUMIO_SPECIALISED_OPCODES(SPECIALISED_FORM_AT, code) &&op_refused)
#define LUMIO_OPCODE(code, identifier, mnemonic, count, mayThrow, stack, scope, flow, status, o1, o2, o3, o4) \
    LUMIO_DISPATCH_##status(code, identifier),
    static void* const kInstructions[256] = {
#include "vm/format/Opcodes.def"
    };
#undef LUMIO_DISPATCH_Emittable
#undef LUMIO_DISPATCH_NeverEmitted
#undef LUMIO_DISPATCH_Internal
#undef LUMIO_DISPATCH_Disabled
#undef LUMIO_DISPATCH_Unassigned
#undef SPECIALISED_FORM_AT
#define LUMIO_OPCODE(code, identifier, mnemonic, count, mayThrow, stack, scope, flow, status, o1, o2, o3, o4) \
    &&op_traced,
    static void* const kTracedInstructions[256] = {
#include "vm/format/Opcodes.def"
    };
    // The table is held in a register that every dispatch reads (made opaque to the compiler, which
    // would otherwise form the constant address again at each of them, one instruction more).
    void* const* instructions = kTraced ? kTracedInstructions : kInstructions;
    asm("" : "+r"(instructions));
    // The pool name index of a setproperty or initproperty, decoded before their shared code.
    uint32_t propertyIndex;

    // A write of one of the first four registers after an int result: the result popped into it.
#define POP_TO_NEXT_LOCAL()                                                                       \
    if (const uint32_t next = static_cast<uint8_t>(*p - static_cast<uint8_t>(Opcode::SetLocal0)); \
        next < 4 && fusesPairs) {                                                                 \
        registers[next] = *sp--;                                                               \
        ++p;                                                                                      \
    }
    // An int constant push followed by a relation branch over an int (the two compared and the
    // branch decided without the constant reaching the stack), by an add or subtract (while the result
    // stays an int atom) or by a bitand of an int (the result in the int's place, popped into the
    // setlocal0-3 that follows, past an optional coerce_i). The next opcode is looked at first, so an
    // unpaired push reads nothing of the operand stack (which may be empty).
#define PAIR_CONSTANT(constant)                                                                  \
    if (const ConstantPairing pairing = kConstantPairings[*p];                                   \
        pairing != kUnpaired && fusesPairs && isIntegerAtom(*sp)) {                              \
        if (pairing < kAddPairing) {                                                             \
            ++p;                                                                                 \
            const int32_t offset = readS24(p);                                                   \
            const bool holds = intRelationHolds(pairing, *sp--, constant);                       \
            branchIf(holds, offset);                                                             \
            NEXT_INSTRUCTION();                                                                  \
        }                                                                                        \
        if (pairing == kBitAndPairing) {                                                         \
            ++p;                                                                                 \
            *sp = bitwiseAtoms(core, BitwiseOp::kAnd, *sp, constant);                            \
            skipCoerceToInt();                                                                   \
            POP_TO_NEXT_LOCAL();                                                                 \
            NEXT_INSTRUCTION();                                                                  \
        }                                                                                        \
        if (Atom result; pairing == kAddPairing ? addIntegerAtoms(*sp, constant, result)         \
                                                : subtractIntegerAtoms(*sp, constant, result)) { \
            ++p;                                                                                 \
            *sp = result;                                                                        \
            NEXT_INSTRUCTION();                                                                  \
        }                                                                                        \
    }
    // A register read (or an int increment of a register) followed by a read of one of the first
    // four registers: the second pushed in the same step.
#define PUSH_NEXT_LOCAL()                                                                         \
    if (const uint32_t next = static_cast<uint8_t>(*p - static_cast<uint8_t>(Opcode::GetLocal0)); \
        next < 4 && fusesPairs) {                                                                 \
        *++sp = registers[next];                                                               \
        ++p;                                                                                      \
    }

    // Each instruction ends by dispatching the next one.
    NEXT_INSTRUCTION();

    op_traced:
    a->instruction = p;
    // (The trace shows the block's own instruction where the activation runs a specialised form.)
    InterpreterTrace::traceInstruction(prepared->core, prepared->pool, a->registers, prepared->signature->localCount(),
                                       a->scopeBase, a->scopeDepth, a->stackBase, sp,
                                       blockCode(prepared->method, prepared->pool), prepared->codeLength, a->pc());
    goto* kInstructions[static_cast<uint8_t>(runningOpcode(p))];
    INSTRUCTION(CoerceA)
    INSTRUCTION(Bkpt)
    INSTRUCTION(Nop)
    INSTRUCTION(Label)
    INSTRUCTION(Timestamp)
        NEXT_INSTRUCTION();
    INSTRUCTION(Throw)
        core.throwAtom(*sp);
    INSTRUCTION(GetSuper) {
        READ_NAME();
        InterpreterOps::nullCheck(prepared->env, *sp);
        *sp = prepared->env->getsuper(*sp, &a->name);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(SetSuper) {
        const Atom value = *sp--;
        READ_NAME();
        InterpreterOps::nullCheck(prepared->env, *sp);
        prepared->env->setsuper(*sp--, &a->name, value);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(Dxns)
    core.callStack().setDefaultXmlNamespace(a->frame, prepared->pool->getString(readU30(p)));
        NEXT_INSTRUCTION();
    INSTRUCTION(DxnsLate)
        core.callStack().setDefaultXmlNamespaceLate(a->frame, *sp--);
        NEXT_INSTRUCTION();
    INSTRUCTION(Kill)
        registers[readU30(p)] = kUndefinedAtom;
        NEXT_INSTRUCTION();

    // ---- Branches ----
    // Two int atoms compare at once, by their tagged words (which order as their values, and no NaN
    // makes "not less" differ from "greater or equal"); every other pair takes the general relation.
#define INT_RELATION_BRANCH(identifier, relation)                                                 \
    INSTRUCTION(identifier)                                                                       \
        if (bothIntegerAtoms(sp[-1], sp[0])) {                                                    \
            const int32_t offset = readS24(p);                                                    \
            const bool holds = static_cast<int64_t>(sp[-1]) relation static_cast<int64_t>(sp[0]); \
            sp -= 2;                                                                              \
            branchIf(holds, offset);                                                              \
            NEXT_INSTRUCTION();                                                                   \
        }                                                                                         \
        goto op_relationBranch;
    INT_RELATION_BRANCHES(INT_RELATION_BRANCH)
#undef INT_RELATION_BRANCH
    op_relationBranch: {
        const Opcode opcode = runningOpcode(p);
        const int32_t offset = readS24(p);
        const Atom rhs = *sp--;
        const Atom lhs = *sp--;
        bool holds;
        // The four relations, each true, false or (NaN) neither.
        const bool swapped = opcode == Opcode::IfNle || opcode == Opcode::IfNgt || opcode == Opcode::IfLe ||
                             opcode == Opcode::IfGt;
        const Atom x = swapped ? rhs : lhs;
        const Atom y = swapped ? lhs : rhs;
        // less: x < y; for <= and >= the relation is "not less" of the other order.
        const Atom less = lessThanAtoms(core, x, y);
        switch (opcode) {
            case Opcode::IfLt:
            case Opcode::IfGt:
                holds = less == kTrueAtom;
                break;
            case Opcode::IfLe:
            case Opcode::IfGe:
                holds = less == kFalseAtom;
                break;
            case Opcode::IfNlt:
            case Opcode::IfNgt:
                holds = less != kTrueAtom;
                break;
            default:  // IfNle, IfNge
                holds = less != kFalseAtom;
                break;
        }
        branchIf(holds, offset);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(Jump) {
        const int32_t offset = readS24(p);
        branchIf(true, offset);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(IfTrue)
    INSTRUCTION(IfFalse) {
        const Opcode opcode = runningOpcode(p);
        const int32_t offset = readS24(p);
        const bool value = VmCore::atomToBoolean(*sp--);
        branchIf(value == (opcode == Opcode::IfTrue), offset);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(IfEq)
    INSTRUCTION(IfNe)
    INSTRUCTION(IfStrictEq)
    INSTRUCTION(IfStrictNe) {
        const Opcode opcode = runningOpcode(p);
        const int32_t offset = readS24(p);
        const Atom rhs = *sp--;
        const Atom lhs = *sp--;
        const bool equal = opcode == Opcode::IfEq || opcode == Opcode::IfNe ? equalAtoms(core, lhs, rhs)
                                                                             : strictlyEqualAtoms(core, lhs, rhs);
        branchIf(equal == (opcode == Opcode::IfEq || opcode == Opcode::IfStrictEq), offset);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(LookupSwitch) {
        const uint8_t* base = p - 1;
        const int32_t defaultOffset = readS24(p);
        const uint32_t maxIndex = readU30(p);
        const Atom value = *sp--;
        const int64_t index = switchCaseIndex(core, value);
        int32_t offset = defaultOffset;
        if (index >= 0 && index <= int64_t{maxIndex}) {
            const uint8_t* entry = p + 3 * index;
            offset = readS24(entry);
        }
        p = base + offset;
        if (offset <= 0) backwardBranch(p);
        NEXT_INSTRUCTION();
    }

    // ---- Scopes ----
    INSTRUCTION(PushWith)
    INSTRUCTION(PushScope) {
        const Opcode opcode = runningOpcode(p);
        const Atom value = *sp--;
        InterpreterOps::nullCheck(prepared->env, value);
        if (a->scopeDepth == 0 && isNullOrUndefinedAtom(a->globalScope)) a->globalScope = value;
        if (opcode == Opcode::PushWith && a->withBase < 0) a->withBase = a->scopeDepth;
        a->scopeBase[a->scopeDepth++] = value;
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(PopScope)
        a->scopeBase[--a->scopeDepth] = kNullObjectAtom;
        if (a->withBase >= a->scopeDepth) a->withBase = -1;
        if (a->scopeDepth == 0 && !prepared->hasOuterScopes) {
            a->globalScope = kNullObjectAtom;
        }
        NEXT_INSTRUCTION();
    INSTRUCTION(GetGlobalScope)
        *++sp = a->globalScope;
        NEXT_INSTRUCTION();
    INSTRUCTION(GetScopeObject)
        *++sp = a->scopeBase[*p++];
        NEXT_INSTRUCTION();
    INSTRUCTION(GetOuterScope)
        *++sp = prepared->env->scope()->scope(static_cast<int32_t>(readU30(p)));
        NEXT_INSTRUCTION();

    // ---- for-in ----
    INSTRUCTION(NextName)
    INSTRUCTION(NextValue) {
        const Opcode opcode = runningOpcode(p);
        const int32_t index = static_cast<int32_t>(int32OfAtom(core, *sp--));
        *sp = opcode == Opcode::NextName ? prepared->env->nextname(*sp, index) : prepared->env->nextvalue(*sp, index);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(HasNext) {
        const int32_t index = static_cast<int32_t>(int32OfAtom(core, *sp--));
        *sp = VmCore::intToAtom(prepared->env->hasnext(*sp, index));
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(HasNext2) {
        const uint32_t objectRegister = readU30(p);
        const uint32_t indexRegister = readU30(p);
        auto index = static_cast<int32_t>(uint32OfAtom(core, registers[indexRegister]));
        const bool more = prepared->env->hasnext2(&registers[objectRegister], &index);
        registers[indexRegister] = VmCore::intToAtom(index);
        *++sp = atomFromBool(more);
        NEXT_INSTRUCTION();
    }

    // ---- Constants and stack moves ----
    INSTRUCTION(PushNull)
        *++sp = kNullObjectAtom;
        NEXT_INSTRUCTION();
    INSTRUCTION(PushUndefined)
        *++sp = kUndefinedAtom;
        NEXT_INSTRUCTION();
    INSTRUCTION(PushTrue)
        *++sp = kTrueAtom;
        NEXT_INSTRUCTION();
    INSTRUCTION(PushFalse)
        *++sp = kFalseAtom;
        NEXT_INSTRUCTION();
    INSTRUCTION(PushNaN)
        *++sp = core.nanAtom();
        NEXT_INSTRUCTION();
    INSTRUCTION(PushByte) {
        const Atom constant = pushedIntConstant(Opcode::PushByte, p);
        PAIR_CONSTANT(constant);
        *++sp = constant;
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(PushShort) {
        const Atom constant = pushedIntConstant(Opcode::PushShort, p);
        PAIR_CONSTANT(constant);
        *++sp = constant;
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(Pop)
        --sp;
        NEXT_INSTRUCTION();
    INSTRUCTION(Dup)
        sp[1] = sp[0];
        ++sp;
        NEXT_INSTRUCTION();
    INSTRUCTION(Swap) {
        const Atom top = sp[0];
        sp[0] = sp[-1];
        sp[-1] = top;
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(PushString)
        *++sp = stringAtom(prepared->pool->getString(readU30(p)));
        NEXT_INSTRUCTION();
    INSTRUCTION(PushInt) {
        const Atom constant = pushedIntConstant(Opcode::PushInt, p);
        PAIR_CONSTANT(constant);
        *++sp = constant;
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(PushUint)
        *++sp = VmCore::uintToAtom(prepared->pool->getUint(readU30(p)));
        NEXT_INSTRUCTION();
    INSTRUCTION(PushDouble)
        *++sp = prepared->pool->getDouble(readU30(p));
        NEXT_INSTRUCTION();
    INSTRUCTION(PushNamespace)
        *++sp = namespaceAtom(prepared->pool->getNamespace(readU30(p)));
        NEXT_INSTRUCTION();

    // ---- Global memory ----
    INSTRUCTION(Li8)
        *sp = loadGlobalMemory(prepared->env, core, MemoryAccess::kI8, *sp);
        NEXT_INSTRUCTION();
    INSTRUCTION(Li16)
        *sp = loadGlobalMemory(prepared->env, core, MemoryAccess::kI16, *sp);
        NEXT_INSTRUCTION();
    INSTRUCTION(Li32)
        *sp = loadGlobalMemory(prepared->env, core, MemoryAccess::kI32, *sp);
        NEXT_INSTRUCTION();
    INSTRUCTION(Lf32)
        *sp = loadGlobalMemory(prepared->env, core, MemoryAccess::kF32, *sp);
        NEXT_INSTRUCTION();
    INSTRUCTION(Lf64)
        *sp = loadGlobalMemory(prepared->env, core, MemoryAccess::kF64, *sp);
        NEXT_INSTRUCTION();
    INSTRUCTION(Si8)
        sp -= 2;
        storeGlobalMemory(prepared->env, core, MemoryAccess::kI8, sp[1], sp[2]);
        NEXT_INSTRUCTION();
    INSTRUCTION(Si16)
        sp -= 2;
        storeGlobalMemory(prepared->env, core, MemoryAccess::kI16, sp[1], sp[2]);
        NEXT_INSTRUCTION();
    INSTRUCTION(Si32)
        sp -= 2;
        storeGlobalMemory(prepared->env, core, MemoryAccess::kI32, sp[1], sp[2]);
        NEXT_INSTRUCTION();
    INSTRUCTION(Sf32)
        sp -= 2;
        storeGlobalMemory(prepared->env, core, MemoryAccess::kF32, sp[1], sp[2]);
        NEXT_INSTRUCTION();
    INSTRUCTION(Sf64)
        sp -= 2;
        storeGlobalMemory(prepared->env, core, MemoryAccess::kF64, sp[1], sp[2]);
        NEXT_INSTRUCTION();

    // ---- Functions, calls and construction ----
    INSTRUCTION(NewFunction) {
        MethodInfo* function = prepared->pool->getMethod(readU30(p));
        *++sp = objectAtom(prepared->env->newfunction(function, a->scopeBase));
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(Call) {
        const auto argc = static_cast<int32_t>(readU30(p));
        Atom* args = sp - argc;
        const Atom function = args[-1];
        if (!isObjectAtom(function)) InterpreterOps::throwNotAFunction(prepared->env);
        sp = args - 1;
        *sp = atomObject(function)->call(argc, args);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(Construct) {
        const auto argc = static_cast<int32_t>(readU30(p));
        Atom* args = sp - argc;
        const Atom constructor = *args;
        if (!isObjectAtom(constructor)) InterpreterOps::throwNotAConstructor(prepared->env);
        sp = args;
        *sp = atomObject(constructor)->construct(argc, args);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(CallStatic) {
        MethodEnv* callee = prepared->env->blockEnv()->methodEnv(readU30(p));
        // A method whose environment was never made cannot be called by index.
        if (callee == nullptr) prepared->toplevel->throwVerifyError(ErrorId::CorruptBlock);
        const auto argc = static_cast<int32_t>(readU30(p));
        Atom* args = sp - argc;
        InterpreterOps::nullCheck(prepared->env, *args);
        ENTER_NESTED(callee, argc, args, true, false)
        sp = args;
        *sp = callee->invoke(argc, args);
        NEXT_INSTRUCTION();
    }
    THROWER_SHARING_NEXT(CallSuper, CallSuperVoid)
    INSTRUCTION(CallSuperVoid) {
        const Opcode opcode = runningOpcode(p);
        const uint32_t nameIndex = readU30(p);
        const auto argc = static_cast<int32_t>(readU30(p));
        Atom* args = receiverAndArguments(nameIndex, argc);
        InterpreterOps::nullCheck(prepared->env, args[0]);
        const Atom result = prepared->env->callsuper(&a->name, argc, args);
        sp = args;
        if (opcode == Opcode::CallSuper) {
            *sp = result;
        } else {
            --sp;
        }
        NEXT_INSTRUCTION();
    }
    // (A typed-arguments call form, see InterpreterCode.h, takes its original's code: a method the
    // caches hold for the receiver then runs here without the arguments' checks.)
    op_callTypedProperty:
    op_callTypedPropVoid:
    THROWER_SHARING_NEXT(CallProperty, CallPropLex)
    THROWER_SHARING_NEXT(CallPropLex, CallPropVoid)
    THROWER_SHARING_NEXT(CallPropVoid, ConstructProp)
    INSTRUCTION(ConstructProp) {
        const Opcode running = runningOpcode(p);
        const Opcode opcode = propertyCallOpcode(running);
        const uint32_t nameIndex = readU30(p);
        const auto argc = static_cast<int32_t>(readU30(p));
        Atom* args = sp - argc;
        // Every path that reaches its store sets it; the sanitized build of GCC cannot prove so.
        Atom result = kUndefinedAtom;
        // A method the caches hold for the name and receiver (remembered for that very object, or bound
        // in its traits) is called at once, without the name's fields (the common call of a
        // package-level function, a static or a declared method). A method found by a full lookup is
        // remembered for the receiver when that is a global object or class of the running block.
        const bool callsMethod = opcode == Opcode::CallProperty || opcode == Opcode::CallPropVoid;
        MethodEnv* callee = callsMethod ? prepared->caches.cachedCallee(nameIndex, args[0]) : nullptr;
        if (callee != nullptr || (opcode != Opcode::CallPropLex && isCachedName(nameIndex))) {
            // A complete name: the binding from the cache; a method is called at once, and the
            // constructor of a new is read through the binding.
            if (opcode == Opcode::ConstructProp) {
                // A script class makes its instance here and its interpreted constructor runs in this
                // loop, the new's result the instance (see NestedCall::discardedResult).
                ScriptObject* constructor =
                    prepared->caches.constructorOf(prepared->toplevel, nameIndex, args[0], a->name);
                if (ClassClosure* scriptClass = constructor != nullptr ? scriptClassOf(constructor) : nullptr) {
                    DispatchTable* instances = scriptClass->instanceTable();
                    ScriptObject* instance = instances->createInstance()(scriptClass);
                    args[0] = instance->toAtom();
                    if (MethodEnv* init = instances->init()) {
                        ENTER_NESTED_CONSTRUCTOR(init, argc, args, instance, args)
                        (void)init->invoke(argc, args);
                    }
                    result = instance->toAtom();
                } else if (constructor != nullptr) {
                    args[0] = constructor->toAtom();
                    result = constructor->construct(argc, args);
                } else {
                    result = prepared->caches.constructProperty(prepared->toplevel, nameIndex, argc, args, a->name);
                }
            } else {
                if (callee == nullptr) {
                    result = prepared->caches.callPropertyUnlessMethod(prepared->toplevel, nameIndex, argc, args,
                                                                       a->name, callee);
                    if (callee != nullptr) prepared->caches.rememberCallee(nameIndex, args[0], callee);
                }
                if (callee != nullptr) {
                    ENTER_NESTED(callee, argc, args, opcode == Opcode::CallProperty, running != opcode)
                    if (argc == 1 && callee->method()->hasFlag(MethodInfo::kNumberFunctionNative) &&
                        isNumericAtom(args[1])) {
                        result = numberResult(callNumberFunction(callee, args[0], args[1]), args, a->instruction);
                    } else {
                        result = callee->invoke(argc, args);
                    }
                }
            }
        } else {
            args = receiverAndArguments(nameIndex, argc);
            const Atom receiver = args[0];
            if (opcode == Opcode::ConstructProp) {
                result =
                    prepared->toplevel->constructprop(&a->name, argc, args, prepared->toplevel->toVTable(receiver));
            } else if (opcode == Opcode::CallPropLex) {
                const Atom function =
                    prepared->toplevel->getproperty(receiver, &a->name, prepared->toplevel->toVTable(receiver));
                if (!isObjectAtom(function)) InterpreterOps::throwNotAFunction(prepared->env);
                args[0] = kNullObjectAtom;
                result = atomObject(function)->call(argc, args);
            } else {
                result = prepared->toplevel->callproperty(receiver, &a->name, argc, args,
                                                          prepared->toplevel->toVTable(receiver));
            }
        }
        sp = args;
        if (opcode == Opcode::CallPropVoid) {
            --sp;
        } else {
            *sp = result;
        }
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(ReturnVoid)
    INSTRUCTION(ReturnValue) {
        const Opcode opcode = runningOpcode(p);
        NestedCall* call = nested.innermost();
        const Atom value = returnedValue(resultOf(opcode == Opcode::ReturnValue ? *sp : kUndefinedAtom), call);
        if (call == nullptr) {
            // The run's own activation, the only one the trace shows (no call runs nested under it).
            if (kTraced) {
                core.console().write("exit ");
                prepared->method->writeTo(core.console()).write("\n");
            }
            return value;
        }
        // Back into the caller, the result in its call's place.
        Activation* caller = call->caller;
        p = call->resume;
        *call->result = value;
        sp = call->resumeTop;
        nested.popReturning();
        a = caller;
        registers = a->registers;
        prepared = a->prepared;
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(ConstructSuper) {
        const auto argc = static_cast<int32_t>(readU30(p));
        Atom* args = sp - argc;
        InterpreterOps::nullCheck(prepared->env, *args);
        MethodEnv* baseInit = prepared->env->scope()->vtable()->base()->init();
        // An interpreted base constructor runs in this loop, as a new's constructor does: the base's
        // slot values stored first, as its invoker stores them; the call leaves nothing on the stack.
        if (isObjectAtom(*args)) {
            ENTER_NESTED_CONSTRUCTOR(baseInit, argc, args, atomObject(*args), args - 1)
        }
        (void)baseInit->invoke(argc, args);
        sp = args - 1;
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(ApplyType) {
        const auto argc = static_cast<int32_t>(readU30(p));
        Atom* args = sp - argc + 1;
        const Atom factory = args[-1];
        if (!isObjectAtom(factory)) InterpreterOps::throwNotParameterized(prepared->env);
        sp = args - 1;
        *sp = atomObject(factory)->applyTypeArgs(argc, args);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(NewObject) {
        const auto pairs = static_cast<int32_t>(readU30(p));
        Atom* first = sp - 2 * pairs + 1;
        Atom result = objectAtom(prepared->env->newobject(sp, pairs));
        sp = first;
        *sp = result;
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(NewArray) {
        const auto count = static_cast<int32_t>(readU30(p));
        Atom* first = sp - count + 1;
        const Atom result = objectAtom(prepared->toplevel->newArray(first, count));
        sp = first;
        *sp = result;
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(NewActivation)
        *++sp = objectAtom(prepared->env->newActivationInitialized());
        NEXT_INSTRUCTION();
    INSTRUCTION(NewClass) {
        Traits* classTraits = prepared->pool->getClass(readU30(p));
        const Atom base = *sp;
        ClassClosure* baseClass = isObjectAtom(base) ? atomObject(base)->asClassClosure() : nullptr;
        *sp = objectAtom(prepared->env->newclass(classTraits, baseClass, prepared->env->scope(), a->scopeBase));
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(GetDescendants) {
        READ_NAME();
        *sp = prepared->env->getdescendants(*sp, &a->name);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(NewCatch) {
        auto* handlers = static_cast<ExceptionHandlerTable*>(prepared->method->exceptionTable());
        *++sp = prepared->env->newCatchScope(handlers->handler(readU30(p)).scopeTraits);
        NEXT_INSTRUCTION();
    }

    // ---- Names ----
    // Both may throw, but not when the block remembers the answer: they record themselves as the
    // running instruction only on their way to a search.
    op_FindPropStrict:
    op_FindProperty: {
        const uint8_t* const operands = p;
        const uint32_t index = readU30(p);
        if (ScriptObject* definition =
                prepared->caches.rememberedGlobal(index, prepared->scriptLevel, a->scopeDepth, a->withBase >= 0)) {
            *++sp = objectAtom(definition);
            NEXT_INSTRUCTION();
        }
        if (prepared->hasOuterScopes && a->withBase < 0) {
            // As getlex asks them (see there).
            if (const BlockEnvNameSiteEntry* entry =
                    prepared->caches.rememberedSite(prepared->env, operands, index, a->scopeBase, a->scopeDepth)) {
                *++sp = objectAtom(entry->definition);
                NEXT_INSTRUCTION();
            }
            if (ScriptObject* definition = prepared->caches.rememberedScopeSearchAt(
                    prepared->toplevel, prepared->env, operands, index, a->scopeBase, a->scopeDepth)) {
                *++sp = objectAtom(definition);
                NEXT_INSTRUCTION();
            }
        } else if (ScriptObject* definition = prepared->caches.rememberedScopeSearch(
                       prepared->toplevel, prepared->env, index, a->scopeBase, a->scopeDepth, a->withBase >= 0)) {
            *++sp = objectAtom(definition);
            NEXT_INSTRUCTION();
        }
        a->instruction = operands;
        // (The global scope find form is a findpropstrict.)
        const bool strict = runningOpcode(operands) != Opcode::FindProperty;
        Atom* withBase = a->withBase >= 0 ? a->scopeBase + a->withBase : nullptr;
        if (isCachedName(index)) {
            *++sp = prepared->caches.findUnrememberedProperty(prepared->env, index, strict,
                                                              prepared->scriptLevel, a->scopeBase, a->scopeDepth,
                                                              withBase, a->name);
            NEXT_INSTRUCTION();
        }
        sp = InterpreterOps::completeName(prepared->env, *nameOf(index), sp);
        *++sp = prepared->env->findproperty(prepared->env->scope(), a->scopeBase, a->scopeDepth, &a->name, strict,
                                            withBase);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(FindDef) {
        *++sp = objectAtom(prepared->caches.findDefinition(prepared->env, readU30(p), a->name));
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(GetLex) {
        // The verifier admits names without run-time parts only. A placed slot of the object found
        // (a package or file constant or variable, a static) is read at once, as getproperty reads one.
        const uint8_t* const operands = p;
        const uint32_t index = readU30(p);
        // In a method with captured scopes (a class's method, a closure: never a search that goes
        // straight to the domain's definitions), the instruction's own remembered search is asked
        // first, which reads a slot of the definition at once (it remembers complete names only), then
        // the name's remembered search, without the call of the whole search.
        const bool searchesOuterScopes = prepared->hasOuterScopes && a->withBase < 0;
        ScriptObject* remembered = nullptr;
        if (searchesOuterScopes) {
            if (const BlockEnvNameSiteEntry* entry =
                    prepared->caches.rememberedSite(prepared->env, operands, index, a->scopeBase, a->scopeDepth)) {
                remembered = entry->definition;
                if (isSlotPlaced(entry->slotDescriptor)) {
                    ++sp;
                    *sp = readPlacedSlot(remembered, entry->slotDescriptor,
                                         [&] { return resultBox(*prepared, sp, operands); });
                    NEXT_INSTRUCTION();
                }
            }
        }
        // (The name is complete, so only its index is tested.)
        if (prepared->caches.keepsCompleteName(index)) {
            // (Script-level code asks the remembered global definition inline, as the search would
            // first, and reads the slot an earlier read noted in it at once; the first read that finds
            // the slot through the binding cache notes it.)
            bool notesGlobalSlot = false;
            if (remembered == nullptr) {
                if (searchesOuterScopes) {
                    remembered = prepared->caches.rememberedScopeSearchAt(prepared->toplevel, prepared->env, operands,
                                                                          index, a->scopeBase, a->scopeDepth);
                } else if ((remembered = prepared->caches.rememberedGlobal(index, prepared->scriptLevel, a->scopeDepth,
                                                                           a->withBase >= 0)) != nullptr) {
                    const uint32_t noted = prepared->caches.notedGlobalSlot(index);
                    if (isSlotPlaced(noted)) {
                        ++sp;
                        *sp = readPlacedSlot(remembered, noted, [&] { return resultBox(*prepared, sp, operands); });
                        NEXT_INSTRUCTION();
                    }
                    notesGlobalSlot = noted == 0;
                }
            }
            const Atom object = remembered != nullptr ? objectAtom(remembered) : findName(index, true);
            ++sp;
            const auto box = [&] { return resultBox(*prepared, sp, operands); };
            if (Atom value; prepared->caches.readCachedSlot(index, object, value, box)) {
                *sp = value;
            } else {
                *sp = getNamedProperty(index, object);
            }
            if (notesGlobalSlot) prepared->caches.noteGlobalSlot(index, remembered);
            NEXT_INSTRUCTION();
        }
        (void)nameOf(index);
        Atom* withBase = a->withBase >= 0 ? a->scopeBase + a->withBase : nullptr;
        const Atom object =
            prepared->env->findproperty(prepared->env->scope(), a->scopeBase, a->scopeDepth, &a->name, true, withBase);
        *++sp = prepared->toplevel->getproperty(object, &a->name, prepared->toplevel->toVTable(object));
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(GetProperty) {
        const uint8_t* const operands = p;
        const uint32_t index = readU30(p);
        // An element read by an index (a run-time name alone, `v[i]`) is asked first: its int key is
        // told at once from the object a named read has on top (a named read pays that one test),
        // and neither the slot cache nor a complete name's lookup answers a run-time name (only
        // complete names are remembered). The name is copied only for the general path.
        if (InterpreterOps::isElementIndex(sp[0]) &&
            InterpreterOps::mayUseKeyDirectly(prepared->caches.names()->at(index), sp[-1])) {
            const uint32_t element = InterpreterOps::elementIndex(sp[0]);
            --sp;
            ScriptObject* holder = atomObject(*sp);
            const Atom value = placedElement(core, holder, element, [&] { return resultBox(*prepared, sp, operands); });
            *sp = value != kNoAtom ? value : holder->getUintProperty(element);
            NEXT_INSTRUCTION();
        }
        if (Atom value;
            prepared->caches.readCachedSlot(index, *sp, value, [&] { return resultBox(*prepared, sp, operands); })) {
            *sp = value;
            NEXT_INSTRUCTION();
        }
        if (isCachedName(index)) {
            *sp = getNamedProperty(index, *sp);
            NEXT_INSTRUCTION();
        }
        // An object key, or a plain object's string key, of a run-time name alone (the element
        // indexes were taken above).
        if (const StoredMultiname& stored = prepared->caches.names()->at(index);
            InterpreterOps::mayUseKeyDirectly(stored, sp[-1])) {
            const Atom key = sp[0];
            if (InterpreterOps::isObjectKeyAccess(core, key, sp[-1]) ||
                InterpreterOps::isPlainObjectKeyAccess(stored, key, sp[-1])) {
                --sp;
                *sp = atomObject(*sp)->getAtomProperty(key);
                NEXT_INSTRUCTION();
            }
        }
        (void)nameOf(index);
        sp = InterpreterOps::completeName(prepared->env, a->name, sp);
        *sp = prepared->toplevel->getproperty(*sp, &a->name, prepared->toplevel->toVTable(*sp));
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(SetProperty)
        // An element by an index and a declared property's placed slot are written at once; every
        // other write goes on with the code it shares with initproperty, its name index decoded.
        // The element write is asked first, as getproperty asks its read (the key below the value is
        // an int, where a named write has its object).
        propertyIndex = readU30(p);
        if (InterpreterOps::isElementIndex(sp[-1]) &&
            InterpreterOps::mayUseKeyDirectly(prepared->caches.names()->at(propertyIndex), sp[-2])) {
            ScriptObject* holder = atomObject(sp[-2]);
            const uint32_t element = InterpreterOps::elementIndex(sp[-1]);
            if (!storeNumericElement(holder, element, sp[0])) holder->setUintProperty(element, sp[0]);
            sp -= 3;
            NEXT_INSTRUCTION();
        }
        if (prepared->caches.writeCachedSlot(propertyIndex, sp[-1], sp[0])) {
            sp -= 2;
            NEXT_INSTRUCTION();
        }
        goto setOrInitProperty;
    INSTRUCTION(InitProperty)
        propertyIndex = readU30(p);
    setOrInitProperty: {
        // (Both may throw, so the running instruction is recorded: its opcode tells them apart; a
        // specialised element write that did not take its operands is a setproperty.)
        const Opcode opcode =
            runningOpcode(a->instruction) == Opcode::InitProperty ? Opcode::InitProperty : Opcode::SetProperty;
        const uint32_t index = propertyIndex;
        const Atom value = *sp--;
        if (opcode == Opcode::SetProperty && isCachedName(index)) {
            // A complete name the placed-slot write above did not take (the name not yet looked up in
            // the receiver's traits, or last looked up in others; an unplaced slot, a constant, a
            // setter, a dynamic property): its binding comes from the cache or, on a miss, a lookup
            // that is remembered for those traits.
            const Atom object = *sp--;
            prepared->caches.setProperty(prepared->toplevel, index, object, value, a->name);
            NEXT_INSTRUCTION();
        }
        const StoredMultiname& stored = prepared->caches.names()->at(index);
        const bool keyedWrite = opcode == Opcode::SetProperty && InterpreterOps::mayUseKeyDirectly(stored, sp[-1]);
        // (An element index was written above.)
        if (keyedWrite) {
            const Atom key = sp[0];
            if (InterpreterOps::isObjectKeyAccess(core, key, sp[-1]) ||
                InterpreterOps::isPlainObjectKeyAccess(stored, key, sp[-1])) {
                atomObject(sp[-1])->setAtomProperty(key, value);
                sp -= 2;
                NEXT_INSTRUCTION();
            }
        }
        (void)nameOf(index);
        sp = InterpreterOps::completeName(prepared->env, a->name, sp);
        const Atom object = *sp--;
        if (opcode == Opcode::SetProperty) {
            prepared->toplevel->setproperty(object, &a->name, value, prepared->toplevel->toVTable(object));
        } else {
            prepared->env->initproperty(object, &a->name, value, prepared->toplevel->toVTable(object));
        }
        NEXT_INSTRUCTION();
    }
    // ---- Specialised element accesses (see InterpreterCode.h) ----
    // A Vector.<int> or Vector.<Number> element by an int key below the length, read or written in
    // place (a write of a value that needs no conversion); any other operands take the original
    // getproperty's or setproperty's code. None of them throws, so they record nothing.
    op_getIntVectorElement:
        if (const auto* list = placedNumberList<int32_t>(sp[-1], sp[0], PlacedElements::Kind::kInt)) {
            const auto element = static_cast<uint32_t>(atomIntegerValue(sp[0]));
            --sp;
            *sp = VmCore::intToAtom(list->get(element));
            skipU30(p);
            skipCoerceToInt();
            NEXT_INSTRUCTION();
        }
        goto op_GetProperty;
    op_getNumberVectorElement:
        if (const auto* list = placedNumberList<double>(sp[-1], sp[0], PlacedElements::Kind::kNumber)) {
            const auto element = static_cast<uint32_t>(atomIntegerValue(sp[0]));
            --sp;
            Atom* box = resultBox(*prepared, sp, p);
            *sp = box != nullptr ? FrameNumberBoxes::boxed(box, list->get(element))
                                 : numberElement(core, *list, element, nullptr);
            skipU30(p);
            NEXT_INSTRUCTION();
        }
        goto op_GetProperty;
    op_getNumberVectorElementBoxed:
        if (const auto* list = placedNumberList<double>(sp[-1], sp[0], PlacedElements::Kind::kNumber)) {
            const auto element = static_cast<uint32_t>(atomIntegerValue(sp[0]));
            --sp;
            *sp = FrameNumberBoxes::boxed(sp + prepared->boxDistance, list->get(element));
            skipU30(p);
            NEXT_INSTRUCTION();
        }
        goto op_GetProperty;
    // A vector's or a string's length (see InterpreterCode.h); any other receiver (null, undefined)
    // takes the original getproperty's code.
    op_getVectorLength:
        if (const uint64_t length = placedLength(*sp); length != kNoPlacedLength) {
            *sp = VmCore::uintToAtom(static_cast<uint32_t>(length));
            skipU30(p);
            NEXT_INSTRUCTION();
        }
        goto op_GetProperty;
    op_getStringLength:
        if (isStringAtom(*sp)) {
            *sp = VmCore::intToAtom(atomString(*sp)->length());
            skipU30(p);
            NEXT_INSTRUCTION();
        }
        goto op_GetProperty;
    // (A value that needs a conversion takes the original's code too.)
#define SET_VECTOR_ELEMENT(label, Number, kind, storesAsItIs, storedValue)                                   \
    label:                                                                                                   \
    if (auto* list = placedNumberList<Number>(sp[-2], sp[-1], PlacedElements::Kind::kind);                 \
        list != nullptr && storesAsItIs(sp[0])) {                                                           \
        list->set(static_cast<uint32_t>(atomIntegerValue(sp[-1])), static_cast<Number>(storedValue(sp[0]))); \
        sp -= 3;                                                                                             \
        skipU30(p);                                                                                          \
        NEXT_INSTRUCTION();                                                                                  \
    }                                                                                                        \
    goto op_SetProperty;
    SET_VECTOR_ELEMENT(op_setIntVectorElement, int32_t, kInt, isIntegerAtom, atomIntegerValue)
    SET_VECTOR_ELEMENT(op_setNumberVectorElement, double, kNumber, isNumericAtom, numericAtomValue)
#undef SET_VECTOR_ELEMENT

    // ---- Specialised slot accesses (see InterpreterCode.h) ----
    // A declared slot of an object of the class the verifier proved (or of a subclass), read or written
    // in place at the offset of the copy's side table, with the result box a Number read asks; a null
    // receiver, and a value the slot would convert, take the original getproperty's or setproperty's
    // code, which throws or converts. None of them throws, so they record nothing.
    // (Each reads its storage's field here, not through the storage switch of readPlacedSlot, which the
    // compiler left unfolded in the loop, a jump through a table at every read.)
#define GET_SLOT(label, Field, atomOf)                                                                          \
    label:                                                                                                      \
    if (isObjectAtom(*sp)) {                                                                                    \
        Field field = readSlotField<Field>(atomObject(*sp), slotSiteOffset(p, prepared->codeLength));          \
        *sp = atomOf(field);                                                                                    \
        skipU30(p);                                                                                             \
        NEXT_INSTRUCTION();                                                                                     \
    }                                                                                                           \
    goto op_GetProperty;
#define NUMBER_SLOT_ATOM(value) numberIn(value, resultBox(*prepared, sp, p))
#define BOXED_NUMBER_SLOT_ATOM(value) FrameNumberBoxes::boxed(sp + prepared->boxDistance, value)
#define OBJECT_SLOT_ATOM(pointer) readPointerSlotField(&pointer, SlotStorage::kObject)
    GET_SLOT(op_getNumberSlot, double, NUMBER_SLOT_ATOM)
    GET_SLOT(op_getNumberSlotBoxed, double, BOXED_NUMBER_SLOT_ATOM)
    GET_SLOT(op_getIntSlot, int32_t, integerAtom)
    GET_SLOT(op_getObjectSlot, Atom, OBJECT_SLOT_ATOM)
#undef OBJECT_SLOT_ATOM
#undef BOXED_NUMBER_SLOT_ATOM
#undef NUMBER_SLOT_ATOM
#undef GET_SLOT
#define SET_SLOT(label, storesAsItIs, store)                                                          \
    label:                                                                                            \
    if (isObjectAtom(sp[-1]) && storesAsItIs(sp[0])) {                                                \
        store(reinterpret_cast<char*>(atomObject(sp[-1])) + slotSiteOffset(p, prepared->codeLength), sp[0]); \
        sp -= 2;                                                                                      \
        skipU30(p);                                                                                   \
        NEXT_INSTRUCTION();                                                                           \
    }                                                                                                 \
    goto op_SetProperty;
    SET_SLOT(op_setNumberSlot, isNumericAtom, storeNumberSlotField)
    SET_SLOT(op_setIntSlot, isIntegerAtom, storeIntSlotField)
#undef SET_SLOT
    // (The verifier proved the value of the slot's class: an object or null.)
    op_setObjectSlot:
        if (isObjectAtom(sp[-1]) && (isObjectAtom(sp[0]) || sp[0] == kNullObjectAtom)) {
            ScriptObject* holder = atomObject(sp[-1]);
            storeObjectSlotField(holder, reinterpret_cast<char*>(holder) + slotSiteOffset(p, prepared->codeLength),
                                 atomObject(sp[0]));
            sp -= 2;
            skipU30(p);
            NEXT_INSTRUCTION();
        }
        goto op_SetProperty;

    // A getlex of an int constant (see InterpreterCode.h): its value, from the side table.
    op_getIntConstant:
        *++sp = integerAtom(static_cast<int16_t>(slotSiteOffset(p, prepared->codeLength)));
        skipU30(p);
        NEXT_INSTRUCTION();

    // A getlex of a captured scope's slot (see InterpreterCode.h): the slot, read at once.
    op_getOuterScopeSlot: {
        const uint32_t word = slotSiteOffset(p, prepared->codeLength);
        const Atom scope = prepared->env->scope()->scope(outerScopeOfSlotWord(word));
        if (isObjectAtom(scope)) {
            const uint8_t* const operands = p;
            ++sp;
            *sp = readPlacedSlot(atomObject(scope), slotDescriptorOfSlotWord(word),
                                 [&] { return resultBox(*prepared, sp, operands); });
            skipU30(p);
            NEXT_INSTRUCTION();
        }
        goto op_GetLex;
    }
    INSTRUCTION(DeleteProperty) {
        (void)nameOf(readU30(p));
        if (InterpreterOps::mayUseKeyDirectly(a->name, sp[-1])) {
            const Atom key = sp[0];
            if (InterpreterOps::isElementIndex(key)) {
                --sp;
                *sp = atomFromBool(atomObject(*sp)->delUintProperty(InterpreterOps::elementIndex(key)));
                NEXT_INSTRUCTION();
            }
            if (InterpreterOps::isObjectKeyAccess(core, key, sp[-1]) ||
                InterpreterOps::isPlainObjectKeyAccess(a->name, key, sp[-1])) {
                --sp;
                *sp = atomFromBool(atomObject(*sp)->deleteAtomProperty(key));
                NEXT_INSTRUCTION();
            }
            if (core.atomToXMLList(key) != nullptr) InterpreterOps::throwDeleteUnsupported(prepared->env, key);
        }
        sp = InterpreterOps::completeName(prepared->env, a->name, sp);
        *sp = prepared->env->deleteproperty(*sp, &a->name);
        NEXT_INSTRUCTION();
    }

    // ---- Registers and slots ----
    INSTRUCTION(GetLocal)
        *++sp = registers[readU30(p)];
        PUSH_NEXT_LOCAL();
        NEXT_INSTRUCTION();
    INSTRUCTION(SetLocal) {
        const uint32_t index = readU30(p);
        storeRegister(index, *sp--);
        NEXT_INSTRUCTION();
    }
    // The specialised register forms (see InterpreterCode.h): the register is the operand byte.
    op_getLocalByte:
        *++sp = registers[*p++];
        NEXT_INSTRUCTION();
    op_getLocalBytePair:
        // (p[1] is the second getlocal's opcode. The trace shows the two apart.)
        if constexpr (!fusesPairs) goto op_getLocalByte;
        sp[1] = registers[p[0]];
        sp[2] = registers[p[2]];
        sp += 2;
        p += 3;
        NEXT_INSTRUCTION();
    op_setLocalByte:
        storeRegister(*p++, *sp--);
        NEXT_INSTRUCTION();
    // The local sequence forms (see InterpreterCode.h), with their operands from the side table; the
    // first read alone where the registers are not what the form expects. None of them throws.
    op_getLocalPair:
        // (Its first register alone lies in the side table; p[1] is the second getlocal's register.)
        *++sp = registers[LocalSequenceTable(p, prepared->codeLength).first()];
        if (fusesPairs) {
            *++sp = registers[p[1]];
            p += 2;
        }
        NEXT_INSTRUCTION();
    // (The key: a register's value, or a pushbyte's constant.)
#define GET_INT_VECTOR_ELEMENT_OF_LOCALS(label, keyOf)                                                       \
    label : {                                                                                                \
        const LocalSequenceTable sequence(p, prepared->codeLength);                                          \
        const Atom key = keyOf(sequence.second());                                                           \
        if (const auto* list =                                                                               \
                placedNumberList<int32_t>(registers[sequence.first()], key, PlacedElements::Kind::kInt);     \
            fusesPairs && list != nullptr) {                                                                 \
            const Atom element = VmCore::intToAtom(list->get(static_cast<uint32_t>(atomIntegerValue(key)))); \
            if (sequence.third() == LocalSequenceOperands::kNoRegister) {                                    \
                *++sp = element;                                                                             \
            } else {                                                                                         \
                registers[sequence.third()] = element;                                                       \
            }                                                                                                \
            p += sequence.sequenceEnd();                                                                     \
            NEXT_INSTRUCTION();                                                                              \
        }                                                                                                    \
        goto op_firstLocalOfSequence;                                                                        \
    }
#define REGISTER_KEY(index) registers[index]
#define CONSTANT_KEY(value) integerAtom(static_cast<int8_t>(value))
    GET_INT_VECTOR_ELEMENT_OF_LOCALS(op_getIntVectorElementOfLocals, REGISTER_KEY)
    GET_INT_VECTOR_ELEMENT_OF_LOCALS(op_getIntVectorElementOfLocalAndConstant, CONSTANT_KEY)
#undef GET_INT_VECTOR_ELEMENT_OF_LOCALS
    op_getNumberVectorElementOfLocalsBoxed: {
        const LocalSequenceTable sequence(p, prepared->codeLength);
        const Atom key = registers[sequence.second()];
        if (const auto* list = placedNumberList<double>(registers[sequence.first()], key, PlacedElements::Kind::kNumber);
            fusesPairs && list != nullptr) {
            ++sp;
            *sp = FrameNumberBoxes::boxed(sp + prepared->boxDistance,
                                          list->get(static_cast<uint32_t>(atomIntegerValue(key))));
            p += sequence.sequenceEnd();
            NEXT_INSTRUCTION();
        }
        goto op_firstLocalOfSequence;
    }
    op_setIntVectorElementOfLocals: {
        const LocalSequenceTable sequence(p, prepared->codeLength);
        const Atom key = registers[sequence.second()];
        const Atom value = registers[sequence.third()];
        if (auto* list = placedNumberList<int32_t>(registers[sequence.first()], key, PlacedElements::Kind::kInt);
            fusesPairs && list != nullptr && isIntegerAtom(value)) {
            list->set(static_cast<uint32_t>(atomIntegerValue(key)), static_cast<int32_t>(atomIntegerValue(value)));
            p += sequence.sequenceEnd();
            NEXT_INSTRUCTION();
        }
        goto op_firstLocalOfSequence;
    }
    op_copyIntVectorElementOfLocals: {
        const LocalSequenceTable sequence(p, prepared->codeLength);
        const Atom key = registers[sequence.second()];
        const Atom sourceKey = registers[sequence.fourth()];
        auto* list = placedNumberList<int32_t>(registers[sequence.first()], key, PlacedElements::Kind::kInt);
        if (const auto* source =
                placedNumberList<int32_t>(registers[sequence.third()], sourceKey, PlacedElements::Kind::kInt);
            fusesPairs && list != nullptr && source != nullptr) {
            list->set(static_cast<uint32_t>(atomIntegerValue(key)),
                      source->get(static_cast<uint32_t>(atomIntegerValue(sourceKey))));
            p += sequence.sequenceEnd();
            NEXT_INSTRUCTION();
        }
        goto op_firstLocalOfSequence;
    }
    op_swapIntVectorElementsOfLocals: {
        // (The vector is checked once, for both keys: nothing runs between the swap's accesses.)
        const LocalSequenceTable sequence(p, prepared->codeLength);
        const Atom key = registers[sequence.second()];
        const Atom otherKey = registers[sequence.fourth()];
        if (auto* list = placedNumberList<int32_t>(registers[sequence.first()], key, PlacedElements::Kind::kInt);
            fusesPairs && list != nullptr && isIntegerAtom(otherKey) &&
            static_cast<uint64_t>(atomIntegerValue(otherKey)) < list->length()) {
            const auto element = static_cast<uint32_t>(atomIntegerValue(key));
            const auto otherElement = static_cast<uint32_t>(atomIntegerValue(otherKey));
            const int32_t held = list->get(element);
            registers[sequence.third()] = VmCore::intToAtom(held);
            list->set(element, list->get(otherElement));
            list->set(otherElement, held);
            p += sequence.sequenceEnd();
            NEXT_INSTRUCTION();
        }
        goto op_firstLocalOfSequence;
    }
    op_addIntLocals:
    op_subtractIntLocals: {
        const LocalSequenceTable sequence(p, prepared->codeLength);
        const Atom lhs = registers[sequence.first()];
        const Atom rhs = registers[sequence.second()];
        // Registers the verifier typed as int hold int atoms of 32-bit values (see TypeCheck::kInt),
        // whose sum or difference always stays in the int atom range: only the tags are tested.
        if (fusesPairs && bothIntegerAtoms(lhs, rhs)) {
            const int64_t left = atomIntegerValue(lhs);
            const int64_t right = atomIntegerValue(rhs);
            *++sp =
                integerAtom(runningOpcode(p) == static_cast<Opcode>(SpecialisedOpcode::kAddIntLocals) ? left + right
                                                                                                      : left - right);
            p += sequence.sequenceEnd();
            NEXT_INSTRUCTION();
        }
        goto op_firstLocalOfSequence;
    }
    // (The integer arithmetic form after the read found both values bounded, see InterpreterCode.h.)
    op_addLocalToIntegers:
    op_subtractLocalFromIntegers: {
        const LocalSequenceTable sequence(p, prepared->codeLength);
        const Atom rhs = registers[sequence.first()];
        if (fusesPairs && bothIntegerAtoms(*sp, rhs)) {
            const int64_t right = atomIntegerValue(rhs);
            const bool adds = runningOpcode(p) == static_cast<Opcode>(SpecialisedOpcode::kAddLocalToIntegers);
            *sp = integerAtom(atomIntegerValue(*sp) + (adds ? right : -right));
            p += sequence.sequenceEnd();
            NEXT_INSTRUCTION();
        }
        goto op_firstLocalOfSequence;
    }
#define BRANCH_ON_INT_LOCALS(label, rightOf)                                \
    label : {                                                               \
        const LocalSequenceTable sequence(p, prepared->codeLength);         \
        const Atom lhs = registers[sequence.first()];                       \
        const Atom rhs = rightOf(sequence.second());                        \
        if (fusesPairs && isIntegerAtom(lhs) && isIntegerAtom(rhs)) {       \
            p += sequence.sequenceEnd();                                    \
            const int32_t offset = readS24(p);                              \
            branchIf(intRelationHolds(sequence.third(), lhs, rhs), offset); \
            NEXT_INSTRUCTION();                                             \
        }                                                                   \
        goto op_firstLocalOfSequence;                                       \
    }
        BRANCH_ON_INT_LOCALS(op_branchOnIntLocals, REGISTER_KEY)
        BRANCH_ON_INT_LOCALS(op_branchOnIntLocalAndConstant, CONSTANT_KEY)
#undef BRANCH_ON_INT_LOCALS
#undef CONSTANT_KEY
#undef REGISTER_KEY
    op_copyLocal:
    op_copyIntLocal: {
        // (The value of a coerce_i in between must be an int already: a uint or a whole Number beyond
        // an int's range is converted by the coerce_i's own code.)
        const LocalSequenceTable sequence(p, prepared->codeLength);
        const Atom value = registers[sequence.first()];
        if (fusesPairs &&
            (runningOpcode(p) == static_cast<Opcode>(SpecialisedOpcode::kCopyLocal) || isInt32Atom(value))) {
            storeRegister(sequence.second(), value);
            p += sequence.sequenceEnd();
            NEXT_INSTRUCTION();
        }
        goto op_firstLocalOfSequence;
    }
    // (A register that is not an int, whose conversion may run code that throws, and the trace, take
    // the first step's own code, which records its instruction.)
    // (With a branch after the steps, on the two registers: its outcomes above the steps' bits.)
    op_stepIntLocals:
    op_stepIntLocalsAndBranch: {
        const LocalSequenceTable sequence(p, prepared->codeLength);
        Atom& counter = registers[sequence.first()];
        Atom& other = registers[sequence.second()];
        if (fusesPairs && isIntegerAtom(counter) && isIntegerAtom(other)) {
            const bool branches = runningOpcode(p) == static_cast<Opcode>(SpecialisedOpcode::kStepIntLocalsAndBranch);
            counter = incrementInt32(core, counter, (sequence.third() & 1) != 0 ? -1 : 1);
            other = incrementInt32(core, other, (sequence.third() & 2) != 0 ? -1 : 1);
            p += sequence.sequenceEnd();
            if (branches) {
                const int32_t offset = readS24(p);
                branchIf(intRelationHolds(sequence.third() >> 2, counter, other), offset);
            }
            NEXT_INSTRUCTION();
        }
        if ((sequence.third() & 1) != 0) goto op_DecLocalI;
        goto op_IncLocalI;
    }
    op_incrementAndBranchOnIntLocals: {
        // (Registers compared that are not ints leave the reads and the branch to their own code.)
        const LocalSequenceTable sequence(p, prepared->codeLength);
        Atom& counter = registers[sequence.fourth()];
        if (!fusesPairs || !isIntegerAtom(counter)) goto op_IncLocalI;
        counter = incrementInt32(core, counter, 1);
        const Atom lhs = registers[sequence.first()];
        const Atom rhs = registers[sequence.second()];
        if (isIntegerAtom(lhs) && isIntegerAtom(rhs)) {
            p += sequence.sequenceEnd();
            const int32_t offset = readS24(p);
            branchIf(intRelationHolds(sequence.third(), lhs, rhs), offset);
            NEXT_INSTRUCTION();
        }
        ++p;
        NEXT_INSTRUCTION();
    }
    // (The step and test on a constant: the constant from the getlex's side table word.)
    op_incrementAndBranchOnIntLocalAndConstant: {
        const LocalSequenceTable sequence(p, prepared->codeLength);
        Atom& counter = registers[sequence.first()];
        if (!fusesPairs || !isIntegerAtom(counter)) goto op_IncLocalI;
        counter = incrementInt32(core, counter, 1);
        const Atom constant =
            integerAtom(static_cast<int16_t>(slotSiteOffset(p + sequence.second(), prepared->codeLength)));
        p += sequence.sequenceEnd();
        const int32_t offset = readS24(p);
        branchIf(intRelationHolds(sequence.third(), counter, constant), offset);
        NEXT_INSTRUCTION();
    }
    op_storeIntConstant: {
        // (p[0] is the pushbyte's constant; the side table holds the register, then the continuation.)
        const LocalSequenceTable sequence(p, prepared->codeLength);
        const Atom constant = integerAtom(static_cast<int8_t>(p[0]));
        if (fusesPairs) {
            registers[sequence.first()] = constant;
            p += sequence.second();
        } else {
            *++sp = constant;
            ++p;
        }
        NEXT_INSTRUCTION();
    }
    // The first read of a local sequence alone.
    op_firstLocalOfSequence: {
        const LocalSequenceTable sequence(p, prepared->codeLength);
        *++sp = registers[sequence.first()];
        p += sequence.firstReadEnd();
        NEXT_INSTRUCTION();
    }
    // One code per register, so that each ends in its own dispatch jump (shared code would share it).
#define LOCAL_INSTRUCTIONS(index)    \
    INSTRUCTION(GetLocal##index)     \
        *++sp = registers[index]; \
        PUSH_NEXT_LOCAL();           \
        PUSH_NEXT_LOCAL();           \
        NEXT_INSTRUCTION();          \
    INSTRUCTION(SetLocal##index)     \
        storeRegister(index, *sp--); \
        NEXT_INSTRUCTION();
    LOCAL_INSTRUCTIONS(0)
    LOCAL_INSTRUCTIONS(1)
    LOCAL_INSTRUCTIONS(2)
    LOCAL_INSTRUCTIONS(3)
#undef LOCAL_INSTRUCTIONS
    INSTRUCTION(GetSlot) {
        const uint32_t slot = readU30(p) - 1;
        InterpreterOps::nullCheck(prepared->env, *sp);
        *sp = atomObject(*sp)->getSlotAtom(slot);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(SetSlot) {
        const uint32_t slot = readU30(p) - 1;
        const Atom value = *sp--;
        const Atom object = *sp--;
        InterpreterOps::nullCheck(prepared->env, object);
        atomObject(object)->setSlotAtom(slot, value);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(GetGlobalSlot) {
        // Verified code always has its global scope here (the verifier refuses getglobalslot with no
        // scope pushed and none captured, and a pushed or captured scope is never null), so the opcode
        // table counts it as not throwing and it records nothing, as in compiled code. The null check
        // only keeps a damaged state from becoming a crash.
        const uint32_t slot = readU30(p) - 1;
        InterpreterOps::nullCheck(prepared->env, a->globalScope);
        *++sp = atomObject(a->globalScope)->getSlotAtom(slot);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(SetGlobalSlot) {
        const uint32_t slot = readU30(p) - 1;
        InterpreterOps::nullCheck(prepared->env, a->globalScope);
        atomObject(a->globalScope)->setSlotAtom(slot, *sp--);
        NEXT_INSTRUCTION();
    }

    // ---- Conversions and type tests ----
    INSTRUCTION(ConvertS)
        *sp = stringAtom(core.atomToString(*sp));
        NEXT_INSTRUCTION();
    INSTRUCTION(CoerceS)
        if (!isStringAtom(*sp)) *sp = stringAtom(core.atomToStringOrNull(*sp));
        NEXT_INSTRUCTION();
    INSTRUCTION(EscXElem)
        *sp = stringAtom(core.escapeElement(*sp));
        NEXT_INSTRUCTION();
    INSTRUCTION(EscXAttr)
        *sp = stringAtom(core.escapeAttributeValue(*sp));
        NEXT_INSTRUCTION();
    INSTRUCTION(ConvertI)
    INSTRUCTION(CoerceI)
        *sp = VmCore::intToAtom(int32OfAtom(core, *sp));
        NEXT_INSTRUCTION();
    INSTRUCTION(ConvertU)
    INSTRUCTION(CoerceU)
        *sp = InterpreterOps::toUint(core, *sp);
        NEXT_INSTRUCTION();
    INSTRUCTION(ConvertD)
    INSTRUCTION(CoerceD)
        *sp = convertToNumberAtom(core, *sp);
        NEXT_INSTRUCTION();
    INSTRUCTION(ConvertB)
    INSTRUCTION(CoerceB)
        *sp = VmCore::booleanAtom(*sp);
        NEXT_INSTRUCTION();
    INSTRUCTION(ConvertO)
        InterpreterOps::nullCheck(prepared->env, *sp);
        NEXT_INSTRUCTION();
    INSTRUCTION(CheckFilter)
        prepared->env->checkfilter(*sp);
        NEXT_INSTRUCTION();
    INSTRUCTION(Coerce) {
        // The type as the pool remembers it once resolved; an object of exactly that class passes as
        // it is (the common coercion of a value read from an array or vector).
        const uint32_t index = readU30(p);
        Traits* type = prepared->pool->knownTypeName(index);
        if (type == nullptr) type = prepared->pool->resolveTypeName(index, prepared->toplevel->reporter());
        if (isObjectAtom(*sp) && type != nullptr && atomObject(*sp)->traits() == type) NEXT_INSTRUCTION();
        *sp = InterpreterOps::coerce(prepared->env, *sp, type);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(AsType) {
        Traits* type = prepared->pool->resolveTypeName(readU30(p), prepared->toplevel->reporter());
        if (!core.istype(*sp, type)) *sp = kNullObjectAtom;
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(AsTypeLate) {
        Traits* type = prepared->toplevel->toClassInstanceTraits(*sp--);
        if (!core.istype(*sp, type)) *sp = kNullObjectAtom;
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(IsType) {
        Traits* type = prepared->pool->resolveTypeName(readU30(p), prepared->toplevel->reporter());
        *sp = atomFromBool(core.istype(*sp, type));
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(IsTypeLate) {
        Traits* type = prepared->toplevel->toClassInstanceTraits(*sp--);
        *sp = atomFromBool(core.istype(*sp, type));
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(CoerceO)
        if (*sp == kUndefinedAtom) *sp = kNullObjectAtom;
        NEXT_INSTRUCTION();
    INSTRUCTION(TypeOf)
        *sp = stringAtom(core.typeOf(*sp));
        NEXT_INSTRUCTION();
    INSTRUCTION(InstanceOf) {
        const Atom type = *sp--;
        *sp = prepared->toplevel->instanceOf(*sp, type);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(In) {
        const Atom object = *sp--;
        *sp = prepared->toplevel->inOperator(*sp, object);
        NEXT_INSTRUCTION();
    }

    // ---- Arithmetic ----
    INSTRUCTION(Negate)
        *sp = isDoubleAtom(*sp) ? numberResult(-atomDouble(*sp), sp, p) : negateAtom(core, *sp);
        NEXT_INSTRUCTION();
    INSTRUCTION(NegateI)
        *sp = negateInt32(core, *sp);
        NEXT_INSTRUCTION();
    INSTRUCTION(Increment)
    INSTRUCTION(Decrement)
        *sp = InterpreterOps::increment(core, *sp, runningOpcode(p) == Opcode::Increment ? 1 : -1);
        NEXT_INSTRUCTION();
    INSTRUCTION(IncLocal)
    INSTRUCTION(DecLocal) {
        const Opcode opcode = runningOpcode(p);
        Atom& reg = registers[readU30(p)];
        reg = InterpreterOps::increment(core, reg, opcode == Opcode::IncLocal ? 1 : -1);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(IncrementI)
    INSTRUCTION(DecrementI)
        *sp = incrementInt32(core, *sp, runningOpcode(p) == Opcode::IncrementI ? 1 : -1);
        NEXT_INSTRUCTION();
    INSTRUCTION(IncLocalI) {
        const uint32_t index = readU30(p);
        Atom& reg = registers[index];
        reg = incrementInt32(core, reg, 1);
        // A loop's step and test: the register read back (one of the first four), an int constant
        // pushed and a relation branch, decided in the same step from the new int without the stack.
        // (The read is looked at first: an instruction follows it, so the push's opcode is there.)
        if (fusesPairs && *p == static_cast<uint8_t>(Opcode::GetLocal0) + index && index < 4) {
            if (const auto push = static_cast<Opcode>(p[1]);
                push == Opcode::PushByte || push == Opcode::PushShort || push == Opcode::PushInt) {
                const uint8_t* operands = p + 2;
                const Atom constant = pushedIntConstant(push, operands);
                if (const ConstantPairing pairing = kConstantPairings[*operands];
                    pairing != kUnpaired && pairing < kAddPairing) {
                    p = operands + 1;
                    const int32_t offset = readS24(p);
                    branchIf(intRelationHolds(pairing, reg, constant), offset);
                    NEXT_INSTRUCTION();
                }
            }
        }
        PUSH_NEXT_LOCAL();
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(DecLocalI) {
        Atom& reg = registers[readU30(p)];
        reg = incrementInt32(core, reg, -1);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(Not)
        *sp = atomFromBool(!VmCore::atomToBoolean(*sp));
        NEXT_INSTRUCTION();
    INSTRUCTION(BitNot)
        *sp = bitNotAtom(core, *sp);
        NEXT_INSTRUCTION();
    // The four operators record themselves as the running instruction only on their way to the
    // general rules (where valueOf or toString may run script code that throws): their int and number
    // paths cannot throw. Two doubles, the commonest numbers of Number code, are tested for first
    // after two ints.
#define NUMBER_OPERANDS(operation)                                                           \
    if (bothDoubleAtoms(*sp, rhs)) {                                                         \
        *sp = numberResult(atomDouble(*sp) operation atomDouble(rhs), sp, p);                \
        NEXT_INSTRUCTION();                                                                  \
    }                                                                                        \
    if (isNumericAtom(*sp) && isNumericAtom(rhs)) {                                          \
        *sp = numberResult(numericAtomValue(*sp) operation numericAtomValue(rhs), sp, p);    \
        NEXT_INSTRUCTION();                                                                  \
    }                                                                                        \
    a->instruction = p;
    op_Add: {
        const Atom rhs = *sp--;
        // The int sum inline: the compiler keeps the whole of addAtoms out of line.
        if (Atom sum; addIntegerAtoms(*sp, rhs, sum)) {
            *sp = sum;
            NEXT_INSTRUCTION();
        }
        // (Two ints here have a sum out of the int atom range, which the general rules give too.)
        NUMBER_OPERANDS(+)
        *sp = addAtoms(prepared->env, core, *sp, rhs);
        NEXT_INSTRUCTION();
    }
    op_Subtract: {
        const Atom rhs = *sp--;
        if (Atom difference; subtractIntegerAtoms(*sp, rhs, difference)) {
            *sp = difference;
            NEXT_INSTRUCTION();
        }
        NUMBER_OPERANDS(-)
        *sp = subtractAtoms(core, *sp, rhs);
        NEXT_INSTRUCTION();
    }
    op_Multiply: {
        const Atom rhs = *sp--;
        if (int64_t product; multiplyIntegerAtoms(*sp, rhs, product)) {
            // An int product that an add or a subtract takes at once, added to or subtracted from the
            // int below it in the same step while the result stays an int atom: the product never
            // reaches the stack. (The product is in the int atom range; its negation may be 2^53, one
            // past it, which the 64-bit sum still holds exactly before its range check.)
            const ConstantPairing next = kConstantPairings[*p];
            if (Atom result; fusesPairs && ((next == kAddPairing && addToIntegerAtom(sp[-1], product, result)) ||
                                            (next == kSubtractPairing && addToIntegerAtom(sp[-1], -product, result)))) {
                ++p;
                *--sp = result;
                NEXT_INSTRUCTION();
            }
            *sp = integerAtom(product);
            NEXT_INSTRUCTION();
        }
        // (Two ints here have a product that is -0 or out of the int atom range: as doubles.)
        NUMBER_OPERANDS(*)
        *sp = multiplyAtoms(core, *sp, rhs);
        NEXT_INSTRUCTION();
    }
    op_Divide: {
        const Atom rhs = *sp--;
        NUMBER_OPERANDS(/)
        *sp = InterpreterOps::divide(core, *sp, rhs);
        NEXT_INSTRUCTION();
    }
#undef NUMBER_OPERANDS
    // The boxed arithmetic forms (see InterpreterCode.h): two doubles make the result in the box of
    // their slot; any other operands take the original instruction's code.
#define BOXED_NUMBERS_INSTRUCTION(label, operation, original)                                           \
    label:                                                                                               \
    if (bothDoubleAtoms(sp[-1], sp[0])) {                                                                \
        const double result = atomDouble(sp[-1]) operation atomDouble(sp[0]);                           \
        --sp;                                                                                            \
        *sp = FrameNumberBoxes::boxed(sp + prepared->boxDistance, result);    \
        NEXT_INSTRUCTION();                                                                              \
    }                                                                                                    \
    goto original;
    BOXED_NUMBERS_INSTRUCTION(op_addNumbersBoxed, +, op_Add)
    BOXED_NUMBERS_INSTRUCTION(op_subtractNumbersBoxed, -, op_Subtract)
    BOXED_NUMBERS_INSTRUCTION(op_multiplyNumbersBoxed, *, op_Multiply)
    BOXED_NUMBERS_INSTRUCTION(op_divideNumbersBoxed, /, op_Divide)
#undef BOXED_NUMBERS_INSTRUCTION
    // The integer arithmetic forms (see InterpreterCode.h): two int atoms, whose bounds keep a sum or
    // difference in the int atom range, make the result the general rules give; any other operands
    // take the original instruction's code. (The multiply's form is the original's code, whose int
    // product comes first.)
#define INTEGER_SUM_INSTRUCTION(label, operation, original)                                          \
    label:                                                                                           \
    if (bothIntegerAtoms(sp[-1], sp[0])) {                                                           \
        const int64_t result = atomIntegerValue(sp[-1]) operation atomIntegerValue(sp[0]);           \
        *--sp = integerAtom(result);                                                                 \
        NEXT_INSTRUCTION();                                                                          \
    }                                                                                                \
    goto original;
        INTEGER_SUM_INSTRUCTION(op_addIntegers, +, op_Add)
        INTEGER_SUM_INSTRUCTION(op_subtractIntegers, -, op_Subtract)
#undef INTEGER_SUM_INSTRUCTION
    op_divideIntegers:
        if (bothIntegerAtoms(sp[-1], sp[0])) {
            const double quotient =
                static_cast<double>(atomIntegerValue(sp[-1])) / static_cast<double>(atomIntegerValue(sp[0]));
            --sp;
            *sp = numberResult(quotient, sp, p);
            NEXT_INSTRUCTION();
        }
        goto op_Divide;
    INSTRUCTION(Modulo) {
        const Atom rhs = *sp--;
        *sp = moduloAtoms(core, *sp, rhs);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(LShift) {
        const Atom count = *sp--;
        *sp = shiftLeftAtoms(core, *sp, count);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(RShift) {
        const Atom count = *sp--;
        *sp = shiftRightAtoms(core, *sp, count);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(URShift) {
        const Atom count = *sp--;
        *sp = unsignedShiftRightAtoms(core, *sp, count);
        NEXT_INSTRUCTION();
    }
    // One code per operator, so that each is its own straight line.
#define BINARY_INSTRUCTION(identifier, operation, op) \
    INSTRUCTION(identifier) {                         \
        const Atom rhs = *sp--;                       \
        *sp = operation(core, op, *sp, rhs);          \
        skipCoerceToInt();                            \
        NEXT_INSTRUCTION();                           \
    }
    BINARY_INSTRUCTION(BitAnd, bitwiseAtoms, BitwiseOp::kAnd)
    BINARY_INSTRUCTION(BitOr, bitwiseAtoms, BitwiseOp::kOr)
    BINARY_INSTRUCTION(BitXor, bitwiseAtoms, BitwiseOp::kXor)
    BINARY_INSTRUCTION(AddI, int32ArithmeticAtoms, Int32ArithmeticOp::kAdd)
    BINARY_INSTRUCTION(SubtractI, int32ArithmeticAtoms, Int32ArithmeticOp::kSubtract)
    BINARY_INSTRUCTION(MultiplyI, int32ArithmeticAtoms, Int32ArithmeticOp::kMultiply)
#undef BINARY_INSTRUCTION
    INSTRUCTION(Equals)
    INSTRUCTION(StrictEquals) {
        const Opcode opcode = runningOpcode(p);
        const Atom rhs = *sp--;
        const Atom lhs = *sp;
        const bool equal = opcode == Opcode::Equals ? equalAtoms(core, lhs, rhs) : strictlyEqualAtoms(core, lhs, rhs);
        *sp = atomFromBool(equal);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(LessThan)
    INSTRUCTION(LessEquals)
    INSTRUCTION(GreaterThan)
    INSTRUCTION(GreaterEquals) {
        const Opcode opcode = runningOpcode(p);
        const Atom rhs = *sp--;
        const Atom lhs = *sp;
        // a < b and b < a answer the four; <= and >= are "not less" of the other order.
        const bool swapped = opcode == Opcode::LessEquals || opcode == Opcode::GreaterThan;
        const Atom x = swapped ? rhs : lhs;
        const Atom y = swapped ? lhs : rhs;
        const Atom less = lessThanAtoms(core, x, y);
        const bool wantLess = opcode == Opcode::LessThan || opcode == Opcode::GreaterThan;
        *sp = atomFromBool(wantLess ? less == kTrueAtom : less == kFalseAtom);
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(Sxi1)
        *sp = signExtendAtom(core, SignExtendWidth::kBit1, *sp);
        NEXT_INSTRUCTION();
    INSTRUCTION(Sxi8)
        *sp = signExtendAtom(core, SignExtendWidth::kByte, *sp);
        NEXT_INSTRUCTION();
    INSTRUCTION(Sxi16)
        *sp = signExtendAtom(core, SignExtendWidth::kShort, *sp);
        NEXT_INSTRUCTION();

    // ---- Debugging ----
    INSTRUCTION(Debug)
        p += 1;
        (void)readU30(p);
        p += 1;
        (void)readU30(p);
        NEXT_INSTRUCTION();
    INSTRUCTION(BkptLine)
        (void)readU30(p);
        NEXT_INSTRUCTION();
    INSTRUCTION(DebugLine) {
        const auto line = static_cast<int32_t>(readU30(p));
        a->frame.recordLine(line);
        if (a->record != nullptr) {
            if (ExecutionObserver* observer = core.executionObserver()) observer->onLineChange(line);
        }
        NEXT_INSTRUCTION();
    }
    INSTRUCTION(DebugFile) {
        const uint32_t file = readU30(p);
        a->frame.recordFile(file);
        if (a->record != nullptr) {
            ExecutionObserver* observer = core.executionObserver();
            if (observer != nullptr) observer->onFileChange(prepared->pool->getString(file));
        }
        NEXT_INSTRUCTION();
    }

    // The global slot form (see InterpreterCode.h): the slot of the bottom scope, when the block
    // remembers that object as the name's definition. (Placed after the other instructions, so that
    // their code keeps its place: beside the captured scope slot form, fannkuch's clock took 3 % more.)
    op_getGlobalSlot: {
        const uint8_t* const operands = p;
        if (ScriptObject* definition = definitionAtBottomScope(readU30(p))) {
            ++sp;
            *sp = readPlacedSlot(definition, slotSiteOffset(operands, prepared->codeLength),
                                 [&] { return resultBox(*prepared, sp, operands); });
            NEXT_INSTRUCTION();
        }
        p = operands;
        goto op_GetLex;
    }
    // The global int slot form: the same, the int read at the side table's offset.
    op_getGlobalIntSlot: {
        const uint8_t* const operands = p;
        if (ScriptObject* definition = definitionAtBottomScope(readU30(p))) {
            *++sp = integerAtom(readSlotField<int32_t>(definition, slotSiteOffset(operands, prepared->codeLength)));
            NEXT_INSTRUCTION();
        }
        p = operands;
        goto op_GetLex;
    }
    // The global scope find form: the bottom scope, on the same condition.
    op_findGlobalScope: {
        const uint8_t* const operands = p;
        if (definitionAtBottomScope(readU30(p)) != nullptr) {
            *++sp = a->scopeBase[0];
            NEXT_INSTRUCTION();
        }
        p = operands;
        goto op_FindPropStrict;
    }

    // The register slot read forms (see InterpreterCode.h): p[0] is the register, then the opcodes of
    // the dup, when the form has one, and of the boxed slot read, whose operands follow; the register
    // arithmetic forms: p[0] is the register, p[1] the boxed arithmetic's opcode. A register that is
    // not what the form expects is pushed alone. (Placed after the other instructions, so that their
    // code keeps its place.)
#define NUMBER_SLOT_OF_LOCAL(label, duplicates)                                                  \
    label:                                                                                       \
    if (const Atom object = registers[p[0]]; fusesPairs && isObjectAtom(object)) {              \
        const uint8_t* const slotOperands = p + ((duplicates) ? 3 : 2);                          \
        const double field =                                                                     \
            readSlotField<double>(atomObject(object), slotSiteOffset(slotOperands, prepared->codeLength)); \
        if (duplicates) *++sp = object;                                                          \
        ++sp;                                                                                    \
        *sp = FrameNumberBoxes::boxed(sp + prepared->boxDistance, field);                        \
        p = slotOperands;                                                                        \
        skipU30(p);                                                                              \
        NEXT_INSTRUCTION();                                                                      \
    }                                                                                            \
    *++sp = registers[*p++];                                                                     \
    NEXT_INSTRUCTION();
    NUMBER_SLOT_OF_LOCAL(op_getNumberSlotOfLocalBoxed, false)
    NUMBER_SLOT_OF_LOCAL(op_getLocalAndNumberSlotBoxed, true)
#undef NUMBER_SLOT_OF_LOCAL
#define LOCAL_BOXED_NUMBERS(label, operation)                                               \
    label:                                                                                  \
    if (const Atom rhs = registers[p[0]]; fusesPairs && bothDoubleAtoms(*sp, rhs)) {        \
        *sp = FrameNumberBoxes::boxed(sp + prepared->boxDistance, atomDouble(*sp) operation atomDouble(rhs)); \
        p += 2;                                                                             \
        NEXT_INSTRUCTION();                                                                 \
    }                                                                                       \
    *++sp = registers[*p++];                                                                \
    NEXT_INSTRUCTION();
    LOCAL_BOXED_NUMBERS(op_addLocalNumberBoxed, +)
    LOCAL_BOXED_NUMBERS(op_subtractLocalNumberBoxed, -)
    LOCAL_BOXED_NUMBERS(op_multiplyLocalNumberBoxed, *)
    LOCAL_BOXED_NUMBERS(op_divideLocalNumberBoxed, /)
#undef LOCAL_BOXED_NUMBERS

    // The leaf call form (see InterpreterCode.h): the leaf expression of the method the caches hold for
    // the receiver evaluated, when it may be (see evaluatedLeaf), the result where the call's goes;
    // else the call as the typed-arguments form runs it. (Placed after the other instructions and
    // marked cold, so that their code keeps its place and its registers: measured with the label plain,
    // the loop's other code took other registers and fannkuch's clock about 2 % more.)
    op_callLeafProperty: LUMIO_COLD_LABEL;
        if (const LeafCallEnd end = evaluateLeafCall(*prepared, p, sp); end.top != nullptr) {
            sp = end.top;
            p = end.next;
            NEXT_INSTRUCTION();
        }
        goto op_callTypedProperty;

    op_refused:
        // The verifier refuses every other byte; reaching one means a damaged body.
        BlockErrorReporter::stop("interpreter: instruction the verifier should have refused");
}

Atom run(Activation& entry, NestedCallStack& nested, uint32_t start, Atom* sp) {
    return entry.verbose ? runLoop<true>(entry, nested, start, sp) : runLoop<false>(entry, nested, start, sp);
}

#undef LUMIO_COLD_LABEL
#undef ENTER_NESTED
#undef ENTER_NESTED_CONSTRUCTOR
#undef RUN_NESTED
#undef PAIR_CONSTANT
#undef PUSH_NEXT_LOCAL
#undef POP_TO_NEXT_LOCAL
#undef INT_RELATION_BRANCHES
#undef READ_NAME
#undef INSTRUCTION
#undef THROWER_SHARING_NEXT
#undef NEXT_INSTRUCTION

}  // namespace

}  // namespace vexcore
