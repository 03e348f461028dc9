#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "net/security/AllowedDomainEntry.h"
#include "net/security/MetaPolicy.h"
#include "net/security/SandboxPolicy.h"
#include "net/url/UrlResolution.h"

namespace lumio {

class SecurityContextTable;

// A realm: the sandbox that groups all content from one origin, exact (one host) or super-domain
// (legacy content below version 7). Made and owned by the player's context table.
class SecurityDomain {
public:
    // The answer to the https-upgrade question.
    enum class UpgradeState : int32_t { kNotAsked = 0, kAsking = 1, kRefused = 2, kGranted = 3 };

    SecurityDomain(SecurityContextTable& table, const UrlResolution& url, int32_t sandboxType, bool exact);

    [[nodiscard]] int32_t sandboxType() const { return sandboxType_; }
    [[nodiscard]] const UrlResolution& url() const { return url_; }
    [[nodiscard]] bool isExactRealm() const { return exact_; }
    [[nodiscard]] bool isPrivileged() const { return privileged_; }
    [[nodiscard]] bool isTrusted() const { return trusted_; }
    [[nodiscard]] bool isApplicationSandbox() const { return sandboxType_ == 5; }
    [[nodiscard]] const char* sandboxName() const;
    [[nodiscard]] const SandboxPolicy* policy() const { return policy_.get(); }
    [[nodiscard]] SecurityContextTable& table() const { return table_; }

    void markPrivileged() { privileged_ = true; }
    // The shell's own content: the runtime sandbox, trusted, with its policy.
    void makeRuntime();
    // The policy of the realm's sandbox type (none for remote realms).
    void installPolicy();

    // Whether the URL text lies in this realm (exact: the same host, else the same super-domain).
    [[nodiscard]] bool matchesURL(std::string_view url, bool exact) const;
    // Whether code of the caller realm may script content of the target realm given the target's
    // grants; refusals are reported with their code when report is set.
    [[nodiscard]] static bool canAccessRealm(const SecurityDomain& caller, const SecurityDomain* target,
                                             std::span<const AllowedDomainEntry* const> grants, bool report,
                                             std::string_view callerUrl, std::string_view targetUrl);

    void addAllowedDomain(const UrlResolution& url, bool insecure) { allowList_.push_back({false, url, insecure}); }
    [[nodiscard]] const std::vector<AllowedDomainEntry>& allowList() const { return allowList_; }

    [[nodiscard]] UpgradeState upgradeState() const { return upgradeState_; }
    void setUpgradeState(UpgradeState state) { upgradeState_ = state; }

    // The exact-settings value of content below version 8 that lives in this realm.
    [[nodiscard]] bool exactSettings() const { return exactSettings_; }
    void setExactSettings(bool value) {
        if (!exactSettingsLocked_) exactSettings_ = value;
    }
    void lockExactSettings() { exactSettingsLocked_ = true; }
    [[nodiscard]] bool isExactSettingsLocked() const { return exactSettingsLocked_; }

    // What the host says of its policy files, for URL policies and for socket policies.
    [[nodiscard]] HostMetaPolicy& urlMetaPolicy() { return urlMetaPolicy_; }
    [[nodiscard]] HostMetaPolicy& socketMetaPolicy() { return socketMetaPolicy_; }

private:
    SecurityContextTable& table_;
    int32_t sandboxType_;
    UrlResolution url_;
    bool exact_;
    bool privileged_ = false;
    bool trusted_ = false;
    std::unique_ptr<SandboxPolicy> policy_;
    std::vector<AllowedDomainEntry> allowList_;
    UpgradeState upgradeState_ = UpgradeState::kNotAsked;
    bool exactSettings_;
    bool exactSettingsLocked_ = false;
    HostMetaPolicy urlMetaPolicy_;
    HostMetaPolicy socketMetaPolicy_;
};

}  // namespace lumio
