// The rule of every instruction: the stack room it needs, its operand checks, and the values it
// leaves. Each rule reports to the writer before it changes the state.

#include "vm/core/BlockErrorReporter.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/ExceptionHandlerTable.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Multiname.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/CodeWriter.h"
#include "vm/runtime/Verifier.h"
#include "vm/runtime/VerifierEnvironment.h"

namespace vexcore {

// Rules call this before they touch the operands. The counts are 64 bits wide, so sums made from
// an operand cannot wrap. With maxStack_ 3 and three values present, a rule that takes 1 and
// leaves 2 would reach 4 and fails, while one that takes 2 and leaves 1 passes.
void Verifier::checkStack(int64_t pops, int64_t pushes) {
    if (state_->stackDepth < pops) verifyFailed(ErrorId::StackUnderflow);
    if (state_->stackDepth - pops + pushes > maxStack_) verifyFailed(ErrorId::StackOverflow);
}

void Verifier::checkRegister(uint32_t reg) {
    // The register number is unsigned, so this one comparison covers the whole range.
    if (reg >= static_cast<uint32_t>(localCount_)) verifyFailed(ErrorId::InvalidRegister, number(reg));
}

void Verifier::checkPoolIndex(uint32_t index, uint32_t count) {
    // With a count of 5, indexes 1 to 4 pass. Method, class and handler indexes are checked
    // elsewhere, since 0 is valid for them.
    if (index == 0 || index >= count) verifyFailed(ErrorId::ConstantPoolIndexOutOfRange, number(index), number(count));
}

// Changes the type of a value in place and reports it only when something changes. The index
// counts over the whole state and not from the top of the stack: IncLocal passes a register
// number, other rules a stackIndex.
void Verifier::coerceTo(int32_t valueIndex, Traits* type) {
    VerifierValue& value = state_->value(valueIndex);
    // An entry that carries the with flag is written again even if its type matches, so that the
    // flag is dropped.
    if (value.type == type && !value.isWith) return;
    writer_->writeCoerce(*state_, valueIndex, type);
    value.type = type;
    value.isWith = false;
    // A value type cannot hold null. For other types the flag stays as it was, since a coercion
    // does not make a null value non-null.
    if (Traits::isValueType(type)) value.notNull = true;
}

// Marks the entry after the check, so a second use of the same entry writes nothing. Copies made
// before the check have their own flag and are checked separately.
void Verifier::nullCheck(int32_t valueIndex) {
    VerifierValue& value = state_->value(valueIndex);
    if (value.notNull) return;
    writer_->writeNullCheck(*state_, valueIndex);
    value.notNull = true;
}

// Demands the exact type, with no coercion and no subtype: a uint or a `*` is refused where int is
// required.
void Verifier::requireType(const VerifierValue& value, Traits* type) {
    if (value.type != type) verifyFailed(ErrorId::IllegalOperandType, typeNameText(value.type), typeNameText(type));
}

// Results of other than value types count as possibly null, so their first use as an object is
// checked.
void Verifier::pushResult(Traits* type) { state_->push(type, Traits::isValueType(type)); }

// The operands are popped before checkTarget runs, so the state seen for the target is the one
// that remains after the branch has consumed them.
void Verifier::branch(const DecodedInstruction& instruction, int32_t pops) {
    checkStack(pops, 0);
    // The other conditional branches compare two operands and take them with the types they have.
    if (instruction.opcode == Opcode::IfTrue || instruction.opcode == Opcode::IfFalse) coerceTop(0, booleanType());
    writer_->writeOp1(*state_, pc_, instruction.opcode, static_cast<uint32_t>(instruction.displacement), nullptr);
    state_->pop(pops);
    checkTarget(pc_, instruction.branchTarget(), false);
}

// The index must already be an int and is not coerced. The default target and each case target are
// checked with the index popped.
void Verifier::lookupSwitch(const DecodedInstruction& instruction) {
    checkStack(1, 0);
    requireType(state_->peek(), intType());
    writer_->writeOp2(*state_, pc_, Opcode::LookupSwitch, static_cast<uint32_t>(instruction.displacement),
                      instruction.operand2, nullptr);
    state_->pop();
    // Switch targets count from the lookupswitch opcode.
    InstructionDecoder decoder(code_);
    checkTarget(pc_, int64_t{pc_} + instruction.displacement, false);
    // The case count is 64 bits wide, and so is each target sum, so a displacement reaching
    // outside the code does not wrap back into it.
    for (uint64_t i = 0; i < instruction.caseCount(); ++i) {
        checkTarget(pc_, int64_t{pc_} + decoder.caseDisplacement(instruction, static_cast<uint32_t>(i)), false);
    }
}

// Moves the top value from the operand stack to the scope stack. An ordinary scope must also agree
// with what the declaring scope list expects at its position, because code that relies on that
// list takes the type for granted.
void Verifier::pushScope(bool isWith) {
    checkStack(1, 0);
    if (state_->scopeDepth >= scopeRange_) verifyFailed(ErrorId::ScopeStackOverflow);
    const VerifierValue& top = state_->peek();
    if (!isWith && declaringScope_ != nullptr) {
        // The scope the declaring list expects at this position.
        const int32_t position = declaringScope_->size() + state_->scopeDepth;
        // With two outer scopes and one scope already pushed, the position is 3, and it is checked
        // only if the full list has at least four entries. Scopes beyond the list have nothing to
        // match.
        if (position < declaringScope_->fullSize()) {
            Traits* expected = declaringScope_->type(position);
            // A value of type `*` is refused at a listed position even if no type is expected
            // there. If no type is expected, any known type will do.
            if (top.type == nullptr || (expected != nullptr && !Traits::isSubtypeOf(top.type, expected))) {
                verifyFailed(ErrorId::IllegalOperandType, typeNameText(top.type), typeNameText(expected));
            }
        }
    }
    nullCheck(state_->stackIndex(0));
    writer_->writeOp(*state_, pc_, isWith ? Opcode::PushWith : Opcode::PushScope, state_->peek().type);
    // Copied before the pop, because the entry then continues as a scope with flags of its own.
    VerifierValue moved = state_->peek();
    moved.notNull = true;
    moved.isWith = isWith;
    state_->pop();
    // Keeps the position of the outermost with scope. A nested one must not overwrite it, and -1
    // means there is none.
    if (isWith && state_->withBase < 0) state_->withBase = state_->scopeDepth;
    state_->scopeValue(state_->scopeDepth++) = moved;
}

// Coerces both operands to one type before the operation is written. The result type is separate
// because an operation may take int and give uint, as URShift does.
void Verifier::binaryNumeric(Opcode opcode, Traits* operandType, Traits* resultType) {
    checkStack(2, 1);
    coerceTop(1, operandType);
    coerceTop(0, operandType);
    writer_->writeOp(*state_, pc_, opcode, resultType);
    state_->pop(2);
    pushResult(resultType);
}

// Applies one instruction to the state and returns whether control can go on to the next one.
// Checks and coercions come first, then the report to the writer, and only then the change of the
// state, so that the writer still sees the operands. The lambdas hold the shapes that several
// instructions share.
bool Verifier::applyRule(const DecodedInstruction& instruction) {
    VerifierState& state = *state_;
    const Opcode opcode = instruction.opcode;
    const uint32_t operand = instruction.operand1;
    const auto unary = [&](Traits* operandType, Traits* resultType) {
        checkStack(1, 1);
        if (operandType != nullptr) coerceTop(0, operandType);
        writer_->writeOp(state, pc_, opcode, resultType);
        state.pop();
        pushResult(resultType);
    };
    // Conversions that keep the not-null flag.
    const auto convert = [&](Traits* resultType) {
        checkStack(1, 1);
        writer_->writeOp(state, pc_, opcode, resultType);
        VerifierValue& top = state.peek();
        // The right side is evaluated in full before the assignment, so the old flag is still the
        // one that is read.
        top = VerifierValue{resultType, top.notNull || Traits::isValueType(resultType), false};
    };
    // The operands are taken as they are; a rule that wants them coerced or null checked does so
    // before calling this.
    const auto compare = [&]() {
        checkStack(2, 1);
        writer_->writeOp(state, pc_, opcode, booleanType());
        state.pop(2);
        pushResult(booleanType());
    };
    const auto pushConstant = [&](Traits* type, bool notNull) {
        checkStack(0, 1);
        writer_->writeOp1(state, pc_, opcode, operand, type);
        state.push(type, notNull);
    };

    switch (opcode) {
        case Opcode::Bkpt:
        case Opcode::Nop:
        case Opcode::Label:
        case Opcode::DebugLine:
        case Opcode::BkptLine:
        case Opcode::Timestamp:
            // These leave the stack and the registers alone and are passed on only for the
            // writer's sake.
            writer_->writeOp1(state, pc_, opcode, operand, nullptr);
            return true;
        case Opcode::DebugFile:
            checkPoolIndex(operand, pool_->stringCount());
            writer_->writeOp1(state, pc_, opcode, operand, nullptr);
            return true;
        case Opcode::Debug:
            // The operand is a string index only when the first byte is 1, so for other values it
            // is not checked against the string table.
            if (instruction.firstByte == 1) checkPoolIndex(operand, pool_->stringCount());
            writer_->writeOp1(state, pc_, opcode, operand, nullptr);
            return true;
        case Opcode::Throw:
            checkStack(1, 0);
            writer_->writeOp(state, pc_, opcode, nullptr);
            state.pop();
            // False tells the caller that control does not reach the following instruction by
            // falling through.
            return false;
        case Opcode::Kill:
            checkRegister(operand);
            writer_->writeOp1(state, pc_, opcode, operand, nullptr);
            // The register goes back to a default entry, so nothing learned about its former value
            // is used later.
            state.local(static_cast<int32_t>(operand)) = VerifierValue{};
            return true;
        case Opcode::Dxns:
        case Opcode::DxnsLate:
            // The method has to declare that it sets the default XML namespace; this holds for
            // both the constant and the run-time form.
            if (!method_->hasFlag(MethodInfo::kSetDxns)) {
                verifyFailed(ErrorId::IllegalSetDefaultXmlNamespace, methodName(method_));
            }
            if (opcode == Opcode::Dxns) {
                checkPoolIndex(operand, pool_->stringCount());
                writer_->writeOp1(state, pc_, opcode, operand, nullptr);
            } else {
                checkStack(1, 0);
                writer_->writeOp(state, pc_, opcode, nullptr);
                state.pop();
            }
            return true;
        case Opcode::IfNlt:
        case Opcode::IfNle:
        case Opcode::IfNgt:
        case Opcode::IfNge:
        case Opcode::IfEq:
        case Opcode::IfNe:
        case Opcode::IfLt:
        case Opcode::IfLe:
        case Opcode::IfGt:
        case Opcode::IfGe:
        case Opcode::IfStrictEq:
        case Opcode::IfStrictNe:
            branch(instruction, 2);
            return true;
        case Opcode::IfTrue:
        case Opcode::IfFalse:
            branch(instruction, 1);
            return true;
        case Opcode::Jump:
            // The displacement is signed, and the cast carries its bits to the writer unchanged.
            // The target to check comes from branchTarget.
            writer_->writeOp1(state, pc_, opcode, static_cast<uint32_t>(instruction.displacement), nullptr);
            checkTarget(pc_, instruction.branchTarget(), false);
            return false;
        case Opcode::LookupSwitch:
            lookupSwitch(instruction);
            return false;
        case Opcode::PushWith:
            pushScope(true);
            return true;
        case Opcode::PushScope:
            pushScope(false);
            return true;
        case Opcode::PopScope:
            if (state.scopeDepth < 1) verifyFailed(ErrorId::ScopeStackUnderflow);
            writer_->writeOp(state, pc_, opcode, nullptr);
            --state.scopeDepth;
            // Forgets the with position once that scope is gone. With scopes at 1 and 2 give
            // withBase 1: popping the inner one leaves a depth of 2 and keeps it, popping the
            // other leaves a depth of 1 and resets it.
            if (state.withBase >= state.scopeDepth) state.withBase = -1;
            return true;
        case Opcode::NextName:
        case Opcode::NextValue:
        case Opcode::HasNext:
            checkStack(2, 1);
            // The iteration index lies on top and must already be an int; the object under it may
            // have any type.
            requireType(state.peek(), intType());
            writer_->writeOp(state, pc_, opcode, opcode == Opcode::HasNext ? intType() : nullptr);
            state.pop(2);
            pushResult(opcode == Opcode::HasNext ? intType() : nullptr);
            return true;
        case Opcode::HasNext2: {
            checkStack(0, 1);
            checkRegister(instruction.operand1);
            checkRegister(instruction.operand2);
            // One register holds the object and the other the index, so a shared register could
            // not serve both.
            if (instruction.operand1 == instruction.operand2) verifyFailed(ErrorId::HasNext2SameRegisters);
            requireType(state.local(static_cast<int32_t>(instruction.operand2)), intType());
            writer_->writeOp2(state, pc_, opcode, instruction.operand1, instruction.operand2, booleanType());
            // The instruction may put another object into this register as it moves along the
            // prototype chain, so its old type no longer holds. The index register stays an int.
            state.local(static_cast<int32_t>(instruction.operand1)) = VerifierValue{};
            pushResult(booleanType());
            return true;
        }
        case Opcode::PushNull:
            // Null has a type of its own and is not flagged as not-null, so using it as an object
            // still writes a null check.
            pushConstant(nullType(), false);
            return true;
        case Opcode::PushUndefined:
            pushConstant(loader_.voidTraits(), false);
            return true;
        case Opcode::PushByte:
        case Opcode::PushShort:
            pushConstant(intType(), true);
            return true;
        case Opcode::PushTrue:
        case Opcode::PushFalse:
            pushConstant(booleanType(), true);
            return true;
        case Opcode::PushNaN:
            pushConstant(numberType(), true);
            return true;
        case Opcode::PushString:
            // The index is checked before the push, so a bad operand fails before anything is
            // written.
            checkPoolIndex(operand, pool_->stringCount());
            pushConstant(stringType(), true);
            return true;
        case Opcode::PushInt:
            checkPoolIndex(operand, pool_->intCount());
            pushConstant(intType(), true);
            return true;
        case Opcode::PushUint:
            checkPoolIndex(operand, pool_->uintCount());
            pushConstant(uintType(), true);
            return true;
        case Opcode::PushDouble:
            checkPoolIndex(operand, pool_->doubleCount());
            pushConstant(numberType(), true);
            return true;
        case Opcode::PushNamespace:
            checkPoolIndex(operand, pool_->namespaceCount());
            pushConstant(builtin(static_cast<int>(BuiltinType::kNamespace)), true);
            return true;
        case Opcode::Pop:
            checkStack(1, 0);
            writer_->writeOp(state, pc_, opcode, nullptr);
            state.pop();
            return true;
        case Opcode::Dup: {
            // Counted as one value taken and two left, which demands both an operand and one free
            // place.
            checkStack(1, 2);
            writer_->writeOp(state, pc_, opcode, state.peek().type);
            // Taken as a copy, because the push changes the same state that peek refers to.
            const VerifierValue top = state.peek();
            state.push(top);
            return true;
        }
        case Opcode::Swap: {
            checkStack(2, 2);
            writer_->writeOp(state, pc_, opcode, nullptr);
            // Whole entries change places, so each value keeps its type and flags.
            std::swap(state.peek(0), state.peek(1));
            return true;
        }
        case Opcode::GetLocal:
        case Opcode::GetLocal0:
        case Opcode::GetLocal1:
        case Opcode::GetLocal2:
        case Opcode::GetLocal3: {
            // The short forms carry the register in the opcode: 0xD2 minus 0xD0 is register 2. It
            // goes through the same register check as an operand would.
            const uint32_t reg = opcode == Opcode::GetLocal ? operand : static_cast<uint32_t>(opcode) - 0xD0;
            checkStack(0, 1);
            checkRegister(reg);
            VerifierValue value = state.local(static_cast<int32_t>(reg));
            // The with flag belongs to a scope entry and must not travel with a value onto the
            // operand stack.
            value.isWith = false;
            writer_->writeOp1(state, pc_, opcode, reg, value.type);
            state.push(value);
            return true;
        }
        case Opcode::SetLocal:
        case Opcode::SetLocal0:
        case Opcode::SetLocal1:
        case Opcode::SetLocal2:
        case Opcode::SetLocal3: {
            // The short stores start at 0xD4, so 0xD7 is register 3.
            const uint32_t reg = opcode == Opcode::SetLocal ? operand : static_cast<uint32_t>(opcode) - 0xD4;
            checkStack(1, 0);
            checkRegister(reg);
            writer_->writeOp1(state, pc_, opcode, reg, nullptr);
            // Copied while the value is still on the stack; the register takes over its type and
            // its not-null flag.
            VerifierValue value = state.peek();
            value.isWith = false;
            state.local(static_cast<int32_t>(reg)) = value;
            state.pop();
            return true;
        }
        case Opcode::IncLocal:
        case Opcode::DecLocal:
        case Opcode::IncLocalI:
        case Opcode::DecLocalI: {
            checkRegister(operand);
            const bool integer = opcode == Opcode::IncLocalI || opcode == Opcode::DecLocalI;
            // The register itself changes type: an int register becomes a Number after IncLocal.
            // The register number can be passed directly because registers come first in the
            // state's values.
            coerceTo(static_cast<int32_t>(operand), integer ? intType() : numberType());
            writer_->writeOp1(state, pc_, opcode, operand, integer ? intType() : numberType());
            return true;
        }
        case Opcode::GetGlobalScope:
            checkStack(0, 1);
            pushGlobalScope(pc_);
            return true;
        case Opcode::GetScopeObject:
            checkStack(0, 1);
            // Counts the method's own scopes from the outermost, with 0 the first one pushed.
            // Outer scopes have their own instruction.
            if (operand >= static_cast<uint32_t>(state.scopeDepth)) {
                verifyFailed(ErrorId::GetScopeObjectOutOfBounds, number(operand));
            } else {
                VerifierValue value = state.scopeValue(static_cast<int32_t>(operand));
                value.isWith = false;
                writer_->writeOp1(state, pc_, opcode, operand, value.type);
                state.push(value);
            }
            return true;
        case Opcode::GetOuterScope:
            checkStack(0, 1);
            if (declaringScope_ == nullptr || declaringScope_->size() == 0) {
                verifyFailed(ErrorId::GetScopeObjectOutOfBounds, number(operand));
            }
            if (operand >= static_cast<uint32_t>(declaringScope_->size())) {
                environment_.errors().throwVerifyError(ErrorId::GetScopeObjectOutOfBounds, number(operand), nullptr,
                                                       nullptr);
            }
            writer_->writeOp1(state, pc_, opcode, operand, declaringScope_->type(static_cast<int32_t>(operand)));
            // An outer scope is taken as not null, in line with pushScope, which checks each
            // object before it becomes a scope.
            state.push(declaringScope_->type(static_cast<int32_t>(operand)), true);
            return true;
        case Opcode::Li8:
        case Opcode::Li16: {
            // A load directly followed by its sign extension is one sign-extending load.
            const uint32_t next = instruction.nextOffset();
            const Opcode extension = opcode == Opcode::Li8 ? Opcode::Sxi8 : Opcode::Sxi16;
            checkStack(1, 1);
            coerceTop(0, intType());
            // The bound is tested before the byte is read, as the load may be the last
            // instruction. The extension is only looked at, not consumed, and gets its own rule
            // afterwards, where it changes nothing on an already extended value.
            const bool fused = next < code_.size() && code_[next] == static_cast<uint8_t>(extension);
            writer_->writeOp(state, pc_, fused ? (opcode == Opcode::Li8 ? Opcode::Lix8 : Opcode::Lix16) : opcode,
                             intType());
            state.pop();
            pushResult(intType());
            return true;
        }
        case Opcode::Li32:
            unary(intType(), intType());
            return true;
        case Opcode::Lf32:
        case Opcode::Lf64:
            unary(intType(), numberType());
            return true;
        case Opcode::Si8:
        case Opcode::Si16:
        case Opcode::Si32:
        case Opcode::Sf32:
        case Opcode::Sf64: {
            checkStack(2, 0);
            const bool floating = opcode == Opcode::Sf32 || opcode == Opcode::Sf64;
            // The address is on top and the value to store lies under it, so only the value's type
            // depends on the kind of store.
            coerceTop(1, floating ? numberType() : intType());
            coerceTop(0, intType());
            writer_->writeOp(state, pc_, opcode, nullptr);
            state.pop(2);
            return true;
        }
        case Opcode::Sxi1:
        case Opcode::Sxi8:
        case Opcode::Sxi16:
            unary(intType(), intType());
            return true;
        case Opcode::ConvertS:
        case Opcode::EscXElem:
        case Opcode::EscXAttr:
        case Opcode::TypeOf:
            checkStack(1, 1);
            writer_->writeOp(state, pc_, opcode, stringType());
            // These give a string for every input, null included. CoerceS goes through convert
            // instead, because there null stays null and the flag must be kept.
            state.peek() = VerifierValue{stringType(), true, false};
            return true;
        case Opcode::ConvertI:
        case Opcode::CoerceI:
            convert(intType());
            return true;
        case Opcode::ConvertU:
        case Opcode::CoerceU:
            convert(uintType());
            return true;
        case Opcode::ConvertD:
        case Opcode::CoerceD:
            convert(numberType());
            return true;
        case Opcode::ConvertB:
        case Opcode::CoerceB:
            convert(booleanType());
            return true;
        case Opcode::CoerceA:
            // A null type is `*`: the static type is forgotten, but what is known about null
            // stays.
            convert(nullptr);
            return true;
        case Opcode::CoerceS:
            convert(stringType());
            return true;
        case Opcode::CoerceO:
            convert(objectType());
            return true;
        case Opcode::ConvertO:
        case Opcode::CheckFilter:
            checkStack(1, 1);
            // The value keeps its type and is only known to be not null afterwards.
            nullCheck(state.stackIndex(0));
            writer_->writeOp(state, pc_, opcode, state.peek().type);
            return true;
        case Opcode::Coerce: {
            checkStack(1, 1);
            // The name is resolved before the report, so a bad index or an unknown type fails with
            // nothing written.
            Traits* type = typeName(operand);
            writer_->writeOp1(state, pc_, opcode, operand, type);
            VerifierValue& top = state.peek();
            top = VerifierValue{type, top.notNull || Traits::isValueType(type), false};
            return true;
        }
        case Opcode::AsType: {
            checkStack(1, 1);
            Traits* type = typeName(operand);
            VerifierValue& top = state.peek();
            // The static type already fits the requested one, so the test has nothing to change.
            // Nothing is written, and the value keeps its more precise type and its flag.
            if (top.type != nullptr && type != nullptr && Traits::isAncestorCompatible(type, top.type)) return true;
            // A failed test gives null, which a type such as int cannot represent. The result is
            // typed Object in that case, and it is not flagged as not-null in either case.
            Traits* result = type != nullptr && Traits::isBoxedOrUnboxed(type) ? objectType() : type;
            writer_->writeOp1(state, pc_, opcode, operand, result);
            state.peek() = VerifierValue{result, false, false};
            return true;
        }
        case Opcode::AsTypeLate: {
            checkStack(2, 1);
            // The class object lies on top and the tested value under it. If its static type has
            // no instance traits, the result type remains `*`.
            Traits* classType = state.peek().type;
            Traits* result = nullptr;
            if (classType != nullptr && classType->instanceTraits() != nullptr) {
                result = Traits::isBoxedOrUnboxed(classType->instanceTraits()) ? objectType() : classType->instanceTraits();
            }
            writer_->writeOp(state, pc_, opcode, result);
            state.pop(2);
            state.push(result, false);
            return true;
        }
        case Opcode::IsType: {
            checkStack(1, 1);
            (void)typeName(operand);
            // The type is resolved above only for its checks, since the result is a Boolean
            // whatever type is named.
            writer_->writeOp1(state, pc_, opcode, operand, booleanType());
            state.pop();
            pushResult(booleanType());
            return true;
        }
        case Opcode::IsTypeLate:
        case Opcode::InstanceOf:
        case Opcode::Equals:
        case Opcode::StrictEquals:
            compare();
            return true;
        case Opcode::In:
            checkStack(2, 1);
            // The object that is searched lies on top and must not be null; the name under it may
            // be. The stack has to be checked first, because compare does so only after the null
            // check has used the operand.
            nullCheck(state.stackIndex(0));
            compare();
            return true;
        case Opcode::LessThan:
        case Opcode::LessEquals:
        case Opcode::GreaterThan:
        case Opcode::GreaterEquals: {
            checkStack(2, 1);
            Traits* left = state.peek(1).type;
            Traits* right = state.peek(0).type;
            // When one side is numeric and the other has a known type that is not, the other is
            // coerced to Number: for an int on the left and a String on the right, the right one
            // at depth 0 changes. An operand of type `*` prevents this, because it might hold a
            // string and require a different comparison.
            if (left != nullptr && right != nullptr && isNumeric(left) != isNumeric(right)) {
                coerceTop(isNumeric(left) ? 0 : 1, numberType());
            }
            compare();
            return true;
        }
        case Opcode::Not:
            unary(booleanType(), booleanType());
            return true;
        case Opcode::Negate:
        case Opcode::Increment:
        case Opcode::Decrement:
            unary(numberType(), numberType());
            return true;
        case Opcode::BitNot:
        case Opcode::IncrementI:
        case Opcode::DecrementI:
        case Opcode::NegateI:
            unary(intType(), intType());
            return true;
        case Opcode::Add: {
            checkStack(2, 1);
            const VerifierValue& left = state.peek(1);
            const VerifierValue& right = state.peek(0);
            // A String that may be null does not count. Null plus 1 is the number 1, so typing
            // that sum as String would be wrong.
            const auto knownString = [&](const VerifierValue& v) { return v.type == stringType() && v.notNull; };
            // Object is the answer when neither rule applies: a String known to be not null with
            // anything gives String, int with Number gives Number, and int with `*` stays Object.
            Traits* result = objectType();
            if (knownString(left) || knownString(right)) {
                result = stringType();
            } else if (isNumeric(left.type) && isNumeric(right.type)) {
                result = numberType();
            }
            writer_->writeOp(state, pc_, opcode, result);
            state.pop(2);
            // Addition always yields a value, so even a result typed Object is not null.
            state.push(result, true);
            return true;
        }
        case Opcode::Subtract:
        case Opcode::Multiply:
        case Opcode::Divide:
        case Opcode::Modulo:
            binaryNumeric(opcode, numberType(), numberType());
            return true;
        case Opcode::LShift:
        case Opcode::RShift:
        case Opcode::BitAnd:
        case Opcode::BitOr:
        case Opcode::BitXor:
        case Opcode::AddI:
        case Opcode::SubtractI:
        case Opcode::MultiplyI:
            binaryNumeric(opcode, intType(), intType());
            return true;
        case Opcode::URShift:
            binaryNumeric(opcode, intType(), uintType());
            return true;
        case Opcode::NewFunction: {
            checkStack(0, 1);
            // Method indexes start at 0, so only the upper bound is tested.
            if (operand >= pool_->methodCount()) {
                verifyFailed(ErrorId::MethodInfoExceedsCount, number(operand), number(pool_->methodCount()));
            }
            Traits* function = loader_.functionTraits();
            writer_->writeOp1(state, pc_, opcode, operand, function);
            state.push(function, true);
            return true;
        }
        case Opcode::NewClass: {
            checkStack(1, 1);
            if (operand >= pool_->classCount()) {
                verifyFailed(ErrorId::ClassInfoExceedsCount, number(operand), number(pool_->classCount()));
            }
            // The operand is the base class. It is coerced but not null checked, since a class may
            // be made without a base.
            coerceTop(0, loader_.classTraits());
            Traits* classTraits = pool_->getClass(operand);
            writer_->writeOp1(state, pc_, opcode, operand, classTraits);
            state.pop();
            state.push(classTraits, true);
            return true;
        }
        case Opcode::NewActivation: {
            checkStack(0, 1);
            // The method must have asked for an activation object; only then are its activation
            // traits there to be resolved.
            if (!method_->needsActivation()) verifyFailed(ErrorId::InvalidNewActivation);
            Traits* activation = resolved(method_->activationTraits());
            writer_->writeOp(state, pc_, opcode, activation);
            state.push(activation, true);
            return true;
        }
        case Opcode::NewCatch: {
            checkStack(0, 1);
            // The operand is an index into the method's handlers, starting at 0. A method without
            // a handler table fails in the same way as an index past its end.
            if (handlers_ == nullptr || operand >= handlers_->count()) verifyFailed(ErrorId::InvalidNewActivation);
            Traits* scope = handlers_->handler(operand).scopeTraits;
            writer_->writeOp1(state, pc_, opcode, operand, scope);
            state.push(scope, true);
            return true;
        }
        case Opcode::NewObject: {
            // Doubled in 64 bits: an operand of 0x80000000 would become 0 in 32 bits and pass.
            // Once this check holds, the 32-bit products below are small enough.
            checkStack(int64_t{operand} * 2, 1);
            for (uint32_t i = 0; i < operand; ++i) {
                // Each name lies under its value, so the names are at depths 1, 3, 5 and so on.
                // They must already be Strings, while the values may have any type.
                requireType(state.peek(static_cast<int32_t>(i * 2 + 1)), stringType());
            }
            writer_->writeOp1(state, pc_, opcode, operand, objectType());
            state.pop(static_cast<int32_t>(operand * 2));
            state.push(objectType(), true);
            return true;
        }
        case Opcode::NewArray: {
            checkStack(operand, 1);
            Traits* array = builtin(static_cast<int>(BuiltinType::kArray));
            writer_->writeOp1(state, pc_, opcode, operand, array);
            state.pop(static_cast<int32_t>(operand));
            state.push(array, true);
            return true;
        }
        case Opcode::ApplyType:
            checkStack(int64_t{operand} + 1, 1);
            writer_->writeOp1(state, pc_, opcode, operand, nullptr);
            state.pop(static_cast<int32_t>(operand) + 1);
            // The applied type is not worked out here, so the result is `*`, though known to be
            // not null.
            state.push(nullptr, true);
            return true;
        case Opcode::Call:
            // The function and the receiver lie under the arguments, hence two more than the
            // operand.
            checkStack(int64_t{operand} + 2, 1);
            writer_->writeOp1(state, pc_, opcode, operand, nullptr);
            state.pop(static_cast<int32_t>(operand) + 2);
            state.push(nullptr, false);
            return true;
        case Opcode::Construct: {
            checkStack(int64_t{operand} + 1, 1);
            // The class lies under its arguments, at a depth equal to their count. If its instance
            // type is not known, the result is `*`.
            Traits* classType = state.peek(static_cast<int32_t>(operand)).type;
            Traits* result = classType != nullptr ? classType->instanceTraits() : nullptr;
            writer_->writeOp1(state, pc_, opcode, operand, result);
            state.pop(static_cast<int32_t>(operand) + 1);
            // Construction yields an object or throws, so the result is not null even when its
            // type is unknown.
            state.push(result, true);
            return true;
        }
        case Opcode::ConstructSuper:
            constructSuper(instruction);
            return true;
        case Opcode::ConstructProp:
            constructProp(instruction);
            return true;
        case Opcode::CallMethod:
            callMethod(instruction);
            return true;
        case Opcode::CallStatic:
            callStatic(instruction);
            return true;
        case Opcode::GetSuper:
        case Opcode::SetSuper:
            superAccess(instruction);
            return true;
        case Opcode::CallSuper:
        case Opcode::CallSuperVoid:
            callSuper(instruction);
            return true;
        case Opcode::CallProperty:
        case Opcode::CallPropLex:
        case Opcode::CallPropVoid:
            callProperty(instruction);
            return true;
        case Opcode::GetProperty: {
            Multiname name;
            readName(operand, name);
            // This may run before checkStack because it looks at a run-time part only if the stack
            // is deep enough; the number of parts is needed to state how many values are taken.
            const int32_t parts = checkRuntimeName(name, 0);
            checkStack(1 + parts, 1);
            getProperty(instruction, name, parts);
            return true;
        }
        case Opcode::SetProperty:
        case Opcode::InitProperty:
            setProperty(instruction);
            return true;
        case Opcode::DeleteProperty:
        case Opcode::GetDescendants: {
            Multiname name;
            readName(operand, name);
            const int32_t parts = checkRuntimeName(name, 0);
            checkStack(1 + parts, 1);
            // The object lies under the run-time parts, so its depth equals their number.
            nullCheck(state.stackIndex(parts));
            Traits* result = opcode == Opcode::DeleteProperty ? booleanType() : nullptr;
            writer_->writeOp1(state, pc_, opcode, operand, result);
            state.pop(1 + parts);
            pushResult(result);
            return true;
        }
        case Opcode::FindPropStrict:
        case Opcode::FindProperty:
            findProperty(instruction, opcode);
            return true;
        case Opcode::GetLex: {
            Multiname name;
            readName(operand, name);
            // GetLex takes no operands from the stack, so a name with run-time parts would have
            // nowhere to get them.
            if (name.isRuntimeName() || name.isRuntimeNamespace()) {
                verifyFailed(ErrorId::IllegalOpcodeMultiname, core_->newStringLatin1("getlex"), typeNameText(nullptr));
            }
            // One place is enough, since the object that findProperty pushes is replaced by the
            // value that getProperty reads.
            checkStack(0, 1);
            findProperty(instruction, Opcode::FindPropStrict);
            // The same name is used for both halves, and the object's type left by the search
            // decides whether the read is bound to a slot or getter.
            getProperty(instruction, name, 0);
            return true;
        }
        case Opcode::FindDef:
            findDef(instruction);
            return true;
        case Opcode::GetSlot:
        case Opcode::SetSlot:
        case Opcode::GetGlobalSlot:
        case Opcode::SetGlobalSlot:
            slotAccess(instruction);
            return true;
        case Opcode::ReturnVoid:
            writer_->writeOp(state, pc_, opcode, nullptr);
            return false;
        case Opcode::ReturnValue:
            checkStack(1, 0);
            // The coercion to the declared return type happens in the callee, which is why callers
            // can push a call's result with that type.
            coerceTop(0, returnType_);
            writer_->writeOp(state, pc_, opcode, returnType_);
            state.pop();
            return false;
        default:
            // Every valid instruction has a rule above; the table's invalid rows never get here.
            verifyFailed(ErrorId::IllegalOpcode, methodName(method_), number(static_cast<uint8_t>(opcode)),
                         number(pc_));
    }
}

}  // namespace vexcore
