/*
 * Picks specialised interpreter opcodes while the verifier walks a method, and at the end writes
 * them into a copy of its bytecode. For each instruction writeInstructionStart chooses a form or
 * marks it as awaiting a binding, writeOp, writeOp1 and writeMethodCall pick up the binding
 * reported, and writeOpcodeVerified settles it. Choices collect per bytecode offset in forms_ and
 * slotOffsets_; one that differs between visits is refused for good. writeEpilogue adjusts the
 * forms to the number box facts, fuses register reads and builds the copy. The overrides hand
 * their event on to CodeWriter after their own work.
 */
#include "vm/runtime/InterpreterCodeSpecialiser.h"

#include <cstring>
#include <optional>

#include "platform/gc/GC.h"
#include "vm/core/Binding.h"
#include "vm/core/BuiltinType.h"
#include "vm/core/CoreStrings.h"
#include "vm/core/FrameNumberBoxes.h"
#include "vm/core/InstructionDecoder.h"
#include "vm/core/InterpreterCode.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Multiname.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/StoredMultinameArray.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/InterpreterLocalSequences.h"
#include "vm/runtime/LeafExpressionBuilder.h"
#include "vm/runtime/Verifier.h"
#include "vm/runtime/VerifierEnvironment.h"
#include "vm/runtime/VerifierState.h"

