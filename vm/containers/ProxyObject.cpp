/*
 * Turns property access, calls, descendant queries and enumeration on a proxy into calls of script
 * methods. The overrides pack their operands as Atoms, a multiname as a QName and an array index
 * as text, and hand them to invoke, which takes the method's position from ProxyClass and the
 * method itself from the receiver's table. Deletes and existence tests reduce the result to a
 * bool, and nextNameIndex to an int32.
 */
#include "vm/containers/ProxyObject.h"

#include <alloca.h>

#include <cstring>

#include "platform/gc/GC.h"
#include "vm/containers/ProxyClass.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/Multiname.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/xml/QNameObject.h"

namespace vexcore {

namespace {

// Argument blocks up to this size live on the native stack; larger ones on the collector's scratch
// stack.
constexpr std::size_t kNativeBlockLimit = 4000;

}  // namespace

ProxyObject::ProxyObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}

// ---- Routing ---------------------------------------------------------------------------------------------

Atom ProxyObject::invoke(ProxyMethod method, int32_t argc, Atom* argv) {
    // 1. The binding comes from the Proxy class itself, not from the receiver's class: an override
    //    sits at the position of the method it overrides.
    auto& top = static_cast<Toplevel&>(toplevel());
    auto* proxyClass = static_cast<ProxyClass*>(top.builtinClass(BuiltinClassId::Proxy));
    // 2. The receiver's own table holds its class's override, or Proxy's throwing body.
    MethodEnv* env = vtable()->methodEnv(bindingIndex(proxyClass->binding(method)));
    // The receiver's word is not counted in argc, so argv must have room for argc + 1 Atoms.
    // Callers put undefined there as a placeholder, and it is overwritten here.
    argv[0] = toAtom();
    return env->invoke(argc, argv);
}

Atom ProxyObject::invoke(ProxyMethod method, Atom argument) {
    Atom argv[2] = {kUndefinedAtom, argument};
    return invoke(method, 1, argv);
}

Atom ProxyObject::invoke(ProxyMethod method, Atom argument, Atom value) {
    Atom argv[3] = {kUndefinedAtom, argument, value};
    return invoke(method, 2, argv);
}

// Makes a new QName on each call, so two accesses by the same name hand the script method two
// distinct objects. The attribute flag copied here is what isAttribute reads back later.
Atom ProxyObject::qnameOf(const Multiname* name) {
    auto& top = static_cast<Toplevel&>(toplevel());
    ClassClosure* qnameClass = top.builtinClass(BuiltinClassId::QName);
    DispatchTable* instances = qnameClass->instanceTable();
    auto* qname = new (gc(), instances->traits())
        QNameObject(instances, qnameClass->prototypePtr(), name->name(), name->singleNamespace(), name->isAttribute(),
                    name->hasNamespaceSet());
    return qname->toAtom();
}

// Script methods see an array index as a string: index 7 arrives as "7". A name that comes in
// through the Atom overloads is passed on unconverted.
Atom ProxyObject::indexText(uint32_t index) { return stringAtom(core()->uintToString(index)); }

// ---- By Atom name ----------------------------------------------------------------------------------------

Atom ProxyObject::getAtomProperty(Atom name) { return invoke(ProxyMethod::kGetProperty, name); }

// Whatever setProperty returns is dropped, here and in the two other setters.
void ProxyObject::setAtomProperty(Atom name, Atom value) { (void)invoke(ProxyMethod::kSetProperty, name, value); }

// The script method's result alone decides the answer; the object's own properties are not
// consulted.
bool ProxyObject::deleteAtomProperty(Atom name) { return isNotFalse(invoke(ProxyMethod::kDeleteProperty, name)); }

bool ProxyObject::hasAtomProperty(Atom name) { return isNotFalse(invoke(ProxyMethod::kHasProperty, name)); }

// ---- By multiname ----------------------------------------------------------------------------------------

