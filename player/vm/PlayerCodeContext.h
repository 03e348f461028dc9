#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "player/vm/RootedWeakRef.h"
#include "vm/core/CodeContext.h"

namespace pelgc {
class GC;
}

namespace vexcore {
class DomainEnv;
}

namespace lumio {

class ScriptPlayer;
class SecurityContext;

// Which movie, domain and sandbox a body of the player's script code belongs to. The core finds it
// on the running frames; its compatibility record and API level decide version-dependent behaviour.
class PlayerCodeContext final : public vexcore::CodeContext {
public:
    PlayerCodeContext(pelgc::GC& gc, vexcore::DomainEnv* domainEnv, const vexcore::CompatibilityFlags* flags,
                      int32_t apiVersion, ScriptPlayer* movie, SecurityContext* securityContext)
        : CodeContext(flags),
          domainEnv_(gc, domainEnv),
          apiVersion_(apiVersion),
          movie_(movie),
          securityContext_(securityContext),
          movieCode_(movie != nullptr) {}

    [[nodiscard]] int32_t apiVersion() const override { return apiVersion_; }
    // The domain the code defines its names in, held weakly: the code's own blocks keep it while any of
    // its classes or functions live. An unloaded movie's domain goes once nothing of it is referenced,
    // and reads null then.
    [[nodiscard]] vexcore::DomainEnv* domainEnv() const { return domainEnv_.get<vexcore::DomainEnv>(); }
    // The movie the code belongs to (null for engine code, and once the movie went).
    [[nodiscard]] ScriptPlayer* movie() const { return movie_; }
    // Whether this is a movie's code, also after its movie went (not the engine's).
    [[nodiscard]] bool isMovieCode() const { return movieCode_; }
    // The movie went while its code may still run (a shared domain keeps its classes, script holds its
    // functions): the code stays in the movie's sandbox and names no movie, but keeps its URL.
    void forgetMovie(std::string movieUrl) {
        movie_ = nullptr;
        goneMovieUrl_ = std::move(movieUrl);
    }
    // The URL of the movie that went (empty while it lives): its code's relative URLs resolve against it.
    [[nodiscard]] const std::string& goneMovieUrl() const { return goneMovieUrl_; }
    // The movie's sandbox; null when the movie has no security record.
    [[nodiscard]] SecurityContext* securityContext() const { return securityContext_; }

private:
    RootedWeakRef domainEnv_;
    int32_t apiVersion_;
    ScriptPlayer* movie_;
    SecurityContext* securityContext_;
    std::string goneMovieUrl_;
    bool movieCode_;
};

}  // namespace lumio
