/*
 * Proves a bytecode body well formed and infers value types by running abstract states over its
 * basic blocks, twice. The type-check pass starts from the entry state, and checkTarget records or
 * merges a state for the target of an edge and queues that block again when its state changed,
 * until the work list is empty. The emit pass then walks the settled block states in code order
 * and drives the caller's writer through a recorder. state_ is the working state both passes
 * change as they go, while blockStates_ holds what is known on entry to a block. Failures leave by
 * exception.
 */
#include "vm/runtime/Verifier.h"

#include <algorithm>

#include "vm/core/BlockErrorReporter.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/ExceptionHandlerTable.h"
#include "vm/core/InstructionReader.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/ScriptExceptionUnwind.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/CodeWriter.h"
#include "vm/runtime/ScopeTypeRecorder.h"
#include "vm/runtime/VerifierEnvironment.h"

namespace vexcore {

namespace {

// The three frame sizes are added in 64 bits, so the sum is compared with these limits before it
// could wrap as a 32-bit value.
constexpr int64_t kFrameFieldLimit = int64_t{1} << 30;
constexpr int64_t kFrameSizeLimit = int64_t{1} << 27;
// Major version in the high half, minor in the low half: (46 << 16) | 15 is 3014671. Handler
// records in a pool with exactly this version word carry no name index.
constexpr uint32_t kVersion46_15 = (46u << 16) | 15u;

}  // namespace

// Members are initialised in the order the class declares them. verbose_ reads core_, so core_
// must stay declared ahead of it.
Verifier::Verifier(MethodInfo* method, VerifierEnvironment& environment, bool secondTry)
    : method_(method),
      pool_(method->pool()),
      environment_(environment),
      core_(method->pool()->core()),
      loader_(method->pool()->loader()),
      block_(method->pool()->blockBytes(), static_cast<std::size_t>(method->pool()->blockLength())),
      verbose_(secondTry || core_->isVerbose(VmCore::kVerboseVerify)),
      secondTry_(secondTry) {
    // The declared scopes: a function closure's own, else its declaring type's.
    if (void* scope = method->declaringScope()) {
        // The scope passes through a void pointer, so the cast is unchecked: whatever sets it must
        // store a ScopeTypeList. With neither source present declaringScope_ stays null, which
        // buildEntryState accepts just for an init method.
        declaringScope_ = static_cast<const ScopeTypeList*>(scope);
    } else if (Traits* declarer = method->declaringTraits()) {
        declaringScope_ = static_cast<const ScopeTypeList*>(declarer->declaringScope());
    }
}

Verifier::~Verifier() = default;

// The map keeps ownership of the result; null means that no block state starts at pc.
const VerifierState* Verifier::blockState(uint32_t pc) const {
    auto found = blockStates_.find(pc);
    return found != blockStates_.end() ? found->second.get() : nullptr;
}

// The verifier lives inside the try block, so it is already destroyed when the handler runs:
// cleanup must not reach back into it. The bare throw passes the same exception on.
void Verifier::verifyMethod(MethodInfo* method, VerifierEnvironment& environment, CodeWriter& writer) {
    try {
        Verifier verifier(method, environment);
        verifier.verify(writer);
    } catch (const ScriptExceptionUnwind&) {
        writer.cleanup();
        method->setFlag(MethodInfo::kVerifyFailed);
        throw;
    }
}

void Verifier::verify(CodeWriter& writer) {
    // 2. A body, and a declarer to take the scope from.
    if (!method_->hasBody() || !method_->expectsBody() || method_->isNative()) {
        environment_.errors().throwVerifyError(ErrorId::NotImplemented, methodName(method_), nullptr, nullptr);
    }
    // Without a declaring type or a captured scope there is nothing to type outer scope accesses
    // against, so verification has to wait until the method is referenced.
    if (method_->declaringTraits() == nullptr && method_->declaringScope() == nullptr) {
        verifyFailed(ErrorId::CannotVerifyUntilReferenced);
    }
    (void)method_->resolveSignature(&environment_.errors());
    // Read after resolution. The sizes are copied into members here, and both passes work from
    // these copies.
    ResolvedSignature* signature = method_->getSignature();
    maxStack_ = signature->maxStack();
    localCount_ = signature->localCount();
    scopeRange_ = signature->scopeRange();
    paramCount_ = signature->paramCount();
    returnType_ = signature->returnType();
    paramTypes_.clear();
    // The bound is inclusive because index 0 is the receiver: a paramCount_ of 2 gives three
    // entries, the receiver and parameters 1 and 2.
    for (int32_t i = 0; i <= paramCount_; ++i) paramTypes_.push_back(signature->paramType(i));
    runPasses(writer);
}

// writer_ points at objects local to this method, first the do-nothing writer and then the
// recorder, so it must not be used after the return.
void Verifier::runPasses(CodeWriter& chain) {
    CodeWriter nullWriter;
    // The type-check pass: header, handlers, entry state.
    if (verbose_) {
        console().write("\ntypecheck ");
        method_->writeTo(console()).write("\n");
    }
    emitPass_ = false;
    writer_ = &nullWriter;
    // The order matters: the header sets code_, whose end is where the handler records begin and
    // whose size bounds their targets, and it checks the frame sizes that buildEntryState
    // allocates by.
    readBodyHeader();
    readExceptionHandlers();
    buildEntryState();
    if (verbose_) {
        printScopeTypes("outer-scope", declaringScope_);
        printState("", 0, *state_);
    }
    // The entry block; a label at offset 0 makes the entry a block state of its own (a loop head).
    writer_->writePrologue(*state_, code_.data(), *this);
    if (!code_.empty() && code_[0] == static_cast<uint8_t>(Opcode::Label)) {
        checkTarget(UINT32_MAX, 0, false);
    } else {
        (void)verifyBlock(0);
    }
    // Every queued block, until no block state changes.
    while (!workList_.empty()) {
        // queued is cleared before the block is verified, so a loop that changes its own head can
        // queue that head again. The fixpoint ends because merging only widens types, drops
        // not-null and sets flags, none of which can go on forever.
        VerifierState* block = workList_.front();
        workList_.erase(workList_.begin());
        block->queued = false;
        loadBlockState(*block);
        (void)verifyBlock(block->pc);
    }
    // The first pass's writer sees the end of the body.
    writer_->writeEpilogue(*state_);

    // The emit pass: every block once, in code order, from its final state.
    if (verbose_) {
        console().write("\nverify ");
        method_->writeTo(console()).write("\n");
    }
    // From here checkTarget returns at once, so blockStates_ no longer changes while the loop
    // below iterates over it.
    emitPass_ = true;
    ScopeTypeRecorder recorder(*this, chain);
    writer_ = &recorder;
    readBodyHeader();
    // The type-check pass left state_ at the end of its last block, so the entry state is built
    // afresh.
    buildEntryState();
    writer_->writePrologue(*state_, code_.data(), *this);
    // The end of the block verified last. A block state below it lies inside an instruction: with
    // one instruction spanning 4 to 8 and a branch to 6, the walk steps over 6, returns for
    // example 12, and 6 < 12 is refused. A state above it merely leaves a gap of code no edge
    // reaches.
    uint32_t end = 0;
    if (!hasBlockState(0)) end = verifyBlock(0);
    for (auto& [pc, block] : blockStates_) {
        loadBlockState(*block);
        if (pc < end) verifyFailed(ErrorId::InvalidBranchTarget);
        end = verifyBlock(pc);
    }
    // The epilogue, at the end of the code.
    state_->pc = static_cast<uint32_t>(code_.size());
    writer_->writeEpilogue(*state_);
}

void Verifier::readBodyHeader() {
    // The code the parser found after the header, which it checked to lie inside the block.
    codeStartPos_ = method_->codePos();
    // A view into the block's bytes, not a copy. Positions used by the verifier are offsets from
    // its start.
    code_ = block_.subspan(codeStartPos_, method_->codeLength());
    // The frame sizes the signature holds.
    const int64_t frame = int64_t{maxStack_} + localCount_ + scopeRange_;
    // The sizes are signed, so negative values are refused first. A stack of 10, 5 registers and 3
    // scopes make a frame of 18. This runs ahead of buildEntryState, which makes a state of these
    // sizes.
    if (maxStack_ < 0 || localCount_ < 0 || scopeRange_ < 0 || maxStack_ >= kFrameFieldLimit ||
        localCount_ >= kFrameFieldLimit || scopeRange_ >= kFrameFieldLimit || frame >= kFrameSizeLimit) {
        environment_.errors().throwVerifyError(ErrorId::CorruptBlock, nullptr, nullptr, nullptr);
    }
}

void Verifier::readExceptionHandlers() {
    // An earlier run, such as the one that led to a verbose rerun, may have installed the table
    // already. It is reused, and just the try range, which belongs to this verifier, is computed
    // again.
    if (auto* existing = static_cast<ExceptionHandlerTable*>(method_->exceptionTable())) {
        handlers_ = existing;
        recomputeTryRange();
        return;
    }
    BlockErrorReporter& errors = environment_.errors();
    // The handler records follow directly behind the last code byte.
    InstructionReader reader(block_, codeStartPos_ + code_.size());
    const auto readField = [&](uint32_t& value) {
        if (reader.readU30(value, InstructionReader::kNoLimit) == InstructionReader::Status::kPastEnd) {
            errors.throwVerifyError(ErrorId::CorruptBlock, nullptr, nullptr, nullptr);
        }
    };
    uint32_t count = 0;
    readField(count);
    // A count with the top bit set turns negative here and is refused.
    if (static_cast<int32_t>(count) < 0) verifyFailed(ErrorId::IllegalExceptionHandler);
    // handlers_ stays null, which switches off the exception edges in verifyBlock.
    if (count == 0) return;
    // Every handler takes at least five bytes: a count the block cannot hold is corrupt, not a
    // reason to allocate.
    if (uint64_t{count} * 5 > reader.remaining()) errors.throwVerifyError(ErrorId::CorruptBlock, nullptr, nullptr, nullptr);
    ExceptionHandlerTable* table = ExceptionHandlerTable::create(core_->gc(), count);
    // The range starts out inverted so that the first handler's min and max replace both ends.
    tryStart_ = UINT32_MAX;
    tryEnd_ = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t from = 0, to = 0, target = 0, typeIndex = 0, nameIndex = 0;
        readField(from);
        readField(to);
        readField(target);
        // Taken before the type index is read, so it is the position of that field, which
        // createCatchTraits receives.
        const auto typePos = static_cast<uint32_t>(reader.position());
        readField(typeIndex);
        if (pool_->versionWord() != kVersion46_15) readField(nameIndex);
        Multiname name;
        if (nameIndex != 0) {
            checkPoolIndex(nameIndex, pool_->multinameCount());
            pool_->parseMultiname(name, nameIndex);
            // A catch variable needs a name fixed at compile time in exactly one namespace. Names
            // with run-time parts, attribute names and namespace sets are refused.
            const bool plain = !name.isAttribute() && !name.isRuntimeName() && !name.isRuntimeNamespace() &&
                               !name.hasNamespaceSet() && name.name() != nullptr && name.singleNamespace() != nullptr;
            if (!plain) errors.throwVerifyError(ErrorId::CorruptBlock, nullptr, nullptr, nullptr);
        }
        if (verbose_) {
            console().write("            exception[").writeUint(i).write("] from=").writeUint(from);
            console().write(" to=").writeUint(to).write(" target=").writeUint(target).write(" type=");
            if (typeIndex == 0) {
                console().write("*");
            } else {
                console().writeUint(typeIndex);
            }
            console().write(" name=");
            if (nameIndex == 0) {
                console().write("(none)");
            } else {
                console().writeMultiname(name);
            }
            console().write("\n");
        }
        // These three tests bound from and to as well, since neither can exceed target. In 20
        // bytes of code, from 4, to 10, target 12 passes, while target 8 fails. As a covered pc is
        // below to, a handler edge leads forward.
        if (from > to || to > target || target >= code_.size()) verifyFailed(ErrorId::IllegalExceptionHandler);
        // One range spans the handlers together: 4 to 10 and 30 to 40 give 4 to 40. An instruction
        // at 20 passes this quick test, and exceptionEdges then sorts it out handler by handler.
        tryStart_ = std::min(tryStart_, from);
        tryEnd_ = std::max(tryEnd_, to);
        ExceptionHandlerTable::Handler& handler = table->handler(i);
        handler.from = static_cast<int32_t>(from);
        handler.to = static_cast<int32_t>(to);
        handler.target = static_cast<int32_t>(target);
        handler.exceptionType = typeName(typeIndex);
        // A named catch variable gets a scope type of its own; name index 0 falls back to Object.
        handler.scopeTraits = nameIndex != 0 ? Traits::createCatchTraits(&errors, pool_, typePos, name.name(),
                                                                         name.singleNamespace())
                                             : objectType();
    }
    // Installed after the whole list has passed, so a failure halfway through leaves the method
    // without a partial table.
    method_->setExceptionTable(table);
    method_->setFlag(MethodInfo::kHasExceptions);
    handlers_ = table;
}

