#pragma once

#include <cstdint>
#include <string_view>

namespace lumio {

class SecurityContext;
class SecurityDomain;
class UrlResolution;

// The fixed answers of a realm's sandbox: local realms (types 1 to 3) mostly have no opinion, the
// application and runtime realms pass URL checks and grant access. Remote realms have no policy.
class SandboxPolicy {
public:
    static constexpr int32_t kNoOpinion = 0;
    static constexpr int32_t kAllow = 1;
    static constexpr int32_t kRefuse = 5;
    static constexpr int32_t kMatchNoOpinion = 2;

    virtual ~SandboxPolicy() = default;
    // A URL the context asks for: 0 no opinion, 1 allow, 5 or 6 refuse.
    [[nodiscard]] virtual int32_t checkURL(const UrlResolution&, const SecurityContext&, int32_t) const { return 0; }
    // A cross-domain request check: 0 no opinion, 1 allow, other refuse.
    [[nodiscard]] virtual int32_t checkRequest() const { return 0; }
    // The error id of loading content of one context into another, asked of the loaded content's policy.
    [[nodiscard]] virtual int32_t loadErrorForLoaded(const SecurityContext& loader, const SecurityContext& loaded) const;
    [[nodiscard]] virtual bool mayOverrideReferer() const { return false; }
    // Asked of the caller's policy: 1 allows.
    [[nodiscard]] virtual int32_t grantsAccessTo(const SecurityDomain&, const SecurityDomain&) const { return 0; }
    // Asked of the target's policy: 0 or 1 continue or allow, other refuse.
    [[nodiscard]] virtual int32_t acceptsAccessFrom(const SecurityDomain&, const SecurityDomain&) const { return 0; }
    // 0 no, 1 yes, 2 no opinion.
    [[nodiscard]] virtual int32_t matchesURL(const SecurityDomain&, std::string_view) const { return kMatchNoOpinion; }
};

// Local with file, local with network and local trusted realms.
class LocalSandboxPolicy final : public SandboxPolicy {
public:
    [[nodiscard]] int32_t loadErrorForLoaded(const SecurityContext& loader, const SecurityContext& loaded) const override;
};

// The application realm: every URL and access passes; content it loads must come from the runtime or
// the application.
class ApplicationSandboxPolicy final : public SandboxPolicy {
public:
    [[nodiscard]] int32_t checkURL(const UrlResolution&, const SecurityContext&, int32_t) const override { return kAllow; }
    [[nodiscard]] int32_t checkRequest() const override { return kAllow; }
    [[nodiscard]] int32_t loadErrorForLoaded(const SecurityContext& loader, const SecurityContext& loaded) const override;
    [[nodiscard]] bool mayOverrideReferer() const override { return true; }
    [[nodiscard]] int32_t grantsAccessTo(const SecurityDomain& caller, const SecurityDomain& target) const override;
    [[nodiscard]] int32_t acceptsAccessFrom(const SecurityDomain& caller, const SecurityDomain& target) const override;
    [[nodiscard]] int32_t matchesURL(const SecurityDomain& realm, std::string_view url) const override;
};

// The runtime realm of the shell's own content: trusted, passes every check it is asked.
class RuntimeSandboxPolicy final : public SandboxPolicy {
public:
    [[nodiscard]] int32_t checkURL(const UrlResolution&, const SecurityContext&, int32_t) const override { return kAllow; }
    [[nodiscard]] int32_t checkRequest() const override { return kAllow; }
    [[nodiscard]] bool mayOverrideReferer() const override { return true; }
    [[nodiscard]] int32_t grantsAccessTo(const SecurityDomain&, const SecurityDomain&) const override { return kAllow; }
    [[nodiscard]] int32_t acceptsAccessFrom(const SecurityDomain&, const SecurityDomain&) const override {
        return kRefuse;
    }
};

}  // namespace lumio
