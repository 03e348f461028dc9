#pragma once

#include <cstddef>

#include "platform/gc/GCMember.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {


// The native object behind lumio.system::ApplicationDomain: the domain environment whose definitions
// it answers for and its parent domain. Every movie of the player defines its names in one content
// domain until loaded code gets domains of its own: a domain made by script answers through its
// parent's environment, or the content domain.
class ApplicationDomainObject final : public ScriptObject {
public:
    ApplicationDomainObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] DomainEnv* domainEnv() const { return domainEnv_.get(); }
    void setDomainEnv(DomainEnv* env) { domainEnv_ = env; }
    [[nodiscard]] ApplicationDomainObject* parentDomain() const { return parent_.get(); }
    void setParentDomain(ApplicationDomainObject* parent) { parent_ = parent; }

private:
    pelgc::GCMember<DomainEnv> domainEnv_;
    pelgc::GCMember<ApplicationDomainObject> parent_;
};

}  // namespace vexcore
