#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/Multiname.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

class BlockEnvDefinitionCache;
class MethodEnv;

// The out-of-line paths of the interpreter's instructions: the general cases behind the int and
// double fast paths, names completed from the operand stack, global memory and the checks that
// throw. Each takes what the instruction consumed and answers what it pushes.
class InterpreterOps {
public:
    // ---- Arithmetic and comparison (general cases) ---------------------------------------------------

    [[nodiscard]] static Atom add(MethodEnv* env, Atom a, Atom b);
    [[nodiscard]] static Atom subtract(VmCore& core, Atom a, Atom b);
    [[nodiscard]] static Atom multiply(VmCore& core, Atom a, Atom b);
    [[nodiscard]] static Atom divide(VmCore& core, Atom a, Atom b);
    // The general case of %, right for any operands: moduloAtoms answers two ints with an int remainder first.
    [[nodiscard]] static Atom modulo(VmCore& core, Atom a, Atom b);
    [[nodiscard]] static Atom negate(VmCore& core, Atom a);
    // ±1 on any value: ints stay ints inside the integer atom range.
    [[nodiscard]] static Atom increment(VmCore& core, Atom a, int32_t delta);
    // a < b as true, false or undefined (NaN).
    [[nodiscard]] static Atom lessThan(VmCore& core, Atom a, Atom b);
    [[nodiscard]] static bool equals(VmCore& core, Atom a, Atom b);
    [[nodiscard]] static bool strictEquals(VmCore& core, Atom a, Atom b);

    // ---- Conversions ---------------------------------------------------------------------------------

    [[nodiscard]] static Atom toUint(VmCore& core, Atom a);
    [[nodiscard]] static Atom toNumber(VmCore& core, Atom a);
    // The value coerced to type (null: any), unless it already is of it.
    [[nodiscard]] static Atom coerce(MethodEnv* env, Atom value, Traits* type);

    // ---- Element keys ---------------------------------------------------------------------------------

    // An integer atom that indexes an object's elements (0 to 2^32-1).
    // (Int atoms order as their words from 0 up; a negative one's word lies above every other.)
    [[nodiscard]] static bool isElementIndex(Atom key) {
        return isIntegerAtom(key) && key <= integerAtom(0xFFFFFFFF);
    }
    // The caller guarantees isElementIndex(key).
    [[nodiscard]] static uint32_t elementIndex(Atom key) { return static_cast<uint32_t>(atomIntegerValue(key)); }
    // Element and object-key accesses skip the name: an object receiver and a name that is all run time.
    // Name: a Multiname or a StoredMultiname (read by its flags alone, so the interpreter asks its
    // pool's stored name before copying it anywhere). The name is asked first: only such a name has
    // its receiver where object is read (below the key on the operand stack).
    template <typename Name>
    [[nodiscard]] static bool mayUseKeyDirectly(const Name& name, Atom object) {
        return Multiname::isRuntimeNameAlone(name.flags()) && isObjectAtom(object);
    }
    // A string key of an instance of Object itself (`counts[word]`, the dictionary idiom) under a
    // name of the public namespace alone, no attribute, while Object declares no public name: the
    // key reads and writes the object's dynamic property (along its delegates for a read) exactly
    // as the completed name would, so it goes to the object as it is, without the name. The caller
    // has asked mayUseKeyDirectly. Name: a Multiname or a StoredMultiname. Out of line, so that the
    // instructions' code in the loop stays as it was for every other access.
    template <typename Name>
    [[nodiscard, gnu::noinline]] static bool isPlainObjectKeyAccess(const Name& name, Atom key, Atom object) {
        if (!isStringAtom(key) || (name.flags() & Multiname::kAttribute) != 0 || !hasOnlyPublicNamespace(name)) {
            return false;
        }
        Traits* traits = atomObject(object)->traits();
        return traits->isBuiltin(BuiltinType::kObject) && !traits->bindsPublicNames();
    }
    // A Dictionary receiver keyed by an object: the key goes to the object as it is, never as a name.
    [[nodiscard]] static bool isObjectKeyAccess(VmCore& core, Atom key, Atom object) {
        return isObjectAtom(key) && core.isDictionary(object);
    }

    // ---- Names ----------------------------------------------------------------------------------------

    // Completes a name with run-time parts from the stack top (sp points at the top value) and
    // answers the new top; a name without run-time parts leaves sp as it is.
    [[nodiscard]] static Atom* completeName(MethodEnv* env, Multiname& name, Atom* sp);
    // Whether a script can define name (no run-time parts): a local name, a namespace, no attribute.
    // Name: a Multiname or a StoredMultiname.
    template <typename Name>
    [[nodiscard]] static bool isDefinableGlobalName(const Name& name) {
        return (name.flags() & Multiname::kAttribute) == 0 && name.name() != nullptr &&
               (name.hasNamespaceSet() || name.singleNamespace() != nullptr);
    }
    // After a scope search for pool name index that ended among the domain's definitions: when the
    // script that defines the name gave found (its global object), remembers it in cache.
    static void rememberGlobalDefinition(MethodEnv* env, BlockEnvDefinitionCache* cache, uint32_t index,
                                         const Multiname& name, Atom found);

    // ---- Checks ---------------------------------------------------------------------------------------

    // TypeError #1009 (null) or #1010 (undefined) when value is either.
    static void nullCheck(MethodEnv* env, Atom value) {
        if (isNullOrUndefinedAtom(value)) throwNullReceiver(env, value);
    }
    [[noreturn]] static void throwNullReceiver(MethodEnv* env, Atom value);
    [[noreturn]] static void throwNotAFunction(MethodEnv* env);
    [[noreturn]] static void throwNotAConstructor(MethodEnv* env);
    [[noreturn]] static void throwNotParameterized(MethodEnv* env);
    [[noreturn]] static void throwDeleteUnsupported(MethodEnv* env, Atom value);

    // ---- Global memory --------------------------------------------------------------------------------

    // The address of size bytes at address in the block's global memory; RangeError #1506 when they
    // do not lie inside it.
    [[nodiscard]] static uint8_t* memoryAt(MethodEnv* env, Atom address, uint32_t size);
};

}  // namespace vexcore
