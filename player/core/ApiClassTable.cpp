/*
 * Turns qualified class names into class objects by finding the script that defines each name,
 * initialising that script's global and reading the property bound there. The table fills its
 * array through the general list resolver, where a failed lookup ends the pass with a verify
 * error.
 */
#include "player/core/ApiClassTable.h"

#include <string>

#include "platform/gc/GC.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DomainManager.h"
#include "vm/core/Multiname.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

using vexcore::ClassClosure;

ClassClosure* findClassIn(vexcore::Toplevel& toplevel, vexcore::BlockEnv* block, vexcore::Namespace* ns,
                          vexcore::String* local) {
    vexcore::ScriptEnv* script = vexcore::DomainManager::lookupScriptDefinition(block, local, ns);
    // An ambiguous definition counts as not found, so the sentinel is not used as a script below.
    if (script == nullptr || script == vexcore::DomainManager::kAmbiguousScriptEnv) return nullptr;
    vexcore::ScriptObject* global = script->initGlobal();
    const vexcore::Multiname multiname(ns, local);
    const vexcore::Atom value = toplevel.getproperty(global->toAtom(), &multiname, global->vtable());
    // The property may hold a primitive, so the atom's tag is checked before it is read as an
    // object.
    return vexcore::isObjectAtom(value) ? vexcore::atomObject(value)->asClassClosure() : nullptr;
}

namespace {

// The class object of a qualified name, through the definitions block sees, or null.
ClassClosure* findClass(vexcore::Toplevel& toplevel, vexcore::BlockEnv* block, const QualifiedClassName& name) {
    vexcore::VmCore& core = *toplevel.core();
    vexcore::Namespace* ns = core.internNamespace(
        core.newNamespaceFromString(core.internConstantStringLatin1(name.package), vexcore::Namespace::kPublic));
    return findClassIn(toplevel, block, ns, core.internConstantStringLatin1(name.name));
}

}  // namespace

void resolveClasses(vexcore::Toplevel& toplevel, vexcore::BlockEnv* block, std::span<const QualifiedClassName> names,
                    std::span<ClassClosure*> out) {
    // Stops at the end of the shorter span; entries before a failing name stay written.
    for (std::size_t i = 0; i < names.size() && i < out.size(); ++i) {
        out[i] = findClass(toplevel, block, names[i]);
        if (out[i] != nullptr) continue;
        // Package "a.b" with name "C" gives "a.b::C"; an empty package gives just "C".
        const std::string qualified = *names[i].package != '\0'
                                          ? std::string(names[i].package) + "::" + names[i].name
                                          : std::string(names[i].name);
        toplevel.throwVerifyError(vexcore::ErrorId::ClassNotFound,
                                  toplevel.core()->newStringLatin1(qualified.c_str()));
    }
}

void ApiClassTable::resolve(vexcore::Toplevel& toplevel, vexcore::BlockEnv* block) {
    resolveClasses(toplevel, block, kApiClassNames, classes_);
    // Must stay after the call, so that an exception there skips it.
    resolved_ = true;
}

void ApiClassTable::trace(pelgc::GC* gc) const {
    for (vexcore::ClassClosure* classObject : classes_) gc->traceObject(classObject);
}

}  // namespace lumio