// Must give the same range as the parsing loop, for handlers that were read by an earlier
// verifier.
void Verifier::recomputeTryRange() {
    tryStart_ = UINT32_MAX;
    tryEnd_ = 0;
    for (const auto& handler : handlers_->handlers()) {
        tryStart_ = std::min(tryStart_, static_cast<uint32_t>(handler.from));
        tryEnd_ = std::max(tryEnd_, static_cast<uint32_t>(handler.to));
    }
}

// Builds the state in which the method is entered. Each pass calls it, replacing whatever state_
// held.
void Verifier::buildEntryState() {
    BlockErrorReporter& errors = environment_.errors();
    // The receiver takes register 0 and the parameters follow, so paramCount_ + 1 registers are
    // needed: two parameters with a localCount_ of 2 fail, with 3 they fit.
    if (paramCount_ >= localCount_) errors.throwVerifyError(ErrorId::CorruptBlock, nullptr, nullptr, nullptr);
    if (!method_->isInitMethodOf() && declaringScope_ == nullptr) {
        verifyFailed(ErrorId::UnknownScope, methodName(method_));
    }
    state_ = std::make_unique<VerifierState>(localCount_, scopeRange_, maxStack_);
    state_->pc = 0;
    // The receiver and the declared parameters.
    for (int32_t i = 0; i <= paramCount_; ++i) {
        Traits* type = paramTypes_[static_cast<std::size_t>(i)];
        // The receiver is known not to be null. A parameter is known so only if its type is a
        // value type, which has no null.
        state_->local(i) = VerifierValue{type, i == 0 || Traits::isValueType(type), false};
    }
    // The arguments or rest array.
    if (method_->hasFlag(MethodInfo::kNeedArguments) || method_->hasFlag(MethodInfo::kNeedRest)) {
        // The array goes into the register right after the last parameter: with two parameters
        // that is register 3, so localCount_ must be at least 4.
        if (paramCount_ + 1 >= localCount_) verifyFailed(ErrorId::InvalidRegister, number(paramCount_ + 1));
        state_->local(paramCount_ + 1) = VerifierValue{builtin(static_cast<int>(BuiltinType::kArray)), true, false};
    }
}

