/*
 * Compiled code calls these functions for operations that depend on run-time values. Those given a
 * frame get the running method's MethodEnv from it, and through it the Toplevel and VmCore that do
 * the work; no state is kept here between calls. Accesses by run-time name first try the key
 * directly where that is allowed, then complete the name in a local Multiname and join the path
 * for fixed names. Call functions receive a count that includes the receiver in args[0] and pass
 * on one less, with the vector itself unchanged in layout. The last group finds a MethodEnv by
 * dispatch slot, or by name for interface methods.
 */
#include "vm/aot/AotProperties.h"

#include "vm/aot/AotFrames.h"
#include "vm/core/BlockErrorReporter.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/InterpreterOps.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Multiname.h"
#include "vm/core/NameTable.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The name to use: the template completed with a run-time name when it asks for one.
[[nodiscard]] const Multiname* completeName(MethodEnv* env, const Multiname* nameTemplate, Atom name,
                                            Multiname& storage) {
    // The result points either at the template or at storage, so storage has to live as long as
    // the returned name is used. On this path the name argument is ignored and storage stays
    // untouched.
    if (!nameTemplate->isRuntimeName()) return nameTemplate;
    aotMakeRuntimeMultiname(env->core(), nameTemplate, name, &storage);
    return &storage;
}

// The dispatch slot through which bindings reaches method (a getter's or a setter's part of an
// accessor binding), and the name it is bound under; false when bindings bind it nowhere.
[[nodiscard]] bool findBoundMethod(TraitsBindings* bindings, const MethodInfo* method, const NameTable::Entry*& named,
                                   bool& isSetter) {
    // Walks the names one by one and compares MethodInfo pointers, so the cost grows with the
    // number of bindings. Index 0 is both the start value for nextIndex and its end mark.
    NameTable* names = bindings->names();
    for (int32_t i = names->nextIndex(0); i != 0; i = names->nextIndex(i)) {
        const NameTable::Entry& entry = names->entryAt(i);
        const auto binding = static_cast<Binding>(entry.value);
        // The kind is tested before the index is used, because only method and accessor bindings
        // carry an index that bindings->method can take. A getter shares bindingIndex with plain
        // methods, while a setter has its own setterIndex, so an accessor with both parts is
        // compared twice.
        const bool callable = bindingKind(binding) == BindingKind::kMethod || hasGetter(binding);
        if (callable && bindings->method(bindingIndex(binding)) == method) {
            // This points into the name table itself, not at a copy, so it is good only while that
            // table stays as it is.
            named = &entry;
            isSetter = false;
            return true;
        }
        if (hasSetter(binding) && bindings->method(setterIndex(binding)) == method) {
            named = &entry;
            isSetter = true;
            return true;
        }
    }
    // Here named and isSetter keep the values the caller gave them.
    return false;
}

// The slot of a builtin primitive class's instance table.
[[nodiscard]] MethodEnv* instanceSlot(ClassClosure* classObject, int32_t slot) {
    return classObject->instanceTable()->methodEnv(static_cast<uint32_t>(slot));
}

}  // namespace

void aotMakeRuntimeMultiname(VmCore* core, const Multiname* nameTemplate, Atom name, Multiname* out) {
    *out = *nameTemplate;
    // 1. A QName names itself (its namespace and local name).
    if (core->atomToQName(name) != nullptr) {
        core->builtinToplevel()->makeXMLName(name, out);
        // Set after makeXMLName has written out, so that the template's flag is the one that
        // stays: an attribute access with a QName remains an attribute access.
        out->setAttribute(nameTemplate->isAttribute());
        return;
    }
    // 2. Any other value by its interned string form.
    out->setName(core->internAtom(name));
    // Clears just the run-time-name bit; the namespaces and other flags copied from the template
    // stay.
    out->setFlags(out->flags() & ~Multiname::kRuntimeName);
}

// ---- Reads and writes ---------------------------------------------------------------------------------------

Atom aotGetProperty(CallFrame* frame, const Multiname* name, Atom object) {
    Toplevel* toplevel = aotFrameEnv(frame)->toplevel();
    return toplevel->getproperty(object, name, toplevel->toVTable(object));
}

