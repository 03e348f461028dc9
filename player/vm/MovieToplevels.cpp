// The toplevels, domains and code contexts of movies' code. The first movie's security domain (and
// the application's) runs in the engine's toplevel; each other security domain gets a toplevel of its
// own, with builtin and API classes and prototypes of its own, so that one sandbox's changes to them
// stay its own. Values pass between toplevels with their traits, which the toplevels share: type tests
// and coercions hold across them, instanceof follows each toplevel's prototypes. A Loader's movie
// defines its names in the application domain its load named when it runs in the loading code's
// toplevel, so that the same class name in two movies resolves per domain (a child domain finds its
// bases' definitions first); the other movies share their toplevel's content domain. Each movie's code
// context carries the security context of the movie's own URL, so that what its code asks for is
// decided by its own sandbox.

#include <algorithm>
#include <utility>

#include "player/movie/ScriptPlayer.h"
#include "api/system/ApplicationDomainObject.h"
#include "player/vm/MovieScripts.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/debugger/PlayerDebugger.h"
#include "player/debugger/PlayerScriptDebugger.h"
#include "player/vm/PlayerCompatibilityFlags.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "player/vm/PinnedObjects.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/Domain.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/ScriptEnv.h"
#include "vm/sampler/PseudoFrame.h"

namespace lumio {

namespace {

// The movie's FileAttributes bit that asks for network access instead of local files.
constexpr uint32_t kMovieUseNetworkAttribute = 0x01;

bool isMovieCodeContext(const vexcore::CodeContext& context) {
    // Every code context of a player's core is a PlayerCodeContext.
    return static_cast<const PlayerCodeContext&>(context).isMovieCode();
}

// A new domain over base's, in toplevel.
vexcore::DomainEnv* newChildDomainEnv(vexcore::VmCore& core, vexcore::DomainEnv* base, vexcore::Toplevel* toplevel) {
    vexcore::DomainEnv* env = vexcore::DomainEnv::create(core, vexcore::Domain::create(core, base->domain()), base);
    env->setToplevel(toplevel);
    return env;
}

}  // namespace

PlayerToplevel* PlayerVmCore::toplevelForPlayer(ScriptPlayer* movie) {
    // A movie without a security record (its URL's context was refused) runs no code: it gets no
    // toplevel, and none is made or set up for it.
    if (movie == nullptr || securityContextForMovie(*movie) == nullptr) return nullptr;
    PlayerToplevel* toplevel = engineToplevel();
    // The first movie gives the engine's toplevel its content domain and its security domain.
    if (contentDomainEnv_ == nullptr) {
        contentDomainEnv_ = newChildDomainEnv(*this, toplevel->domainEnv(), toplevel);
        if (toplevel->movie() == nullptr) toplevel->setMovie(movie);
        engineRealm_ = securityContextForMovie(*movie)->getRealm(SecurityContext::Realm::kActive);
    }
    ScriptSandbox* sandbox = sandboxForMovie(*movie);
    if (sandbox != nullptr) return sandbox->toplevel();
    // A movie whose sandbox is being made or could not be made runs no code (never the application's
    // toplevel's).
    return sandboxRefusedMovies_.contains(movie) || isOfCreatingRealm(*movie) ? nullptr : toplevel;
}

bool PlayerVmCore::isOfCreatingRealm(ScriptPlayer& movie) {
    if (creatingToplevel_ == nullptr) return false;
    const SecurityContext* security = securityContextForMovie(movie);
    return security != nullptr && security->getRealm(SecurityContext::Realm::kActive) == &creatingToplevel_->realm();
}

ScriptSandbox* PlayerVmCore::sandboxForMovie(ScriptPlayer& movie) {
    if (sandboxRefusedMovies_.contains(&movie)) return nullptr;
    SecurityContext* security = securityContextForMovie(movie);
    if (security == nullptr) return nullptr;
    const SecurityDomain* realm = security->getRealm(SecurityContext::Realm::kActive);
    if (realm == nullptr || realm == engineRealm_ ||
        realm == securityContext().getRealm(SecurityContext::Realm::kActive)) {
        return nullptr;
    }
    for (const std::unique_ptr<ScriptSandbox>& sandbox : sandboxes_) {
        // A sandbox still being made (asked again meanwhile) has no usable toplevel yet.
        if (&sandbox->realm() == realm) return sandbox.get() != creatingToplevel_ ? sandbox.get() : nullptr;
    }
    return makeSandbox(*realm, *security, movie);
}

ScriptSandbox* PlayerVmCore::makeSandbox(const SecurityDomain& realm, SecurityContext& security, ScriptPlayer& movie) {
    ScriptSandbox& sandbox = *sandboxes_.emplace_back(std::make_unique<ScriptSandbox>(*gc(), realm));
    struct Creating {
        const ScriptSandbox*& slot;
        const ScriptSandbox* previous;
        Creating(const ScriptSandbox*& held, const ScriptSandbox& made) : slot(held), previous(std::exchange(held, &made)) {}
        ~Creating() { slot = previous; }
    };
    // The code context of the toplevel's builtin and API code, here before any of that code runs:
    // what a throw leaves made of the toplevel points at it.
    std::unique_ptr<vexcore::CodeContext> made;
    vexcore::ScriptException* failed = nullptr;
    {
        const Creating creating(creatingToplevel_, sandbox);
        // Samples taken meanwhile show the work as the builtins' set-up.
        const vexcore::PseudoFrame sampled(
            *this, hostFrameNames_ != nullptr ? (*hostFrameNames_)[vexcore::HostFrame::kBuiltins] : -1);
        failed = runScriptEntry([&] {
            // The builtin classes, then the API block's scripts in the toplevel's builtin domain, as the
            // engine's toplevel has them; its own code runs in the sandbox of its first movie.
            auto* toplevel = static_cast<PlayerToplevel*>(
                makeToplevel([&](vexcore::DomainEnv* domainEnv, const vexcore::CompatibilityFlags* flags) {
                    return std::make_unique<PlayerCodeContext>(*gc(), domainEnv, flags, owner_.apiVersion(), nullptr,
                                                               &security);
                }, made));
            // Every code context of this core is a PlayerCodeContext.
            auto* code = static_cast<PlayerCodeContext*>(made.get());
            sandbox.setToplevel(toplevel);
            toplevel->setCodeContext(code);
            toplevel->setMovie(&movie);
            vexcore::DomainEnv* base = toplevel->domainEnv();
            vexcore::BlockEnv* api = vexcore::BlockEnv::create(apiPool_, base, code);
            (void)createScriptEnvs(toplevel, api)->initGlobal();
            toplevel->apiClasses().resolve(*toplevel, api);
            sandbox.setDomainEnv(newChildDomainEnv(*this, base, toplevel));
        });
    }
    std::unique_ptr<PlayerCodeContext> code(static_cast<PlayerCodeContext*>(made.release()));
    if (failed == nullptr) {
        sandbox.setCodeContext(std::move(code));
        return &sandbox;
    }
    // A sandbox without its classes cannot run code. Its record goes, so that the realm's next movie
    // tries again; the code context stays until what was made of the toplevel (its domain) is collected.
    // The movie is refused before the failure is reported: the uncaughtError listeners that hear of it
    // find it without a toplevel.
    if (code != nullptr) forgottenCodeContexts_.push_back(std::move(code));
    std::erase_if(sandboxes_, [&sandbox](const auto& held) { return held.get() == &sandbox; });
    sandboxRefusedMovies_.insert(&movie);
    uncaughtExceptionInContext(failed, &security, engineToplevel());
    return nullptr;
}

vexcore::DomainEnv* PlayerVmCore::contentDomainEnvFor(ScriptPlayer& movie) {
    ScriptSandbox* sandbox = sandboxForMovie(movie);
    return sandbox != nullptr ? sandbox->domainEnv() : contentDomainEnv_;
}

vexcore::DomainEnv* PlayerVmCore::domainEnvForMovie(ScriptPlayer* movie) {
    if (toplevelForPlayer(movie) == nullptr) return nullptr;
    // An unloaded movie's domain is the one its code ran in, while it lives.
    if (retiredMovies_.contains(movie)) {
        const auto code = movieCodeContexts_.find(movie);
        return code != movieCodeContexts_.end() ? code->second->domainEnv() : nullptr;
    }
    const auto named = movieDomains_.find(movie);
    if (named != movieDomains_.end() && named->second->domainEnv() != nullptr) return named->second->domainEnv();
    return contentDomainEnvFor(*movie);
}

vexcore::DomainEnv* PlayerVmCore::domainEnvForLoad(ScriptPlayer& movie, vexcore::DomainEnv* named) {
    PlayerToplevel* toplevel = toplevelForPlayer(&movie);
    if (named == nullptr || toplevel == nullptr || named->toplevel() == toplevel) return named;
    return newChildDomainEnv(*this, contentDomainEnvFor(movie), toplevel);
}

void PlayerVmCore::setMovieDomain(ScriptPlayer& movie, vexcore::ApplicationDomainObject& domain) {
    forgetMovieDomain(movie);
    pinnedObjects().pin(&domain);
    movieDomains_.emplace(&movie, &domain);
}

void PlayerVmCore::retireMovie(ScriptPlayer& movie) {
    MovieScripts* scripts = MovieScripts::find(movie);
    // A movie none of whose code reached the core (an image, a refused movie) holds nothing.
    if (scripts == nullptr) return;
    retiredMovies_.insert(&movie);
    forgetMovieDomain(movie);
    scripts->releaseClassBindings();
}

void PlayerVmCore::forgetMovieDomain(const ScriptPlayer& movie) {
    const auto named = movieDomains_.find(&movie);
    if (named == movieDomains_.end()) return;
    vexcore::ApplicationDomainObject* domain = named->second;
    movieDomains_.erase(named);
    // One domain object may serve several movies: the pin stays while another movie uses it.
    const bool stillNamed = std::any_of(movieDomains_.begin(), movieDomains_.end(),
                                        [domain](const auto& entry) { return entry.second == domain; });
    if (!stillNamed) pinnedObjects().unpin(domain);
}

SecurityContext* PlayerVmCore::securityContextForMovie(ScriptPlayer& movie) {
    const auto found = movieSecurityContexts_.find(&movie);
    if (found != movieSecurityContexts_.end()) return found->second;
    const UrlResolution url(movie.url());
    const int32_t version = movie.lmvVersion() > 0 ? movie.lmvVersion() : SecurityContextTable::kUnknownContentVersion;
    const int32_t networkUse = (movie.fileAttributes() & kMovieUseNetworkAttribute) != 0
                                   ? SecurityContextTable::kUseNetwork
                                   : SecurityContextTable::kUseLocalFiles;
    SecurityContext* context =
        securityContextTable().contextForURL(url, version, movie.isScriptVersion3(), networkUse, &movie);
    // A refusal is not kept: the refused movie stops loading, and its record goes with it.
    if (context != nullptr) movieSecurityContexts_.emplace(&movie, context);
    return context;
}

SecurityContext* PlayerVmCore::decidedSecurityContext(const ScriptPlayer& movie) const {
    const auto found = movieSecurityContexts_.find(&movie);
    return found != movieSecurityContexts_.end() ? found->second : nullptr;
}

PlayerCodeContext* PlayerVmCore::codeContextForMovie(ScriptPlayer* movie, int32_t contentVersion) {
    vexcore::DomainEnv* domainEnv = domainEnvForMovie(movie);
    if (domainEnv == nullptr) return nullptr;
    std::unique_ptr<PlayerCodeContext>& context = movieCodeContexts_[movie];
    if (context == nullptr) {
        // The loaders admit a movie before its code gets a context, so a refusal is not seen here.
        SecurityContext* security = securityContextForMovie(*movie);
        if (security == nullptr) {
            movieCodeContexts_.erase(movie);
            return nullptr;
        }
        // The movie's behaviour switches follow its own content version.
        context = std::make_unique<PlayerCodeContext>(*gc(), domainEnv,
                                                      &PlayerCompatibilityFlags::forVersion(contentVersion),
                                                      owner_.apiVersion(), movie, security);
        // A domain no script made (the shared content domain) belongs to the first movie that runs
        // code in it: the application's.
        if (domainEnv->owner() == nullptr) domainEnv->setOwner(security);
    }
    return context.get();
}

PlayerCodeContext* PlayerVmCore::callingMovieCodeContext() {
    return static_cast<PlayerCodeContext*>(VmCore::callStack().codeContextWhere(isMovieCodeContext));
}

ScriptPlayer* PlayerVmCore::callingMovie() {
    const PlayerCodeContext* context = callingMovieCodeContext();
    return context != nullptr ? context->movie() : nullptr;
}

SecurityContext& PlayerVmCore::callerSecurityContext() {
    const PlayerCodeContext* context = callingMovieCodeContext();
    return context != nullptr && context->securityContext() != nullptr ? *context->securityContext()
                                                                       : securityContext();
}

void PlayerVmCore::forgetMovie(ScriptPlayer* movie) {
    if (remoteDebugger_ != nullptr) remoteDebugger_->onMovieUnloaded(movie);
    if (scriptDebugger_ != nullptr) scriptDebugger_->forgetMovie(movie);
    std::erase_if(blocksBeforeDebugger_, [movie](const auto& block) { return block.movie == movie; });
    if (const auto code = movieCodeContexts_.find(movie); code != movieCodeContexts_.end()) {
        code->second->forgetMovie(movie->url());
        forgottenCodeContexts_.push_back(std::move(code->second));
        movieCodeContexts_.erase(code);
    }
    // Code whose domain went runs no more.
    std::erase_if(forgottenCodeContexts_, [](const auto& context) { return context->domainEnv() == nullptr; });
    movieSecurityContexts_.erase(movie);
    forgetMovieDomain(*movie);
    retiredMovies_.erase(movie);
    sandboxRefusedMovies_.erase(movie);
    securityContextTable().forgetMovie(movie);
    if (engineToplevel() != nullptr && engineToplevel()->movie() == movie) engineToplevel()->setMovie(nullptr);
    // A sandbox outlives its movies: its toplevel answers for another movie of its own that still
    // runs code, or for none.
    for (const std::unique_ptr<ScriptSandbox>& sandbox : sandboxes_) {
        PlayerToplevel* toplevel = sandbox->toplevel();
        if (toplevel != nullptr && toplevel->movie() == movie) toplevel->setMovie(liveMovieOf(sandbox->realm()));
    }
}

ScriptPlayer* PlayerVmCore::liveMovieOf(const SecurityDomain& realm) const {
    for (const auto& [movie, code] : movieCodeContexts_) {
        const SecurityContext* security = code->securityContext();
        if (security != nullptr && security->getRealm(SecurityContext::Realm::kActive) == &realm) return movie;
    }
    return nullptr;
}

}  // namespace lumio