// Copies the block's entry state into the working state, so the rules that follow change the copy
// and the stored state remains what the edges merged into it.
void Verifier::loadBlockState(VerifierState& block) {
    state_->copyFrom(block);
    state_->pc = block.pc;
    if (verbose_) printState("B", block.pc, *state_);
    writer_->writeBlockStart(*state_);
}

// Verifies from startPc to the end of the block, with state_ already holding its entry state.
// Returns the offset just past the block's last instruction, or the start of the block it runs
// into; the emit pass compares this with the next block state.
uint32_t Verifier::verifyBlock(uint32_t startPc) {
    // The flags describe the edges into this block. They are remembered and cleared so that the
    // working state does not carry them on to later instructions.
    const bool wasBackwardTarget = state_->backwardTarget;
    state_->backwardTarget = false;
    state_->catchTarget = false;
    if (startPc >= code_.size()) verifyFailed(ErrorId::CodeFallsOffEnd);
    InstructionDecoder decoder(code_);
    uint32_t pc = startPc;
    for (;;) {
        pc_ = pc;
        // 1. The opcode must be valid.
        writer_->writeInstructionStart(*state_, pc);
        // The opcode is validated before the decoder runs, as the table row is also needed for the
        // may-throw test below.
        const auto opcode = static_cast<Opcode>(code_[pc]);
        const OpcodeInfo& info = opcodeInfo(opcode);
        if (!info.isValid()) {
            verifyFailed(ErrorId::IllegalOpcode, methodName(method_), number(code_[pc]), number(pc));
        }
        state_->pc = pc;
        // 2. Another block starts here: fall into it.
        if (pc != startPc && (opcode == Opcode::Label || hasBlockState(pc))) {
            // The rest of the code is verified under the other block's own state. The state
            // reached here is merged into it like that of a branch, and pc is returned so the emit
            // pass goes on exactly there.
            checkTarget(pc, pc, false);
            return pc;
        }
        // 3. Exception edges of instructions that can throw inside a try range.
        if (handlers_ != nullptr && pc >= tryStart_ && pc < tryEnd_ &&
            (info.mayThrow || (pc == startPc && wasBackwardTarget))) {
            // Done before the rule is applied, so a handler sees the register types as they stand
            // before the instruction takes effect.
            exceptionEdges(pc);
        }
        // 4. The operands.
        DecodedInstruction instruction;
        // The failing cases do not fall through, because verifyFailed does not return. An invalid
        // opcode was already refused above, so that status shares the plain exit.
        switch (decoder.decode(pc, instruction)) {
            case DecodeStatus::kTruncated:
                verifyFailed(ErrorId::LastInstructionExceedsCodeSize);
            case DecodeStatus::kOperandTooLarge:
                verifyFailed(ErrorId::CorruptBlock);
            case DecodeStatus::kInvalidOpcode:
            case DecodeStatus::kOk:
                break;
        }
        if (verbose_) printInstruction(pc);
        // 5.-6. The rule; block ends return the next position.
        const int32_t depthBefore = state_->stackDepth;
        // The depth was saved beforehand so that checkStackEffect can hold the rule's actual
        // change against the opcode table.
        const bool fallsThrough = applyRule(instruction);
        checkStackEffect(instruction, depthBefore);
        writer_->writeOpcodeVerified(*state_, pc, opcode);
        if (verbose_ && fallsThrough) printState("", 0, *state_);
        pc = instruction.nextOffset();
        if (!fallsThrough) return pc;
        // An instruction that falls through needs a successor. Code must therefore end with one
        // that ends its block.
        if (pc >= code_.size()) verifyFailed(ErrorId::CodeFallsOffEnd);
    }
}

