// Property initialisation and deletion, indexed access, and the XML and namespace checks of running
// code.
#include <cmath>

#include "vm/core/MethodEnv.h"

#include "vm/core/DispatchTable.h"
#include "vm/core/InterpreterToplevel.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// Index keys: whole numbers of 0 .. 2^32 - 1 go through the integer path.
[[nodiscard]] bool isUintIndex(double index) {
    return index >= 0 && index <= 4294967295.0 && std::trunc(index) == index;
}
// Reads stay on the integer path only below 2^31.
[[nodiscard]] bool isIntIndex(double index) { return index >= 0 && index <= 2147483647.0 && std::trunc(index) == index; }

// Some namespace of name is public.
[[nodiscard]] bool inPublicNamespace(const Multiname* name) {
    for (int32_t i = 0; i < name->namespaceCount(); ++i) {
        const Namespace* ns = name->getNamespace(i);
        if (ns != nullptr && ns->isPublic()) return true;
    }
    return false;
}

}  // namespace

// ---- Initialisation and deletion ------------------------------------------------------------------------

void MethodEnv::initproperty(Atom object, const Multiname* name, Atom value, DispatchTable* vtable) {
    InterpreterToplevel* top = interpreterToplevel();
    Traits* declarer = nullptr;
    const Binding binding = top->findBindingStrict(vtable->traits(), name, &declarer);
    if (bindingKind(binding) != BindingKind::kConst) {
        top->setproperty(object, name, value, vtable);
        return;
    }
    // A constant takes its value in the initialiser of the type that declares it, and nowhere else.
    if (declarer == nullptr || declarer->init() != method_) {
        top->throwReferenceError(ErrorId::ReadOnlyPropertyWrite, name, vtable->traits());
    }
    if (!isObjectAtom(object)) throwNullReceiverError(object);
    atomObject(object)->setSlotAtom(bindingIndex(binding), value);
}

Atom MethodEnv::deleteproperty(Atom object, const Multiname* name) {
    InterpreterToplevel* top = interpreterToplevel();
    // 1. Only objects have deletable properties.
    if (!isObjectAtom(object)) {
        top->throwReferenceError(ErrorId::CannotDeleteProperty, name,
                                 isNullOrUndefinedAtom(object) ? nullptr : top->toTraits(object));
    }
    // 2. Declared names stay, except the public methods of XML values, which name their children too.
    ScriptObject* target = atomObject(object);
    const Binding binding = top->getBinding(target->traits(), name);
    if (binding != kNoBinding) {
        const bool xml = target->traits()->isBuiltin(BuiltinType::kXML) || target->traits()->isBuiltin(BuiltinType::kXMLList);
        if (!(xml && bindingKind(binding) == BindingKind::kMethod && inPublicNamespace(name))) return kFalseAtom;
    }
    // 3. The object's own answer.
    return atomFromBool(target->deleteMultinameProperty(name));
}

// ---- XML and namespaces ------------------------------------------------------------------------------

Atom MethodEnv::getdescendants(Atom object, const Multiname* name) {
    if (isObjectAtom(object)) return atomObject(object)->getDescendants(name);
    InterpreterToplevel* top = interpreterToplevel();
    top->throwTypeError(ErrorId::DescendantsUnsupported, top->typeName(top->toTraits(object)));
}

void MethodEnv::checkfilter(Atom value) {
    if (core()->isBuiltinTypeMask(value, builtinTypeBit(BuiltinType::kXML) | builtinTypeBit(BuiltinType::kXMLList))) {
        return;
    }
    InterpreterToplevel* top = interpreterToplevel();
    top->throwTypeError(ErrorId::FilterUnsupported, top->typeName(top->toTraits(value)));
}

Namespace* MethodEnv::internRuntimeNamespace(Atom value) {
    if (!isNamespaceAtom(value)) interpreterToplevel()->throwTypeError(ErrorId::IllegalNamespaceValue);
    return core()->internNamespace(atomNamespace(value));
}

// ---- Indexed access ----------------------------------------------------------------------------------

namespace {

// A primitive's property by its interned name: through its class's prototype chain, with the
// primitive as receiver.
[[nodiscard]] Atom getPrimitiveProperty(MethodEnv* env, Atom primitive, String* name) {
    if (isNullOrUndefinedAtom(primitive)) env->throwNullReceiverError(primitive);
    InterpreterToplevel* top = env->interpreterToplevel();
    const Multiname multiname(env->core()->publicNamespace(), name);
    return top->getproperty(primitive, &multiname, top->toVTable(primitive));
}

// The write of a name on a value that holds no properties: ReferenceError #1056 (null and undefined
// answer TypeError first).
[[noreturn]] void throwCannotCreate(MethodEnv* env, Atom value, String* name) {
    if (isNullOrUndefinedAtom(value)) env->throwNullReceiverError(value);
    InterpreterToplevel* top = env->interpreterToplevel();
    const Multiname multiname(env->core()->publicNamespaceForVersion(env->method()->pool()->apiVersion()), name);
    top->throwReferenceError(ErrorId::CannotCreateProperty, &multiname, top->toTraits(value));
}

}  // namespace

Atom MethodEnv::getpropertyInt(Atom object, int32_t index) {
    if (isObjectAtom(object)) {
        ScriptObject* target = atomObject(object);
        if (index >= 0) return target->getUintProperty(static_cast<uint32_t>(index));
        return target->getAtomProperty(stringAtom(core()->internInt(index)));
    }
    return getPrimitiveProperty(this, object, core()->internInt(index));
}

Atom MethodEnv::getpropertyUint(Atom object, uint32_t index) {
    if (isObjectAtom(object)) return atomObject(object)->getUintProperty(index);
    return getPrimitiveProperty(this, object, core()->internUint(index));
}

Atom MethodEnv::getpropertyDouble(Atom object, double index) {
    if (isObjectAtom(object)) {
        ScriptObject* target = atomObject(object);
        if (isIntIndex(index)) return target->getUintProperty(static_cast<uint32_t>(index));
        return target->getAtomProperty(stringAtom(core()->internDouble(index)));
    }
    return getPrimitiveProperty(this, object, core()->internDouble(index));
}

void MethodEnv::setpropertyInt(Atom object, int32_t index, Atom value) {
    if (!isObjectAtom(object)) throwCannotCreate(this, object, core()->internInt(index));
    ScriptObject* target = atomObject(object);
    if (index >= 0) {
        target->setUintProperty(static_cast<uint32_t>(index), value);
    } else {
        target->setAtomProperty(stringAtom(core()->internInt(index)), value);
    }
}

void MethodEnv::setpropertyUint(Atom object, uint32_t index, Atom value) {
    if (!isObjectAtom(object)) throwCannotCreate(this, object, core()->internUint(index));
    atomObject(object)->setUintProperty(index, value);
}

void MethodEnv::setpropertyDouble(Atom object, double index, Atom value) {
    if (!isObjectAtom(object)) throwCannotCreate(this, object, core()->internDouble(index));
    ScriptObject* target = atomObject(object);
    if (isUintIndex(index)) {
        target->setUintProperty(static_cast<uint32_t>(index), value);
    } else {
        target->setAtomProperty(stringAtom(core()->internDouble(index)), value);
    }
}

}  // namespace vexcore
