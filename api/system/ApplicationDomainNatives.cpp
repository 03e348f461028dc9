// The native members of lumio.system::ApplicationDomain: the current domain of the running code,
// domains made by script, a domain's parent, definitions looked up in it, and its global memory
// (the bytes compiled code's fast memory loads and stores address).
#include "api_glue.h"
#include "net/security/SecurityContext.h"
#include "player/core/EngineHost.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/system/ApplicationDomainObject.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Domain.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

lumio::PlayerToplevel& domainToplevel(MethodEnv* env) { return lumio::native::playerToplevel(*env->toplevel()); }

// The toplevel a domain object's definitions are read in: the one recorded when it was bound to its
// content, else the running native's.
lumio::PlayerToplevel& definitionToplevel(MethodEnv* env, const ApplicationDomainObject& domain) {
    return domain.toplevel() != nullptr ? *domain.toplevel() : domainToplevel(env);
}

// Whether env is the world's system domain or one of its bases (the top of every chain scripts see).
bool isSystemDomainEnv(lumio::PlayerToplevel& toplevel, const DomainEnv* env) {
    const DomainEnv* system = toplevel.domainEnv();
    const int32_t below = system->chainLength() - env->chainLength();
    return below >= 0 && system->chainAt(below) == env;
}

// Whether the running code may script the content that owns the domain. A domain without an owner
// answers nothing.
bool mayAccessDomain(MethodEnv* env, const ApplicationDomainObject& domain) {
    if (domain.owner() == nullptr || domain.domainEnv() == nullptr) return false;
    return lumio::SecurityContext::canAccess(lumio::native::securityContext(*env->toplevel()), domain.owner(), true);
}

// As mayAccessDomain, raising SecurityError 2047 naming the operation, the caller and the owner on a
// refusal.
bool requireDomainAccess(MethodEnv* env, const ApplicationDomainObject& domain, const char* operation) {
    if (mayAccessDomain(env, domain)) return true;
    if (domain.owner() == nullptr || domain.domainEnv() == nullptr) return false;
    VmCore& core = *env->core();
    const lumio::SecurityContext& caller = lumio::native::securityContext(*env->toplevel());
    env->toplevel()->errorClassById(BuiltinClassId::SecurityError)
        .throwError(lumio::playerError(lumio::PlayerError::SecuritySandboxViolationCannot),
                    core.newStringLatin1(operation), core.newStringUTF8(caller.urlResolution().url.c_str()),
                    core.newStringUTF8(domain.owner()->urlResolution().url.c_str()));
}

}  // namespace

ScriptObject* ApplicationDomainObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits())
        ApplicationDomainObject(instances, classObject->prototypePtr());
}

ApplicationDomainObject* ApplicationDomainObject::wrap(ClassClosure* classObject, DomainEnv* env,
                                                       const lumio::SecurityContext* owner) {
    auto* domain = static_cast<ApplicationDomainObject*>(createInstance(classObject));
    domain->setDomainEnv(env);
    domain->setOwner(owner);
    return domain;
}

ApplicationDomainObject* ApplicationDomainObject::wrapIn(lumio::PlayerToplevel& toplevel, DomainEnv* env,
                                                         const lumio::SecurityContext* owner) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*toplevel.core());
    ClassClosure* domainClass = core.engineHost().apiClassesOf(&toplevel).get(lumio::ApiClass::ApplicationDomain);
    if (domainClass == nullptr) return nullptr;
    ApplicationDomainObject* domain = wrap(domainClass, env, owner);
    domain->toplevel_ = &toplevel;
    return domain;
}

ApplicationDomainObject* ApplicationDomainObject::wrapCurrent(ClassClosure* classObject,
                                                              lumio::PlayerToplevel& toplevel) {
    return wrap(classObject, toplevel.currentDomainEnv(), &lumio::native::securityContext(toplevel));
}

bool ApplicationDomainObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        domainEnv_.trace(gc);
        toplevel_.trace(gc);
    }
    return ScriptObject::trace(gc, cursor);
}