// Sends the current registers to the handlers covering pc. It borrows state_ for the purpose and
// puts back what it changed, so the caller goes on as if nothing had happened.
void Verifier::exceptionEdges(uint32_t pc) {
    if (emitPass_) {
        handlersReached_ = true;
        return;
    }
    VerifierState& state = *state_;
    for (const auto& handler : handlers_->handlers()) {
        // The range is half open: from 4, to 10 covers 4 through 9, and a handler with from equal
        // to to covers nothing.
        if (static_cast<int32_t>(pc) < handler.from || static_cast<int32_t>(pc) >= handler.to) continue;
        // The handler starts with an empty scope stack and the thrown value alone on the stack, which
        // needs one stack slot (without one, the frame has no value at the stack's base either).
        if (maxStack_ < 1) verifyFailed(ErrorId::StackOverflow);
        const int32_t stackDepth = state.stackDepth;
        const int32_t scopeDepth = state.scopeDepth;
        const int32_t withBase = state.withBase;
        // The push below overwrites the lowest stack slot and no other. With three values on the
        // stack, saving this one and the depth is enough to restore them.
        const VerifierValue bottom = state.value(state.stackBase());
        state.stackDepth = 0;
        state.scopeDepth = 0;
        state.withBase = -1;
        state.push(handler.exceptionType, Traits::isValueType(handler.exceptionType));
        checkTarget(pc, handler.target, true);
        state.stackDepth = stackDepth;
        state.scopeDepth = scopeDepth;
        state.withBase = withBase;
        state.value(state.stackBase()) = bottom;
    }
    handlersReached_ = true;
}

