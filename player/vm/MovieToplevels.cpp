// The toplevel, domain and code contexts of movies' code. Every movie runs in the engine's toplevel.
// A Loader's movie defines its names in the application domain its load named, so that the same
// class name in two movies resolves per domain (a child domain finds its bases' definitions first);
// the other movies share one content domain over the engine's. Each movie's code context carries the
// security context of the movie's own URL, so that what its code asks for is decided by its own
// sandbox.

#include <algorithm>

#include "player/movie/ScriptPlayer.h"
#include "player/vm/ApplicationDomainObject.h"
#include "player/vm/MovieScripts.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerDebugger.h"
#include "player/vm/PlayerScriptDebugger.h"
#include "player/vm/PlayerCompatibilityFlags.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "player/vm/PinnedObjects.h"
#include "vm/core/Domain.h"
#include "vm/core/DomainEnv.h"

namespace lumio {

namespace {

// The movie's FileAttributes bit that asks for network access instead of local files.
constexpr uint32_t kMovieUseNetworkAttribute = 0x01;

bool isMovieCodeContext(const vexcore::CodeContext& context) {
    // Every code context of a player's core is a PlayerCodeContext.
    return static_cast<const PlayerCodeContext&>(context).isMovieCode();
}

}  // namespace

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
    if (toplevelForPlayer(movie) == nullptr) return nullptr;
    // An unloaded movie's domain is the one its code ran in, while it lives.
    if (retiredMovies_.contains(movie)) {
        const auto code = movieCodeContexts_.find(movie);
        return code != movieCodeContexts_.end() ? code->second->domainEnv() : nullptr;
    }
    const auto named = movieDomains_.find(movie);
    if (named != movieDomains_.end() && named->second->domainEnv() != nullptr) return named->second->domainEnv();
    return contentDomainEnv_;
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
    securityContextTable().forgetMovie(movie);
    if (engineToplevel() != nullptr && engineToplevel()->movie() == movie) engineToplevel()->setMovie(nullptr);
}

}  // namespace lumio