Atom ProxyObject::getMultinameProperty(const Multiname* name) {
    return invoke(ProxyMethod::kGetProperty, qnameOf(name));
}

void ProxyObject::setMultinameProperty(const Multiname* name, Atom value) {
    (void)invoke(ProxyMethod::kSetProperty, qnameOf(name), value);
}

bool ProxyObject::deleteMultinameProperty(const Multiname* name) {
    return isNotFalse(invoke(ProxyMethod::kDeleteProperty, qnameOf(name)));
}

bool ProxyObject::hasMultinameProperty(const Multiname* name) {
    return isNotFalse(invoke(ProxyMethod::kHasProperty, qnameOf(name)));
}

// ---- By array index --------------------------------------------------------------------------------------

Atom ProxyObject::getUintProperty(uint32_t index) { return invoke(ProxyMethod::kGetProperty, indexText(index)); }

void ProxyObject::setUintProperty(uint32_t index, Atom value) {
    (void)invoke(ProxyMethod::kSetProperty, indexText(index), value);
}

bool ProxyObject::delUintProperty(uint32_t index) {
    return isNotFalse(invoke(ProxyMethod::kDeleteProperty, indexText(index)));
}

bool ProxyObject::hasUintProperty(uint32_t index) {
    return isNotFalse(invoke(ProxyMethod::kHasProperty, indexText(index)));
}

// ---- Calls and descendants -------------------------------------------------------------------------------

Atom ProxyObject::callProperty(const Multiname* name, int32_t argc, Atom* argv) {
    // The block: receiver, the name's QName, then the call's arguments.
    const std::size_t bytes = sizeof(Atom) * (static_cast<std::size_t>(argc) + 2);
    // Declared outside the conditional below so that it lives until the function returns, after
    // the invoked method has finished with the block.
    pelgc::ScratchGuard scratch;
    // alloca has to be called in this very function, because its memory goes away when the calling
    // function returns. Where an Atom takes 8 bytes, the limit of 4000 bytes is 500 words: 498
    // arguments still fit on the native stack, and 499 go to the scratch stack.
    auto* block = static_cast<Atom*>(bytes <= kNativeBlockLimit ? alloca(bytes) : gc()->stackAllocPush(bytes, scratch));
    block[0] = kUndefinedAtom;
    block[1] = qnameOf(name);
    // argv[0] is the receiver of the original call and is skipped, as invoke puts the proxy in
    // block[0]. A call with arguments a and b becomes receiver, QName, a, b, with an argc of 3
    // because the QName counts as an argument. With no arguments argv is not read at all.
    if (argc > 0) std::memcpy(block + 2, argv + 1, sizeof(Atom) * static_cast<std::size_t>(argc));
    return invoke(ProxyMethod::kCallProperty, argc + 1, block);
}

Atom ProxyObject::getDescendants(const Multiname* name) { return invoke(ProxyMethod::kGetDescendants, qnameOf(name)); }

// ---- Enumeration -----------------------------------------------------------------------------------------

int32_t ProxyObject::nextNameIndex(int32_t index) {
    // The override may return any kind of value, so the result is converted before it serves as an
    // index.
    return core()->atomToInt32(invoke(ProxyMethod::kNextNameIndex, integerAtom(index)));
}

// Enumeration passes its index as an integer Atom, unlike property access by index, which passes
// text.
Atom ProxyObject::nextName(int32_t index) { return invoke(ProxyMethod::kNextName, integerAtom(index)); }

Atom ProxyObject::nextValue(int32_t index) { return invoke(ProxyMethod::kNextValue, integerAtom(index)); }

// ---- isAttribute -----------------------------------------------------------------------------------------

bool ProxyObject::isAttribute(Atom name) {
    const QNameObject* qname = QNameObject::fromAtom(name);
    // A name that yields no QName, such as a plain string, answers false instead of raising an
    // error.
    return qname != nullptr && qname->isAttribute();
}

}  // namespace vexcore