// Records a control-flow edge: merges the working state into the target's block state, or creates
// that state on the first edge, and queues the block if anything changed.
void Verifier::checkTarget(uint32_t from, int64_t target, bool exceptionEdge) {
    if (emitPass_) return;
    // from is UINT32_MAX for the entry edge of a method that starts with a label.
    const bool backward = from != UINT32_MAX && target <= int64_t{from};
    // target is 64 bits wide and tested before it is narrowed, so a negative branch offset cannot
    // wrap into a valid position.
    if (target < 0 || target >= static_cast<int64_t>(code_.size())) verifyFailed(ErrorId::InvalidBranchTarget);
    const auto targetPc = static_cast<uint32_t>(target);
    // A backward target must be a label or the start of a known block. Code there has already been
    // walked, and a label is what makes that walk start a block at that place.
    if (backward && !hasBlockState(targetPc) && code_[targetPc] != static_cast<uint8_t>(Opcode::Label)) {
        verifyFailed(ErrorId::InvalidBranchTarget);
    }
    VerifierState* block = nullptr;
    bool changed = false;
    if (auto found = blockStates_.find(targetPc); found != blockStates_.end()) {
        block = found->second.get();
        changed = mergeState(*block);
    } else {
        // 1. A forward edge into a block already verified whole: verify it again so it ends here.
        if (!backward && !blockStates_.empty()) {
            // targetPc has no state yet, so the entry before upper_bound is the nearest block
            // starting ahead of it.
            auto after = blockStates_.upper_bound(targetPc);
            if (after != blockStates_.begin()) {
                VerifierState* containing = std::prev(after)->second.get();
                const int64_t start = containing->pc;
                // For an edge from 10 to 40 and a block at 30 that is not queued, the block may
                // have been verified straight through 40. Run again, it finds the new state at 40,
                // stops there and merges into it. A block still queued will do so anyway.
                if (start > static_cast<int64_t>(from) && start < target && !containing->queued) {
                    if (verbose_) console().write("------------------------------------\nRE-QUEUE B").writeUint(containing->pc).write(":\n");
                    containing->queued = true;
                    workList_.insert(workList_.begin(), containing);
                }
            }
        }
        // 2. A new block state, a copy of the current one.
        auto created = std::make_unique<VerifierState>(localCount_, scopeRange_, maxStack_);
        // The first edge gives its state unchanged. The flags belong to edges, so they start clear
        // and are set below for this edge alone.
        created->copyFrom(*state_);
        created->backwardTarget = false;
        created->catchTarget = false;
        created->pc = targetPc;
        block = created.get();
        blockStates_.emplace(targetPc, std::move(created));
        if (verbose_) {
            console().write("------------------------------------\n");
            printState("MERGE FIRST B", targetPc, *block);
            console().write("------------------------------------\n");
        }
        changed = true;
    }
    // A flag that becomes set counts as a change even when the types agree, because a backward
    // target makes verifyBlock take exception edges at the block's first instruction.
    const bool flagsBefore[2] = {block->backwardTarget, block->catchTarget};
    if (backward) block->backwardTarget = true;
    if (exceptionEdge) block->catchTarget = true;
    const bool flagsChanged = flagsBefore[0] != block->backwardTarget || flagsBefore[1] != block->catchTarget;
    if ((!changed && !flagsChanged) || block->queued) return;
    enqueue(block);
}

