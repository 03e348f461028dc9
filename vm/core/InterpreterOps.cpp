#include "vm/core/InterpreterOps.h"

#include <cmath>

#include "vm/core/BlockEnv.h"
#include "vm/core/BlockEnvDefinitionCache.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/DomainManager.h"
#include "vm/core/InterpreterToplevel.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/Multiname.h"
#include "vm/core/ObjectEquality.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// A number as an atom: integer atoms for whole int32 values, else a boxed double.
Atom numberToAtom(VmCore& core, double value) { return core.doubleToAtom(value); }

}  // namespace

Atom InterpreterOps::add(MethodEnv* env, Atom a, Atom b) { return env->interpreterToplevel()->add(a, b); }

Atom InterpreterOps::subtract(VmCore& core, Atom a, Atom b) {
    return numberToAtom(core, core.atomToNumber(a) - core.atomToNumber(b));
}

Atom InterpreterOps::multiply(VmCore& core, Atom a, Atom b) {
    if (isIntegerAtom(a) && isIntegerAtom(b)) {
        // Products of int32-range values are exact in a double; larger ones round as doubles do.
        return numberToAtom(core, static_cast<double>(atomIntegerValue(a)) * static_cast<double>(atomIntegerValue(b)));
    }
    return numberToAtom(core, core.atomToNumber(a) * core.atomToNumber(b));
}

Atom InterpreterOps::divide(VmCore& core, Atom a, Atom b) {
    return numberToAtom(core, core.atomToNumber(a) / core.atomToNumber(b));
}

Atom InterpreterOps::modulo(VmCore& core, Atom a, Atom b) {
    // Whole numbers below 2^53 (int atoms, a product that left the int range) divide exactly as 64-bit
    // integers, which give fmod's result: the remainder takes the dividend's sign, -0 included
    // (-4 % 2 is -0).
    if (isNumericAtom(a) && isNumericAtom(b)) {
        constexpr double kExactLimit = 9007199254740992.0;
        const double dividend = numericAtomValue(a);
        const double divisor = numericAtomValue(b);
        if (std::fabs(dividend) < kExactLimit && std::fabs(divisor) < kExactLimit && divisor != 0 &&
            dividend == std::trunc(dividend) && divisor == std::trunc(divisor)) {
            const int64_t remainder = static_cast<int64_t>(dividend) % static_cast<int64_t>(divisor);
            if (remainder == 0 && std::signbit(dividend)) return core.allocDouble(-0.0);
            return numberToAtom(core, static_cast<double>(remainder));
        }
    }
    return numberToAtom(core, std::fmod(core.atomToNumber(a), core.atomToNumber(b)));
}

Atom InterpreterOps::negate(VmCore& core, Atom a) {
    const double value = -core.atomToNumber(a);
    // -0 stays a double; doubleToAtom keeps it boxed.
    return numberToAtom(core, value);
}

Atom InterpreterOps::increment(VmCore& core, Atom a, int32_t delta) {
    if (isIntegerAtom(a)) {
        const int64_t value = atomIntegerValue(a) + delta;
        if (fitsIntegerAtom(value)) return integerAtom(value);
    } else if (isDoubleAtom(a)) {
        return numberToAtom(core, atomDouble(a) + delta);
    }
    return core.incrementAtom(core.numberAtom(a), delta);
}

Atom InterpreterOps::lessThan(VmCore& core, Atom a, Atom b) {
    if (isNumericAtom(a) && isNumericAtom(b)) {
        const double x = numericAtomValue(a);
        const double y = numericAtomValue(b);
        if (std::isnan(x) || std::isnan(y)) return kUndefinedAtom;
        return atomFromBool(x < y);
    }
    return core.compare(a, b);
}

namespace {

}  // namespace

bool InterpreterOps::equals(VmCore& core, Atom a, Atom b) {
    if (isNumericAtom(a) && isNumericAtom(b)) return numericAtomValue(a) == numericAtomValue(b);
    // Any two other objects are equal only when they are one object.
    if (isObjectAtom(a) && isObjectAtom(b) && !comparesByContents(a) && !comparesByContents(b)) return a == b;
    // Two strings (neither null) are equal when they hold the same text, loosely and strictly alike:
    // answered here, not by the general comparison, which first asks whether either is an XMLList (a
    // name compared with a literal, as a lookup by name does, is the commonest such test).
    if (isStringAtom(a) && isStringAtom(b)) return atomString(a)->equals(atomString(b));
    // null and undefined equal each other, and no such object (the test of a reference against null).
    const bool aAbsent = isNullOrUndefinedAtom(a);
    const bool bAbsent = isNullOrUndefinedAtom(b);
    if (aAbsent && bAbsent) return true;
    if (aAbsent && isObjectAtom(b) && !comparesByContents(b)) return false;
    if (bAbsent && isObjectAtom(a) && !comparesByContents(a)) return false;
    return core.equals(a, b) == kTrueAtom;
}