Atom aotGetPropertyRuntimeName(CallFrame* frame, const Multiname* nameTemplate, Atom name, Atom object) {
    MethodEnv* env = aotFrameEnv(frame);
    // This test guards both shortcuts below. They hand the key to the object without making a
    // string of it: index 3 reads element 3 with no interned "3", and an object key keeps its
    // identity, which its string form would lose.
    if (InterpreterOps::mayUseKeyDirectly(*nameTemplate, object)) {
        if (InterpreterOps::isElementIndex(name)) {
            return atomObject(object)->getUintProperty(InterpreterOps::elementIndex(name));
        }
        if (InterpreterOps::isObjectKeyAccess(*env->core(), name, object)) return atomObject(object)->getAtomProperty(name);
    }
    // Lives on this stack frame, which is long enough because the name is used only during the
    // call below.
    Multiname storage;
    return aotGetProperty(frame, completeName(env, nameTemplate, name, storage), object);
}

Atom aotGetPropertyRuntimeNamespace(CallFrame* frame, const Multiname* nameTemplate, Atom namespaceValue, Atom object) {
    // Works on a copy, since the template belongs to the compiled code and serves later calls with
    // other namespaces.
    Multiname name = *nameTemplate;
    name.setNamespace(aotFrameEnv(frame)->internRuntimeNamespace(namespaceValue));
    name.setFlags(name.flags() & ~Multiname::kRuntimeNamespace);
    return aotGetProperty(frame, &name, object);
}

Atom aotGetPropertyInt(CallFrame* frame, int32_t index, Atom object) {
    return aotFrameEnv(frame)->getpropertyInt(object, index);
}

// Unsigned indexes need their own entry: 4294967295 passed through the int32_t one would arrive as
// -1 and no longer count as an element.
Atom aotGetPropertyUint(CallFrame* frame, uint32_t index, Atom object) {
    return aotFrameEnv(frame)->getpropertyUint(object, index);
}

Atom aotGetPropertyDouble(CallFrame* frame, Atom object, double index) {
    return aotFrameEnv(frame)->getpropertyDouble(object, index);
}

void aotSetProperty(CallFrame* frame, const Multiname* name, Atom object, Atom value) {
    Toplevel* toplevel = aotFrameEnv(frame)->toplevel();
    toplevel->setproperty(object, name, value, toplevel->toVTable(object));
}

void aotSetPropertyRuntimeName(CallFrame* frame, const Multiname* nameTemplate, Atom name, Atom object, Atom value) {
    MethodEnv* env = aotFrameEnv(frame);
    // The same tests in the same order as in aotGetPropertyRuntimeName. The two have to agree, or
    // a value stored under a key by one route would be looked up by the other.
    if (InterpreterOps::mayUseKeyDirectly(*nameTemplate, object)) {
        if (InterpreterOps::isElementIndex(name)) {
            atomObject(object)->setUintProperty(InterpreterOps::elementIndex(name), value);
            return;
        }
        if (InterpreterOps::isObjectKeyAccess(*env->core(), name, object)) {
            atomObject(object)->setAtomProperty(name, value);
            return;
        }
    }
    Multiname storage;
    aotSetProperty(frame, completeName(env, nameTemplate, name, storage), object, value);
}

void aotSetPropertyInt(CallFrame* frame, int32_t index, Atom object, Atom value) {
    aotFrameEnv(frame)->setpropertyInt(object, index, value);
}

void aotSetPropertyUint(CallFrame* frame, uint32_t index, Atom object, Atom value) {
    aotFrameEnv(frame)->setpropertyUint(object, index, value);
}

void aotSetPropertyDouble(CallFrame* frame, Atom object, Atom value, double index) {
    aotFrameEnv(frame)->setpropertyDouble(object, index, value);
}