// Keeps the list in pc order, so blocks tend to run after the code that leads into them: 25 goes
// between 10 and 40. The caller checks queued first, which keeps a block from being listed twice.
void Verifier::enqueue(VerifierState* block) {
    auto position = std::find_if(workList_.begin(), workList_.end(),
                                 [&](const VerifierState* queued) { return queued->pc > block->pc; });
    workList_.insert(position, block);
    block->queued = true;
}

bool Verifier::mergeState(VerifierState& target) {
    const VerifierState& current = *state_;
    if (verbose_) {
        console().write("------------------------------------\n");
        printState("MERGE CURRENT ", current.pc, current);
        printState("MERGE TARGET B", target.pc, target);
    }
    // Values are paired slot by slot, so both depths have to agree before the merge loops run.
    if (current.stackDepth != target.stackDepth) {
        verifyFailed(ErrorId::StackDepthUnbalanced, number(current.stackDepth), number(target.stackDepth));
    }
    if (current.scopeDepth != target.scopeDepth) {
        verifyFailed(ErrorId::ScopeDepthUnbalanced, number(current.scopeDepth), number(target.scopeDepth));
    }
    bool changed = false;
    const auto mergeValue = [&](int32_t index) {
        VerifierValue& into = target.value(index);
        const VerifierValue& from = current.value(index);
        // A scope entered as a with scope and one entered normally are looked up differently, so
        // they have no common form.
        if (into.isWith != from.isWith) {
            verifyFailed(ErrorId::TypesCannotBeReconciled, typeNameText(into.type), typeNameText(from.type));
        }
        // Merging only widens: a common base, and not-null only when both sides are.
        Traits* const type = findCommonBase(into.type, from.type);
        const bool notNull = into.notNull && from.notNull;
        changed = changed || type != into.type || notNull != into.notNull;
        into.type = type;
        into.notNull = notNull;
    };
    // Registers are merged in full, but scopes and operands just up to the current depth; slots
    // above hold no live value.
    for (int32_t i = 0; i < localCount_; ++i) mergeValue(i);
    for (int32_t i = 0; i < current.scopeDepth; ++i) mergeValue(current.scopeBase() + i);
    for (int32_t i = 0; i < current.stackDepth; ++i) mergeValue(current.stackBase() + i);
    if (verbose_) {
        printState("AFTER MERGE B", target.pc, target);
        console().write("------------------------------------\n");
    }
    return changed;
}