// A new domain under the parent (same owner), or under the system domain for the running code's
// content.
void ApplicationDomain_ctor(MethodEnv* env, ApplicationDomainObject* self, Atom parentDomain) {
    lumio::PlayerToplevel& toplevel = domainToplevel(env);
    auto* parent =
        isObjectAtom(parentDomain) ? dynamic_cast<ApplicationDomainObject*>(atomObject(parentDomain)) : nullptr;
    DomainEnv* base = toplevel.domainEnv();
    const lumio::SecurityContext* owner = nullptr;
    if (parent != nullptr && parent->domainEnv() != nullptr) {
        base = parent->domainEnv();
        owner = parent->owner();
    } else {
        owner = &lumio::native::securityContext(toplevel);
    }
    VmCore& core = *env->core();
    DomainEnv* made = DomainEnv::create(core, Domain::create(core, base->domain()), base);
    made->setOwner(owner);
    self->setDomainEnv(made);
    self->setOwner(owner);
}

// A new object for the running code's domain on every read.
Atom ApplicationDomain_static_get_currentDomain(MethodEnv* env, ClassClosure* cls) {
    return ApplicationDomainObject::wrapCurrent(cls, domainToplevel(env))->toAtom();
}

// The parent environment in a new object owned by the content that owns the parent (not this
// object's owner: a loaded movie's domain has the loading content's domain as its parent), or null at
// the system domain.
Atom ApplicationDomain_get_parentDomain(MethodEnv* env, ApplicationDomainObject* self) {
    DomainEnv* parent = self->domainEnv() != nullptr ? self->domainEnv()->base() : nullptr;
    lumio::PlayerToplevel& toplevel = definitionToplevel(env, *self);
    if (parent == nullptr || isSystemDomainEnv(toplevel, parent)) return kNullObjectAtom;
    const auto* owner = static_cast<const lumio::SecurityContext*>(parent->owner());
    ApplicationDomainObject* made = self->toplevel() != nullptr ? ApplicationDomainObject::wrapIn(toplevel, parent, owner)
                                                                : nullptr;
    if (made == nullptr) {
        ClassClosure* domainClass =
            static_cast<lumio::PlayerVmCore*>(env->core())->apiClasses().get(lumio::ApiClass::ApplicationDomain);
        made = ApplicationDomainObject::wrap(domainClass, parent, owner);
    }
    return made->toAtom();
}

Atom ApplicationDomain_getDefinition(MethodEnv* env, ApplicationDomainObject* self, String* name) {
    if (!requireDomainAccess(env, *self, "getDefinition")) return kNullObjectAtom;
    lumio::PlayerToplevel& toplevel = definitionToplevel(env, *self);
    lumio::native::checkNull(toplevel, name, "definitionName");
    if (!toplevel.hasDefinitionIn(self->domainEnv(), name)) {
        toplevel.throwReferenceError(lumio::playerError(lumio::PlayerError::DefinitionCannotFound), name, nullptr,
                                     nullptr);
    }
    return toplevel.getDefinitionByNameIn(self->domainEnv(), name);
}

bool ApplicationDomain_hasDefinition(MethodEnv* env, ApplicationDomainObject* self, String* name) {
    return name != nullptr && mayAccessDomain(env, *self) &&
           definitionToplevel(env, *self).hasDefinitionIn(self->domainEnv(), name);
}

Atom ApplicationDomain_getQualifiedDefinitionNames(MethodEnv* env, ApplicationDomainObject* self) {
    if (!requireDomainAccess(env, *self, "getQualifidDefinitionNames")) return kNullObjectAtom;
    return definitionToplevel(env, *self).qualifiedDefinitionNames(self->domainEnv())->toAtom();
}

// The installed ByteArray, or null while the built-in memory serves.
Atom ApplicationDomain_get_domainMemory(MethodEnv* env, ApplicationDomainObject* self) {
    if (!requireDomainAccess(env, *self, "globalMemory")) return kNullObjectAtom;
    pelgc::RCObject* holder = self->domainEnv()->memoryHolder();
    return holder != nullptr ? static_cast<ScriptObject*>(holder)->toAtom() : kNullObjectAtom;
}

// Null returns to the built-in 1024 bytes; a shorter array is refused (Error 1504).
void ApplicationDomain_set_domainMemory(MethodEnv* env, ApplicationDomainObject* self, Atom memory) {
    if (!requireDomainAccess(env, *self, "globalMemory")) return;
    DomainEnv& domainEnv = *self->domainEnv();
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(memory);
    if (bytes == nullptr) {
        (void)domainEnv.setGlobalMemory(nullptr);
        return;
    }
    if (!domainEnv.setGlobalMemory(&bytes->array(), bytes)) {
        env->toplevel()->errorClassById(BuiltinClassId::Error).throwError(ErrorId::EndOfFile);
    }
}

}  // namespace vexcore