namespace vexcore {

namespace {

// A null type matches no builtin, so callers can pass a peeked type without testing it first.
bool isBuiltinType(const Traits* type, BuiltinType builtin) { return type != nullptr && type->isBuiltin(builtin); }

// These forms are provisional until writeEpilogue, which refuses those whose result the method
// does not keep in a box.
bool isBoxedArithmeticForm(uint8_t form) {
    switch (static_cast<SpecialisedOpcode>(form)) {
        case SpecialisedOpcode::kAddNumbersBoxed:
        case SpecialisedOpcode::kSubtractNumbersBoxed:
        case SpecialisedOpcode::kMultiplyNumbersBoxed:
        case SpecialisedOpcode::kDivideNumbersBoxed: return true;
        default: return false;
    }
}

// Whether every value the verifier typed as found passes a parameter declared as declared without a
// conversion (see ResolvedSignature::argumentPassesUnchanged): any value for an untyped parameter, and
// for an int, uint, Number or Boolean one a value of that very type, which the interpreter holds as the
// parameter's check takes it unchanged (an integer atom in its range, a number, a boolean).
bool passesDeclaredTypeByType(const Traits* found, const Traits* declared) {
    if (declared == nullptr) return true;
    // The same Traits object is required: a subtype of the declared type does not pass here.
    if (found != declared) return false;
    // Equal types are not enough by themselves: a String argument for a String parameter returns
    // false, and the call keeps its general code.
    return declared->isBuiltin(BuiltinType::kInt) || declared->isBuiltin(BuiltinType::kUint) ||
           declared->isBuiltin(BuiltinType::kNumber) || declared->isBuiltin(BuiltinType::kBoolean);
}

}  // namespace

// Resets the state kept per method. The arrays have one entry per bytecode byte, so a pc indexes
// them directly; entries at operand bytes stay unset. In forms_, 0 means nothing settled yet,
// which is different from kRefused.
void InterpreterCodeSpecialiser::writePrologue(const VerifierState& state, const uint8_t* codeStart,
                                               Verifier& verifier) {
    code_ = verifier.code();
    environment_ = &verifier.environment();
    declaringScope_ = verifier.declaringScope();
    forms_.assign(code_.size(), 0);
    slotOffsets_.assign(code_.size(), 0);
    intOperands_.assign(code_.size(), kUnseen);
    bindingAccess_ = kNoAccess;
    integerValues_.restart();
    CodeWriter::writePrologue(state, codeStart, verifier);
}

// Runs while state still holds the instruction's operands. A form that depends on types alone is
// settled here; one that needs the verifier's binding leaves its pc in bindingAccess_ for the
// later events of the same instruction.
void InterpreterCodeSpecialiser::writeInstructionStart(const VerifierState& state, uint32_t pc) {
    // Clearing both first keeps a binding left over from the previous instruction from being
    // credited to this one.
    bindingAccess_ = kNoAccess;
    bindingCall_ = Opcode::Nop;
    noteIntOperands(state, pc);
    DecodedInstruction instruction;
    const bool decoded = InstructionDecoder(code_).decode(pc, instruction) == DecodeStatus::kOk;
    // A refused pc is not looked at again, so a later visit with better types cannot bring a form
    // back.
    if (pc < forms_.size() && forms_[pc] != kRefused) {
        const uint8_t form = decoded ? formFor(state, instruction) : 0;
        if (form == kAwaitsBinding || form == kAwaitsLexBinding) {
            // From here until writeOpcodeVerified, events for this pc may fill boundForm_. If none
            // does, it stays 0 and the instruction is refused.
            bindingAccess_ = pc;
            bindsLex_ = form == kAwaitsLexBinding;
            lexScopeBound_ = false;
            lexGlobalScopeBound_ = false;
            lexOuterScope_ = kNoOuterScope;
            boundForm_ = 0;
            boundOffset_ = 0;
            // Taken at the start of the instruction; slotForm compares it with the slot's type
            // when a setproperty proves to be bound to an object slot.
            writtenType_ = state.stackDepth > 0 ? state.peek(0).type : nullptr;
        } else if (form == kAwaitsCallBinding) {
            bindingAccess_ = pc;
            bindsLex_ = false;
            boundForm_ = 0;
            boundOffset_ = 0;
            noteCallArguments(state, pc);
        } else {
            // A form of 0 is settled too, which refuses the pc: one visit without a fitting form
            // decides for all visits.
            settle(pc, form, 0);
        }
    }
    if (decoded) {
        // The step comes after formFor, which needs the bounds of the operands; step replaces them
        // with the bound of the result.
        integerValues_.step(state, instruction);
    } else {
        // With no instruction to follow, the tracked positions may no longer match the stack, so
        // they are dropped.
        integerValues_.restart();
    }
    CodeWriter::writeInstructionStart(state, pc);
}

void InterpreterCodeSpecialiser::writeBlockStart(const VerifierState& state) {
    // Another path may reach this block with other values, so bounds from the code just before it
    // do not hold.
    integerValues_.restart();
    CodeWriter::writeBlockStart(state);
}

void InterpreterCodeSpecialiser::writeOp(const VerifierState& state, uint32_t pc, Opcode opcode, Traits* type) {
    // (A getlex's search bound to the script's own global object.)
    if (pc == bindingAccess_ && bindsLex_ && opcode == Opcode::GetGlobalScope) lexScopeBound_ = true;
    CodeWriter::writeOp(state, pc, opcode, type);
}

void InterpreterCodeSpecialiser::writeOp1(const VerifierState& state, uint32_t pc, Opcode opcode, uint32_t operand,
                                          Traits* type) {
    // (The verifier reports a getproperty or setproperty bound to a slot as the getslot or setslot
    // of its index, before the state drops the operands; a getlex as its search's scope, then the
    // getslot of the object it finds.)
    if (pc == bindingAccess_ && bindsLex_) {
        // Notes that the search has found a scope. The slot read reported later is accepted for a
        // getlex only after this.
        if (opcode == Opcode::GetScopeObject || opcode == Opcode::GetOuterScope) lexScopeBound_ = true;
        // Outer scope 0 is not recorded, so outerScopeSlotForm gives no form for a slot found
        // there.
        if (opcode == Opcode::GetOuterScope && operand > 0) lexOuterScope_ = operand;
        // Operand 0 is the bottom of the frame's own scopes; whether it is the script's global
        // object, reachable without a dynamic scope above it, is tested separately.
        if (opcode == Opcode::GetScopeObject && operand == 0) lexGlobalScopeBound_ = findsGlobalScopeFirst(state);
        // (A findpropstrict's search ends there: it reports no slot.)
        if (lexGlobalScopeBound_ && code_[pc] == static_cast<uint8_t>(Opcode::FindPropStrict)) {
            boundForm_ = static_cast<uint8_t>(SpecialisedOpcode::kFindGlobalScope);
        }
        if (opcode == Opcode::GetSlot && lexScopeBound_) {
            // Three forms are tried in turn: a constant needs no object at all, then a slot of a
            // captured scope, then one of the global object. They share boundOffset_, whose
            // meaning follows the form: the constant itself, a packed scope and slot, or a slot
            // descriptor or offset.
            boundForm_ = intConstantForm(state, operand, boundOffset_);
            if (boundForm_ == 0) boundForm_ = outerScopeSlotForm(state, operand, boundOffset_);
            if (boundForm_ == 0 && lexGlobalScopeBound_) boundForm_ = globalSlotForm(state, operand, boundOffset_);
        }
    } else if (pc == bindingAccess_ && (opcode == Opcode::GetSlot || opcode == Opcode::SetSlot)) {
        // The state still holds receiver and value here, which slotForm reads by depth.
        boundForm_ = slotForm(state, opcode == Opcode::GetSlot, operand, boundOffset_);
    }
    CodeWriter::writeOp1(state, pc, opcode, operand, type);
}

void InterpreterCodeSpecialiser::writeMethodCall(const VerifierState& state, uint32_t pc, Opcode opcode,
                                                 MethodInfo* method, uint32_t dispatchIndex, uint32_t argc,
                                                 Traits* resultType) {
    // (An early-bound callproperty or callpropvoid of a class's method is reported as its callmethod;
    // so is a getproperty or setproperty bound to an accessor, which keeps its code.)
    if (pc == bindingAccess_ && bindingCall_ != Opcode::Nop && opcode == Opcode::CallMethod) {
        // bindingCall_ tells a call from an accessor: noteCallArguments sets it for callproperty
        // and callpropvoid, while for a getproperty or setproperty it is still Nop.
        boundForm_ = typedCallForm(bindingCall_, method, argc);
    }
    CodeWriter::writeMethodCall(state, pc, opcode, method, dispatchIndex, argc, resultType);
}

void InterpreterCodeSpecialiser::writeOpcodeVerified(const VerifierState& state, uint32_t pc, Opcode opcode) {
    if (pc == bindingAccess_) {
        // The last event of the instruction, so whatever binding was reported is complete. An
        // unbound name arrives with boundForm_ 0 and is refused.
        settle(pc, boundForm_, boundOffset_);
        bindingAccess_ = kNoAccess;
    }
    CodeWriter::writeOpcodeVerified(state, pc, opcode);
}

// Merges this visit's choice with those of earlier visits. A pc settled as kGetNumberSlot with
// offset 24 keeps it if the next visit says the same, but offset 32 or another form turns it into
// kRefused, because the one opcode written must suit every path.
void InterpreterCodeSpecialiser::settle(uint32_t pc, uint8_t form, uint16_t offset) {
    const bool agrees = forms_[pc] == 0 || (forms_[pc] == form && slotOffsets_[pc] == offset);
    forms_[pc] = form != 0 && agrees ? form : kRefused;
    slotOffsets_[pc] = offset;
}

void InterpreterCodeSpecialiser::noteIntOperands(const VerifierState& state, uint32_t pc) {
    // kNotInts is final: a single visit without two int operands outweighs any number of visits
    // with them.
    if (pc >= intOperands_.size() || intOperands_[pc] == kNotInts) return;
    const bool ints = state.stackDepth >= 2 && isBuiltinType(state.peek(0).type, BuiltinType::kInt) &&
                      isBuiltinType(state.peek(1).type, BuiltinType::kInt);
    intOperands_[pc] = ints ? kInts : kNotInts;
}

// Returns a form, 0 for none, or one of the kAwaits markers, which writeInstructionStart consumes
// and which never reach forms_ themselves. It changes no state, so the caller can ask before the
// operand bounds move on.
uint8_t InterpreterCodeSpecialiser::formFor(const VerifierState& state,
                                            const DecodedInstruction& instruction) const {
    switch (instruction.opcode) {
        case Opcode::GetLocal: return localReadForm(instruction);
        case Opcode::SetLocal:
            // Two bytes are the opcode and a one-byte register number; a longer encoding of the
            // register gets no form.
            return instruction.length == 2 ? static_cast<uint8_t>(SpecialisedOpcode::kSetLocalByte) : 0;
        case Opcode::GetProperty:
            // The length read is tried before the general cases, because its complete name would
            // otherwise make it await a slot binding.
            if (const uint8_t form = lengthReadForm(state, instruction)) return form;
            [[fallthrough]];
        case Opcode::SetProperty:
            // Element access needs a run-time name and slot access a complete one, so the name's
            // flags decide which of the two can apply.
            if (const uint8_t form = elementAccessForm(state, instruction)) return form;
            return hasCompleteName(instruction) ? kAwaitsBinding : 0;
        case Opcode::Add:
        case Opcode::Subtract:
        case Opcode::Multiply:
        case Opcode::Divide:
            // Integers come first because the verifier types a sum of two ints as Number. For (a +
            // b) - c with three ints the tracker holds 2^32 for the sum, so the subtraction still
            // gets the integer form.
            if (const uint8_t form = integerArithmeticForm(state, instruction.opcode)) return form;
            return numberArithmeticForm(state, instruction.opcode);
        case Opcode::CoerceD:
        case Opcode::ConvertD:
            // The conversion has nothing to do when the verifier already typed the value as
            // Number.
            return state.stackDepth > 0 && isBuiltinType(state.peek(0).type, BuiltinType::kNumber)
                       ? static_cast<uint8_t>(SpecialisedOpcode::kNumberUnchanged)
                       : 0;
        case Opcode::GetLex:
        case Opcode::FindPropStrict: return hasCompleteName(instruction) ? kAwaitsLexBinding : 0;
        case Opcode::CallProperty:
        case Opcode::CallPropVoid: return hasCompleteName(instruction) ? kAwaitsCallBinding : 0;
        default: return 0;
    }
}

// Chooses by the instruction that follows. For two one-byte register reads in a row the first gets
// the pair form, while the second keeps its own entry in forms_ and so stays usable as an
// instruction by itself.
uint8_t InterpreterCodeSpecialiser::localReadForm(const DecodedInstruction& instruction) const {
    if (instruction.length != 2) return 0;
    DecodedInstruction next;
    if (instruction.nextOffset() >= code_.size() ||
        InstructionDecoder(code_).decode(instruction.nextOffset(), next) != DecodeStatus::kOk) {
        // The end of the code, or bytes that do not decode, offer nothing to pair with, so the
        // single read is used.
        return static_cast<uint8_t>(SpecialisedOpcode::kGetLocalByte);
    }
    switch (next.opcode) {
        // (Left to getlocal's own code, which pushes the second.)
        case Opcode::GetLocal0:
        case Opcode::GetLocal1:
        case Opcode::GetLocal2:
        case Opcode::GetLocal3: return 0;
        case Opcode::GetLocal:
            if (next.length == 2) return static_cast<uint8_t>(SpecialisedOpcode::kGetLocalBytePair);
            return static_cast<uint8_t>(SpecialisedOpcode::kGetLocalByte);
        default: return static_cast<uint8_t>(SpecialisedOpcode::kGetLocalByte);
    }
}

// Both operands have to be typed Number; an int beside a Number gets no form here. The stack depth
// is tested before the peeks, which need two values.
uint8_t InterpreterCodeSpecialiser::numberArithmeticForm(const VerifierState& state, Opcode opcode) {
    if (state.stackDepth < 2 || !isBuiltinType(state.peek(0).type, BuiltinType::kNumber) ||
        !isBuiltinType(state.peek(1).type, BuiltinType::kNumber)) {
        return 0;
    }
    switch (opcode) {
        case Opcode::Add: return static_cast<uint8_t>(SpecialisedOpcode::kAddNumbersBoxed);
        case Opcode::Subtract: return static_cast<uint8_t>(SpecialisedOpcode::kSubtractNumbersBoxed);
        case Opcode::Multiply: return static_cast<uint8_t>(SpecialisedOpcode::kMultiplyNumbersBoxed);
        // formFor calls this for four opcodes, so the default is divide.
        default: return static_cast<uint8_t>(SpecialisedOpcode::kDivideNumbersBoxed);
    }
}

uint8_t InterpreterCodeSpecialiser::integerArithmeticForm(const VerifierState& state, Opcode opcode) const {
    // No test of the stack depth is needed: bound gives kUnbounded for a depth the stack does not
    // have.
    const uint64_t lhs = integerValues_.bound(state, 1);
    const uint64_t rhs = integerValues_.bound(state, 0);
    if (lhs == IntegerValueTracker::kUnbounded || rhs == IntegerValueTracker::kUnbounded) return 0;
    switch (opcode) {
        // (The sum's bound keeps it in the int atom range, which the form then does not test.)
        case Opcode::Add:
        case Opcode::Subtract:
            if (IntegerValueTracker::sumBound(lhs, rhs) == IntegerValueTracker::kUnbounded) return 0;
            return static_cast<uint8_t>(opcode == Opcode::Add ? SpecialisedOpcode::kAddIntegers
                                                              : SpecialisedOpcode::kSubtractIntegers);
        // Multiply and divide ask for bounded operands, not for a bounded result. Two ints of
        // magnitude 2^31 get the multiply form although their product may reach 2^62; the tracker
        // then records that product as kUnbounded, so a following add gets no integer form.
        case Opcode::Multiply: return static_cast<uint8_t>(SpecialisedOpcode::kMultiplyIntegers);
        default: return static_cast<uint8_t>(SpecialisedOpcode::kDivideIntegers);
    }
}

uint8_t InterpreterCodeSpecialiser::elementAccessForm(const VerifierState& state,
                                                      const DecodedInstruction& instruction) const {
    // getproperty: receiver, key; setproperty: receiver, key, value.
    const bool reads = instruction.opcode == Opcode::GetProperty;
    const int32_t keyDepth = reads ? 0 : 1;
    // A read needs two values on the stack and a write three.
    if (state.stackDepth < keyDepth + 2) return 0;
    // A run-time name alone, as the interpreter's element paths ask.
    if (!Multiname::isRuntimeNameAlone(method_->pool()->storedMultinames()->at(instruction.operand1).flags())) return 0;
    // A uint or Number key is left to the general code; what the name's flags allow at run time is
    // narrowed to an int here.
    if (!isBuiltinType(state.peek(keyDepth).type, BuiltinType::kInt)) return 0;
    const Traits* receiver = state.peek(keyDepth + 1).type;
    if (isBuiltinType(receiver, BuiltinType::kVectorInt)) {
        return static_cast<uint8_t>(reads ? SpecialisedOpcode::kGetIntVectorElement
                                          : SpecialisedOpcode::kSetIntVectorElement);
    }
    if (isBuiltinType(receiver, BuiltinType::kVectorDouble)) {
        return static_cast<uint8_t>(reads ? SpecialisedOpcode::kGetNumberVectorElement
                                          : SpecialisedOpcode::kSetNumberVectorElement);
    }
    return 0;
}

// Recognises length on a vector or a string by proof rather than by spelling: the receiver's type
// has to bind the name to a getter, and that getter has to be native. A getter written in
// bytecode, or a plain slot called length, gives 0.
uint8_t InterpreterCodeSpecialiser::lengthReadForm(const VerifierState& state,
                                                   const DecodedInstruction& instruction) const {
    if (state.stackDepth < 1) return 0;
    Traits* receiver = state.peek(0).type;
    if (receiver == nullptr) return 0;
    // Wider than elementAccessForm: vectors of uint and of objects have a form for their length
    // but none for their elements.
    const bool vector = receiver->isBuiltin(BuiltinType::kVectorInt) || receiver->isBuiltin(BuiltinType::kVectorUint) ||
                        receiver->isBuiltin(BuiltinType::kVectorDouble) ||
                        receiver->isBuiltin(BuiltinType::kVectorObject) || Verifier::isObjectVectorInstance(receiver);
    if (!vector && !receiver->isBuiltin(BuiltinType::kString)) return 0;
    // A complete name that the receiver's class binds to its native length getter.
    if (!hasCompleteName(instruction)) return 0;
    Multiname name;
    method_->pool()->storedMultinames()->at(instruction.operand1).copyTo(name);
    // An attribute named length is a different property, so it is turned away with the other
    // names.
    if (name.isAttribute() || name.name() != method_->pool()->core()->constant(CoreString::kLength)) return 0;
    const Binding binding = environment_->getBindingFromTraits(receiver, name);
    if (!hasGetter(binding)) return 0;
    const MethodInfo* getter = receiver->getTraitsBindings()->method(getterIndex(binding));
    // Without a native getter the specialised read could give something other than the getter's
    // own result.
    if (getter == nullptr || !getter->isNative()) return 0;
    return static_cast<uint8_t>(vector ? SpecialisedOpcode::kGetVectorLength : SpecialisedOpcode::kGetStringLength);
}

bool InterpreterCodeSpecialiser::hasCompleteName(const DecodedInstruction& instruction) const {
    return Multiname::isComplete(method_->pool()->storedMultinames()->at(instruction.operand1).flags());
}

// Turns a slot index into the byte offset the form uses, written to offset. The caller settles
// form and offset together, so an offset set before a return of 0 has no effect.
uint8_t InterpreterCodeSpecialiser::slotForm(const VerifierState& state, bool reads, uint32_t slot,
                                             uint16_t& offset) const {
    // getproperty: receiver; setproperty: receiver, value.
    const int32_t receiverDepth = reads ? 0 : 1;
    if (state.stackDepth < receiverDepth + 1) return 0;
    Traits* receiver = state.peek(receiverDepth).type;
    if (receiver == nullptr) return 0;
    const TraitsBindings* bindings = receiver->getTraitsBindings();
    const uint32_t descriptor = bindings->slotDescriptor(slot);
    // The offset has to fit the side table's 16 bits: 65535 is accepted and 65536 is not. A slot
    // not yet placed has no offset to give.
    if (!isSlotPlaced(descriptor) || slotDescriptorOffset(descriptor) > UINT16_MAX) return 0;
    offset = static_cast<uint16_t>(slotDescriptorOffset(descriptor));
    switch (slotDescriptorStorage(descriptor)) {
        case SlotStorage::kNumber:
            return static_cast<uint8_t>(reads ? SpecialisedOpcode::kGetNumberSlot : SpecialisedOpcode::kSetNumberSlot);
        case SlotStorage::kInt:
            return static_cast<uint8_t>(reads ? SpecialisedOpcode::kGetIntSlot : SpecialisedOpcode::kSetIntSlot);
        case SlotStorage::kObject:
            if (reads) return static_cast<uint8_t>(SpecialisedOpcode::kGetObjectSlot);
            // (An object slot takes without a check only what the verifier proved is null or of its
            // class.)
            return isBuiltinType(writtenType_, BuiltinType::kNull) ||
                           (writtenType_ != nullptr && Traits::isSubtypeOf(writtenType_, bindings->slotType(slot)))
                       ? static_cast<uint8_t>(SpecialisedOpcode::kSetObjectSlot)
                       : 0;
        // Other kinds of storage keep the general property code.
        default: return 0;
    }
}

// Replaces a read of a constant int slot with the value itself, stored in the 16-bit word that
// other forms use for an offset. The slot index is checked against the slot count before its
// descriptor is read.
uint8_t InterpreterCodeSpecialiser::intConstantForm(const VerifierState& state, uint32_t slot,
                                                    uint16_t& value) const {
    if (state.stackDepth < 1) return 0;
    Traits* scope = state.peek(0).type;
    if (scope == nullptr || slot >= scope->getTraitsBindings()->slotCount() ||
        slotDescriptorStorage(scope->getTraitsBindings()->slotDescriptor(slot)) != SlotStorage::kInt) {
        return 0;
    }
    const std::optional<Atom> fixed = scope->fixedConstantValue(slot);
    // A slot without a value fixed at this point, or with one that is not an integer atom, has to
    // be read at run time.
    if (!fixed || !isIntegerAtom(*fixed)) return 0;
    const int64_t constant = atomIntegerValue(*fixed);
    if (constant < INT16_MIN || constant > INT16_MAX) return 0;
    // The sign survives in the bit pattern: -1 is stored as 0xFFFF. The range test above keeps the
    // narrowing exact.
    value = static_cast<uint16_t>(static_cast<int16_t>(constant));
    return static_cast<uint8_t>(SpecialisedOpcode::kGetIntConstant);
}

uint8_t InterpreterCodeSpecialiser::outerScopeSlotForm(const VerifierState& state, uint32_t slot,
                                                       uint16_t& word) const {
    if (lexOuterScope_ == kNoOuterScope || state.stackDepth < 1 || declaringScope_ == nullptr) return 0;
    // The search passes the method's own scopes and the captured ones inside the bound one: each is
    // of a type that declares the names it may hold (a dynamic one might hold the name itself).
    const auto declaresItsNames = [](const Traits* type) { return type != nullptr && !type->isDynamic(); };
    for (int32_t i = 0; i < state.scopeDepth; ++i) {
        if (!declaresItsNames(state.scopeValue(i).type)) return 0;
    }
    // Higher indexes lie further in. With the name bound at outer scope 2 of 4, scope 3 is the one
    // to check; scopes 0 and 1 are never reached by the search.
    for (int32_t i = static_cast<int32_t>(lexOuterScope_) + 1; i < declaringScope_->size(); ++i) {
        if (!declaresItsNames(declaringScope_->type(i))) return 0;
    }
    const std::optional<uint32_t> descriptor = placedSlotOfStackTop(state, slot);
    // Scope index and descriptor share one 16-bit word, so a pair that outerScopeSlotWord cannot
    // pack gets no form.
    if (!descriptor || !outerScopeSlotWord(lexOuterScope_, *descriptor, word)) return 0;
    return static_cast<uint8_t>(SpecialisedOpcode::kGetOuterScopeSlot);
}

bool InterpreterCodeSpecialiser::findsGlobalScopeFirst(const VerifierState& state) const {
    // The script's global object at the bottom of the frame's scopes, under scopes that declare the
    // names they may hold (the verifier found none of them binds the name; a dynamic one might hold it).
    if (state.scopeDepth < 1) return false;
    const Traits* global = state.scopeValue(0).type;
    // Another kind of object at the bottom, such as a class or an instance, does not count as the
    // global object.
    if (global == nullptr || global->kind() != TraitsKind::kScript) return false;
    // Starts at 1 because the global object itself may be dynamic; it is where the search ends.
    for (int32_t i = 1; i < state.scopeDepth; ++i) {
        const Traits* type = state.scopeValue(i).type;
        if (type == nullptr || type->isDynamic()) return false;
    }
    return true;
}

uint8_t InterpreterCodeSpecialiser::globalSlotForm(const VerifierState& state, uint32_t slot,
                                                   uint16_t& descriptor) const {
    const std::optional<uint32_t> placed = placedSlotOfStackTop(state, slot);
    if (!placed) return 0;
    // An int slot has a form of its own that stores just the offset, so offsets up to 65535 fit.
    // The general form has to store the whole descriptor, storage kind included, in the same 16
    // bits.
    if (slotDescriptorStorage(*placed) == SlotStorage::kInt && slotDescriptorOffset(*placed) <= UINT16_MAX) {
        descriptor = static_cast<uint16_t>(slotDescriptorOffset(*placed));
        return static_cast<uint8_t>(SpecialisedOpcode::kGetGlobalIntSlot);
    }
    if (*placed > UINT16_MAX) return 0;
    descriptor = static_cast<uint16_t>(*placed);
    return static_cast<uint8_t>(SpecialisedOpcode::kGetGlobalSlot);
}

std::optional<uint32_t> InterpreterCodeSpecialiser::placedSlotOfStackTop(const VerifierState& state, uint32_t slot) {
    if (state.stackDepth < 1) return std::nullopt;
    Traits* scope = state.peek(0).type;
    // The index is compared with the slot count before slotDescriptor is asked for it.
    if (scope == nullptr || slot >= scope->getTraitsBindings()->slotCount()) return std::nullopt;
    const uint32_t descriptor = scope->getTraitsBindings()->slotDescriptor(slot);
    if (!isSlotPlaced(descriptor)) return std::nullopt;
    return descriptor;
}

// Keeps the argument types as they stand when the call begins, for typedCallForm to compare once
// the method is known.
void InterpreterCodeSpecialiser::noteCallArguments(const VerifierState& state, uint32_t pc) {
    DecodedInstruction instruction;
    argumentTypes_.clear();
    if (InstructionDecoder(code_).decode(pc, instruction) != DecodeStatus::kOk) return;
    bindingCall_ = instruction.opcode;
    const auto argc = static_cast<int32_t>(instruction.operand2);
    if (state.stackDepth < argc + 1) return;
    // Goes from the deepest argument to the top of the stack, so the list is in call order: with
    // two arguments, depth 1 is the first and becomes argumentTypes_[0].
    for (int32_t depth = argc - 1; depth >= 0; --depth) argumentTypes_.push_back(state.peek(depth).type);
}

uint8_t InterpreterCodeSpecialiser::typedCallForm(Opcode original, MethodInfo* method, uint32_t argc) const {
    // (A native method, which its own thunk runs, takes the original's code, as any override of it
    // would: it is not run in the caller's loop.)
    if (method == nullptr || method->isNative() || argumentTypes_.size() != argc) return 0;
    const ResolvedSignature* signature = method->getSignature();
    // More arguments than declared parameters have no declared type to be compared with. Fewer are
    // accepted, and just those passed are checked.
    if (signature == nullptr || static_cast<int64_t>(argc) > signature->paramCount()) return 0;
    // Every method a call through this binding reaches at run time (the method or an override of it)
    // declares these same types for the arguments it takes (see TraitsBindings::checkOverrideSignature).
    for (uint32_t i = 1; i <= argc; ++i) {
        // Parameters count from 1 in the signature and arguments from 0 in the list, hence the i -
        // 1.
        if (!passesDeclaredTypeByType(argumentTypes_[i - 1], signature->paramType(static_cast<int32_t>(i)))) return 0;
    }
    // A callpropvoid has one form whether or not the method is a leaf.
    if (original == Opcode::CallPropVoid) return static_cast<uint8_t>(SpecialisedOpcode::kCallTypedPropVoid);
    // An installed callee has its leaf decided; another's body is looked at (the leaf form falls back to
    // the typed call where the method then has none).
    const bool leaf = method->hasFlag(MethodInfo::kInterpreted) ? method->leafExpression() != nullptr
                                                                : hasLeafExpressionBody(method);
    return static_cast<uint8_t>(leaf ? SpecialisedOpcode::kCallLeafProperty : SpecialisedOpcode::kCallTypedProperty);
}

// Fuses a one-byte register read with the instruction after it. The caller guarantees that pc + 2
// lies inside forms_, and has already settled which forms are boxed, so a refused arithmetic form
// falls through to the plain read.
uint8_t InterpreterCodeSpecialiser::registerReadForm(std::size_t pc) const {
    // (The instruction after the one-byte register read starts two bytes on.)
    const uint8_t next = forms_[pc + 2];
    if (next == static_cast<uint8_t>(SpecialisedOpcode::kGetNumberSlotBoxed)) {
        return static_cast<uint8_t>(SpecialisedOpcode::kGetNumberSlotOfLocalBoxed);
    }
    // Dup is one byte long: for a getlocal at 10 the dup is at 12 and the slot read at 13. The
    // bound on pc + 3 is needed because the caller checks no further than pc + 2.
    if (code_[pc + 2] == static_cast<uint8_t>(Opcode::Dup) && pc + 3 < forms_.size() &&
        forms_[pc + 3] == static_cast<uint8_t>(SpecialisedOpcode::kGetNumberSlotBoxed)) {
        return static_cast<uint8_t>(SpecialisedOpcode::kGetLocalAndNumberSlotBoxed);
    }
    switch (static_cast<SpecialisedOpcode>(next)) {
        case SpecialisedOpcode::kAddNumbersBoxed: return static_cast<uint8_t>(SpecialisedOpcode::kAddLocalNumberBoxed);
        case SpecialisedOpcode::kSubtractNumbersBoxed:
            return static_cast<uint8_t>(SpecialisedOpcode::kSubtractLocalNumberBoxed);
        case SpecialisedOpcode::kMultiplyNumbersBoxed:
            return static_cast<uint8_t>(SpecialisedOpcode::kMultiplyLocalNumberBoxed);
        case SpecialisedOpcode::kDivideNumbersBoxed:
            return static_cast<uint8_t>(SpecialisedOpcode::kDivideLocalNumberBoxed);
        default: return static_cast<uint8_t>(SpecialisedOpcode::kGetLocalByte);
    }
}

void InterpreterCodeSpecialiser::writeEpilogue(const VerifierState& state) {
    // A boxed arithmetic form only where the method keeps the result in its box, and the boxed Number
    // slot and element reads there (the facts are the method's by now: the box finder gives them
    // before it passes the epilogue on).
    const uint8_t* facts = method_->frameNumberBoxes();
    // This pass has to finish before the register reads are fused. registerReadForm looks for the
    // boxed slot form set here, and would otherwise fuse arithmetic that this pass still has to
    // refuse.
    for (std::size_t pc = 0; pc < forms_.size(); ++pc) {
        // Without facts no result counts as kept, so all boxed arithmetic is refused and the slot
        // and element reads keep their unboxed forms.
        const bool keepsResult = facts != nullptr && FrameNumberBoxes::keepsResult(facts, static_cast<uint32_t>(pc));
        if (isBoxedArithmeticForm(forms_[pc]) && !keepsResult) forms_[pc] = kRefused;
        if (forms_[pc] == static_cast<uint8_t>(SpecialisedOpcode::kGetNumberSlot) && keepsResult) {
            forms_[pc] = static_cast<uint8_t>(SpecialisedOpcode::kGetNumberSlotBoxed);
        }
        if (forms_[pc] == static_cast<uint8_t>(SpecialisedOpcode::kGetNumberVectorElement) && keepsResult) {
            forms_[pc] = static_cast<uint8_t>(SpecialisedOpcode::kGetNumberVectorElementBoxed);
        }
    }
    // The condition is written as pc + 2 < size rather than pc < size - 2, which would wrap for
    // code shorter than two bytes.
    for (std::size_t pc = 0; pc + 2 < forms_.size(); ++pc) {
        if (forms_[pc] == static_cast<uint8_t>(SpecialisedOpcode::kGetLocalByte)) forms_[pc] = registerReadForm(pc);
    }
    std::vector<uint8_t> operatesOnInts(intOperands_.size());
    // Instructions never visited are still kUnseen and count as not operating on ints, the same as
    // kNotInts.
    for (std::size_t pc = 0; pc < operatesOnInts.size(); ++pc) operatesOnInts[pc] = intOperands_[pc] == kInts;
    const std::vector<LocalSequenceForm> sequences = findLocalSequenceForms(code_, forms_, operatesOnInts, kRefused);
    bool specialisesAny = !sequences.empty();
    bool hasSideTable = !sequences.empty();
    // The copy is needed if any form survived, and the side table if any of them carries a 16-bit
    // word. Sequences need both.
    for (const uint8_t form : forms_) {
        specialisesAny = specialisesAny || (form != 0 && form != kRefused);
        hasSideTable = hasSideTable || hasSideTableWord(form);
    }
    // With nothing specialised, no copy is allocated and setInterpreterCode is not called.
    if (specialisesAny) {
        const auto length = static_cast<uint32_t>(code_.size());
        const std::size_t bytes = interpreterCodeBytes(length, hasSideTable);
        auto* code = static_cast<uint8_t*>(method_->gc()->alloc(bytes, 0));
        // Starting from the original bytes keeps operands and instruction lengths as they were.
        // Just opcode bytes are replaced below, so branch offsets and pcs stay valid in the copy.
        std::memcpy(code, code_.data(), code_.size());
        // Clears everything behind the bytecode, so side table entries that are not written below
        // read as 0.
        std::memset(code + length, 0, bytes - length);
        for (uint32_t pc = 0; pc < length; ++pc) {
            if (forms_[pc] == 0 || forms_[pc] == kRefused) continue;
            code[pc] = forms_[pc];
            if (hasSideTableWord(forms_[pc])) setSlotSiteOffset(code, length, pc, slotOffsets_[pc]);
        }
        // Written after the single forms, so that a sequence replaces the opcode and side table
        // data of the instruction it starts at.
        for (const LocalSequenceForm& sequence : sequences) {
            code[sequence.pc] = sequence.form;
            setLocalSequenceOperands(code, length, sequence.pc, sequence.operands, sequence.operandBytes);
        }
        method_->setInterpreterCode(code);
    }
    // Passed on last, when the method already has its interpreter code.
    CodeWriter::writeEpilogue(state);
}

}  // namespace vexcore
