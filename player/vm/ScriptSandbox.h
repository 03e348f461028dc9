#pragma once

#include <memory>

#include "platform/gc/GCRoot.h"
#include "player/vm/PlayerCodeContext.h"

namespace vexcore {
class DomainEnv;
}

namespace lumio {

class PlayerToplevel;
class SecurityDomain;

// The script side of one security domain of a core's content other than the application's: the
// toplevel its movies' code runs against, with builtin and API classes and prototypes of its own, the
// domain environment its movies' domains are based on, and the code context of the toplevel's own
// builtin and API code. It lives as long as the core (the security domain it stands for does).
class ScriptSandbox {
public:
    ScriptSandbox(pelgc::GC& gc, const SecurityDomain& realm) : realm_(realm), root_(&gc, &held_, sizeof(held_)) {}

    [[nodiscard]] const SecurityDomain& realm() const { return realm_; }
    [[nodiscard]] PlayerToplevel* toplevel() const { return held_.toplevel; }
    [[nodiscard]] vexcore::DomainEnv* domainEnv() const { return held_.domainEnv; }

    void setToplevel(PlayerToplevel* toplevel) { held_.toplevel = toplevel; }
    void setCodeContext(std::unique_ptr<PlayerCodeContext> codeContext) { codeContext_ = std::move(codeContext); }
    void setDomainEnv(vexcore::DomainEnv* domainEnv) { held_.domainEnv = domainEnv; }

private:
    // What the root below keeps alive.
    struct Held {
        PlayerToplevel* toplevel = nullptr;
        vexcore::DomainEnv* domainEnv = nullptr;
    };

    const SecurityDomain& realm_;
    Held held_;
    pelgc::GCRoot root_;
    std::unique_ptr<PlayerCodeContext> codeContext_;
};

}  // namespace lumio
