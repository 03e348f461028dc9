#pragma once

#include <cstddef>

#include "platform/gc/GCMember.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/ScriptObject.h"

namespace lumio {
class PlayerToplevel;
class SecurityContext;
}

namespace vexcore {

// The native object behind lumio.system::ApplicationDomain: the domain environment whose definitions
// and global memory it answers for, and the security context of the content that owns the domain
// (its members check that the caller may script that content). A domain made by script has its own
// environment chained to its parent's; a Loader's movie defines its names in the domain its load
// named, through an object of its own owned by the movie's content (LoaderObject::nameMovieDomain).
class ApplicationDomainObject final : public ScriptObject {
public:
    ApplicationDomainObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    // A new object of the class over env, owned by owner's content.
    [[nodiscard]] static ApplicationDomainObject* wrap(ClassClosure* classObject, DomainEnv* env,
                                                       const lumio::SecurityContext* owner);
    // A new object of toplevel's ApplicationDomain class over env, owned by owner's content, with
    // toplevel recorded as the one its definitions are read in (null when the class is missing).
    [[nodiscard]] static ApplicationDomainObject* wrapIn(lumio::PlayerToplevel& toplevel, DomainEnv* env,
                                                         const lumio::SecurityContext* owner);
    // A new object of the class over the running code's domain, owned by the running code's content.
    [[nodiscard]] static ApplicationDomainObject* wrapCurrent(ClassClosure* classObject,
                                                              lumio::PlayerToplevel& toplevel);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] DomainEnv* domainEnv() const { return domainEnv_.get(); }
    void setDomainEnv(DomainEnv* env) { domainEnv_ = env; }
    // Security contexts live as long as the player's core; a domain object never outlives it.
    [[nodiscard]] const lumio::SecurityContext* owner() const { return owner_; }
    void setOwner(const lumio::SecurityContext* owner) { owner_ = owner; }
    // The toplevel of the content the domain was bound to (its definitions are read there), or null.
    [[nodiscard]] lumio::PlayerToplevel* toplevel() const { return toplevel_.get(); }

private:
    pelgc::GCMember<DomainEnv> domainEnv_;
    pelgc::GCMember<lumio::PlayerToplevel, pelgc::MemberCounting::kNever> toplevel_;
    const lumio::SecurityContext* owner_ = nullptr;
};

}  // namespace vexcore
