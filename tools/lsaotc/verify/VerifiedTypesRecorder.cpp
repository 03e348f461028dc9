#include "tools/lsaotc/verify/VerifiedTypesRecorder.h"

#include <bit>
#include <optional>
#include <vector>
#include <utility>

#include "builtin_glue.h"
#include "vm/core/BlockNativeTables.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/AotValue.h"
#include "vm/runtime/Verifier.h"
#include "vm/runtime/VerifierState.h"

namespace lsaotc {

namespace {

using vexcore::BuiltinType;

[[nodiscard]] TypedForm formOf(const vexcore::Traits* type) {
    if (type == nullptr) return TypedForm::Atom;
    switch (type->builtinType()) {
        case BuiltinType::kInt: return TypedForm::Int;
        case BuiltinType::kUint: return TypedForm::Uint;
        case BuiltinType::kNumber: return TypedForm::Number;
        case BuiltinType::kBoolean: return TypedForm::Boolean;
        default: return TypedForm::Atom;
    }
}

[[nodiscard]] TextKind textKindOf(const vexcore::Traits* type) {
    if (type == nullptr) return TextKind::None;
    switch (type->builtinType()) {
        case BuiltinType::kString: return TextKind::String;
        case BuiltinType::kInt: return TextKind::Int;
        case BuiltinType::kUint: return TextKind::Uint;
        case BuiltinType::kNumber: return TextKind::Number;
        case BuiltinType::kBoolean: return TextKind::Boolean;
        default: return TextKind::None;
    }
}

[[nodiscard]] TypedForm storageForm(vexcore::SlotStorage storage) {
    switch (storage) {
        case vexcore::SlotStorage::kInt: return TypedForm::Int;
        case vexcore::SlotStorage::kUint: return TypedForm::Uint;
        case vexcore::SlotStorage::kNumber: return TypedForm::Number;
        case vexcore::SlotStorage::kBoolean: return TypedForm::Boolean;
        default: return TypedForm::Atom;
    }
}

// The pointer kind of a String, Namespace or class-typed parameter (its word an untagged pointer), else 0.
[[nodiscard]] uint8_t pointerKindOf(const vexcore::Traits* type) {
    const vexcore::AotValueKind kind = vexcore::AotValue::kindOf(type);
    const bool pointer = kind == vexcore::AotValueKind::kString || kind == vexcore::AotValueKind::kNamespace ||
                         kind == vexcore::AotValueKind::kObject;
    return pointer ? static_cast<uint8_t>(kind) : 0;
}

// A parameter's declared default as the callee's native form takes it (BoundCall::defaults): numbers
// and Booleans for native parameters, null for pointer parameters, and for `*` and Object the values
// whose Atom holds no pointer. Nothing for any other default (a string, a double Atom).
[[nodiscard]] std::optional<uint64_t> defaultArgumentWord(vexcore::VmCore& core, vexcore::Atom value,
                                                          const vexcore::Traits* type) {
    switch (formOf(type)) {
        case TypedForm::Number: return std::bit_cast<uint64_t>(core.atomToNumber(value));
        case TypedForm::Int: return static_cast<uint32_t>(core.atomToInt32(value));
        case TypedForm::Uint: return core.toUInt32(value);
        case TypedForm::Boolean: return vexcore::VmCore::atomToBoolean(value) ? 1 : 0;
        case TypedForm::Atom: break;
    }
    if (pointerKindOf(type) != 0) return vexcore::isNullOrUndefinedAtom(value) ? std::optional<uint64_t>(0) : std::nullopt;
    const bool immediate = vexcore::isNullOrUndefinedAtom(value) || value == vexcore::kTrueAtom ||
                           value == vexcore::kFalseAtom || vexcore::isIntegerAtom(value);
    return immediate ? std::optional<uint64_t>(value) : std::nullopt;
}

// The offsets of the slots whose initial values a type's slot template stores (vexcore::SlotTemplate):
// the values its slot initialiser visits.
[[nodiscard]] std::vector<uint32_t> slotDefaultOffsets(vexcore::Traits* type) {
    class Offsets final : public vexcore::Traits::SlotDefaultVisitor {
    public:
        explicit Offsets(const vexcore::TraitsBindings* bindings) : bindings_(bindings) {}
        void visit(vexcore::Atom, uint32_t slotIndex, vexcore::Traits*) override {
            offsets.push_back(bindings_->slotOffset(slotIndex));
        }
        std::vector<uint32_t> offsets;

    private:
        const vexcore::TraitsBindings* bindings_;
    };
    vexcore::TraitsBindings* bindings = type->getTraitsBindings();
    Offsets visitor(bindings);
    type->visitSlotDefaults(visitor, nullptr, bindings);
    return std::move(visitor.offsets);
}

// The AotValueKind code of a String, Namespace or class-typed parameter whose argument (of static
// type argument) is proven of that type or null, so that its untagged pointer is the parameter's
// native form without a coercion; else 0.
[[nodiscard]] uint8_t provenPointerKind(vexcore::Traits* parameter, vexcore::Traits* argument) {
    if (parameter == nullptr || argument == nullptr) return 0;
    const vexcore::AotValueKind kind = vexcore::AotValue::kindOf(parameter);
    if (kind != vexcore::AotValueKind::kString && kind != vexcore::AotValueKind::kNamespace &&
        kind != vexcore::AotValueKind::kObject) {
        return 0;
    }
    if (argument->builtinType() != BuiltinType::kNull && !vexcore::Traits::isSubtypeOf(argument, parameter)) return 0;
    return static_cast<uint8_t>(kind);
}

// A constant's value in a native form, as the double that holds it exactly.
[[nodiscard]] double nativeValueOf(vexcore::VmCore& core, vexcore::Atom value, TypedForm form) {
    switch (form) {
        case TypedForm::Int: return core.atomToInt32(value);
        case TypedForm::Uint: return core.toUInt32(value);
        case TypedForm::Boolean: return vexcore::VmCore::atomToBoolean(value) ? 1 : 0;
        default: return core.atomToNumber(value);
    }
}

[[nodiscard]] ElementKind elementKindOf(const vexcore::Traits* object) {
    if (object == nullptr) return ElementKind::None;
    switch (object->builtinType()) {
        case BuiltinType::kArray: return ElementKind::Array;
        case BuiltinType::kVectorInt: return ElementKind::IntVector;
        case BuiltinType::kVectorUint: return ElementKind::UintVector;
        case BuiltinType::kVectorDouble: return ElementKind::DoubleVector;
        case BuiltinType::kVectorObject: return ElementKind::ObjectVector;
        default: break;
    }
    // Vector.<C> extends Vector.<*>, whose elements it keeps.
    const vexcore::Traits* base = object->base();
    return base != nullptr && base->builtinType() == BuiltinType::kVectorObject ? ElementKind::ObjectVector
                                                                                 : ElementKind::None;
}

// Whether an argument of static type `argument` reaches an Object parameter as it is: any typed value
// (never undefined, which the parameter's coercion would make null).
[[nodiscard]] bool passesAsObject(const vexcore::Traits* parameter, const vexcore::Traits* argument) {
    return parameter != nullptr && parameter->builtinType() == BuiltinType::kObject && argument != nullptr &&
           argument->builtinType() != BuiltinType::kVoid;
}

// The fast path of a String method called on a value proven a String with every parameter passed.
[[nodiscard]] StringCall stringCallOf(const vexcore::Traits* receiver, const vexcore::MethodInfo* method,
                                      uint32_t argc) {
    if (receiver == nullptr || receiver->builtinType() != BuiltinType::kString || !method->isNative()) {
        return StringCall::None;
    }
    const uintptr_t handler = method->nativeEntry().handler;
#define LSAOTC_STRING_CALL(kind, glueHandler, arity, fastPath, form) \
    if (handler == reinterpret_cast<uintptr_t>(&vexcore::glueHandler) && argc == (arity)) return StringCall::kind;
#include "tools/lsaotc/translator/StringCalls.def"
#undef LSAOTC_STRING_CALL
    return StringCall::None;
}

// The inline path of a builtin native the call is bound to, passing its every parameter. Unless the
// receiver's declared class is final, compiled code tests at run time that the receiver's class
// still binds the slot to that native.
[[nodiscard]] NativeCall nativeCallOf(const vexcore::MethodInfo* method, uint32_t argc) {
    if (!method->isNative()) return NativeCall::None;
    const uintptr_t handler = method->nativeEntry().handler;
#define LSAOTC_NATIVE_CALL(kind, glueHandler, arity, fastPath, resultForm, parameterForm) \
    if (handler == reinterpret_cast<uintptr_t>(&vexcore::glueHandler) && argc == (arity)) return NativeCall::kind;
#include "vm/format/InlineNativeCalls.def"
#undef LSAOTC_NATIVE_CALL
    return NativeCall::None;
}

// The Math function called on the Math class itself with the given argument types, each a number.
[[nodiscard]] MathCall mathCallOf(const vexcore::Traits* receiver, const vexcore::MethodInfo* method,
                                  const std::vector<vexcore::Traits*>& arguments) {
    if (receiver == nullptr || !method->isNative() || method->declaringTraits() != receiver) return MathCall::None;
    for (const vexcore::Traits* argument : arguments) {
        if (formOf(argument) == TypedForm::Atom || formOf(argument) == TypedForm::Boolean) return MathCall::None;
    }
    const uintptr_t handler = method->nativeEntry().handler;
#define LSAOTC_MATH_CALL(kind, glueHandler, arity, function, resultForm, parameterForm) \
    if (handler == reinterpret_cast<uintptr_t>(&vexcore::glueHandler) && arguments.size() == (arity)) return MathCall::kind;
#include "tools/lsaotc/translator/MathCalls.def"
#undef LSAOTC_MATH_CALL
    return MathCall::None;
}

// Whether a receiver of the declared type runs the methods of that type's dispatch table. Not an int
// or uint value: a Number at run time, dispatched through Number's table, whose slots are not int's
// or uint's.
[[nodiscard]] bool dispatchesThroughOwnTable(const vexcore::Traits* receiver) {
    if (receiver == nullptr) return true;
    const BuiltinType type = receiver->builtinType();
    return type != BuiltinType::kInt && type != BuiltinType::kUint;
}

// A class or interface type of the blocks (not a builtin type): its values are null or script
// objects of that type, never primitives, undefined, XML or XMLList.
[[nodiscard]] bool isOrdinaryType(const vexcore::Traits* type) {
    return type != nullptr && type->builtinTypeCode() == vexcore::Traits::kOrdinaryBuiltinType;
}

[[nodiscard]] bool isNullType(const vexcore::Traits* type) {
    return type != nullptr && type->builtinType() == BuiltinType::kNull;
}

// The type of the Vector class object itself (its values are that object or null).
[[nodiscard]] bool isVectorClassType(const vexcore::Traits* type) {
    return type != nullptr && type->instanceTraits() != nullptr &&
           type->instanceTraits()->builtinType() == BuiltinType::kVector;
}

// A Vector type's identity (VerifiedInstruction::vectorType), 0 for any other type.
[[nodiscard]] std::uintptr_t vectorIdentity(const vexcore::Traits* type) {
    const ElementKind kind = elementKindOf(type);
    return kind != ElementKind::None && kind != ElementKind::Array ? reinterpret_cast<std::uintptr_t>(type) : 0;
}

// A class's own type (its values are that class object or null), or null.
[[nodiscard]] bool isClassOrNull(const vexcore::Traits* type) {
    return isNullType(type) || (type != nullptr && type->instanceTraits() != nullptr);
}

// Whether a value of static type `value` is null or a script object of `type`, a class or interface
// of the blocks: a coercion to `type` leaves it as it is.
[[nodiscard]] bool isOfOrdinaryType(vexcore::Traits* value, vexcore::Traits* type) {
    return isNullType(value) || (isOrdinaryType(value) && vexcore::Traits::isSubtypeOf(value, type));
}

// Whether a value of static type `value` is null or a Vector of the Vector type `type` itself (a
// Vector class is final, so a value of its type is of that class): a coercion to `type` leaves it as
// it is.
[[nodiscard]] bool isOfVectorType(const vexcore::Traits* value, const vexcore::Traits* type) {
    const ElementKind kind = elementKindOf(type);
    return kind != ElementKind::None && kind != ElementKind::Array && (isNullType(value) || value == type);
}

// Whether a value of static type `type` equals null exactly when it is null or undefined: any type
// whose values are never an XMLList (an empty or one-item list has equality rules of its own), so
// every type but Object, XMLList and the untyped.
[[nodiscard]] bool equalsNullByWord(const vexcore::Traits* type) {
    if (type == nullptr) return false;
    const BuiltinType builtin = type->builtinType();
    return isOrdinaryType(type) || (builtin != BuiltinType::kNone && builtin != BuiltinType::kObject &&
                                    builtin != BuiltinType::kXMLList && builtin != BuiltinType::kNull);
}

[[nodiscard]] bool isNullableEquality(vexcore::Opcode opcode) {
    return opcode == vexcore::Opcode::Equals || opcode == vexcore::Opcode::IfEq || opcode == vexcore::Opcode::IfNe;
}

[[nodiscard]] bool isStrictEquality(vexcore::Opcode opcode) {
    return opcode == vexcore::Opcode::StrictEquals || opcode == vexcore::Opcode::IfStrictEq ||
           opcode == vexcore::Opcode::IfStrictNe;
}

// Whether an equality of values of these static types is the identity of their words: each a script
// object of a class or interface of the blocks (never a Number, String, Namespace or XML value, whose
// equalities have rules of their own) or null, and at least one of them an object type.
[[nodiscard]] bool isIdentityEquality(vexcore::Opcode opcode, vexcore::Traits* x, vexcore::Traits* y) {
    if (!isNullableEquality(opcode) && !isStrictEquality(opcode)) return false;
    if (!isOrdinaryType(x) && !isOrdinaryType(y)) return false;
    return (isOrdinaryType(x) || isNullType(x)) && (isOrdinaryType(y) || isNullType(y));
}

// The registers, then the live operand stack (the scope stack stays in Atoms).
[[nodiscard]] FrameForms formsOf(const vexcore::VerifierState& state) {
    FrameForms forms;
    forms.stackDepth = state.stackDepth;
    forms.values.reserve(static_cast<std::size_t>(state.localCount() + state.stackDepth));
    for (int32_t i = 0; i < state.localCount(); ++i) forms.values.push_back(formOf(state.value(i).type));
    for (int32_t i = 0; i < state.stackDepth; ++i) {
        forms.values.push_back(formOf(state.value(state.stackBase() + i).type));
    }
    return forms;
}

}  // namespace

std::int32_t VerifiedTypesRecorder::dependencyOf(const vexcore::PoolObject* pool) const {
    for (std::size_t i = 0; i < dependencyPools_.size(); ++i) {
        if (dependencyPools_[i] == pool) return static_cast<std::int32_t>(i);
    }
    return -1;
}

VerifiedBlock* VerifiedTypesRecorder::recordOf(const vexcore::MethodInfo* method) const {
    if (method->pool() == pool_) return &out_;
    if (dependencies_ == nullptr || method->codeLength() > kCopiedBodyBytes) return nullptr;
    const std::int32_t dependency = dependencyOf(method->pool());
    if (dependency < 0 || static_cast<std::size_t>(dependency) >= dependencies_->size() ||
        !recordedDependencies_[static_cast<std::size_t>(dependency)]) {
        return nullptr;
    }
    return &(*dependencies_)[static_cast<std::size_t>(dependency)];
}

void VerifiedTypesRecorder::writePrologue(const vexcore::VerifierState& state, const uint8_t* codeStart,
                                          vexcore::Verifier& verifier) {
    method_ = nullptr;
    vexcore::MethodInfo* method = verifier.method();
    VerifiedBlock* record = recordOf(method);
    if (verifier.isEmitPass() && record != nullptr && method->methodId() >= 0) {
        methodIndex_ = static_cast<uint32_t>(method->methodId());
        method_ = &(*record)[methodIndex_];
        *method_ = VerifiedMethod{};
        shiftedElements_.clear();
        method_->localCount = state.localCount();
        const vexcore::ResolvedSignature* signature = method->getSignature();
        returnType_ = signature->returnType();
        const vexcore::Traits* declarer = method->declaringTraits();
        const vexcore::Traits* base = declarer != nullptr ? declarer->base() : nullptr;
        baseIsObject_ = method->isInitMethodOf() && base != nullptr && base->builtinType() == BuiltinType::kObject;
        vexcore::MethodInfo* baseInit = method->isInitMethodOf() && base != nullptr ? base->init() : nullptr;
        baseConstructor_ = baseInit != nullptr && baseInit->pool() == pool_ && !baseIsObject_ ? baseInit : nullptr;
        for (int32_t i = 0; i <= signature->paramCount(); ++i) {
            method_->parameterKinds.push_back(static_cast<uint8_t>(vexcore::AotValue::kindOf(signature->paramType(i))));
        }
        code_ = codeStart;
        leadingStores_.start(baseIsObject_);
    }
    CodeWriter::writePrologue(state, codeStart, verifier);
}

void VerifiedTypesRecorder::writeInstructionStart(const vexcore::VerifierState& state, uint32_t pc) {
    // A block start is announced twice, first as the fall-through's next instruction; the block's
    // own merged state comes last and stays.
    if (method_ != nullptr) {
        VerifiedInstruction& instruction = method_->instructions[pc];
        instruction.before = formsOf(state);
        instruction.hasAfter = false;
        startTypes_.clear();
        for (int32_t i = 0; i < state.stackDepth; ++i) startTypes_.push_back(state.value(state.stackBase() + i).type);
        const auto opcode = static_cast<vexcore::Opcode>(code_[pc]);
        leadingStores_.instruction(opcode, code_, pc);
        instruction.coercesString = opcode == vexcore::Opcode::CoerceS && textKindOf(startType(0)) == TextKind::String;
        instruction.nullTestOperand = -1;
        instruction.constructsObjectBase = opcode == vexcore::Opcode::ConstructSuper && baseIsObject_;
        instruction.returnsProvenObject = opcode == vexcore::Opcode::ReturnValue && isOrdinaryType(returnType_) &&
                                          isOfOrdinaryType(startType(0), returnType_);
        instruction.identityTest = false;
        if (isNullableEquality(opcode) && state.stackDepth >= 2) {
            if (isNullType(startType(0)) && equalsNullByWord(startType(1))) instruction.nullTestOperand = 1;
            if (isNullType(startType(1)) && equalsNullByWord(startType(0))) instruction.nullTestOperand = 0;
        }
        instruction.nullTestsObject = instruction.nullTestOperand >= 0 && isOrdinaryType(startType(instruction.nullTestOperand));
        if (instruction.nullTestOperand < 0 && state.stackDepth >= 2) {
            instruction.identityTest = isIdentityEquality(opcode, startType(1), startType(0));
        }
    }
    CodeWriter::writeInstructionStart(state, pc);
}

void VerifiedTypesRecorder::writeOpcodeVerified(const vexcore::VerifierState& state, uint32_t pc,
                                                vexcore::Opcode opcode) {
    if (method_ != nullptr) {
        VerifiedInstruction& instruction = method_->instructions[pc];
        instruction.after = formsOf(state);
        instruction.hasAfter = true;
    }
    CodeWriter::writeOpcodeVerified(state, pc, opcode);
}

void VerifiedTypesRecorder::recordScope(uint32_t pc, vexcore::Opcode opcode, uint32_t operand) {
    using vexcore::Opcode;
    const auto original = static_cast<Opcode>(code_[pc]);
    if (original != Opcode::FindPropStrict && original != Opcode::FindProperty && original != Opcode::GetLex) return;
    if (opcode != Opcode::GetScopeObject && opcode != Opcode::GetOuterScope && opcode != Opcode::GetGlobalScope &&
        opcode != Opcode::FindDef) {
        return;
    }
    VerifiedInstruction& instruction = method_->instructions[pc];
    instruction.hasScope = true;
    instruction.scope = BoundScope{opcode, operand};
}

void VerifiedTypesRecorder::writeOp(const vexcore::VerifierState& state, uint32_t pc, vexcore::Opcode opcode,
                                    vexcore::Traits* type) {
    if (method_ != nullptr) recordScope(pc, opcode, 0);
    // A + typed String over two texts (the verifier writes it before it pops the operands).
    if (method_ != nullptr && opcode == vexcore::Opcode::Add && type != nullptr &&
        type->builtinType() == BuiltinType::kString && state.stackDepth >= 2) {
        const TextKind left = textKindOf(state.peek(1).type);
        const TextKind right = textKindOf(state.peek(0).type);
        if (left != TextKind::None && right != TextKind::None) {
            VerifiedInstruction& instruction = method_->instructions[pc];
            instruction.joinLeft = left;
            instruction.joinRight = right;
        }
    }
    CodeWriter::writeOp(state, pc, opcode, type);
}

void VerifiedTypesRecorder::writeOp1(const vexcore::VerifierState& state, uint32_t pc, vexcore::Opcode opcode,
                                     uint32_t operand, vexcore::Traits* type) {
    if (method_ != nullptr) recordScope(pc, opcode, operand);
    if (method_ != nullptr && opcode == vexcore::Opcode::ConstructSuper && baseConstructor_ != nullptr) {
        recordSuperConstruct(pc, operand);
    }
    // A late-bound access: the object under a run-time name (and a stored value) may be an Array or
    // a typed Vector (the translator takes it as an element access only for a run-time name).
    if (method_ != nullptr && (opcode == vexcore::Opcode::GetProperty || opcode == vexcore::Opcode::SetProperty)) {
        const int32_t depth = opcode == vexcore::Opcode::GetProperty ? 1 : 2;
        if (state.stackDepth > depth) method_->instructions[pc].element = elementKindOf(state.peek(depth).type);
        // A store into a Vector.<C> (never Vector.<*>, whose objects may be of any Vector.<C>).
        if (opcode == vexcore::Opcode::SetProperty && state.stackDepth > depth) {
            vexcore::Traits* vector = state.peek(depth).type;
            vexcore::Traits* element = vector != nullptr ? vector->typeParameter() : nullptr;
            method_->instructions[pc].elementValueProven =
                elementKindOf(vector) == ElementKind::ObjectVector && isOrdinaryType(element) &&
                isOfOrdinaryType(startType(0), element);
        }
    }
    if (method_ != nullptr && opcode == vexcore::Opcode::ApplyType && operand == 1) {
        VerifiedInstruction& instruction = method_->instructions[pc];
        instruction.appliesVector = isVectorClassType(startType(1)) && isClassOrNull(startType(0));
        // A class object of that type is that class's own (or null): the vector made of it is of the
        // type the runtime gives its specialisation, from the same code.
        if (instruction.appliesVector && !isNullType(startType(0))) {
            vexcore::Traits* element = startType(0)->instanceTraits();
            vexcore::Traits* vector = element->pool()->specializeVector(startType(1)->instanceTraits(), element);
            instruction.vectorType = vectorIdentity(vector);
            instruction.appliesObjectVector = elementKindOf(vector) == ElementKind::ObjectVector;
        }
    }
    // The verifier announces a coerce before it retypes the value: the top is still the value's type.
    if (method_ != nullptr && opcode == vexcore::Opcode::Coerce && state.stackDepth > 0) {
        vexcore::Traits* value = state.peek(0).type;
        method_->instructions[pc].coerceKeepsValue =
            isOrdinaryType(type) ? isOfOrdinaryType(value, type) : isOfVectorType(value, type);
        method_->instructions[pc].vectorType = vectorIdentity(type);
        // The element a Vector.<C>'s shift took off just before: a C, null, or undefined from an empty
        // vector, when C is of the type.
        const auto previous = method_->instructions.lower_bound(pc);
        if (isOrdinaryType(type) && previous != method_->instructions.begin()) {
            const auto shifted = shiftedElements_.find(std::prev(previous)->first);
            if (shifted != shiftedElements_.end() && isOfOrdinaryType(shifted->second, type)) {
                method_->instructions[pc].coerceOfShiftedElement = shifted->first;
            }
        }
    }
    if (method_ != nullptr && (opcode == vexcore::Opcode::GetSlot || opcode == vexcore::Opcode::SetSlot)) {
        VerifiedInstruction& instruction = method_->instructions[pc];
        instruction.hasSlot = true;
        // The object: under the value a setslot stores.
        const bool stores = opcode == vexcore::Opcode::SetSlot;
        vexcore::Traits* objectType = state.peek(stores ? 1 : 0).type;
        const vexcore::TraitsBindings* bindings = objectType != nullptr ? objectType->getTraitsBindings() : nullptr;
        // A class-typed value stored into a slot of its class (or a base) needs no check.
        const bool provenStore = stores && bindings != nullptr && operand < bindings->slotCount() &&
                                 isOrdinaryType(bindings->slotType(operand)) &&
                                 isOfOrdinaryType(startType(0), bindings->slotType(operand));
        instruction.slot = boundSlotOf(objectType, operand, formOf(type), stores, provenStore)
                               .value_or(BoundSlot{operand, formOf(type), false, 0, 0, false});
        instruction.slot.storesNull = instruction.slot.storesProvenObject && isNullType(startType(0));
        instruction.slot.storesProvenString =
            stores && instruction.slot.hasOffset &&
            instruction.slot.storage == static_cast<std::uint8_t>(vexcore::SlotStorage::kString) &&
            (isNullType(startType(0)) || textKindOf(startType(0)) == TextKind::String);
        if (stores && bindings != nullptr && operand < bindings->slotCount()) {
            // A number or Boolean into a native slot converts without running code; an untyped slot
            // takes any value as it is, a class-typed one a value proven of its class, a String one a
            // value proven a string or null.
            const vexcore::SlotStorage storage = bindings->slotStorage(operand);
            const bool safe = storageForm(storage) != TypedForm::Atom
                                  ? formOf(startType(0)) != TypedForm::Atom
                                  : storage == vexcore::SlotStorage::kAtom || provenStore || instruction.slot.storesProvenString;
            leadingStores_.slotStore(bindings->slotOffset(operand), safe);
            // The store of a vector proven of the slot's Vector type.
            const std::optional<BoundSlot> proven = boundSlotOf(objectType, operand, TypedForm::Atom, true, true);
            if (proven && proven->storesProvenObject) {
                instruction.vectorType = vectorIdentity(bindings->slotType(operand));
                instruction.vectorSlotOffset = proven->offset;
            }
        }
    }
    CodeWriter::writeOp1(state, pc, opcode, operand, type);
}

void VerifiedTypesRecorder::recordSuperConstruct(uint32_t pc, uint32_t argc) {
    baseConstructor_->resolveSignature(nullptr);
    VerifiedInstruction& instruction = method_->instructions[pc];
    instruction.hasSuperConstruct = true;
    instruction.superConstructor = exactCallOf(baseConstructor_, 0, argc);
    instruction.baseDefaultOffsets = slotDefaultOffsets(baseConstructor_->declaringTraits());
}

BoundCall VerifiedTypesRecorder::exactCallOf(vexcore::MethodInfo* method, uint32_t dispatchIndex, uint32_t argc) const {
    BoundCall call = boundCallOf(method, dispatchIndex, argc, true);
    call.exactCallee = call.calleeMethod >= 0;
    return call;
}

BoundCall VerifiedTypesRecorder::boundCallOf(vexcore::MethodInfo* method, uint32_t dispatchIndex, uint32_t argc,
                                               bool fixedCallee) const {
    BoundCall call;
    call.dispatchIndex = dispatchIndex;
    if (method->pool() == pool_) {
        call.calleeMethod = method->methodId();
    } else if (const std::int32_t dependency = dependencyOf(method->pool()); dependency >= 0) {
        call.dependencyBlock = dependency;
        call.dependencyMethod = method->methodId();
    }
    call.argc = argc;
    const vexcore::ResolvedSignature* signature = method->getSignature();
    // Parameters the call leaves out take their declared defaults, which the caller passes itself when
    // the callee is fixed (an override may declare other defaults).
    const auto passed = static_cast<int32_t>(argc);
    const int32_t fewest = fixedCallee ? signature->requiredCount() : signature->paramCount();
    call.direct = passed <= signature->paramCount() && passed >= fewest &&
                  !method->hasFlag(vexcore::MethodInfo::kNeedRest) &&
                  !method->hasFlag(vexcore::MethodInfo::kNeedArguments);
    for (int32_t i = 1; call.direct && i <= signature->paramCount(); ++i) {
        vexcore::Traits* type = signature->paramType(i);
        const TypedForm form = formOf(type);
        if (i > passed) {
            const std::optional<uint64_t> word = defaultArgumentWord(*method->pool()->core(), signature->defaultValue(i), type);
            call.direct = word.has_value();
            call.params.push_back(form);
            call.pointerKinds.push_back(form == TypedForm::Atom ? pointerKindOf(type) : 0);
            call.defaults.push_back(word.value_or(0));
            continue;
        }
        // The argument as the instruction found it: the verifier's own coercion to the parameter
        // type is the callee's to make, so it proves nothing.
        vexcore::Traits* argument = startType(static_cast<int32_t>(argc) - i);
        const uint8_t pointerKind = form == TypedForm::Atom ? provenPointerKind(type, argument) : 0;
        if (type != nullptr && form == TypedForm::Atom && pointerKind == 0 && !passesAsObject(type, argument)) {
            call.direct = false;
        }
        call.params.push_back(form);
        call.pointerKinds.push_back(pointerKind);
    }
    call.resultForm = formOf(signature->returnType());
    call.resultKind = static_cast<uint8_t>(vexcore::AotValue::kindOf(signature->returnType()));
    return call;
}

void VerifiedTypesRecorder::writeMethodCall(const vexcore::VerifierState& state, uint32_t pc, vexcore::Opcode opcode,
                                            vexcore::MethodInfo* method, uint32_t dispatchIndex, uint32_t argc,
                                            vexcore::Traits* resultType) {
    if (method_ != nullptr && (opcode == vexcore::Opcode::CallSuper || opcode == vexcore::Opcode::CallSuperVoid) &&
        method != nullptr) {
        // The base class's method at the name: every receiver reaches exactly it.
        VerifiedInstruction& instruction = method_->instructions[pc];
        instruction.hasSuperCall = true;
        instruction.superCall = exactCallOf(method, dispatchIndex, argc);
    }
    const vexcore::Traits* interface = startType(static_cast<int32_t>(argc));
    if (method_ != nullptr && (opcode == vexcore::Opcode::CallProperty || opcode == vexcore::Opcode::CallPropVoid) &&
        method != nullptr && interface != nullptr && interface->isInterface() && isOrdinaryType(interface)) {
        // The verifier bound the name to the interface's method: its signature is every
        // implementation's, found on the receiver by name when the call runs.
        BoundCall call = boundCallOf(method, 0, argc, false);
        call.calleeMethod = -1;
        call.objectReceiver = true;
        call.interfaceCall = true;
        VerifiedInstruction& instruction = method_->instructions[pc];
        instruction.hasCall = true;
        instruction.call = std::move(call);
    }
    if (method_ != nullptr && opcode == vexcore::Opcode::CallMethod && method != nullptr &&
        dispatchesThroughOwnTable(startType(static_cast<int32_t>(argc)))) {
        const vexcore::Traits* receiver = startType(static_cast<int32_t>(argc));
        // No subclass overrides the method of a final class or a script's global.
        const bool fixedCallee =
            receiver != nullptr && (receiver->isFinal() || receiver->kind() == vexcore::TraitsKind::kScript);
        BoundCall call = boundCallOf(method, dispatchIndex, argc, fixedCallee);
        call.objectReceiver = receiver != nullptr && receiver->builtinTypeCode() == vexcore::Traits::kOrdinaryBuiltinType;
        call.exactCallee = fixedCallee && call.calleeMethod >= 0;
        call.dependencyExact = fixedCallee && call.dependencyBlock >= 0;
        call.stringCall = stringCallOf(receiver, method, argc);
        call.nativeCall = nativeCallOf(method, argc);
        call.nativeFixed = fixedCallee && call.nativeCall != NativeCall::None;
        if (call.nativeFixed && call.nativeCall == NativeCall::ObjectVectorPush) {
            vexcore::Traits* element = receiver->typeParameter();
            call.pushesProvenValue = isOrdinaryType(element) && isOfOrdinaryType(startType(0), element);
        }
        if (call.nativeFixed && call.nativeCall == NativeCall::ObjectVectorShift && isOrdinaryType(receiver->typeParameter())) {
            shiftedElements_[pc] = receiver->typeParameter();
        }
        std::vector<vexcore::Traits*> arguments;
        for (int32_t i = static_cast<int32_t>(argc) - 1; i >= 0; --i) arguments.push_back(startType(i));
        call.mathCall = mathCallOf(receiver, method, arguments);
        VerifiedInstruction& instruction = method_->instructions[pc];
        instruction.hasCall = true;
        instruction.call = std::move(call);
    }
    (void)resultType;
    CodeWriter::writeMethodCall(state, pc, opcode, method, dispatchIndex, argc, resultType);
}

void VerifiedTypesRecorder::writeConstruct(const vexcore::VerifierState& state, uint32_t pc, vexcore::Traits* classType,
                                           uint32_t classSlot, uint32_t argc) {
    vexcore::Traits* instances = classType->instanceTraits();
    vexcore::MethodInfo* constructor = instances->init();
    vexcore::Traits* receiver = startType(static_cast<int32_t>(argc));
    // A class of the blocks whose class object is a plain one (no native class entry makes it), so
    // that its construction is the instance its table creates and the constructor run on it.
    const vexcore::NativeClassEntry* native = classType->core()->nativeClassEntry(classType);
    if (method_ != nullptr && constructor != nullptr && isOrdinaryType(instances) && !instances->isInterface() &&
        (native == nullptr || native->createClass == 0) && receiver != nullptr) {
        if (const std::optional<BoundSlot> slot = boundSlotOf(receiver, classSlot, TypedForm::Atom, false, false)) {
            constructor->resolveSignature(nullptr);
            VerifiedInstruction& instruction = method_->instructions[pc];
            instruction.hasConstruct = true;
            instruction.construct = BoundConstruct{*slot, boundCallOf(constructor, 0, argc, true), {}, false};
            instruction.construct.constructor.exactCallee = instruction.construct.constructor.calleeMethod >= 0;
            instruction.construct.defaultOffsets = slotDefaultOffsets(instances);
        }
    }
    CodeWriter::writeConstruct(state, pc, classType, classSlot, argc);
}

void VerifiedTypesRecorder::writeSlotCall(const vexcore::VerifierState& state, uint32_t pc, vexcore::Opcode opcode,
                                          uint32_t slot, uint32_t argc) {
    if (method_ != nullptr) {
        vexcore::Traits* receiver = startType(static_cast<int32_t>(argc));
        if (const std::optional<BoundSlot> bound = boundSlotOf(receiver, slot, TypedForm::Atom, false, false)) {
            VerifiedInstruction& instruction = method_->instructions[pc];
            instruction.callsSlotValue = true;
            instruction.slot = *bound;
        }
    }
    CodeWriter::writeSlotCall(state, pc, opcode, slot, argc);
}

void VerifiedTypesRecorder::writeNullCheck(const vexcore::VerifierState& state, int32_t valueIndex) {
    if (method_ != nullptr && valueIndex >= state.stackBase()) {
        method_->instructions[state.pc].nullChecks.push_back(valueIndex - state.stackBase());
    }
    CodeWriter::writeNullCheck(state, valueIndex);
}

std::optional<BoundSlot> VerifiedTypesRecorder::boundSlotOf(vexcore::Traits* objectType, uint32_t index, TypedForm form,
                                                            bool stores, bool provenStore) {
    BoundSlot slot{index, form, false, 0, 0, false};
    const vexcore::TraitsBindings* bindings = objectType != nullptr ? objectType->getTraitsBindings() : nullptr;
    if (bindings == nullptr || index >= bindings->slotCount()) return std::nullopt;
    const vexcore::SlotStorage storage = bindings->slotStorage(index);
    vexcore::Traits* slotType = bindings->slotType(index);
    // A class-typed slot is written through the VM's setter, which checks the value's class, unless
    // the value is proven of that class.
    const bool reference = form == TypedForm::Atom && vexcore::isReferenceStorage(storage) &&
                           (!stores || storage != vexcore::SlotStorage::kObject || provenStore);
    if (reference || (form != TypedForm::Atom && storageForm(storage) == form)) {
        slot.hasOffset = true;
        slot.offset = bindings->slotOffset(index);
        slot.storage = static_cast<std::uint8_t>(storage);
        slot.typed = slotType != nullptr;
        slot.holdsObjectPointer = storage == vexcore::SlotStorage::kObject;
        slot.storesProvenObject = stores && slot.holdsObjectPointer;
    }
    slot.classBinding = !stores && objectType->kind() == vexcore::TraitsKind::kScript &&
                        storage == vexcore::SlotStorage::kObject && slotType != nullptr &&
                        slotType->kind() == vexcore::TraitsKind::kClass;
    if (!stores && form != TypedForm::Atom) {
        if (const std::optional<vexcore::Atom> fixed = objectType->fixedConstantValue(index)) {
            slot.fixed = true;
            slot.fixedValue = nativeValueOf(*objectType->core(), *fixed, form);
        }
    }
    return slot;
}

vexcore::Traits* VerifiedTypesRecorder::startType(int32_t depth) const {
    const auto size = static_cast<int32_t>(startTypes_.size());
    return depth >= 0 && depth < size ? startTypes_[static_cast<std::size_t>(size - 1 - depth)] : nullptr;
}

void VerifiedTypesRecorder::writeEpilogue(const vexcore::VerifierState& state) {
    if (method_ != nullptr) method_->leadingSlotStores = leadingStores_.offsets();
    CodeWriter::writeEpilogue(state);
}

void VerifiedTypesRecorder::cleanup() {
    // A method that failed verification keeps no record: it is translated without types.
    if (method_ != nullptr) out_.erase(methodIndex_);
    method_ = nullptr;
    CodeWriter::cleanup();
}

}  // namespace lsaotc