void aotInitProperty(CallFrame* frame, const Multiname* name, Atom object, Atom value) {
    MethodEnv* env = aotFrameEnv(frame);
    // Goes through the running method's MethodEnv rather than the Toplevel, as a plain set does,
    // because whether a constant may be written depends on which method is running.
    env->initproperty(object, name, value, env->toplevel()->toVTable(object));
}

void aotInitPropertyRuntimeName(CallFrame* frame, const Multiname* nameTemplate, Atom name, Atom object, Atom value) {
    Multiname storage;
    aotInitProperty(frame, completeName(aotFrameEnv(frame), nameTemplate, name, storage), object, value);
}

bool aotDeleteProperty(CallFrame* frame, const Multiname* nameTemplate, Atom name, Atom object) {
    MethodEnv* env = aotFrameEnv(frame);
    if (nameTemplate->isRuntimeName()) {
        // A name that counts as an object key for this receiver is deleted as it stands, before
        // the XMLList test below can refuse it.
        if (InterpreterOps::isObjectKeyAccess(*env->core(), name, object)) return atomObject(object)->deleteAtomProperty(name);
        // Has to come before completeName, which would turn the list into its string form and so
        // hide that it was an XMLList.
        aotCheckXmlDelete(frame, name);
    }
    Multiname storage;
    return env->deleteproperty(object, completeName(env, nameTemplate, name, storage)) == kTrueAtom;
}

void aotCheckXmlDelete(CallFrame* frame, Atom name) {
    MethodEnv* env = aotFrameEnv(frame);
    if (env->core()->atomToXMLList(name) != nullptr) {
        env->toplevel()->throwTypeError(ErrorId::DeleteTypeUnsupported, env->core()->atomToString(name));
    }
}

void aotCheckFilter(CallFrame* frame, Atom value) { aotFrameEnv(frame)->checkfilter(value); }

Atom aotGetDescendants(CallFrame* frame, const Multiname* name, Atom object) {
    return aotFrameEnv(frame)->getdescendants(object, name);
}

// ---- Super access ---------------------------------------------------------------------------------------------

Atom aotGetSuper(CallFrame* frame, const Multiname* name, Atom object) {
    MethodEnv* env = aotFrameEnv(frame);
    // Super access looks in the running method's base class and makes no toVTable call on the
    // receiver, so null and undefined are tested here explicitly.
    if (isNullOrUndefinedAtom(object)) env->throwNullReceiverError(object);
    return env->getsuper(object, name);
}

void aotSetSuper(CallFrame* frame, const Multiname* name, Atom object, Atom value) {
    MethodEnv* env = aotFrameEnv(frame);
    if (isNullOrUndefinedAtom(object)) env->throwNullReceiverError(object);
    env->setsuper(object, name, value);
}

Atom aotCallSuper(CallFrame* frame, const Multiname* name, int32_t count, Atom* args) {
    MethodEnv* env = aotFrameEnv(frame);
    if (isNullOrUndefinedAtom(args[0])) env->throwNullReceiverError(args[0]);
    // For super.f(a, b) count is 3: the call gets 2 arguments, and args still starts at the
    // receiver.
    return env->callsuper(name, count - 1, args);
}

// ---- Calls and construction ------------------------------------------------------------------------------

Atom aotCallProperty(CallFrame* frame, const Multiname* name, int32_t count, Atom* args) {
    Toplevel* toplevel = aotFrameEnv(frame)->toplevel();
    const Atom receiver = args[0];
    return toplevel->callproperty(receiver, name, count - 1, args, toplevel->toVTable(receiver));
}

Atom aotCallPropLex(CallFrame* frame, const Multiname* name, int32_t count, Atom* args) {
    // The function must be read before the next line overwrites args[0], the object it is found
    // on. The caller's vector is changed by this, while count stays the same because slot 0 still
    // holds a receiver.
    const Atom function = aotGetProperty(frame, name, args[0]);
    args[0] = kNullObjectAtom;
    return aotCallValue(frame, function, count, args);
}

