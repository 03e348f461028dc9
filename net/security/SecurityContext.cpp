/*
 * Answers what one piece of content is and whether it may reach another. Most answers start from
 * the active realm, which getRealm picks by privilege and content version, and the sandbox type
 * and policy are read from that realm. canAccess holds the access rules, and the other two access
 * tests settle their special cases first and then fall back on it. Exact settings live in the
 * context from version 8 on and below that in a realm, where contexts of the same realm share
 * them.
 */
#include "net/security/SecurityContext.h"

#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContextTable.h"
#include "net/security/SecurityDomain.h"
#include "net/security/SecurityHost.h"
#include "net/security/UrlCheckRequest.h"

namespace lumio {

SecurityContext::SecurityContext(SecurityContextTable& table, const UrlResolution& url, int32_t version,
                                 bool vmContent, SecurityDomain* exactRealm, SecurityDomain* superRealm)
    : table_(table),
      url_(url),
      version_(version),
      vmContent_(vmContent),
      exactRealm_(exactRealm),
      superRealm_(superRealm),
      exactSettings_(version > 7) {
    // The test asks isPrivileged(), which needs exactRealm_ already set. A privileged context made
    // with version 6 records 0, one made with 7 keeps 7. exactSettings_ comes from the version
    // passed in, not from the recorded one.
    if (!keepsVersion(version)) version_ = 0;
}

bool SecurityContext::keepsVersion(int32_t version) const { return version > 6 || !isPrivileged(); }

const UrlResolution& SecurityContext::originUrl() const {
    // Climbs through nested delegated contexts to the first one that is not delegated. Only that
    // last context's import flag counts, so code made dynamically inside an import gets the
    // library's URL as its origin.
    const SecurityContext* context = this;
    while (context->delegated_ && context->parent_ != nullptr) context = context->parent_;
    return context->useImportUrl_ ? context->importUrl_ : context->url_;
}

bool SecurityContext::isPrivileged() const { return exactRealm_ != nullptr && exactRealm_->isPrivileged(); }

int32_t SecurityContext::networkingMode() const { return isPrivileged() ? kNetworkingAll : hostNetworkingMode(); }

int32_t SecurityContext::hostNetworkingMode() const { return table_.host().networkingMode(); }

bool SecurityContext::usesExactDomainRealm() const { return isPrivileged() || version_ > 6; }

bool SecurityContext::isTrustedOrApplicationRealm() const {
    const SecurityDomain* realm = getRealm(Realm::kActive);
    return realm != nullptr && (realm->isPrivileged() || realm->isTrusted() || realm->isApplicationSandbox());
}

SecurityDomain* SecurityContext::getRealm(Realm which) const {
    switch (which) {
        case Realm::kSuperDomain: return superRealm_;
        case Realm::kExact: return exactRealm_;
        // Version 6 content answers with its super-domain realm, version 7 with its exact one.
        // Privileged content may record version 0 and has no super-domain realm, so it must be
        // tested apart from the version.
        default: return isPrivileged() || version_ >= 7 ? exactRealm_ : superRealm_;
    }
}

int32_t SecurityContext::sandboxType() const {
    const SecurityDomain* realm = getRealm(Realm::kActive);
    // A context without an active realm counts as remote.
    return realm != nullptr ? realm->sandboxType() : kSandboxRemote;
}

const char* SecurityContext::sandboxName() const { return sandboxTypeName(sandboxType()); }

const SandboxPolicy* SecurityContext::policyDelegate() const {
    const SecurityDomain* realm = getRealm(Realm::kActive);
    return realm != nullptr ? realm->policy() : nullptr;
}

// The order of the tests is part of the rule: identity and forced answers come first, then
// privilege, then loaded media, then the fixed rules between sandboxes, and only what is left
// depends on the target's grants. Moving a grant or media test up would let it override the
// protection of a privileged target.
bool SecurityContext::canAccess(const SecurityContext& caller, const SecurityContext* target, bool report) {
    if (&caller == target) return true;
    if (target == nullptr) return false;
    // Zero means no forced answer. Of the other values only kAccessAllowed passes, and a refusal
    // here is not reported.
    if (target->forcedAccessStatus != 0) return target->forcedAccessStatus == kAccessAllowed;

    SecurityContextTable& table = caller.table_;
    const std::string_view callerUrl = caller.url_.url.c_str();
    const std::string_view targetUrl = target->url_.url.c_str();
    auto refuse = [&](bool offerDialog) {
        if (offerDialog) table.offerLocalSecurityDialog();
        if (report) table.reportSecurityError(kReportRefused, callerUrl, targetUrl);
        return false;
    };

    // Exact realms once either side is privileged or newer than version 6, else the super-domains.
    const bool exact = caller.isPrivileged() || target->isPrivileged() || caller.version_ > 6 || target->version_ > 6;
    // Both sides must be compared on the same kind of realm. A version 6 caller and a version 9
    // target use their exact realms; two version 6 contexts use their super-domains. If either
    // side lacks that realm, access is refused without a report.
    const SecurityDomain* callerRealm = exact ? caller.exactRealm_ : caller.superRealm_;
    const SecurityDomain* targetRealm = exact ? target->exactRealm_ : target->superRealm_;
    if (callerRealm == nullptr || targetRealm == nullptr) return false;

    // Comparing pointers is enough because createDomain hands out an existing realm when one
    // matches.
    if (callerRealm == targetRealm) {
        // Provisional local-with-file content is not yet known to belong here.
        const bool unconfirmed =
            callerRealm->sandboxType() == kSandboxLocalWithFile && caller.provisional && !caller.scopeTrusted;
        return unconfirmed ? refuse(true) : true;
    }
    if (callerRealm->isPrivileged()) return true;
    if (targetRealm->isPrivileged()) {
        if (report) table.reportSecurityError(kReportTargetPrivileged, callerUrl, targetUrl);
        return false;
    }
    // getAccessStatus does not come here for loaded media; it checks the target's URL instead.
    if (target->loadedMedia) return true;

    const int32_t c = callerRealm->sandboxType();
    const int32_t t = targetRealm->sandboxType();
    // Trusted local callers reach every remaining sandbox without a grant, except the application
    // sandbox, which needs applicationAccess.
    if (c == kSandboxLocalTrusted) {
        if (t != kSandboxApplication || caller.applicationAccess) return true;
        return refuse(false);
    }
    if (c == kSandboxLocalWithFile && t == kSandboxRemote) return refuse(true);
    // The two local sandboxes are closed to each other in both directions, before any grant is
    // looked at.
    if ((c == kSandboxLocalWithFile && t == kSandboxLocalWithNetwork) ||
        (c == kSandboxLocalWithNetwork && t == kSandboxLocalWithFile)) {
        return refuse(false);
    }

    // The target's grants: its context's, and for version 7 and below its realm's.
    std::vector<const AllowedDomainEntry*> grants;
    for (const AllowedDomainEntry& entry : target->allowList_) grants.push_back(&entry);
    // Matches allowDomains, which stores named domains in the realms for callers below version 8
    // and in the context from 8 on. Without the realm's entries those older grants would be
    // missed.
    if (target->version_ <= 7) {
        for (const AllowedDomainEntry& entry : targetRealm->allowList()) grants.push_back(&entry);
    }
    const bool granted = SecurityDomain::canAccessRealm(*callerRealm, targetRealm, grants, report, callerUrl, targetUrl);
    // Remote content never scripts local-with-file content, whatever it was granted.
    if (granted && c == kSandboxRemote && t == kSandboxLocalWithFile) return refuse(true);
    return granted;
}

bool SecurityContext::canAccessAcrossScriptWorlds(const SecurityContext& caller, const SecurityContext* target) {
    constexpr int32_t kLastLegacyOnlyVersion = 8;
    // The shortcut stays inside one sandbox of ordinary content: the privileged application context and
    // the boundaries between sandboxes are decided by canAccess whatever the versions.
    if (target != nullptr && !caller.vmContent_ && !target->vmContent_ && caller.version_ <= kLastLegacyOnlyVersion &&
        target->version_ <= kLastLegacyOnlyVersion && !caller.isPrivileged() && !target->isPrivileged() &&
        caller.sandboxType() == target->sandboxType()) {
        return true;
    }
    // A null target also ends up here and is refused.
    return canAccess(caller, target, true);
}

int32_t SecurityContext::getAccessStatus(const SecurityContext& caller, const SecurityContext* target) {
    if (target == nullptr) return kAccessRefused;
    if (target->forcedAccessStatus != 0) return target->forcedAccessStatus;
    // The boolean carries no reason, so for a target that is not media, and has no forced status,
    // the answer is only 1 or 2.
    if (!target->loadedMedia) return canAccess(caller, target, true) ? kAccessAllowed : kAccessRefused;
    if (caller.sandboxType() == kSandboxLocalWithNetwork && target->sandboxType() != kSandboxRemote) {
        return kAccessLocalReadsRemote;
    }
    return checkURLSynchronously(caller, target->url_.url.c_str());
}

SecurityDomain* SecurityContext::settingsRealm() const {
    // The accessors come here only for versions below 8. Import and dynamic contexts are made
    // without a super-domain realm, so below version 7 this can be null; the getters then answer
    // false, and setting or locking does nothing.
    return isPrivileged() || version_ == 7 ? exactRealm_ : superRealm_;
}

bool SecurityContext::getExactSettings() const {
    if (version_ >= 8) return exactSettings_;
    const SecurityDomain* realm = settingsRealm();
    return realm != nullptr && realm->exactSettings();
}

void SecurityContext::setExactSettings(bool value) {
    if (version_ >= 8) {
        // Once locked, a new value is dropped silently.
        if (!exactSettingsLocked_) exactSettings_ = value;
    } else if (SecurityDomain* realm = settingsRealm()) {
        realm->setExactSettings(value);
    }
}

void SecurityContext::lockExactSettings() {
    if (version_ >= 8) {
        // The lock belongs to this context alone; a copy made by deriveContext takes over the
        // state it had when copied.
        exactSettingsLocked_ = true;
    } else if (SecurityDomain* realm = settingsRealm()) {
        realm->lockExactSettings();
    }
}

bool SecurityContext::isExactSettingsLocked() const {
    if (version_ >= 8) return exactSettingsLocked_;
    const SecurityDomain* realm = settingsRealm();
    return realm != nullptr && realm->isExactSettingsLocked();
}

}  // namespace lumio
