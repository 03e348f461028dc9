#pragma once

#include <cstdint>
#include <vector>

#include "net/security/AllowedDomainEntry.h"
#include "net/url/UrlResolution.h"

namespace lumio {

class SandboxPolicy;
class ScriptPlayer;
class SecurityContextTable;
class SecurityDomain;

// The context one piece of loaded content runs under: its URL and content version and the realms it
// belongs to (an exact realm, and for content below version 7 a super-domain realm). Made and owned by
// the player's context table.
class SecurityContext {
public:
    // Which realm getRealm answers.
    enum class Realm : int32_t { kActive = 0, kSuperDomain = 1, kExact = 2 };

    SecurityContext(SecurityContextTable& table, const UrlResolution& url, int32_t version, bool vmContent,
                    SecurityDomain* exactRealm, SecurityDomain* superRealm);

    [[nodiscard]] const UrlResolution& urlResolution() const { return url_; }
    // The URL whose origin the context has: the parent's while delegated, the import URL of an import.
    [[nodiscard]] const UrlResolution& originUrl() const;
    [[nodiscard]] int32_t version() const { return version_; }
    [[nodiscard]] bool isVmContent() const { return vmContent_; }
    [[nodiscard]] bool isPrivileged() const;
    // The allowNetworking mode that binds the content: the host's, and "all" for privileged content,
    // which no hosting page limits.
    [[nodiscard]] int32_t networkingMode() const;
    // The hosting page's allowNetworking mode whatever the content: the mode of the APIs that refuse
    // privileged content too (navigateToURL, the browse forms, the SharedObject getters).
    [[nodiscard]] int32_t hostNetworkingMode() const;
    // Whether a content version is recorded: privileged contexts (the application's) note only versions
    // above 6 and otherwise keep 0.
    [[nodiscard]] bool keepsVersion(int32_t version) const;
    [[nodiscard]] bool usesExactDomainRealm() const;
    [[nodiscard]] SecurityDomain* getRealm(Realm which) const;
    // Whether the active realm is the application's (privileged, or the application sandbox) or
    // trusted: the callers the player's restricting switches leave alone.
    [[nodiscard]] bool isTrustedOrApplicationRealm() const;
    [[nodiscard]] SecurityDomain* exactRealm() const { return exactRealm_; }
    [[nodiscard]] SecurityDomain* superRealm() const { return superRealm_; }
    [[nodiscard]] int32_t sandboxType() const;
    [[nodiscard]] const char* sandboxName() const;
    [[nodiscard]] const SandboxPolicy* policyDelegate() const;
    [[nodiscard]] SecurityContextTable& table() const { return table_; }
    // The movie the context was made for, or none (the application context, which every movie under
    // the application root shares, has none).
    [[nodiscard]] ScriptPlayer* getScriptPlayer() const { return ownerMovie_; }
    // The context itself, or the one a derived copy was made from.
    [[nodiscard]] const SecurityContext& sourceContext() const { return source_ != nullptr ? *source_ : *this; }

    // Whether the caller's code may script the target's content; refusals reported when report is set.
    [[nodiscard]] static bool canAccess(const SecurityContext& caller, const SecurityContext* target, bool report);
    // The access test between content of the two script generations: legacy content of version 8 and
    // below reaches other such content of its own sandbox freely (its own lookups apply their rules);
    // anything else, and always a privileged side, is canAccess with reporting.
    [[nodiscard]] static bool canAccessAcrossScriptWorlds(const SecurityContext& caller, const SecurityContext* target);
    // The stage-access test: whether this context's code may reach the root movie's content (whose
    // context the caller gives; none refuses).
    [[nodiscard]] bool canAccessRoot(const SecurityContext* root) const { return canAccessAcrossScriptWorlds(*this, root); }
    // 1 allowed, or the refusal status (2 to 5) scripts see as a security error.
    [[nodiscard]] static int32_t getAccessStatus(const SecurityContext& caller, const SecurityContext* target);

    void addAllowedDomain(const UrlResolution& url, bool insecure) { allowList_.push_back({false, url, insecure}); }
    void addAllowAllDomains(bool insecure) { allowList_.push_back({true, UrlResolution(), insecure}); }
    [[nodiscard]] const std::vector<AllowedDomainEntry>& allowList() const { return allowList_; }

    // The exact-settings value: in a realm for content below version 8, else in the context. A locked
    // value no longer changes.
    [[nodiscard]] bool getExactSettings() const;
    void setExactSettings(bool value);
    void lockExactSettings();
    [[nodiscard]] bool isExactSettingsLocked() const;

    // State the table and the loaders set.
    bool loadedMedia = false;
    bool derived = false;
    bool provisional = false;
    bool scopeTrusted = false;
    bool applicationAccess = false;  // local-trusted content may script the application sandbox
    int32_t inheritedSetting = 0;
    int32_t forcedAccessStatus = 0;  // nonzero: the answer of every access test against this context

private:
    friend class SecurityContextTable;

    // The realm that holds the exact-settings value of content below version 8.
    [[nodiscard]] SecurityDomain* settingsRealm() const;

    SecurityContextTable& table_;
    UrlResolution url_;
    int32_t version_;
    bool vmContent_;
    bool useImportUrl_ = false;
    bool delegated_ = false;
    const SecurityContext* parent_ = nullptr;
    const SecurityContext* source_ = nullptr;
    UrlResolution importUrl_;
    SecurityDomain* exactRealm_;
    SecurityDomain* superRealm_;
    ScriptPlayer* ownerMovie_ = nullptr;
    std::vector<AllowedDomainEntry> allowList_;
    bool exactSettings_;
    bool exactSettingsLocked_ = false;
};

}  // namespace lumio
