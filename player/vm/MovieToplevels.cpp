// The toplevel, domain and code contexts of movies' code. Until the player has security domains of
// its own, every movie runs in one sandbox: the engine's toplevel, with one content domain over the
// engine's whose definitions the movies share.

#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerCompatibilityFlags.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/Domain.h"
#include "vm/core/DomainEnv.h"

namespace lumio {

PlayerToplevel* PlayerVmCore::toplevelForPlayer(ScriptPlayer* movie) {
    if (movie == nullptr) return nullptr;
    PlayerToplevel* toplevel = engineToplevel();
    // The first movie of the sandbox gives it its content domain.
    if (contentDomainEnv_ == nullptr) {
        vexcore::DomainEnv* base = toplevel->domainEnv();
        contentDomainEnv_ = vexcore::DomainEnv::create(*this, vexcore::Domain::create(*this, base->domain()), base);
        contentDomainEnv_->setToplevel(toplevel);
        if (toplevel->movie() == nullptr) toplevel->setMovie(movie);
    }
    return toplevel;
}

vexcore::DomainEnv* PlayerVmCore::domainEnvForMovie(ScriptPlayer* movie) {
    return toplevelForPlayer(movie) != nullptr ? contentDomainEnv_ : nullptr;
}

PlayerCodeContext* PlayerVmCore::codeContextForMovie(ScriptPlayer* movie, int32_t contentVersion) {
    vexcore::DomainEnv* domainEnv = domainEnvForMovie(movie);
    if (domainEnv == nullptr) return nullptr;
    std::unique_ptr<PlayerCodeContext>& context = movieCodeContexts_[movie];
    if (context == nullptr) {
        // The movie's behaviour switches follow its own content version.
        context = std::make_unique<PlayerCodeContext>(domainEnv, &PlayerCompatibilityFlags::forVersion(contentVersion),
                                                      owner_.apiVersion(), movie, &securityContext());
    }
    return context.get();
}

void PlayerVmCore::forgetMovie(ScriptPlayer* movie) {
    movieCodeContexts_.erase(movie);
    if (engineToplevel() != nullptr && engineToplevel()->movie() == movie) engineToplevel()->setMovie(nullptr);
}

}  // namespace lumio
