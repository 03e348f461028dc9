#include "vm/runtime/FrameNumberBoxFinder.h"

#include <algorithm>

#include "platform/gc/GC.h"
#include "vm/core/BuiltinType.h"
#include "vm/core/FrameNumberBoxes.h"
#include "vm/core/InstructionDecoder.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/Traits.h"
#include "vm/runtime/Verifier.h"
#include "vm/runtime/VerifierState.h"

namespace vexcore {

namespace {

// The instructions whose operands are read as numbers (or as values whose kind alone counts) and
// never kept, each pushing one new value: arithmetic, bit operations, conversions to other kinds,
// comparisons and type names.
bool readsOperandsAsNumbers(Opcode opcode) {
    switch (opcode) {
        case Opcode::Add:
        case Opcode::Subtract:
        case Opcode::Multiply:
        case Opcode::Divide:
        case Opcode::Modulo:
        case Opcode::Negate:
        case Opcode::Increment:
        case Opcode::Decrement:
        case Opcode::IncrementI:
        case Opcode::DecrementI:
        case Opcode::NegateI:
        case Opcode::AddI:
        case Opcode::SubtractI:
        case Opcode::MultiplyI:
        case Opcode::BitAnd:
        case Opcode::BitOr:
        case Opcode::BitXor:
        case Opcode::BitNot:
        case Opcode::LShift:
        case Opcode::RShift:
        case Opcode::URShift:
        case Opcode::Not:
        case Opcode::Sxi1:
        case Opcode::Sxi8:
        case Opcode::Sxi16:
        case Opcode::ConvertI:
        case Opcode::CoerceI:
        case Opcode::ConvertU:
        case Opcode::CoerceU:
        case Opcode::ConvertB:
        case Opcode::CoerceB:
        case Opcode::ConvertS:
        case Opcode::TypeOf:
        case Opcode::Equals:
        case Opcode::StrictEquals:
        case Opcode::LessThan:
        case Opcode::LessEquals:
        case Opcode::GreaterThan:
        case Opcode::GreaterEquals: return true;
        default: return false;
    }
}

// The branches that decide on their operands without keeping them: the conditional ones.
bool branchesOnOperands(Opcode opcode) { return opcodeInfo(opcode).flow == ControlFlow::Branch; }

// The instructions that push nothing, whatever they pop (any other pushes one value, except dup and
// swap, which push two and are never taken for such).
bool pushesNothing(Opcode opcode) {
    switch (opcode) {
        case Opcode::Nop:
        case Opcode::Bkpt:
        case Opcode::Label:
        case Opcode::Kill:
        case Opcode::Throw:
        case Opcode::Jump:
        case Opcode::LookupSwitch:
        case Opcode::Pop:
        case Opcode::PushScope:
        case Opcode::PushWith:
        case Opcode::PopScope:
        case Opcode::Dxns:
        case Opcode::DxnsLate:
        case Opcode::Si8:
        case Opcode::Si16:
        case Opcode::Si32:
        case Opcode::Sf32:
        case Opcode::Sf64:
        case Opcode::ReturnVoid:
        case Opcode::ReturnValue:
        case Opcode::ConstructSuper:
        case Opcode::CallSuperVoid:
        case Opcode::CallPropVoid:
        case Opcode::SetSuper:
        case Opcode::SetProperty:
        case Opcode::InitProperty:
        case Opcode::SetSlot:
        case Opcode::SetGlobalSlot:
        case Opcode::Debug:
        case Opcode::DebugLine:
        case Opcode::DebugFile:
        case Opcode::BkptLine:
        case Opcode::Timestamp: return true;
        default: return branchesOnOperands(opcode);
    }
}

// The instructions that may make a double in a frame box (see the interpreter): arithmetic, reads of
// declared Number slots (of an object or a name in scope) and Vector.<Number> elements, and calls of
// interpreted methods.
bool makesNumbers(Opcode opcode) {
    switch (opcode) {
        case Opcode::Add:
        case Opcode::Subtract:
        case Opcode::Multiply:
        case Opcode::Divide:
        case Opcode::Negate:
        case Opcode::GetProperty:
        case Opcode::GetLex:
        case Opcode::CallStatic:
        case Opcode::CallProperty: return true;
        default: return false;
    }
}

// Whether method declares each of its first argc parameters Number, and takes no rest array or
// arguments object that would keep them.
bool takesNumbersOnly(MethodInfo* method, uint32_t argc) {
    const ResolvedSignature* signature = method->getSignature();
    if (signature == nullptr || argc == 0 || static_cast<int64_t>(argc) > signature->paramCount() ||
        (method->flags() & (MethodInfo::kNeedRest | MethodInfo::kNeedArguments)) != 0) {
        return false;
    }
    for (uint32_t i = 1; i <= argc; ++i) {
        const Traits* type = signature->paramType(static_cast<int32_t>(i));
        if (type == nullptr || !type->isBuiltin(BuiltinType::kNumber)) return false;
    }
    return true;
}

// Whether a call bound to method runs that native's own code and nothing else: not compiled script
// code, and final itself or declared by a final class (a class's statics are declared by its final
// class object).
bool runsNativeOnly(const MethodInfo* method) {
    if (method == nullptr || !method->isNative() || method->isCompiled()) return false;
    const Traits* declaring = method->declaringTraits();
    return method->isFinal() || (declaring != nullptr && declaring->isFinal());
}

// The register a getlocal or setlocal names (the short forms by their opcode).
uint32_t localRegister(const DecodedInstruction& instruction, Opcode shortForm) {
    return instruction.opcode == Opcode::GetLocal || instruction.opcode == Opcode::SetLocal
               ? instruction.operand1
               : static_cast<uint32_t>(instruction.opcode) - static_cast<uint32_t>(shortForm);
}

}  // namespace

void FrameNumberBoxFinder::writePrologue(const VerifierState& state, const uint8_t* codeStart, Verifier& verifier) {
    code_ = verifier.code();
    pushed_.assign(code_.size(), kUnseen);
    registers_.assign(static_cast<std::size_t>(state.localCount()), kUnseen);
    CodeWriter::writePrologue(state, codeStart, verifier);
}

void FrameNumberBoxFinder::writeBlockStart(const VerifierState& state) {
    forgetStack(state.stackDepth);
    CodeWriter::writeBlockStart(state);
}

void FrameNumberBoxFinder::writeInstructionStart(const VerifierState& state, uint32_t pc) {
    depthBefore_ = state.stackDepth;
    storesUnboxedSlot_ = false;
    numberNativeArguments_ = 0;
    // A store into a Vector.<Number>, Vector.<int> or Vector.<uint> by any name converts the value (the
    // receiver lies under the value and up to two run-time name parts).
    receiverTypes_ = {};
    const auto opcode = static_cast<Opcode>(code_[pc]);
    if (opcode == Opcode::SetProperty || opcode == Opcode::InitProperty) {
        for (int32_t depth = 1; depth <= 3 && depth < state.stackDepth; ++depth) {
            receiverTypes_[static_cast<std::size_t>(depth - 1)] = state.peek(depth).type;
        }
    }
    CodeWriter::writeInstructionStart(state, pc);
}

void FrameNumberBoxFinder::writeOp1(const VerifierState& state, uint32_t pc, Opcode opcode, uint32_t operand,
                                    Traits* type) {
    // A setproperty or initproperty bound to a declared slot, or a setslot: the slot's type decides.
    if (opcode == Opcode::SetSlot) storesUnboxedSlot_ = isUnboxedSlotType(type);
    CodeWriter::writeOp1(state, pc, opcode, operand, type);
}

void FrameNumberBoxFinder::writeMethodCall(const VerifierState& state, uint32_t pc, Opcode opcode, MethodInfo* method,
                                           uint32_t dispatchIndex, uint32_t argc, Traits* resultType) {
    // A native's invoker converts each argument declared Number to a double, which the native reads
    // and keeps nowhere (Math.sqrt, say): such a call takes its arguments as numbers. Only a native
    // that no subclass can override is sure to be the method that runs: an override in script gets
    // the argument as it is, and may keep it.
    numberNativeArguments_ = runsNativeOnly(method) && takesNumbersOnly(method, argc) ? argc : 0;
    CodeWriter::writeMethodCall(state, pc, opcode, method, dispatchIndex, argc, resultType);
}

void FrameNumberBoxFinder::writeOpcodeVerified(const VerifierState& state, uint32_t pc, Opcode opcode) {
    CodeWriter::writeOpcodeVerified(state, pc, opcode);
    DecodedInstruction instruction;
    if (InstructionDecoder(code_).decode(pc, instruction) != DecodeStatus::kOk) {
        forgetStack(state.stackDepth);
        return;
    }
    const int32_t net = state.stackDepth - depthBefore_;
    switch (opcode) {
        case Opcode::GetLocal:
        case Opcode::GetLocal0:
        case Opcode::GetLocal1:
        case Opcode::GetLocal2:
        case Opcode::GetLocal3:
            stack_.push_back({Source::kRegister, localRegister(instruction, Opcode::GetLocal0)});
            break;
        case Opcode::SetLocal:
        case Opcode::SetLocal0:
        case Opcode::SetLocal1:
        case Opcode::SetLocal2:
        case Opcode::SetLocal3: {
            const uint32_t reg = localRegister(instruction, Opcode::SetLocal0);
            // A double stored into a kept register overwrites its box: a value read from the register
            // earlier and still on the stack (y + (y = 2.5)) would change under its reader.
            if (reg < registers_.size() && readStillOnStack(reg)) registers_[reg] = kEscapes;
            apply(pc, 1, 0, Taking::kIntoRegister, reg);
            break;
        }
        case Opcode::Dup: apply(pc, 1, 2, Taking::kKeeping, 0); break;
        case Opcode::Swap: apply(pc, 2, 2, Taking::kKeeping, 0); break;
        case Opcode::ConvertD:
        case Opcode::CoerceD:
        case Opcode::CoerceA: apply(pc, 1, 1, Taking::kPassingOn, 0); break;
        case Opcode::Pop: apply(pc, 1, 0, Taking::kAsNumber, 0); break;
        case Opcode::SetProperty:
        case Opcode::InitProperty:
        case Opcode::SetSlot:
            // The value is the top, read as a number by an unboxed slot; the receiver and a name's
            // run-time parts lie under it.
            if (-net >= 2 && -net <= 4 && isNumberVector(receiverTypes_[static_cast<std::size_t>(-net - 2)])) {
                storesUnboxedSlot_ = true;
            }
            if (storesUnboxedSlot_ && net < 0 && !stack_.empty()) {
                stack_.pop_back();
                apply(pc, -net - 1, 0, Taking::kKeeping, 0);
            } else {
                apply(pc, -net, 0, Taking::kKeeping, 0);
            }
            break;
        case Opcode::IncLocal:
        case Opcode::DecLocal:
        case Opcode::IncLocalI:
        case Opcode::DecLocalI:
        case Opcode::Kill:
        case Opcode::Label:
        case Opcode::Nop:
        case Opcode::Debug:
        case Opcode::DebugLine:
        case Opcode::DebugFile:
        case Opcode::BkptLine:
        case Opcode::Bkpt:
        case Opcode::Timestamp: break;
        // A return copies a double out of the frame.
        case Opcode::ReturnValue: apply(pc, 1, 0, Taking::kAsNumber, 0); break;
        // (The receiver under the arguments may be kept.)
        case Opcode::CallProperty:
            if (numberNativeArguments_ != 0 && net == -static_cast<int32_t>(numberNativeArguments_)) {
                apply(pc, -net, 0, Taking::kAsNumber, 0);
                apply(pc, 1, 1, Taking::kKeeping, 0);
                break;
            }
            [[fallthrough]];
        default:
            if (readsOperandsAsNumbers(opcode)) {
                apply(pc, 1 - net, 1, Taking::kAsNumber, 0);
            } else if (branchesOnOperands(opcode)) {
                apply(pc, -net, 0, Taking::kAsNumber, 0);
            } else {
                // Anything else may keep what it takes, and registers it names escape.
                for (int k = 0; k < kMaxOperands; ++k) {
                    if (instruction.info().operands[static_cast<std::size_t>(k)] != OperandKind::Register) continue;
                    const uint32_t reg = k == 0 ? instruction.operand1 : instruction.operand2;
                    if (reg < registers_.size()) registers_[reg] = kEscapes;
                }
                const int32_t pushes = pushesNothing(opcode) ? 0 : 1;
                apply(pc, pushes - net, pushes, Taking::kKeeping, 0);
            }
            break;
    }
    // What stays on the stack where a branch leaves goes on at a place this walk does not follow.
    const ControlFlow flow = instruction.info().flow;
    if (flow == ControlFlow::Branch || flow == ControlFlow::Switch ||
        static_cast<int32_t>(stack_.size()) != state.stackDepth) {
        forgetStack(state.stackDepth);
    }
}

void FrameNumberBoxFinder::writeEpilogue(const VerifierState& state) {
    // A register keeps its box when it is written and no value read from it escapes.
    std::vector<bool> written(registers_.size());
    for (const auto& copy : copies_) written[copy.second] = true;
    for (std::size_t reg = 0; reg < registers_.size(); ++reg) {
        registers_[reg] = written[reg] && registers_[reg] != kEscapes ? kKept : kEscapes;
    }
    propagateRegisterEscapes();
    // Only the instructions that make numbers use their bits.
    bool keepsAny = false;
    for (uint32_t pc = 0; pc < pushed_.size(); ++pc) {
        if (pushed_[pc] == kKept && !makesNumbers(static_cast<Opcode>(code_[pc]))) pushed_[pc] = kEscapes;
        keepsAny = keepsAny || pushed_[pc] == kKept;
    }
    for (const Escape state : registers_) keepsAny = keepsAny || state == kKept;
    if (keepsAny) {
        const auto codeLength = static_cast<uint32_t>(code_.size());
        const auto localCount = static_cast<uint32_t>(registers_.size());
        auto* facts = static_cast<uint8_t*>(
            method_->gc()->alloc(FrameNumberBoxes::byteCount(codeLength, localCount), 0));
        FrameNumberBoxes::initialise(facts, codeLength, localCount);
        for (uint32_t pc = 0; pc < codeLength; ++pc) {
            if (pushed_[pc] == kKept) FrameNumberBoxes::keepResultAt(facts, pc);
        }
        for (uint32_t reg = 0; reg < localCount; ++reg) {
            if (registers_[reg] == kKept) FrameNumberBoxes::keepRegister(facts, reg);
        }
        method_->setFrameNumberBoxes(facts);
    }
    CodeWriter::writeEpilogue(state);
}

bool FrameNumberBoxFinder::readStillOnStack(uint32_t reg) const {
    // The value being stored (the top) may itself be the register's own read: x = x stores it back.
    for (std::size_t i = 0; i + 1 < stack_.size(); ++i) {
        if (stack_[i].kind == Source::kRegister && stack_[i].index == reg) return true;
    }
    return false;
}

void FrameNumberBoxFinder::escape(const Source& source) {
    if (source.kind == Source::kInstruction) pushed_[source.index] = kEscapes;
    if (source.kind == Source::kRegister) registers_[source.index] = kEscapes;
}

void FrameNumberBoxFinder::forgetStack(int32_t depth) {
    for (const Source& source : stack_) escape(source);
    stack_.assign(static_cast<std::size_t>(std::max(depth, 0)), Source{});
}

void FrameNumberBoxFinder::apply(uint32_t pc, int32_t pops, int32_t pushes, Taking taking, uint32_t reg) {
    // (A count the stack does not hold leaves it unknown; the caller then sets its depth.)
    if (pops < 0 || static_cast<std::size_t>(pops) > stack_.size()) {
        forgetStack(0);
        return;
    }
    if (taking == Taking::kPassingOn) return;
    for (int32_t k = 0; k < pops; ++k) {
        const Source source = stack_.back();
        stack_.pop_back();
        if (taking == Taking::kKeeping) escape(source);
        if (taking == Taking::kIntoRegister) {
            if (reg < registers_.size()) {
                copies_.emplace_back(source, reg);
            } else {
                escape(source);
            }
        }
    }
    for (int32_t k = 0; k < pushes; ++k) {
        stack_.push_back({Source::kInstruction, pc});
        if (pushed_[pc] == kUnseen) pushed_[pc] = kKept;
    }
}

bool FrameNumberBoxFinder::isNumberVector(const Traits* type) const {
    return type != nullptr && (type->isBuiltin(BuiltinType::kVectorDouble) || type->isBuiltin(BuiltinType::kVectorInt) ||
                               type->isBuiltin(BuiltinType::kVectorUint));
}

bool FrameNumberBoxFinder::isUnboxedSlotType(const Traits* type) const {
    return type != nullptr && (type->isBuiltin(BuiltinType::kNumber) || type->isBuiltin(BuiltinType::kInt) ||
                               type->isBuiltin(BuiltinType::kUint) || type->isBuiltin(BuiltinType::kBoolean));
}

void FrameNumberBoxFinder::propagateRegisterEscapes() {
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [source, reg] : copies_) {
            if (registers_[reg] != kEscapes) continue;
            const bool wasKept = source.kind == Source::kInstruction   ? pushed_[source.index] != kEscapes
                                 : source.kind == Source::kRegister ? registers_[source.index] != kEscapes
                                                                     : false;
            if (!wasKept) continue;
            escape(source);
            changed = true;
        }
    }
}

}  // namespace vexcore
