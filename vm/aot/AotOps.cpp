#include "vm/aot/AotOps.h"

#include <cmath>
#include <cstring>

#include "vm/builtins/FunctionObject.h"
#include "vm/builtins/String.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/BlockNameCaches.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/InterpreterOps.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Multiname.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/ScopeChain.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/StoredMultinameArray.h"
#include "vm/runtime/Toplevel.h"
#include "vm/runtime/Traits.h"
#include "vm/aot/AotBridge.h"
#include "vm/aot/AotConversions.h"
#include "vm/aot/AotCreation.h"
#include "vm/aot/AotFrames.h"
#include "vm/aot/AotProperties.h"
#include "vm/aot/AotValue.h"

namespace vexcore::aot {


namespace {

// The block's name caches as the running method sees them.
[[nodiscard]] BlockNameCaches cachesOf(const MethodState& st) { return BlockNameCaches(st.blockEnv, st.pool); }

// Pool name index, completed from the run-time parts that lie on the stack at base[1 .. parts].
void loadName(MethodState& st, uint32_t index, Multiname& name, Atom* base, int32_t parts) {
    (void)cachesOf(st).nameOf(index, name);
    if (parts > 0) (void)InterpreterOps::completeName(st.env, name, base + parts);
}

// The lowest `with` scope on the scope stack, or null.
[[nodiscard]] Atom* withScopes(const MethodState& st) { return st.withBase >= 0 ? st.scopes + st.withBase : nullptr; }

// Run-time name parts of a loaded (not yet completed) name.
[[nodiscard]] bool isBareRuntimeName(const Multiname& name) { return name.isRuntimeName() && !name.isRuntimeNamespace(); }

[[nodiscard]] bool isUintKey(Atom key) {
    return isIntegerAtom(key) && atomIntegerValue(key) >= 0 && atomIntegerValue(key) <= int64_t{0xFFFFFFFF};
}

[[nodiscard]] int32_t withCount(const MethodState& st, int32_t depth) { return st.withBase >= 0 ? depth - st.withBase : 0; }

inline int32_t int32Of(VmCore& core, Atom atom) {
    return isIntegerAtom(atom) ? static_cast<int32_t>(atomIntegerValue(atom)) : core.atomToInt32(atom);
}
inline uint32_t uint32Of(VmCore& core, Atom atom) {
    return isIntegerAtom(atom) ? static_cast<uint32_t>(atomIntegerValue(atom)) : core.toUInt32(atom);
}
inline bool bothInts(Atom a, Atom b) { return (a & b & kAtomTagMask) == kIntegerTag && ((a | b) & 1) == 0; }

[[nodiscard]] Traits* typeNamed(MethodState& st, uint32_t typeName) { return st.pool->resolveTypeName(typeName, st.toplevel); }

}  // namespace

// ---- Entry and exit -----------------------------------------------------------------------------------------

void initArgumentRegister(MethodState& st, Atom* registers, int32_t paramCount, Atom* rest, int32_t restCount) {
    if (st.env->method()->hasFlag(MethodInfo::kNeedRest)) {
        registers[paramCount + 1] = objectAtom(aotNewRestArray(st.env, rest, restCount));
    } else {
        registers[paramCount + 1] = objectAtom(aotCreateArguments(st.env, rest, restCount));
    }
}

uint64_t returnWord(MethodState& st, Atom value) {
    Traits* type = st.env->resolvedSignature()->returnType();
    const uint64_t word = AotBridge::coercedWord(st.env, type, value);
    return type != nullptr && type->builtinType() == BuiltinType::kVoid ? kUndefinedAtom : word;
}

Atom boxParameter(MethodState& st, int32_t index, uint64_t word) {
    Traits* type = st.env->resolvedSignature()->paramType(index);
    return AotValue::box(*st.core, AotValue::kindOf(type), word);
}

// ---- Scopes ---------------------------------------------------------------------------------------------------

Atom outerScope(MethodState& st, uint32_t index) { return st.env->scope()->scope(static_cast<int32_t>(index)); }

// ---- Constants ------------------------------------------------------------------------------------------------

Atom poolString(MethodState& st, uint32_t index) { return stringAtom(st.pool->getString(index)); }
Atom poolInt(MethodState& st, uint32_t index) { return VmCore::intToAtom(st.pool->getInt(index)); }
Atom poolUint(MethodState& st, uint32_t index) { return VmCore::uintToAtom(st.pool->getUint(index)); }
Atom poolDouble(MethodState& st, uint32_t index) { return st.pool->getDouble(index); }
Atom poolNamespace(MethodState& st, uint32_t index) { return namespaceAtom(st.pool->getNamespace(index)); }

// ---- Names and properties -------------------------------------------------------------------------------------

Atom getProperty(MethodState& st, uint32_t index, Atom* base, int32_t parts) {
    const BlockNameCaches caches = cachesOf(st);
    Multiname name;
    if (caches.isCachedName(index)) return caches.getProperty(st.toplevel, index, base[0], name);
    (void)caches.nameOf(index, name);
    // Array indexes and object keys go to the object itself.
    if (parts == 1 && isBareRuntimeName(name) && isObjectAtom(base[0])) {
        const Atom key = base[1];
        if (isUintKey(key)) return atomObject(base[0])->getUintProperty(static_cast<uint32_t>(atomIntegerValue(key)));
        if (isObjectAtom(key) && st.core->isDictionary(base[0])) return atomObject(base[0])->getAtomProperty(key);
    }
    if (parts > 0) (void)InterpreterOps::completeName(st.env, name, base + parts);
    return aotGetProperty(st.frame, &name, base[0]);
}

void setProperty(MethodState& st, uint32_t index, Atom* base, int32_t parts) {
    const BlockNameCaches caches = cachesOf(st);
    Multiname name;
    const Atom value = base[parts + 1];
    if (caches.isCachedName(index)) {
        caches.setProperty(st.toplevel, index, base[0], value, name);
        return;
    }
    (void)caches.nameOf(index, name);
    if (parts == 1 && isBareRuntimeName(name) && isObjectAtom(base[0])) {
        const Atom key = base[1];
        if (isUintKey(key)) {
            atomObject(base[0])->setUintProperty(static_cast<uint32_t>(atomIntegerValue(key)), value);
            return;
        }
        if (isObjectAtom(key) && st.core->isDictionary(base[0])) {
            atomObject(base[0])->setAtomProperty(key, value);
            return;
        }
    }
    if (parts > 0) (void)InterpreterOps::completeName(st.env, name, base + parts);
    aotSetProperty(st.frame, &name, base[0], value);
}

void initProperty(MethodState& st, uint32_t index, Atom* base, int32_t parts) {
    Multiname name;
    loadName(st, index, name, base, parts);
    aotInitProperty(st.frame, &name, base[0], base[parts + 1]);
}

Atom deleteProperty(MethodState& st, uint32_t index, Atom* base, int32_t parts) {
    Multiname name;
    (void)cachesOf(st).nameOf(index, name);
    if (parts == 1 && isBareRuntimeName(name) && isObjectAtom(base[0])) {
        const Atom key = base[1];
        if (isUintKey(key)) {
            return atomFromBool(atomObject(base[0])->delUintProperty(static_cast<uint32_t>(atomIntegerValue(key))));
        }
        if (isObjectAtom(key) && st.core->isDictionary(base[0])) {
            return atomFromBool(atomObject(base[0])->deleteAtomProperty(key));
        }
        if (st.core->atomToXMLList(key) != nullptr) InterpreterOps::throwDeleteUnsupported(st.env, key);
    }
    if (parts > 0) (void)InterpreterOps::completeName(st.env, name, base + parts);
    return st.env->deleteproperty(base[0], &name);
}

Atom getSuper(MethodState& st, uint32_t index, Atom* base, int32_t parts) {
    Multiname name;
    loadName(st, index, name, base, parts);
    InterpreterOps::nullCheck(st.env, base[0]);
    return st.env->getsuper(base[0], &name);
}

void setSuper(MethodState& st, uint32_t index, Atom* base, int32_t parts) {
    Multiname name;
    loadName(st, index, name, base, parts);
    InterpreterOps::nullCheck(st.env, base[0]);
    st.env->setsuper(base[0], &name, base[parts + 1]);
}

Atom getDescendants(MethodState& st, uint32_t index, Atom* base, int32_t parts) {
    Multiname name;
    loadName(st, index, name, base, parts);
    return st.env->getdescendants(base[0], &name);
}

Atom findProperty(MethodState& st, uint32_t index, Atom* base, int32_t parts, int32_t depth, bool strict) {
    const BlockNameCaches caches = cachesOf(st);
    Multiname name;
    if (caches.isCachedName(index)) {
        return caches.findProperty(st.env, index, strict, st.isScriptLevel(), st.scopes, depth, withScopes(st), name);
    }
    (void)caches.nameOf(index, name);
    if (parts > 0) (void)InterpreterOps::completeName(st.env, name, base + parts - 1);
    return strict ? aotFindPropertyStrict(nullptr, &name, st.env, st.withBase, depth, st.scopes)
                  : aotFindProperty(nullptr, &name, st.env, st.withBase, depth, st.scopes);
}

Atom getLex(MethodState& st, uint32_t index, int32_t depth) {
    const BlockNameCaches caches = cachesOf(st);
    Multiname name;
    if (caches.isCachedName(index)) {
        const Atom object =
            caches.findProperty(st.env, index, true, st.isScriptLevel(), st.scopes, depth, withScopes(st), name);
        return caches.getProperty(st.toplevel, index, object, name);
    }
    (void)caches.nameOf(index, name);
    const Atom object = aotFindPropertyStrict(nullptr, &name, st.env, st.withBase, depth, st.scopes);
    return aotGetProperty(st.frame, &name, object);
}

Atom findDef(MethodState& st, uint32_t index) { return objectAtom(aotFindDefinition(st.env, index)); }

// ---- Calls ----------------------------------------------------------------------------------------------------

namespace {

// The name of a call completed from the parts between receiver and arguments; the arguments then
// move down right after the receiver.
void completeCallName(MethodState& st, uint32_t index, Multiname& name, Atom* base, int32_t parts, int32_t argc) {
    (void)cachesOf(st).nameOf(index, name);
    if (parts == 0) return;
    (void)InterpreterOps::completeName(st.env, name, base + parts);
    std::memmove(base + 1, base + 1 + parts, sizeof(Atom) * static_cast<std::size_t>(argc));
}

}  // namespace

Atom callProperty(MethodState& st, uint32_t index, Atom* base, int32_t parts, int32_t argc, CallKind kind) {
    Multiname name;
    if (kind != CallKind::kPropLex) {
        const BlockNameCaches caches = cachesOf(st);
        if (caches.isCachedName(index)) {
            return kind == CallKind::kProperty ? caches.callProperty(st.toplevel, index, argc, base, name)
                                               : caches.constructProperty(st.toplevel, index, argc, base, name);
        }
    }
    completeCallName(st, index, name, base, parts, argc);
    switch (kind) {
        case CallKind::kProperty: return aotCallProperty(st.frame, &name, argc + 1, base);
        case CallKind::kPropLex: {
            const Atom function = aotGetProperty(st.frame, &name, base[0]);
            if (!isObjectAtom(function)) InterpreterOps::throwNotAFunction(st.env);
            base[0] = kNullObjectAtom;
            return atomObject(function)->call(argc, base);
        }
        case CallKind::kConstructProp: break;
    }
    return aotConstructProperty(st.frame, &name, argc + 1, base);
}

Atom callSuper(MethodState& st, uint32_t index, Atom* base, int32_t parts, int32_t argc) {
    Multiname name;
    completeCallName(st, index, name, base, parts, argc);
    InterpreterOps::nullCheck(st.env, base[0]);
    return st.env->callsuper(&name, argc, base);
}

Atom call(MethodState& st, Atom* base, int32_t argc) {
    if (!isObjectAtom(base[0])) InterpreterOps::throwNotAFunction(st.env);
    return atomObject(base[0])->call(argc, base + 1);
}

Atom construct(MethodState& st, Atom* base, int32_t argc) {
    if (!isObjectAtom(base[0])) InterpreterOps::throwNotAConstructor(st.env);
    return atomObject(base[0])->construct(argc, base);
}

Atom callStatic(MethodState& st, uint32_t method, Atom* base, int32_t argc) {
    MethodEnv* callee = st.env->blockEnv()->methodEnv(method);
    if (callee == nullptr) st.toplevel->throwVerifyError(ErrorId::CorruptBlock);
    InterpreterOps::nullCheck(st.env, base[0]);
    return callee->invoke(argc, base);
}

void constructSuper(MethodState& st, Atom* base, int32_t argc) {
    InterpreterOps::nullCheck(st.env, base[0]);
    aotConstructSuper(st.frame, argc + 1, base);
}

Atom applyType(MethodState& st, Atom* base, int32_t argc) {
    if (!isObjectAtom(base[0])) InterpreterOps::throwNotParameterized(st.env);
    return atomObject(base[0])->applyTypeArgs(argc, base + 1);
}

// ---- Creation ---------------------------------------------------------------------------------------------------

Atom newObject(MethodState& st, Atom* base, int32_t pairs) { return objectAtom(aotNewObject(st.frame, 2 * pairs, base)); }

Atom newArray(MethodState& st, Atom* base, int32_t count) { return objectAtom(aotNewArray(st.frame, count, base)); }

Atom newFunction(MethodState& st, uint32_t method, int32_t depth) {
    return objectAtom(aotNewFunction(st.env, method, depth, withCount(st, depth), st.scopes));
}

Atom newClass(MethodState& st, uint32_t classIndex, Atom base, int32_t depth) {
    ClassClosure* baseClass = isObjectAtom(base) ? atomObject(base)->asClassClosure() : nullptr;
    return objectAtom(aotNewClass(st.env, classIndex, baseClass, depth, withCount(st, depth), st.scopes));
}

Atom newActivation(MethodState& st) { return objectAtom(aotNewActivation(st.env)); }

Atom newCatch(MethodState& st, uint32_t nameIndex, uint32_t typePos) {
    const AotCatchTypeRecord record{0, nameIndex, typePos};
    return aotNewCatchScope(st.frame, aotResolveType(st.env, &record));
}

Traits* handlerType(MethodState& st, uint32_t typeName) { return typeName == 0 ? nullptr : typeNamed(st, typeName); }

// ---- Slots ------------------------------------------------------------------------------------------------------

Atom getSlot(MethodState& st, Atom object, uint32_t slot) {
    InterpreterOps::nullCheck(st.env, object);
    return atomObject(object)->getSlotAtom(slot - 1);
}

void setSlot(MethodState& st, Atom object, uint32_t slot, Atom value) {
    InterpreterOps::nullCheck(st.env, object);
    atomObject(object)->setSlotAtom(slot - 1, value);
}

Atom getGlobalSlot(MethodState& st, uint32_t slot) { return getSlot(st, st.globalScope, slot); }

void setGlobalSlot(MethodState& st, uint32_t slot, Atom value) { setSlot(st, st.globalScope, slot, value); }

// ---- for-in -----------------------------------------------------------------------------------------------------

Atom nextName(MethodState& st, Atom object, Atom index) { return st.env->nextname(object, int32Of(*st.core, index)); }
Atom nextValue(MethodState& st, Atom object, Atom index) { return st.env->nextvalue(object, int32Of(*st.core, index)); }
Atom hasNext(MethodState& st, Atom object, Atom index) {
    return VmCore::intToAtom(st.env->hasnext(object, int32Of(*st.core, index)));
}
Atom hasNext2(MethodState& st, Atom* object, Atom* index) {
    auto value = static_cast<int32_t>(uint32Of(*st.core, *index));
    const bool more = st.env->hasnext2(object, &value);
    *index = VmCore::intToAtom(value);
    return atomFromBool(more);
}

// ---- Conversions and type tests ---------------------------------------------------------------------------------

Atom convertString(MethodState& st, Atom value) { return stringAtom(st.core->atomToString(value)); }
Atom coerceString(MethodState& st, Atom value) {
    return isStringAtom(value) ? value : stringAtom(st.core->atomToStringOrNull(value));
}
Atom escapeElement(MethodState& st, Atom value) { return stringAtom(aotXmlEscapeElement(st.frame, value)); }
Atom escapeAttribute(MethodState& st, Atom value) { return stringAtom(aotXmlEscapeAttribute(st.frame, value)); }
Atom convertInt(MethodState& st, Atom value) { return VmCore::intToAtom(int32Of(*st.core, value)); }
Atom convertUint(MethodState& st, Atom value) { return InterpreterOps::toUint(*st.core, value); }
Atom convertNumber(MethodState& st, Atom value) {
    return isNumericAtom(value) ? value : InterpreterOps::toNumber(*st.core, value);
}
Atom convertObject(MethodState& st, Atom value) {
    InterpreterOps::nullCheck(st.env, value);
    return value;
}
void checkFilter(MethodState& st, Atom value) { st.env->checkfilter(value); }
Atom coerce(MethodState& st, uint32_t typeName, Atom value) {
    return InterpreterOps::coerce(st.env, value, typeNamed(st, typeName));
}
Atom asType(MethodState& st, uint32_t typeName, Atom value) {
    return st.core->istype(value, typeNamed(st, typeName)) ? value : kNullObjectAtom;
}
Atom asTypeLate(MethodState& st, Atom value, Atom type) {
    return st.core->istype(value, st.toplevel->toClassInstanceTraits(type)) ? value : kNullObjectAtom;
}
Atom isType(MethodState& st, uint32_t typeName, Atom value) {
    return atomFromBool(st.core->istype(value, typeNamed(st, typeName)));
}
Atom isTypeLate(MethodState& st, Atom value, Atom type) {
    return atomFromBool(st.core->istype(value, st.toplevel->toClassInstanceTraits(type)));
}
Atom typeOf(MethodState& st, Atom value) { return stringAtom(st.core->typeOf(value)); }
Atom instanceOf(MethodState& st, Atom value, Atom type) { return st.toplevel->instanceOf(value, type); }
Atom in(MethodState& st, Atom name, Atom object) { return st.toplevel->inOperator(name, object); }

// ---- Arithmetic and comparison ----------------------------------------------------------------------------------

Atom negate(MethodState& st, Atom a) {
    if (isIntegerAtom(a) && atomIntegerValue(a) != 0) return integerAtom(-atomIntegerValue(a));
    return InterpreterOps::negate(*st.core, a);
}

Atom negateInt(MethodState& st, Atom a) { return VmCore::intToAtom(static_cast<int32_t>(0u - uint32Of(*st.core, a))); }

Atom increment(MethodState& st, Atom a, int32_t delta) { return InterpreterOps::increment(*st.core, a, delta); }

Atom incrementInt(MethodState& st, Atom a, int32_t delta) {
    return VmCore::intToAtom(static_cast<int32_t>(uint32Of(*st.core, a) + static_cast<uint32_t>(delta)));
}

Atom bitNot(MethodState& st, Atom a) { return VmCore::intToAtom(~int32Of(*st.core, a)); }

Atom add(MethodState& st, Atom a, Atom b) {
    if (bothInts(a, b)) {
        const int64_t sum = atomIntegerValue(a) + atomIntegerValue(b);
        if (fitsIntegerAtom(sum)) return integerAtom(sum);
    } else if (isNumericAtom(a) && isNumericAtom(b)) {
        return st.core->doubleToAtom(numericAtomValue(a) + numericAtomValue(b));
    }
    return InterpreterOps::add(st.env, a, b);
}

Atom subtract(MethodState& st, Atom a, Atom b) {
    if (bothInts(a, b)) {
        const int64_t difference = atomIntegerValue(a) - atomIntegerValue(b);
        if (fitsIntegerAtom(difference)) return integerAtom(difference);
    } else if (isNumericAtom(a) && isNumericAtom(b)) {
        return st.core->doubleToAtom(numericAtomValue(a) - numericAtomValue(b));
    }
    return InterpreterOps::subtract(*st.core, a, b);
}

Atom multiply(MethodState& st, Atom a, Atom b) {
    if (bothInts(a, b)) {
        // An exact product in the integer atom range; a zero with a negative factor is -0.
        int64_t product;
        if (!__builtin_mul_overflow(atomIntegerValue(a), atomIntegerValue(b), &product) && fitsIntegerAtom(product) &&
            (product != 0 || (atomIntegerValue(a) >= 0 && atomIntegerValue(b) >= 0))) {
            return integerAtom(product);
        }
    } else if (isNumericAtom(a) && isNumericAtom(b)) {
        return st.core->doubleToAtom(numericAtomValue(a) * numericAtomValue(b));
    }
    return InterpreterOps::multiply(*st.core, a, b);
}

Atom divide(MethodState& st, Atom a, Atom b) { return InterpreterOps::divide(*st.core, a, b); }

Atom modulo(MethodState& st, Atom a, Atom b) { return InterpreterOps::modulo(*st.core, a, b); }

Atom intOp(MethodState& st, IntOp op, Atom a, Atom b) {
    VmCore& core = *st.core;
    switch (op) {
        case IntOp::kLShift: {
            const uint32_t count = uint32Of(core, b) & 31;
            return VmCore::intToAtom(static_cast<int32_t>(uint32Of(core, a) << count));
        }
        case IntOp::kRShift: {
            const uint32_t count = uint32Of(core, b) & 31;
            return VmCore::intToAtom(int32Of(core, a) >> count);
        }
        case IntOp::kURShift: {
            const uint32_t count = uint32Of(core, b) & 31;
            return VmCore::uintToAtom(uint32Of(core, a) >> count);
        }
        case IntOp::kAnd:
        case IntOp::kOr:
        case IntOp::kXor: {
            const int32_t rhs = int32Of(core, b);
            const int32_t lhs = int32Of(core, a);
            return VmCore::intToAtom(op == IntOp::kAnd ? (lhs & rhs) : op == IntOp::kOr ? (lhs | rhs) : (lhs ^ rhs));
        }
        case IntOp::kAddI:
        case IntOp::kSubtractI:
        case IntOp::kMultiplyI: {
            const uint32_t rhs = uint32Of(core, b);
            const uint32_t lhs = uint32Of(core, a);
            const uint32_t result = op == IntOp::kAddI ? lhs + rhs : op == IntOp::kSubtractI ? lhs - rhs : lhs * rhs;
            return VmCore::intToAtom(static_cast<int32_t>(result));
        }
    }
    return kUndefinedAtom;
}

Atom signExtend(MethodState& st, SignExtend kind, Atom a) {
    const uint32_t value = uint32Of(*st.core, a);
    switch (kind) {
        case SignExtend::kBit1: return VmCore::intToAtom(-static_cast<int32_t>(value & 1));
        case SignExtend::kByte: return VmCore::intToAtom(static_cast<int8_t>(value & 0xFF));
        case SignExtend::kShort: break;
    }
    return VmCore::intToAtom(static_cast<int16_t>(value & 0xFFFF));
}

Atom lessThan(MethodState& st, Atom a, Atom b) {
    if (bothInts(a, b)) return atomFromBool(static_cast<int64_t>(a) < static_cast<int64_t>(b));
    return InterpreterOps::lessThan(*st.core, a, b);
}

bool equals(MethodState& st, Atom a, Atom b) { return bothInts(a, b) ? a == b : InterpreterOps::equals(*st.core, a, b); }

bool strictEquals(MethodState& st, Atom a, Atom b) {
    return bothInts(a, b) ? a == b : InterpreterOps::strictEquals(*st.core, a, b);
}

int64_t switchIndex(MethodState& st, Atom value) {
    if (isIntegerAtom(value)) return atomIntegerValue(value);
    const double d = st.core->atomToNumber(value);
    return std::isfinite(d) && std::fabs(d) < 9.0e15 ? static_cast<int64_t>(d) : -1;
}

// ---- Global memory ----------------------------------------------------------------------------------------------

Atom load(MethodState& st, MemoryOp op, Atom address) {
    switch (op) {
        case MemoryOp::kI8: return VmCore::intToAtom(*InterpreterOps::memoryAt(st.env, address, 1));
        case MemoryOp::kI16: {
            const uint8_t* at = InterpreterOps::memoryAt(st.env, address, 2);
            return VmCore::intToAtom(at[0] | (at[1] << 8));
        }
        case MemoryOp::kI32: {
            int32_t value;
            std::memcpy(&value, InterpreterOps::memoryAt(st.env, address, 4), 4);
            return VmCore::intToAtom(value);
        }
        case MemoryOp::kF32: {
            float value;
            std::memcpy(&value, InterpreterOps::memoryAt(st.env, address, 4), 4);
            return st.core->doubleToAtom(value);
        }
        case MemoryOp::kF64: break;
    }
    double value;
    std::memcpy(&value, InterpreterOps::memoryAt(st.env, address, 8), 8);
    return st.core->doubleToAtom(value);
}

void store(MethodState& st, MemoryOp op, Atom value, Atom address) {
    VmCore& core = *st.core;
    switch (op) {
        case MemoryOp::kI8:
        case MemoryOp::kI16:
        case MemoryOp::kI32: {
            const int32_t word = int32Of(core, value);
            const uint32_t size = op == MemoryOp::kI8 ? 1 : op == MemoryOp::kI16 ? 2 : 4;
            std::memcpy(InterpreterOps::memoryAt(st.env, address, size), &word, size);
            return;
        }
        case MemoryOp::kF32: {
            const float single = static_cast<float>(core.atomToNumber(value));
            std::memcpy(InterpreterOps::memoryAt(st.env, address, 4), &single, 4);
            return;
        }
        case MemoryOp::kF64: break;
    }
    const double number = core.atomToNumber(value);
    std::memcpy(InterpreterOps::memoryAt(st.env, address, 8), &number, 8);
}

// ---- Control ----------------------------------------------------------------------------------------------------

void throwValue(MethodState& st, Atom value) { aotThrow(st.frame, value); }

void setDefaultXmlNamespace(MethodState& st, uint32_t uriIndex) {
    aotSetDefaultXmlNamespace(st.frame, st.pool->getString(uriIndex));
}

void setDefaultXmlNamespaceLate(MethodState& st, Atom uri) { aotSetDefaultXmlNamespaceLate(st.frame, uri); }

}  // namespace vexcore::aot
