// The static natives of Object: the property queries the script half of Object builds on.

#include "builtin_glue.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/Multiname.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The interned name; a null name is "null".
String* internName(VmCore* core, String* name) {
    // Interning lets callers compare the result by pointer.
    return core->internString(name != nullptr ? name : core->constant(CoreString::kNull));
}

// Whether traits (or a base) declare name in the public namespace of the running code's version.
bool declaresPublic(Toplevel& toplevel, Traits* traits, String* name) {
    const Multiname declared = toplevel.publicName(name);
    return toplevel.getBinding(traits, &declared) != kNoBinding;
}

}  // namespace

bool Object_static__hasOwnProperty(MethodEnv* env, ClassClosure* /*cls*/, Atom o, String* name) {
    Toplevel& toplevel = *env->toplevel();
    name = internName(env->core(), name);
    // Answered before toTraits, so no type lookup is made for null or undefined.
    if (isNullOrUndefinedAtom(o)) return false;
    // Declared members are checked first and count for primitives too. Only object atoms go on to
    // the dynamic properties, since atomObject may be applied to nothing else.
    if (declaresPublic(toplevel, toplevel.toTraits(o), name)) return true;
    return isObjectAtom(o) && atomObject(o)->hasAtomProperty(stringAtom(name));
}

bool Object_static__propertyIsEnumerable(MethodEnv* env, ClassClosure* /*cls*/, Atom o, String* name) {
    VmCore* core = env->core();
    name = internName(core, name);
    if (isNamespaceAtom(o)) {
        // Pointer equality is enough, as name was interned above. A namespace reports just these
        // two names as enumerable.
        return name == core->constant(CoreString::kUri) || name == core->constant(CoreString::kPrefix);
    }
    return isObjectAtom(o) && atomObject(o)->getAtomPropertyIsEnumerable(stringAtom(name));
}

void Object_static__setPropertyIsEnumerable(MethodEnv* env, ClassClosure* /*cls*/, Atom o, String* name,
                                            bool enumerable) {
    VmCore* core = env->core();
    name = internName(core, name);
    if (isObjectAtom(o)) {
        atomObject(o)->setAtomPropertyIsEnumerable(stringAtom(name), enumerable);
        return;
    }
    // A primitive has no dynamic properties to mark.
    Toplevel& toplevel = *env->toplevel();
    // The message names Object's instance type whichever primitive was passed; the primitive's own
    // type is not looked up.
    String* objectType = core->concatStrings(core->newStringLatin1("class "),
                                             toplevel.typeName(toplevel.objectClass()->instanceTraits()));
    toplevel.referenceErrorClass().throwError(ErrorId::CannotCreateProperty, name, objectType);
}

bool Object_static__isPrototypeOf(MethodEnv* env, ClassClosure* /*cls*/, Atom o, Atom candidate) {
    if (isNullOrUndefinedAtom(candidate)) return false;
    // The walk begins at the candidate's prototype, not at the candidate itself. If that prototype
    // is p and p delegates to q, then p and q answer true; any other o runs to the null delegate
    // at the end of the chain and answers false.
    for (ScriptObject* link = env->toplevel()->toPrototype(candidate); link != nullptr; link = link->delegate()) {
        // Compares atoms by identity, so a primitive o matches no link.
        if (link->toAtom() == o) return true;
    }
    return false;
}

String* Object_static__toString(MethodEnv* env, ClassClosure* /*cls*/, Atom o) {
    // Objects supply their own text. Every other atom, null and undefined included, gets one built
    // from its type name: a string primitive gives "[object String]".
    if (isObjectAtom(o)) return atomObject(o)->toObjectString();
    Toplevel& toplevel = *env->toplevel();
    VmCore* core = env->core();
    String* opened = core->concatStrings(core->newStringLatin1("[object "), toplevel.typeName(toplevel.toTraits(o)));
    return core->concatStrings(opened, core->newStringLatin1("]"));
}

}  // namespace vexcore
