// The native members of lumio.system::ApplicationDomain: the current domain of the running code, a
// domain's parent, and definitions looked up in its environment.
#include "api_glue.h"
#include "player/vm/ApplicationDomainObject.h"
#include "player/vm/PlayerToplevel.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

// The environment a domain answers through: its own, else the nearest parent's, else the running
// code's.
DomainEnv* lookupEnvOf(MethodEnv* env, const ApplicationDomainObject& domain) {
    for (const ApplicationDomainObject* at = &domain; at != nullptr; at = at->parentDomain()) {
        if (at->domainEnv() != nullptr) return at->domainEnv();
    }
    return static_cast<lumio::PlayerToplevel*>(env->toplevel())->currentDomainEnv();
}

}  // namespace

ScriptObject* ApplicationDomainObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits())
        ApplicationDomainObject(instances, classObject->prototypePtr());
}

bool ApplicationDomainObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        domainEnv_.trace(gc);
        parent_.trace(gc);
    }
    return ScriptObject::trace(gc, cursor);
}

ClassClosure* ApplicationDomain_createClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &ApplicationDomainObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

void ApplicationDomain_ctor(MethodEnv* /*env*/, ApplicationDomainObject* self, Atom parentDomain) {
    if (isObjectAtom(parentDomain)) {
        self->setParentDomain(dynamic_cast<ApplicationDomainObject*>(atomObject(parentDomain)));
    }
}

// A new object for the running code's domain on every read.
Atom ApplicationDomain_static_get_currentDomain(MethodEnv* env, ClassClosure* cls) {
    DomainEnv* current = static_cast<lumio::PlayerToplevel*>(env->toplevel())->currentDomainEnv();
    auto* domain = static_cast<ApplicationDomainObject*>(ApplicationDomainObject::createInstance(cls));
    domain->setDomainEnv(current);
    return domain->toAtom();
}

Atom ApplicationDomain_get_parentDomain(MethodEnv* /*env*/, ApplicationDomainObject* self) {
    return self->parentDomain() != nullptr ? self->parentDomain()->toAtom() : kNullObjectAtom;
}

Atom ApplicationDomain_getDefinition(MethodEnv* env, ApplicationDomainObject* self, String* name) {
    return static_cast<lumio::PlayerToplevel*>(env->toplevel())->getDefinitionByNameIn(lookupEnvOf(env, *self), name);
}

bool ApplicationDomain_hasDefinition(MethodEnv* env, ApplicationDomainObject* self, String* name) {
    return name != nullptr &&
           static_cast<lumio::PlayerToplevel*>(env->toplevel())->hasDefinitionIn(lookupEnvOf(env, *self), name);
}

}  // namespace vexcore
