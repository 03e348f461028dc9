// Name-based instructions, calls and slot accesses: where the verifier binds names early.

#include "vm/core/BlockErrorReporter.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/CodeWriter.h"
#include "vm/runtime/Verifier.h"
#include "vm/runtime/VerifierEnvironment.h"

namespace vexcore {

namespace {

// True when the pool entry alone completes the name, with nothing to take from the stack.
// findProperty and findDef need this before they search, and setProperty before it asks for the
// declaring type.
[[nodiscard]] bool isPlainName(const Multiname& name) {
    return !name.isRuntimeName() && !name.isRuntimeNamespace() && !name.isAttribute() && name.name() != nullptr &&
           (name.hasNamespaceSet() ? name.namespaceSet() != nullptr : name.singleNamespace() != nullptr);
}

// Whether an access of a getter or setter of the receiver's declared class is reported as a call
// of the accessor by its dispatch slot: not for an interface (whose slots are not its
// implementers') nor for a run-time qualified name (whose parts lie above the receiver).
[[nodiscard]] bool isDispatchedAccessor(const MethodInfo* accessor, const Traits* type, int32_t parts) {
    // An accessor comes from a binding, and a binding is found only on a non-null type, so testing
    // the accessor first also covers the use of type.
    return accessor != nullptr && !type->isInterface() && parts == 0;
}

}  // namespace

// Index 0 is refused as well as an index past the table, so the name is parsed only from an
// existing entry.
void Verifier::readName(uint32_t index, Multiname& out) {
    checkPoolIndex(index, pool_->multinameCount());
    pool_->parseMultiname(out, index);
}

// Common start of the instructions that name a property and carry arguments. From the bottom the
// stack holds the receiver, the run-time namespace, the run-time local name and the arguments. The
// returned count of run-time parts puts the receiver at depth argc + parts: two arguments and a
// run-time namespace put it at depth 3.
int32_t Verifier::readCallName(const DecodedInstruction& instruction, Multiname& name) {
    readName(instruction.operand1, name);
    const uint32_t argc = instruction.operand2;
    // The count is clamped before the cast, because an operand above INT32_MAX would otherwise
    // become a negative depth.
    const int32_t parts = checkRuntimeName(name, static_cast<int32_t>(std::min<uint32_t>(argc, INT32_MAX)));
    // The sum is made in 64 bits, so a huge argument count is reported as an underflow and does
    // not wrap to a small number.
    checkStack(int64_t{argc} + 1 + parts, 1);
    refuseAttributeName(instruction, name);
    return parts;
}

// Used where an attribute name is not a legal operand: calls and constructions by name, and the
// super accesses. The error carries the mnemonic, so one helper serves them all.
void Verifier::refuseAttributeName(const DecodedInstruction& instruction, const Multiname& name) {
    if (name.isAttribute()) {
        verifyFailed(ErrorId::IllegalOpcodeMultiname, core_->newStringLatin1(instruction.info().mnemonic),
                     name.name());
    }
}

// Counts the run-time parts of a name and checks their types without popping them. The parameter
// above is the number of fixed values lying on top of them: 0 for a read, 1 for the value of a
// store, argc for a call. A stack too short for the parts is not reported here, so callers must
// hand the count to checkStack before they use the operands.
int32_t Verifier::checkRuntimeName(const Multiname& name, int32_t above) {
    int32_t parts = 0;
    // The run-time local name lies on top (under the fixed values), then the run-time namespace.
    if (name.isRuntimeName()) {
        // A run-time name with a namespace set may have any type, which is what lets a number
        // serve as an index. Without a set it must be a String.
        if (state_->stackDepth > above + parts && !name.hasNamespaceSet()) {
            requireType(state_->peek(above + parts), stringType());
        }
        ++parts;
    }
    if (name.isRuntimeNamespace()) {
        // When both parts are present the namespace lies one deeper than the name: with above 1
        // the name is at depth 1 and the namespace at depth 2.
        if (state_->stackDepth > above + parts) {
            requireType(state_->peek(above + parts), builtin(static_cast<int>(BuiltinType::kNamespace)));
        }
        ++parts;
    }
    return parts;
}

// Resolves a type on its first use, so that slot types and bindings are read from a resolved type.
// Null stands for `*` and passes through.
Traits* Verifier::resolved(Traits* type) {
    if (type != nullptr && !type->isResolved()) type->resolveSignatures(&environment_.errors());
    return type;
}

// The lookup is virtual, so a derived environment can give its own answer; the type is resolved
// before either one sees it.
Binding Verifier::bindingOf(Traits* type, const Multiname& name) {
    return environment_.getBindingFromTraits(resolved(type), name);
}

Traits* Verifier::typeName(uint32_t index) {
    // Index 0 means `*` and has to be caught here, because checkPoolIndex refuses it.
    if (index == 0) return nullptr;
    checkPoolIndex(index, pool_->multinameCount());
    return resolved(pool_->resolveTypeName(index, &environment_.errors()));
}

// Serves both GetProperty and GetLex, which have already read the name and checked the stack. It
// tries a slot, then a getter, then a read by name, and each way replaces the object and the
// run-time parts with one value.
void Verifier::getProperty(const DecodedInstruction& instruction, const Multiname& name, int32_t parts) {
    const int32_t objectIndex = state_->stackIndex(parts);
    Traits* type = resolved(state_->value(objectIndex).type);
    // A null type or a name with run-time parts gives no binding, so the slot and getter branches
    // can use type without testing it.
    const Binding binding = bindingOf(type, name);
    Traits* result = type != nullptr ? type->readTypeOfBinding(binding) : nullptr;
    // The null check has to reach the writer ahead of the access it guards, whichever branch
    // writes that access.
    nullCheck(objectIndex);
    bool notNull = Traits::isValueType(result);
    if (isSlotBinding(binding)) {
        // The global class objects Math and Number are never null.
        if (type->pool() == objectType()->pool() && name.name() != nullptr) {
            // These are pointer comparisons against the interned strings, not comparisons of text.
            notNull = notNull || name.name() == core_->internStringLatin1("Math") ||
                      name.name() == core_->internStringLatin1("Number");
        }
        writer_->writeOp1(*state_, pc_, Opcode::GetSlot, bindingIndex(binding), result);
    } else if (hasGetter(binding)) {
        MethodInfo* getter = type->getTraitsBindings()->method(getterIndex(binding));
        if (getter != nullptr) {
            // The receiver is the object; a getter takes no arguments.
            checkArguments(getter, 0);
            // Read only after checkArguments, which resolves the getter's signature on the way.
            result = getter->getSignature()->returnType();
            notNull = Traits::isValueType(result);
        }
        if (isDispatchedAccessor(getter, type, parts)) {
            writer_->writeMethodCall(*state_, pc_, Opcode::CallMethod, getter, getterIndex(binding), 0, result);
        } else {
            // The access stays generic, but the getter's return type is still known and is
            // reported with it.
            writer_->writeOp1(*state_, pc_, Opcode::GetProperty, instruction.operand1, result);
        }
    } else {
        // Typed vectors indexed by a number give their element type: a Vector.<C> holds only values of
        // C and null, and an index that names no element throws (a RangeError, or a missing property
        // for NaN), so the read gives C or null.
        if (type != nullptr && name.isRuntimeName() && !name.isAttribute() && parts > 0) {
            // Nothing lies above the name in a read, so the run-time name, here the index, is the
            // top value.
            Traits* index = state_->peek(0).type;
            if (isNumeric(index)) {
                if (type->isBuiltin(BuiltinType::kVectorInt)) result = intType();
                if (type->isBuiltin(BuiltinType::kVectorUint)) result = uintType();
                if (type->isBuiltin(BuiltinType::kVectorDouble)) result = numberType();
                if (isObjectVectorInstance(type)) result = type->typeParameter();
                // Computed again because the element type has replaced the result: an int index
                // into a vector of int gives an int that is not null, while an object vector's
                // element may be null.
                notNull = Traits::isValueType(result);
            }
        }
        writer_->writeOp1(*state_, pc_, Opcode::GetProperty, instruction.operand1, result);
    }
    state_->pop(1 + parts);
    state_->push(result, notNull);
}

// From the bottom the stack holds the object, the run-time name parts and the value. The store
// becomes a setter call, a slot store or a store by name. Where the declared type is known, the
// value is coerced to it before the store is written.
void Verifier::setProperty(const DecodedInstruction& instruction) {
    Multiname name;
    readName(instruction.operand1, name);
    const int32_t parts = checkRuntimeName(name, 1);
    checkStack(2 + parts, 0);
    const int32_t objectIndex = state_->stackIndex(1 + parts);
    Traits* type = resolved(state_->value(objectIndex).type);
    Binding binding = kNoBinding;
    Traits* declarer = type;
    // An InitProperty has to know which type in the chain declares the name, since the right to
    // write a constant depends on it. Other stores and names with a namespace set take the usual
    // lookup, and declarer then stays the receiver's type.
    if (instruction.opcode == Opcode::InitProperty && type != nullptr && isPlainName(name) && !name.hasNamespaceSet()) {
        binding = type->getTraitsBindings()->findWithDeclarer(name, declarer);
    } else {
        binding = bindingOf(type, name);
    }
    nullCheck(objectIndex);
    const BindingKind kind = bindingKind(binding);
    // A constant can be written as a slot only by InitProperty inside the initialiser of the type
    // held in declarer. If a subclass initialiser does this to a constant its base declares under
    // a single namespace, declarer is the base and the store stays generic.
    const bool writableSlot =
        kind == BindingKind::kVar ||
        (kind == BindingKind::kConst && instruction.opcode == Opcode::InitProperty && declarer != nullptr &&
         declarer->init() == method_);
    if (hasSetter(binding)) {
        MethodInfo* setter = type->getTraitsBindings()->method(setterIndex(binding));
        if (setter != nullptr) {
            // Setters do not go through checkArguments, so the signature must be resolved here
            // before its parameters are read.
            setter->resolveSignature(&environment_.errors());
            ResolvedSignature* signature = setter->getSignature();
            // Parameter 0 is the receiver, so the stored value is parameter 1. A setter declared
            // without parameters leaves the value as it is.
            if (signature->paramCount() >= 1) coerceTop(0, signature->paramType(1));
        }
        if (isDispatchedAccessor(setter, type, parts)) {
            writer_->writeMethodCall(*state_, pc_, Opcode::CallMethod, setter, setterIndex(binding), 1, nullptr);
        } else {
            writer_->writeOp1(*state_, pc_, instruction.opcode, instruction.operand1, nullptr);
        }
    } else if (writableSlot) {
        Traits* slot = type->getTraitsBindings()->slotType(bindingIndex(binding));
        coerceTop(0, slot);
        writer_->writeOp1(*state_, pc_, Opcode::SetSlot, bindingIndex(binding), slot);
    } else {
        // The value is on top in a store, so the index lies at depth 1 and not at 0 as in
        // getProperty.
        if (type != nullptr && name.isRuntimeName() && !name.isAttribute() && isNumeric(state_->peek(1).type)) {
            if (type->isBuiltin(BuiltinType::kVectorInt)) coerceTop(0, intType());
            if (type->isBuiltin(BuiltinType::kVectorUint)) coerceTop(0, uintType());
            if (type->isBuiltin(BuiltinType::kVectorDouble)) coerceTop(0, numberType());
        }
        // A name without a setter or writable slot also ends here, for instance a constant outside
        // its initialiser, and is left to the instruction at run time.
        writer_->writeOp1(*state_, pc_, instruction.opcode, instruction.operand1, nullptr);
    }
    state_->pop(2 + parts);
}

// Answers without failing, so that tryEarlyCall can fall back to a late-bound call. It also
// resolves the signature, which checkArguments counts on when it reads it afterwards. With one
// required and three declared parameters, 1 to 3 arguments pass, and 4 pass only if the callee
// accepts extra ones.
bool Verifier::argumentCountAcceptable(MethodInfo* callee, uint32_t argc) {
    callee->resolveSignature(&environment_.errors());
    ResolvedSignature* signature = callee->getSignature();
    if (static_cast<int64_t>(argc) < signature->requiredCount()) return false;
    return static_cast<int64_t>(argc) <= signature->paramCount() || signature->acceptsExtraArguments();
}

// Fails verification on a bad count, then coerces the operands in place. It pops nothing, so the
// caller still finds the receiver under argc values when it writes the call.
void Verifier::checkArguments(MethodInfo* callee, uint32_t argc) {
    if (!argumentCountAcceptable(callee, argc)) {
        verifyFailed(ErrorId::WrongArgumentCount, methodName(callee), number(callee->getSignature()->requiredCount()),
                     number(argc));
    }
    ResolvedSignature* signature = callee->getSignature();
    // Arguments to their declared types (`*` beyond them), the receiver to the receiver type.
    for (uint32_t i = 1; i <= argc; ++i) {
        // The last argument is on top: with three arguments, parameter 1 is at depth 2 and
        // parameter 3 at depth 0.
        const int32_t depth = static_cast<int32_t>(argc - i);
        Traits* type = static_cast<int64_t>(i) <= signature->paramCount() ? signature->paramType(static_cast<int32_t>(i))
                                                                         : nullptr;
        coerceTop(depth, type);
    }
    // The receiver must lie directly under the arguments. That holds for bound callees, because a
    // name with run-time parts finds no binding.
    coerceTop(static_cast<int32_t>(argc), signature->paramType(0));
}

// Tries an early-bound method call, then a conversion, then the late-bound forms. The two attempts
// return false before they write or change any operand, so the next one starts from the same
// stack; when they return true they have popped the operands and pushed any result themselves.
void Verifier::callProperty(const DecodedInstruction& instruction) {
    Multiname name;
    const int32_t parts = readCallName(instruction, name);
    const uint32_t argc = instruction.operand2;
    const int32_t receiverIndex = state_->stackIndex(static_cast<int32_t>(argc) + parts);
    Traits* type = resolved(state_->value(receiverIndex).type);
    const Binding binding = bindingOf(type, name);
    nullCheck(receiverIndex);
    if (tryEarlyCall(instruction, type, binding)) return;
    if (tryConversionCall(instruction, type, binding)) return;
    // Late bound: the value of a slot, or a property found by name.
    if (isSlotBinding(binding) && parts == 0 && instruction.opcode != Opcode::CallPropLex) {
        writer_->writeSlotCall(*state_, pc_, instruction.opcode, bindingIndex(binding), argc);
    }
    writer_->writeOp2(*state_, pc_, instruction.opcode, instruction.operand1, argc, nullptr);
    state_->pop(static_cast<int32_t>(argc) + 1 + parts);
    // A late-bound result has no known type and may be null; the void form pushes nothing.
    if (instruction.opcode != Opcode::CallPropVoid) state_->push(nullptr, false);
}

// A wrong argument count is no verification failure here: it returns false and the call stays late
// bound. callSuper and callStatic differ, as they go straight to checkArguments and fail.
bool Verifier::tryEarlyCall(const DecodedInstruction& instruction, Traits* type, Binding binding) {
    if (bindingKind(binding) != BindingKind::kMethod) return false;
    MethodInfo* callee = type->getTraitsBindings()->method(bindingIndex(binding));
    const uint32_t argc = instruction.operand2;
    if (callee == nullptr || !argumentCountAcceptable(callee, argc)) return false;
    checkArguments(callee, argc);
    Traits* result = callee->getSignature()->returnType();
    if (type->isInterface()) {
        // The slot of an interface method means nothing for the class that implements it, so the
        // original opcode is kept and 0 is passed as the slot.
        writer_->writeMethodCall(*state_, pc_, instruction.opcode, callee, 0, argc, result);
    } else {
        writer_->writeMethodCall(*state_, pc_, Opcode::CallMethod, callee, bindingIndex(binding), argc, result);
    }
    // One receiver and the arguments are all there is to remove, since a bound name has no
    // run-time parts.
    state_->pop(static_cast<int32_t>(argc) + 1);
    if (instruction.opcode == Opcode::CallPropVoid) {
        // The call was written as one with a result, so the void form writes a Pop to discard it.
        // The state never received that result and needs no pop of its own.
        writer_->writeOp(*state_, pc_, Opcode::Pop, nullptr);
    } else {
        pushResult(result);
    }
    return true;
}

// Treats a call of a class held in a slot, with exactly one argument, as a conversion of that
// argument. For a slot that holds the int class, a call with x becomes ConvertI on x with result
// type int.
bool Verifier::tryConversionCall(const DecodedInstruction& instruction, Traits* type, Binding binding) {
    if (!isSlotBinding(binding) || instruction.operand2 != 1) return false;
    Traits* classType = type->getTraitsBindings()->slotType(bindingIndex(binding));
    Traits* instance = classType != nullptr ? classType->instanceTraits() : nullptr;
    if (instance == nullptr) return false;
    // Coerce doubles as the mark for no builtin match; a class that passes the test below is then
    // really written with it.
    Opcode conversion = Opcode::Coerce;
    // Coercing to a user class lets null through, so the argument's own flag is kept for that
    // case.
    bool notNull = state_->peek().notNull;
    if (instance == intType()) conversion = Opcode::ConvertI;
    if (instance == uintType()) conversion = Opcode::ConvertU;
    if (instance == numberType()) conversion = Opcode::ConvertD;
    if (instance == booleanType()) conversion = Opcode::ConvertB;
    if (instance == stringType()) conversion = Opcode::ConvertS;
    if (conversion == Opcode::Coerce) {
        // A user class called as a function converts, unless it makes its own instances.
        if (classType->base() != loader_.classTraits() || instance->createInstance() != nullptr) return false;
    } else {
        // The five builtin conversions give a value even for null, so their result needs no later
        // null check.
        notNull = true;
    }
    writer_->writeOp(*state_, pc_, conversion, instance);
    state_->peek() = VerifierValue{instance, notNull, false};
    if (instruction.opcode == Opcode::CallPropVoid) {
        // The converted argument and the receiver under it are both still on the stack, hence two
        // pops.
        writer_->writeOp(*state_, pc_, Opcode::Pop, nullptr);
        writer_->writeOp(*state_, pc_, Opcode::Pop, nullptr);
        state_->pop(2);
    } else {
        // The nip removes the receiver from under the converted value. The state has no such step,
        // so it pops both and pushes the saved value back.
        writer_->writeNip(*state_, pc_, 1);
        const VerifierValue converted = state_->peek();
        state_->pop(2);
        state_->push(converted);
    }
    return true;
}

// The base is taken from the type that declares the method, not from the receiver's static type. A
// method without a declaring type, or one whose type has no base, cannot use super and fails here.
Traits* Verifier::superType() {
    Traits* declarer = method_->declaringTraits();
    Traits* base = declarer != nullptr ? declarer->base() : nullptr;
    if (base == nullptr) verifyFailed(ErrorId::IllegalSuperCall, methodName(method_));
    return resolved(base);
}

// The name is looked up on the base type. A method found there must accept the argument count or
// verification fails; a name that binds to anything else stays late bound with a result of `*`.
void Verifier::callSuper(const DecodedInstruction& instruction) {
    Multiname name;
    const int32_t parts = readCallName(instruction, name);
    const uint32_t argc = instruction.operand2;
    Traits* base = superType();
    const int32_t receiverIndex = state_->stackIndex(static_cast<int32_t>(argc) + parts);
    // The receiver has to be of the base type, because the binding found below is a dispatch slot
    // of that type.
    coerceTo(receiverIndex, base);
    const Binding binding = bindingOf(base, name);
    Traits* result = nullptr;
    MethodInfo* callee = nullptr;
    if (bindingKind(binding) == BindingKind::kMethod) {
        callee = base->getTraitsBindings()->method(bindingIndex(binding));
        if (callee == nullptr) verifyFailed(ErrorId::CorruptBlock);
        checkArguments(callee, argc);
        result = callee->getSignature()->returnType();
    }
    nullCheck(receiverIndex);
    if (callee != nullptr && parts == 0) {
        writer_->writeMethodCall(*state_, pc_, instruction.opcode, callee, bindingIndex(binding), argc, result);
    }
    writer_->writeOp2(*state_, pc_, instruction.opcode, instruction.operand1, argc, result);
    state_->pop(static_cast<int32_t>(argc) + 1 + parts);
    // This is the only difference in the state between the two forms: the void one leaves no
    // value.
    if (instruction.opcode == Opcode::CallSuper) pushResult(result);
}

// Handles reading and storing through super. A store has its value on top, so the name parts start
// one deeper and the receiver lies at depth 1 + parts and not at depth parts.
void Verifier::superAccess(const DecodedInstruction& instruction) {
    Multiname name;
    readName(instruction.operand1, name);
    const bool isGet = instruction.opcode == Opcode::GetSuper;
    const int32_t parts = checkRuntimeName(name, isGet ? 0 : 1);
    checkStack((isGet ? 1 : 2) + parts, isGet ? 1 : 0);
    refuseAttributeName(instruction, name);
    Traits* base = superType();
    const int32_t receiverIndex = state_->stackIndex((isGet ? 0 : 1) + parts);
    coerceTo(receiverIndex, base);
    nullCheck(receiverIndex);
    if (isGet) {
        // The binding serves only to type the result. The instruction itself is still written with
        // its name.
        Traits* result = base->readTypeOfBinding(bindingOf(base, name));
        writer_->writeOp1(*state_, pc_, instruction.opcode, instruction.operand1, result);
        state_->pop(1 + parts);
        pushResult(result);
    } else {
        writer_->writeOp1(*state_, pc_, instruction.opcode, instruction.operand1, nullptr);
        state_->pop(2 + parts);
    }
}

// There is no name here, so operand1 is the argument count and the receiver lies directly under
// the arguments.
void Verifier::constructSuper(const DecodedInstruction& instruction) {
    const uint32_t argc = instruction.operand1;
    checkStack(int64_t{argc} + 1, 0);
    Traits* base = superType();
    const int32_t receiverIndex = state_->stackIndex(static_cast<int32_t>(argc));
    coerceTo(receiverIndex, base);
    // A base type without an initialiser has no signature to check against, and the arguments keep
    // the types they have.
    if (MethodInfo* init = base->init()) checkArguments(init, argc);
    nullCheck(receiverIndex);
    writer_->writeOp1(*state_, pc_, instruction.opcode, argc, nullptr);
    state_->pop(static_cast<int32_t>(argc) + 1);
}

// Derives the result type from the class object the property holds. If the binding's type has
// instance traits, the result is that instance type; otherwise it is `*`.
void Verifier::constructProp(const DecodedInstruction& instruction) {
    Multiname name;
    const int32_t parts = readCallName(instruction, name);
    const uint32_t argc = instruction.operand2;
    Traits* type = resolved(state_->peek(static_cast<int32_t>(argc) + parts).type);
    const Binding binding = bindingOf(type, name);
    // Without a type for the receiver nothing is known of the property, so both the class and its
    // instances remain `*`.
    Traits* classType = type != nullptr ? type->readTypeOfBinding(binding) : nullptr;
    Traits* result = classType != nullptr ? classType->instanceTraits() : nullptr;
    if (result != nullptr && parts == 0 && isSlotBinding(binding)) {
        writer_->writeConstruct(*state_, pc_, classType, bindingIndex(binding), argc);
    }
    writer_->writeOp2(*state_, pc_, instruction.opcode, instruction.operand1, argc, result);
    state_->pop(static_cast<int32_t>(argc) + 1 + parts);
    state_->push(result, result != nullptr);
}

// Each path ends in a failure, and the checks only choose the error: a zero id, a short stack, a
// receiver of known type, or one of type `*`.
void Verifier::callMethod(const DecodedInstruction& instruction) {
    // Only the verifier makes early-bound method calls; a block may not contain one.
    if (instruction.operand1 == 0) verifyFailed(ErrorId::ZeroDispatchId);
    const uint32_t argc = instruction.operand2;
    checkStack(int64_t{argc} + 1, 1);
    Traits* receiver = state_->peek(static_cast<int32_t>(argc)).type;
    if (receiver != nullptr) verifyFailed(ErrorId::IllegalEarlyBinding, typeNameText(receiver));
    verifyFailed(ErrorId::CorruptBlock);
}

// The callee is named by its method index, where 0 is a valid index, so checkPoolIndex does not
// fit. The bound is tested before the environment is asked and before the method is fetched.
void Verifier::callStatic(const DecodedInstruction& instruction) {
    const uint32_t index = instruction.operand1;
    const uint32_t argc = instruction.operand2;
    checkStack(int64_t{argc} + 1, 1);
    if (index >= pool_->methodCount() || !environment_.hasMethodEnvironment(pool_, index)) {
        verifyFailed(ErrorId::CorruptBlock);
    }
    MethodInfo* callee = pool_->getMethod(index);
    callee->resolveSignature(&environment_.errors());
    // The callee must belong to a type, which gives the receiver its meaning; the error names both
    // the callee and the calling method.
    if (callee->declaringTraits() == nullptr) {
        verifyFailed(ErrorId::UnboundFunctionCall, methodName(callee), methodName(method_));
    }
    nullCheck(state_->stackIndex(static_cast<int32_t>(argc)));
    checkArguments(callee, argc);
    Traits* result = callee->getSignature()->returnType();
    writer_->writeMethodCall(*state_, pc_, Opcode::CallStatic, callee, index, argc, result);
    state_->pop(static_cast<int32_t>(argc) + 1);
    pushResult(result);
}

// Pushes the object on which a name is to be found, bound as early as the scopes allow. The search
// runs from the innermost scope outwards and must stop at a with scope, whose properties are not
// known in advance. The opcode is a separate parameter because GetLex comes here with its own
// instruction but needs FindPropStrict.
void Verifier::findProperty(const DecodedInstruction& instruction, Opcode opcode) {
    const int32_t outerSize = declaringScope_ != nullptr ? declaringScope_->size() : 0;
    if (state_->scopeDepth + outerSize == 0) verifyFailed(ErrorId::FindPropertyWithEmptyScope);
    Multiname name;
    readName(instruction.operand1, name);
    const int32_t parts = checkRuntimeName(name, 0);
    checkStack(parts, 1);
    // Leaves the whole search to run time: some Object that is not null. Only this way has
    // run-time parts to pop, because the steps below are reached by plain names alone.
    const auto generic = [&]() {
        writer_->writeOp1(*state_, pc_, opcode, instruction.operand1, objectType());
        state_->pop(parts);
        state_->push(objectType(), true);
    };
    if (!isPlainName(name)) return generic();
    // 1. The method's own scopes, innermost first.
    const int32_t lowest = declaringScope_ != nullptr ? 0 : 1;
    // Without a declaring scope, position 0 is the global object. The loop leaves it out, and its
    // names are found through the script in step 3.
    for (int32_t i = state_->scopeDepth - 1; i >= lowest; --i) {
        const VerifierValue scope = state_->scopeValue(i);
        if (scope.isWith) return generic();
        if (bindingOf(scope.type, name) != kNoBinding) {
            writer_->writeOp1(*state_, pc_, Opcode::GetScopeObject, static_cast<uint32_t>(i), scope.type);
            // The flag is copied from the scope entry and not assumed, unlike for the outer scopes
            // below.
            state_->push(scope.type, scope.notNull);
            return;
        }
    }
    // 2. The declared outer scopes, innermost first.
    for (int32_t i = outerSize - 1; i >= 1; --i) {
        // Position 0 is again the global object, so the loop ends at 1. A with scope here stops
        // the search just as one of the method's own does.
        if (declaringScope_->isWith(i)) return generic();
        Traits* type = declaringScope_->type(i);
        if (bindingOf(type, name) != kNoBinding) {
            writer_->writeOp1(*state_, pc_, Opcode::GetOuterScope, static_cast<uint32_t>(i), type);
            state_->push(type, true);
            return;
        }
    }
    // 3. The script that defines the name.
    MethodInfo* script = environment_.findScriptDefinition(pool_, name);
    // The marker must be tested before the pointer is used. With no script or several, the search
    // is left to run time but can start at the global object, as the scopes above have been ruled
    // out. The strict form stays strict.
    if (script == nullptr || script == VerifierEnvironment::kAmbiguousScript) {
        const Opcode global = opcode == Opcode::FindPropStrict ? Opcode::FindPropGlobalStrict : Opcode::FindPropGlobal;
        writer_->writeOp1(*state_, pc_, global, instruction.operand1, objectType());
        state_->push(objectType(), true);
        return;
    }
    Traits* scriptTraits = script->declaringTraits();
    if (scriptTraits == nullptr) verifyFailed(ErrorId::CorruptBlock);
    // The method being verified is the defining script itself, so its global object is already in
    // scope and no definition lookup is needed. It is outer scope 0 when there is a declaring
    // scope, and the method's own scope 0 otherwise.
    if (script == method_) {
        if (declaringScope_ == nullptr) {
            writer_->writeOp(*state_, pc_, Opcode::GetGlobalScope, scriptTraits);
        } else {
            writer_->writeOp1(*state_, pc_, Opcode::GetOuterScope, 0, scriptTraits);
        }
    } else {
        writer_->writeOp1(*state_, pc_, Opcode::FindDef, instruction.operand1, scriptTraits);
    }
    state_->push(scriptTraits, true);
}

// An unknown or ambiguous definition is no verification failure; the instruction is still written,
// with Object as its result type.
void Verifier::findDef(const DecodedInstruction& instruction) {
    checkStack(0, 1);
    Multiname name;
    readName(instruction.operand1, name);
    if (!isPlainName(name)) {
        verifyFailed(ErrorId::IllegalOpcodeMultiname, core_->newStringLatin1("finddef"), name.name());
    }
    MethodInfo* script = environment_.findScriptDefinition(pool_, name);
    Traits* result = objectType();
    if (script != nullptr && script != VerifierEnvironment::kAmbiguousScript) {
        result = script->declaringTraits();
        if (result == nullptr) verifyFailed(ErrorId::CorruptBlock);
    }
    writer_->writeOp1(*state_, pc_, Opcode::FindDef, instruction.operand1, result);
    state_->push(result, true);
}

// Slot numbers in the bytecode mean something only if this block laid out the slots itself. A
// class of this block whose base comes from another block passes when that base has no slots and
// is refused when it has two. A null type is refused too, which lets callers use the type
// afterwards.
void Verifier::checkEarlyBinding(Traits* type) {
    bool legal = type != nullptr && type->pool() == pool_;
    // Every ancestor that owns slots must number them from this block too.
    for (Traits* t = type; legal && t != nullptr; t = t->base()) {
        if (t->pool() != pool_ && resolved(t)->getTraitsBindings()->slotCount() > 0) legal = false;
    }
    if (!legal) verifyFailed(ErrorId::IllegalEarlyBinding, typeNameText(type));
}

// Slot ids in the bytecode start at 1 while the bindings count from 0: id 3 reads index 2, and a
// type with three slots accepts ids 1 to 3.
Traits* Verifier::slotType(Traits* type, uint32_t slotId) {
    TraitsBindings* bindings = resolved(type)->getTraitsBindings();
    const uint32_t index = slotId - 1;
    // Id 0 is tested by itself, because subtracting 1 wraps it to the largest index.
    if (slotId == 0 || index >= bindings->slotCount()) {
        verifyFailed(ErrorId::SlotExceedsCount, number(slotId), number(bindings->slotCount()), typeNameText(type));
    }
    return bindings->slotType(index);
}

// The global object is outer scope 0, or the method's own scope 0 when there are no outer scopes.
// Callers must have checked that there is room for one more value.
void Verifier::pushGlobalScope(uint32_t pc) {
    Traits* type = nullptr;
    bool notNull = true;
    if (declaringScope_ == nullptr || declaringScope_->size() == 0) {
        if (state_->scopeDepth == 0) verifyFailed(ErrorId::GetScopeObjectOutOfBounds, number(0));
        type = state_->scopeValue(0).type;
        notNull = state_->scopeValue(0).notNull;
    } else {
        type = declaringScope_->type(0);
    }
    writer_->writeOp(*state_, pc, Opcode::GetGlobalScope, type);
    state_->push(type, notNull);
}

// The forms share one order: checkEarlyBinding must come before slotType, since it is what turns
// away a type of `*`. The object form of a store coerces the value first and null checks the
// object last.
void Verifier::slotAccess(const DecodedInstruction& instruction) {
    const uint32_t slotId = instruction.operand1;
    switch (instruction.opcode) {
        case Opcode::GetSlot: {
            checkStack(1, 1);
            Traits* type = state_->peek().type;
            checkEarlyBinding(type);
            Traits* slot = slotType(type, slotId);
            nullCheck(state_->stackIndex(0));
            // The writer gets the zero-based index, the same numbering that getProperty passes
            // from a binding.
            writer_->writeOp1(*state_, pc_, Opcode::GetSlot, slotId - 1, slot);
            state_->pop();
            pushResult(slot);
            return;
        }
        case Opcode::SetSlot: {
            checkStack(2, 0);
            Traits* type = state_->peek(1).type;
            checkEarlyBinding(type);
            Traits* slot = slotType(type, slotId);
            coerceTop(0, slot);
            nullCheck(state_->stackIndex(1));
            writer_->writeOp1(*state_, pc_, Opcode::SetSlot, slotId - 1, slot);
            state_->pop(2);
            return;
        }
        case Opcode::GetGlobalSlot: {
            checkStack(0, 1);
            // The global object is really pushed and then replaced by the slot's value, so the
            // writer sees the load of the object followed by the slot read. The net effect is the
            // one value that checkStack allowed for.
            pushGlobalScope(pc_);
            Traits* type = state_->peek().type;
            checkEarlyBinding(type);
            Traits* slot = slotType(type, slotId);
            writer_->writeOp1(*state_, pc_, Opcode::GetGlobalSlot, slotId - 1, slot);
            state_->pop();
            pushResult(slot);
            return;
        }
        default: {
            // The store to a global slot pushes no object, so the type of the global is looked up
            // here by the same choice as in pushGlobalScope.
            checkStack(1, 0);
            Traits* global = nullptr;
            if (declaringScope_ != nullptr && declaringScope_->size() > 0) {
                global = declaringScope_->type(0);
            } else if (state_->scopeDepth > 0) {
                global = state_->scopeValue(0).type;
            } else {
                verifyFailed(ErrorId::NoGlobalScope);
            }
            checkEarlyBinding(global);
            Traits* slot = slotType(global, slotId);
            coerceTop(0, slot);
            writer_->writeOp1(*state_, pc_, Opcode::SetGlobalSlot, slotId - 1, slot);
            state_->pop();
            return;
        }
    }
}

}  // namespace vexcore
