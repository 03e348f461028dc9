/*
 * Decides which URLs belong to a realm and whether code of one realm may script another. The
 * sandbox type selects a policy object, which both questions consult before domains are compared;
 * the realm's own URL and exactness settle what the policy leaves open. A realm has no policy
 * until installPolicy runs, so a newly constructed one is judged without it.
 */
#include "net/security/SecurityDomain.h"

#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContextTable.h"
#include "net/url/UrlDomain.h"
#include "net/url/UrlPrefixes.h"
#include "base/text/CText.h"

namespace lumio {

SecurityDomain::SecurityDomain(SecurityContextTable& table, const UrlResolution& url, int32_t sandboxType, bool exact)
    : table_(table), sandboxType_(sandboxType), url_(url), exact_(exact), exactSettings_(exact) {}

const char* SecurityDomain::sandboxName() const { return sandboxTypeName(sandboxType_); }

void SecurityDomain::makeRuntime() {
    // The type is set first because installPolicy picks the policy from it.
    sandboxType_ = kSandboxRuntime;
    trusted_ = true;
    installPolicy();
}

void SecurityDomain::installPolicy() {
    if (sandboxType_ >= kSandboxLocalWithFile && sandboxType_ <= kSandboxLocalTrusted) {
        policy_ = std::make_unique<LocalSandboxPolicy>();
    } else if (sandboxType_ == kSandboxRuntime) {
        policy_ = std::make_unique<RuntimeSandboxPolicy>();
    } else if (sandboxType_ == kSandboxApplication) {
        policy_ = std::make_unique<ApplicationSandboxPolicy>();
    } else {
        // Other types drop any policy installed earlier.
        policy_.reset();
    }
}

bool SecurityDomain::matchesURL(std::string_view url, bool exact) const {
    // Only the privileged realm matches the application root, and it matches nothing else.
    const bool isRoot = url == table_.host().applicationRootURL();
    if (isRoot || privileged_) return isRoot && privileged_;
    if (policy_ != nullptr) {
        const int32_t answer = policy_->matchesURL(*this, url);
        if (answer != SandboxPolicy::kMatchNoOpinion) return answer == 1;
    }
    const UrlResolution target(url, nullptr, false);
    // A file realm that gets this far matches every file URL, whatever its path.
    if (url_.kind == UrlKindFile) return target.kind == UrlKindFile;
    if (!hasNetworkScheme(url) && target.kind != UrlKindNetworkShare) return false;
    return equalsNoCase(domainFromURL(url, exact).c_str(), domainFromURL(url_.url.c_str(), exact).c_str());
}

bool SecurityDomain::canAccessRealm(const SecurityDomain& caller, const SecurityDomain* target,
                                    std::span<const AllowedDomainEntry* const> grants, bool report,
                                    std::string_view callerUrl, std::string_view targetUrl) {
    auto refuse = [&](int32_t code) {
        if (report) caller.table_.reportSecurityError(code, callerUrl, targetUrl);
        return false;
    };
    if (&caller == target) return true;
    if (target == nullptr) return refuse(kReportNoTarget);
    if (caller.privileged_) return true;
    if (target->privileged_) return refuse(kReportTargetPrivileged);

    // The sandboxes' fixed answers first.
    const int32_t accepts = target->policy_ != nullptr ? target->policy_->acceptsAccessFrom(caller, *target) : 0;
    const int32_t grants_ = caller.policy_ != nullptr ? caller.policy_->grantsAccessTo(caller, *target) : 0;
    // For both answers 0 is no opinion, 1 is yes and anything else is no. A no from either side
    // beats a yes from the other; only 0 from both goes on to the domain and grant checks.
    if (accepts != 0 && accepts != 1) return refuse(kReportRefused);
    if (grants_ == 1 || (grants_ == 0 && accepts == 1)) return true;
    if (grants_ != 0) return refuse(kReportRefused);

    // The same domain: an https caller may script its http twin; otherwise both must agree on https.
    const std::string_view targetRealmUrl = target->url_.url.c_str();
    const bool callerHttps = isHttpsUrl(caller.url_.url.c_str());
    const bool targetHttps = isHttpsUrl(targetRealmUrl);
    if (caller.exact_ && callerHttps && caller.matchesURL(targetRealmUrl, true)) return true;
    // An exact http caller whose host matches an https target fails here and needs a grant; a
    // super-domain caller skips the scheme comparison.
    if (caller.matchesURL(targetRealmUrl, caller.exact_) && (!caller.exact_ || callerHttps == targetHttps)) {
        return true;
    }

    // The target's grants.
    for (const AllowedDomainEntry* entry : grants) {
        // With an exact http caller and an https target, an entry counts only if it allows
        // insecure access, even one that allows every domain.
        const bool secureEnough = !targetHttps || !caller.exact_ || callerHttps || entry->insecureAllowed;
        // A named entry helps only callers in the remote sandbox, and the caller's exactness sets
        // how widely it matches.
        const bool named = entry->allowAll || (caller.sandboxType_ == kSandboxRemote &&
                                               caller.matchesURL(entry->url.url.c_str(), caller.exact_));
        if (secureEnough && named) return true;
    }
    return refuse(kReportRefused);
}

}  // namespace lumio