Atom aotCallValue(CallFrame* frame, Atom function, int32_t count, Atom* args) {
    // atomObject below needs an object atom, so this test must come first; the code relies on
    // throwTypeError not returning.
    if (!isObjectAtom(function)) {
        MethodEnv* env = aotFrameEnv(frame);
        env->toplevel()->throwTypeError(ErrorId::CallOfNonFunction, env->core()->newConstantStringLatin1("value"));
    }
    return atomObject(function)->call(count - 1, args);
}

Atom aotConstruct(CallFrame* frame, Atom constructor, int32_t count, Atom* args) {
    if (!isObjectAtom(constructor)) aotFrameEnv(frame)->toplevel()->throwTypeError(ErrorId::ConstructOfNonFunction);
    return atomObject(constructor)->construct(count - 1, args);
}

Atom aotConstructProperty(CallFrame* frame, const Multiname* name, int32_t count, Atom* args) {
    Toplevel* toplevel = aotFrameEnv(frame)->toplevel();
    // The receiver's table is fetched before the call starts, while args[0] still holds the
    // receiver and not yet the new object.
    return toplevel->constructprop(name, count - 1, args, toplevel->toVTable(args[0]));
}

void aotConstructSuper(CallFrame* frame, int32_t count, Atom* args) {
    MethodEnv* env = aotFrameEnv(frame);
    if (isNullOrUndefinedAtom(args[0])) env->throwNullReceiverError(args[0]);
    // The base is taken from the running method's scope, not from the receiver. With C extending B
    // extending A, B's constructor running on a C instance must reach A; the receiver's own base
    // would be B again.
    DispatchTable* base = env->scope()->vtable()->base();
    // Object's constructor has an empty body and no slots to fill: called without arguments while no
    // observer records calls, it does nothing, so the call is left out (every event and most other
    // objects of compiled classes reach it).
    if (count == 1 && env->core()->callObserver() == nullptr &&
        base == env->interpreterToplevel()->objectClass()->instanceTable()) {
        // The null test above has already run, so a null receiver throws on this path too.
        return;
    }
    (void)base->init()->invoke(count - 1, args);
}

// ---- Scope lookup -------------------------------------------------------------------------------------------

Atom aotFindPropertyStrict(void* /*ignored*/, const Multiname* name, MethodEnv* env, int32_t withBase,
                           int32_t scopeDepth, Atom* scopes) {
    // Turns the index withBase into a pointer into scopes. With scopeDepth 3 and withBase 1,
    // scopes[1] and scopes[2] are searched dynamically; a negative withBase gives a null pointer.
    return env->findproperty(env->scope(), scopes, scopeDepth, name, true, withBase >= 0 ? scopes + withBase : nullptr);
}

Atom aotFindProperty(void* /*ignored*/, const Multiname* name, MethodEnv* env, int32_t withBase, int32_t scopeDepth,
                     Atom* scopes) {
    return env->findproperty(env->scope(), scopes, scopeDepth, name, false, withBase >= 0 ? scopes + withBase : nullptr);
}

// ---- Tests against run-time types -------------------------------------------------------------------------

bool aotIn(CallFrame* frame, Atom name, Atom object) {
    return aotFrameEnv(frame)->toplevel()->inOperator(name, object) == kTrueAtom;
}

bool aotInstanceOf(CallFrame* frame, Atom value, Atom type) {
    return aotFrameEnv(frame)->toplevel()->instanceOf(value, type) == kTrueAtom;
}

bool aotIsTypeLate(CallFrame* frame, Atom value, Atom type) {
    MethodEnv* env = aotFrameEnv(frame);
    // The class is converted before value is tested, so a type that is no class throws whatever
    // value is.
    return env->core()->istype(value, env->toplevel()->toClassInstanceTraits(type));
}

Atom aotAsTypeLate(CallFrame* frame, Atom value, Atom type) {
    return aotIsTypeLate(frame, value, type) ? value : kNullObjectAtom;
}

Atom aotAsType(void* /*ignored*/, Traits* type, Atom value) {
    // A null type sets no restriction: value comes back unchanged, undefined included.
    if (type == nullptr) return value;
    return type->core()->istype(value, type) ? value : kNullObjectAtom;
}

// ---- for-in ------------------------------------------------------------------------------------------------