bool InterpreterOps::strictEquals(VmCore& core, Atom a, Atom b) {
    if (isNumericAtom(a) && isNumericAtom(b)) return numericAtomValue(a) == numericAtomValue(b);
    if (isStringAtom(a) && isStringAtom(b)) return atomString(a)->equals(atomString(b));
    return core.strictEquals(a, b) == kTrueAtom;
}

Atom InterpreterOps::toUint(VmCore& core, Atom a) {
    if (isElementIndex(a)) return a;
    return VmCore::uintToAtom(core.toUInt32(a));
}

Atom InterpreterOps::toNumber(VmCore& core, Atom a) {
    if (isNumericAtom(a)) return a;
    return core.numberAtom(a);
}

Atom InterpreterOps::coerce(MethodEnv* env, Atom value, Traits* type) {
    if (type == nullptr) return value;
    // An object of the type or a subtype passes as it is (the common coercion of a subclass's
    // instance to its base), without the primitive cases' tests.
    if (isObjectAtom(value) && Traits::isSubtypeOf(atomObject(value)->traits(), type)) return value;
    VmCore& core = *env->core();
    if (core.istype(value, type)) {
        // An integral double is an int or uint by value, but coerced it becomes the integer (-0 becomes 0).
        if (!isDoubleAtom(value)) return value;
        const BuiltinType code = core.requireObjectModel().traitsBuiltinType(type);
        if (code != BuiltinType::kInt && code != BuiltinType::kUint) return value;
    }
    return env->interpreterToplevel()->coerceToType(value, type);
}

Atom* InterpreterOps::completeName(MethodEnv* env, Multiname& name, Atom* sp) {
    if (!name.isRuntimeName() && !name.isRuntimeNamespace()) return sp;
    VmCore& core = *env->core();
    // 1. The run-time name, on top: a QName gives its name and namespace (a run-time namespace below
    //    it is popped unused); any other value its interned string form.
    if (name.isRuntimeName()) {
        const Atom value = *sp--;
        if (core.atomToQName(value) != nullptr) {
            const bool attribute = name.isAttribute();
            const bool namespaceBelow = name.isRuntimeNamespace();
            env->interpreterToplevel()->makeXMLName(value, &name);
            name.setAttribute(attribute);
            return namespaceBelow ? sp - 1 : sp;
        }
        name.setName(core.internAtom(value));
    }
    // 2. The run-time namespace below it.
    if (name.isRuntimeNamespace()) name.setNamespace(env->internRuntimeNamespace(*sp--));
    name.setFlags(name.flags() & ~(Multiname::kRuntimeName | Multiname::kRuntimeNamespace));
    return sp;
}

void InterpreterOps::rememberGlobalDefinition(MethodEnv* env, BlockEnvDefinitionCache* cache, uint32_t index,
                                              const Multiname& name, Atom found) {
    if (!isObjectAtom(found) || index == 0 || index - 1 >= cache->count()) return;
    // The search answers the defining script's global object, or the global object that has the name
    // as a dynamic property: only the first may be remembered.
    ScriptEnv* script = DomainManager::lookupScriptDefinition(env->blockEnv(), name);
    if (script == nullptr || script == DomainManager::kAmbiguousScriptEnv) return;
    ScriptObject* global = script->global();
    if (global != nullptr && global->toAtom() == found) cache->set(index - 1, global);
}

void InterpreterOps::throwNullReceiver(MethodEnv* env, Atom value) { env->throwNullReceiverError(value); }

void InterpreterOps::throwNotAFunction(MethodEnv* env) {
    env->interpreterToplevel()->throwTypeError(ErrorId::CallOfNonFunction, env->core()->newConstantStringLatin1("value"));
}

void InterpreterOps::throwNotAConstructor(MethodEnv* env) {
    env->interpreterToplevel()->throwTypeError(ErrorId::ConstructOfNonFunction);
}

void InterpreterOps::throwNotParameterized(MethodEnv* env) {
    env->interpreterToplevel()->throwTypeError(ErrorId::TypeApplyOnNonParameterized);
}

void InterpreterOps::throwDeleteUnsupported(MethodEnv* env, Atom value) {
    VmCore& core = *env->core();
    env->interpreterToplevel()->throwTypeError(ErrorId::DeleteTypeUnsupported, core.atomToString(value));
}

uint8_t* InterpreterOps::memoryAt(MethodEnv* env, Atom address, uint32_t size) {
    VmCore& core = *env->core();
    const uint32_t at = core.toUInt32(address);
    const GlobalMemoryView memory = env->blockEnv()->domainEnv()->checkedMemory();
    if (uint64_t{at} + size > memory.size) env->interpreterToplevel()->throwRangeError(ErrorId::InvalidRange);
    return memory.base + at;
}

}  // namespace vexcore
