#pragma once

#include <cstdint>

namespace lumio {

class ScriptPlayer;

// The sandbox of the code of one URL, as far as the event model asks: which other sandboxes it may
// reach and the movie it belongs to. A stand-in until the URL-security subsystem gives the real
// one: two contexts may access each other when they share a security domain.
class SecurityContext {
public:
    // The sandbox types; local-trusted content may register for "allComplete".
    enum class SandboxType : int32_t { kRemote = 0, kLocalWithFile = 1, kLocalWithNetwork = 2, kLocalTrusted = 3,
                                       kApplication = 4 };
    // How strictly two contexts' origins are compared.
    enum class Matching { kStrict, kRelaxed };

    SecurityContext(uint32_t domain, SandboxType sandboxType, ScriptPlayer* movie = nullptr)
        : domain_(domain), sandboxType_(sandboxType), movie_(movie) {}

    [[nodiscard]] bool canAccess(const SecurityContext& other, Matching /*matching*/) const {
        return domain_ == other.domain_;
    }
    [[nodiscard]] SandboxType sandboxType() const { return sandboxType_; }
    // The movie whose code runs in this context, or null.
    [[nodiscard]] ScriptPlayer* getScriptPlayer() const { return movie_; }

private:
    uint32_t domain_;
    SandboxType sandboxType_;
    ScriptPlayer* movie_;
};

// Whether each of two contexts may access the other (a null context reaches nothing).
[[nodiscard]] inline bool mutuallyAccessible(const SecurityContext* a, const SecurityContext* b,
                                             SecurityContext::Matching matching) {
    return a != nullptr && b != nullptr && a->canAccess(*b, matching) && b->canAccess(*a, matching);
}

}  // namespace lumio