Atom aotNextName(CallFrame* frame, Atom object, int32_t index) { return aotFrameEnv(frame)->nextname(object, index); }

Atom aotNextValue(CallFrame* frame, Atom object, int32_t index) { return aotFrameEnv(frame)->nextvalue(object, index); }

// A loop starts with index 0, passes each answer to aotNextName or aotNextValue and back in here,
// and ends when the answer is 0.
int32_t aotHasNext(CallFrame* frame, Atom object, int32_t index) { return aotFrameEnv(frame)->hasnext(object, index); }

// Both pointers are updated in place. The object may change to one further along the delegate
// chain, so the caller has to read the name or value from *object after the call, not from the
// object it began with.
bool aotHasNext2(CallFrame* frame, Atom* object, int32_t* index) { return aotFrameEnv(frame)->hasnext2(object, index); }

// ---- Method environments by dispatch slot -------------------------------------------------------------------

DispatchTable* aotDispatchTableOf(CallFrame* frame, Atom receiver) {
    // An object's own table without the toplevel, which only primitives need.
    return isObjectAtom(receiver) ? atomObject(receiver)->vtable() : aotFrameEnv(frame)->toplevel()->toVTable(receiver);
}

MethodEnv* aotMethodEnvOf(CallFrame* frame, int32_t slot, Atom receiver) {
    return aotDispatchTableOf(frame, receiver)->methodEnv(static_cast<uint32_t>(slot));
}

// Makes no test of the receiver's kind, so it must already be an object atom; primitives need
// aotMethodEnvOf, which has the frame to find their class.
MethodEnv* aotObjectMethodEnv(Atom receiver, uint32_t slot, uint32_t /*site*/) noexcept {
    return atomObject(receiver)->vtable()->methodEnv(slot);
}

MethodEnv* aotResolveInterfaceMethod(void* /*ignored*/, MethodInfo* method, ScriptObject* receiver) {
    // 1. The name the interface declares the method under.
    const NameTable::Entry* named = nullptr;
    bool isSetter = false;
    Traits* interface = method->declaringTraits();
    // Slot numbers of an interface and of a class that implements it are unrelated, so the name
    // links them: a getter in the interface's slot 2 may sit in slot 7 of the class, and 7 is the
    // slot used. The code below dereferences named, so it relies on stop not returning.
    if (interface == nullptr || !findBoundMethod(interface->getTraitsBindings(), method, named, isSetter)) {
        BlockErrorReporter::stop("interface dispatch of a method no interface declares");
    }
    // 2. The receiver's binding of that name: its method, getter or setter slot.
    const Binding binding = receiver->traits()->getTraitsBindings()->find(named->name, named->ns);
    // The part wanted has to be present in the receiver's binding: one with only a getter does not
    // answer for a setter.
    const bool found = isSetter ? hasSetter(binding) : bindingKind(binding) == BindingKind::kMethod || hasGetter(binding);
    if (!found) {
        // The toplevel comes from the receiver's table because this function is given no frame.
        auto* toplevel = static_cast<Toplevel*>(receiver->vtable()->toplevel());
        toplevel->throwReferenceError(ErrorId::MethodNotFound, named->name, receiver->traits());
    }
    const uint32_t slot = isSetter ? setterIndex(binding) : bindingIndex(binding);
    return receiver->vtable()->methodEnv(slot);
}

MethodEnv* aotStringMethodEnv(CallFrame* frame, int32_t slot) {
    // The class is fixed, so no receiver is needed to choose the table.
    return instanceSlot(aotFrameEnv(frame)->toplevel()->stringClass(), slot);
}

MethodEnv* aotNumberMethodEnv(CallFrame* frame, int32_t slot) {
    return instanceSlot(aotFrameEnv(frame)->toplevel()->numberClass(), slot);
}

MethodEnv* aotNamespaceMethodEnv(CallFrame* frame, int32_t slot) {
    return instanceSlot(aotFrameEnv(frame)->toplevel()->namespaceClass(), slot);
}

}  // namespace vexcore
