#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace lumio {

class SecurityContext;
class SecurityDomain;
class UrlResolution;

// A settings value a policy answers with: null, a flag or a number.
using PolicySetting = std::variant<std::nullptr_t, bool, int32_t>;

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
    // The error id of loading content of one context into another, asked of the loader's policy (no
    // policy refuses yet; the loads ask loadErrorForLoaded).
    [[nodiscard]] virtual int32_t loadErrorForLoader(const SecurityContext&, const SecurityContext&) const { return 0; }
    // The same, asked of the loaded content's policy first.
    [[nodiscard]] virtual int32_t loadErrorForLoaded(const SecurityContext& loader, const SecurityContext& loaded) const;
    [[nodiscard]] virtual bool mayOverrideReferer() const { return false; }
    // Asked of the caller's policy: 1 allows.
    [[nodiscard]] virtual int32_t grantsAccessTo(const SecurityDomain&, const SecurityDomain&) const { return 0; }
    // Asked of the target's policy: 0 or 1 continue or allow, other refuse.
    [[nodiscard]] virtual int32_t acceptsAccessFrom(const SecurityDomain&, const SecurityDomain&) const { return 0; }
    // Whether the context's code may draw a display object: 1 without checks, 0 after the normal
    // check, any other value refuses with that code.
    [[nodiscard]] virtual int32_t mayDrawObject(const SecurityContext&) const { return kNoOpinion; }
    // 0 no, 1 yes, 2 no opinion.
    [[nodiscard]] virtual int32_t matchesURL(const SecurityDomain&, std::string_view) const { return kMatchNoOpinion; }
    // The domain name the context's local connections use; none: its URL decides
    // (localConnectionDomain asks it first).
    [[nodiscard]] virtual std::optional<std::string> localConnectionDomain(const SecurityContext&) const { return {}; }
    // Where the context's shared objects are stored: the directory, the folder in it and the prefix of
    // their names; none: the URL decides. Slots for the shared-object store, which still decides its
    // folders from the player's application record (with the same folder name).
    [[nodiscard]] virtual std::optional<std::string> sharedObjectDirectory(const SecurityContext&) const { return {}; }
    [[nodiscard]] virtual std::optional<std::string> sharedObjectRoot(const SecurityContext&) const { return {}; }
    [[nodiscard]] virtual std::optional<std::string> sharedObjectPrefix(const SecurityContext&) const { return {}; }
    // A privacy setting of the context's content, when the policy answers it (the settings store
    // answers the rest); setSetting is true when the policy took the value. Slots for the settings
    // store, which has no caller of them yet.
    [[nodiscard]] virtual std::optional<PolicySetting> getSetting(const SecurityContext&, std::string_view) const {
        return {};
    }
    virtual bool setSetting(const SecurityContext&, std::string_view, const PolicySetting&) const { return false; }
};

// The folder of a storage directory that holds the shared objects.
inline constexpr std::string_view kSharedObjectsFolder = "#SharedObjects";

// Local with file, local with network and local trusted realms.
class LocalSandboxPolicy final : public SandboxPolicy {
public:
    [[nodiscard]] int32_t loadErrorForLoaded(const SecurityContext& loader, const SecurityContext& loaded) const override;
};

// The application realm: every URL and access passes; content it loads must come from the runtime or
// the application. Its content stores in the application's storage folder and takes every privacy
// permission; its answers are fixed, so it takes no setting.
class ApplicationSandboxPolicy final : public SandboxPolicy {
public:
    [[nodiscard]] int32_t checkURL(const UrlResolution&, const SecurityContext&, int32_t) const override { return kAllow; }
    [[nodiscard]] int32_t checkRequest() const override { return kAllow; }
    [[nodiscard]] int32_t loadErrorForLoaded(const SecurityContext& loader, const SecurityContext& loaded) const override;
    [[nodiscard]] bool mayOverrideReferer() const override { return true; }
    [[nodiscard]] int32_t grantsAccessTo(const SecurityDomain& caller, const SecurityDomain& target) const override;
    [[nodiscard]] int32_t acceptsAccessFrom(const SecurityDomain& caller, const SecurityDomain& target) const override;
    [[nodiscard]] int32_t mayDrawObject(const SecurityContext&) const override { return kAllow; }
    [[nodiscard]] int32_t matchesURL(const SecurityDomain& realm, std::string_view url) const override;
    [[nodiscard]] std::optional<std::string> localConnectionDomain(const SecurityContext& context) const override;
    [[nodiscard]] std::optional<std::string> sharedObjectDirectory(const SecurityContext& context) const override;
    [[nodiscard]] std::optional<std::string> sharedObjectRoot(const SecurityContext& context) const override;
    [[nodiscard]] std::optional<std::string> sharedObjectPrefix(const SecurityContext& context) const override;
    [[nodiscard]] std::optional<PolicySetting> getSetting(const SecurityContext& context,
                                                          std::string_view key) const override;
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
    [[nodiscard]] int32_t mayDrawObject(const SecurityContext&) const override { return kAllow; }
    [[nodiscard]] std::optional<std::string> localConnectionDomain(const SecurityContext& context) const override;
};

}  // namespace lumio