Traits* Verifier::findCommonBase(Traits* a, Traits* b) const {
    if (a == b) return a;
    // Null stands for the untyped `*`, which absorbs whatever it meets.
    if (a == nullptr || b == nullptr) return nullptr;
    Traits* const null = nullType();
    // The null type gives way to a type that can hold null. Types that cannot go on to the search
    // below.
    if (a == null && !Traits::isBoxedOrUnboxed(b)) return b;
    if (b == null && !Traits::isBoxedOrUnboxed(a)) return a;
    // The nearest class on both base chains; interfaces are not considered.
    for (Traits* x = a; x != nullptr; x = x->base()) {
        for (Traits* y = b; y != nullptr; y = y->base()) {
            if (x == y) return x;
        }
    }
    return nullptr;
}

// Reports a rule violation. Code that calls throwVerifyError directly skips the verbose rerun.
[[noreturn]] void Verifier::verifyFailed(ErrorId id, const String* a1, const String* a2, const String* a3) {
    // Once per failing method, the whole verbose trace reaches the console.
    TextWriter& out = core_->console();
    const bool hasConsole = out.primaryStream() != nullptr || out.secondaryStream() != nullptr;
    if (!verbose_ && !secondTry_ && hasConsole) {
        try {
            // The rerun is built with secondTry set, so a failure inside it does not start
            // another. Its exception is taken and dropped, and the error thrown below is the one
            // first found, with its own arguments.
            Verifier rerun(method_, environment_, true);
            CodeWriter nothing;
            rerun.verify(nothing);
        } catch (const ScriptExceptionUnwind&) {
            (void)core_->scriptThrower().takeException();
        }
    }
    environment_.errors().throwVerifyError(id, a1, a2, a3);
    // A reporter must not return; a broken one stops the process rather than run on unverified.
    BlockErrorReporter::stop("verify error reporter returned");
}

// ---- Builtin types ----------------------------------------------------------------------------------------

Traits* Verifier::builtin(int type) const { return loader_.builtinTraits(static_cast<BuiltinType>(type)); }
Traits* Verifier::intType() const { return loader_.builtinTraits(BuiltinType::kInt); }
Traits* Verifier::uintType() const { return loader_.builtinTraits(BuiltinType::kUint); }
Traits* Verifier::numberType() const { return loader_.builtinTraits(BuiltinType::kNumber); }
Traits* Verifier::booleanType() const { return loader_.builtinTraits(BuiltinType::kBoolean); }
Traits* Verifier::stringType() const { return loader_.builtinTraits(BuiltinType::kString); }
Traits* Verifier::objectType() const { return loader_.builtinTraits(BuiltinType::kObject); }
Traits* Verifier::nullType() const { return loader_.builtinTraits(BuiltinType::kNull); }

// type must not be null. Both tests are needed: a type parameter, and a direct base that is the
// builtin object vector.
bool Verifier::isObjectVectorInstance(Traits* type) {
    Traits* base = type->base();
    return type->typeParameter() != nullptr && base != nullptr && base->isBuiltin(BuiltinType::kVectorObject);
}

// Compares by identity with the three builtin types; the untyped `*`, being null, is not numeric.
bool Verifier::isNumeric(Traits* type) const {
    return type != nullptr && (type == intType() || type == uintType() || type == numberType());
}

}  // namespace vexcore
