#include "net/security/UrlCheckRequest.h"

#include "net/security/PolicyFileManager.h"
#include "net/security/SandboxPolicy.h"
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/security/SecurityContextTable.h"
#include "net/security/SecurityDomain.h"
#include "net/url/UrlDomain.h"
#include "net/url/UrlHost.h"
#include "net/url/UrlPrefixes.h"
#include "net/url/UrlResolution.h"
#include "base/text/CText.h"

namespace lumio {

namespace {

// A ':' outside brackets: the text names its scheme.
bool hasUnbracketedColon(std::string_view text) {
    int depth = 0;
    for (const char c : text) {
        if (c == '[') ++depth;
        if (c == ']' && depth > 0) --depth;
        if (c == ':' && depth == 0) return true;
    }
    return false;
}

bool isSocketUrl(std::string_view text) {
    return hasUrlPrefix(text, "xmlsocket://") || hasUrlPrefix(text, "tlssocket://");
}

// The step after the same-domain shortcut: a policy file has to decide. Without a manager none can be
// loaded, so a synchronous check is left waiting (a policy file would be needed) and an asynchronous
// one goes on to the upgrade question.
void consultPolicyFiles(UrlCheckRequest& request) {
    if (PolicyFileManager* manager = request.context->table().host().policyFileManager()) {
        manager->checkPolicy(request);
    } else if (!request.synchronous) {
        askHttpsUpgrade(request);
    }
}

}  // namespace

void finishUrlCheck(UrlCheckRequest& request, bool allowed) {
    const SecurityContextTable& table = request.context->table();
    if (table.host().isShutdownPending()) return;
    if (!allowed) table.reportSecurityError(0, request.rawTargetUrl, request.originUrl);
    if (request.completion) request.completion(allowed);
}

UrlCheckRequest makeUrlCheckRequest(const SecurityContext& context, std::string_view target, int32_t domainMode,
                                    std::function<void(bool)> completion) {
    UrlCheckRequest request;
    request.context = &context;
    request.completion = std::move(completion);
    request.ownerUrl = stripDefaultPort(context.urlResolution().url.c_str());
    request.targetUrl = stripDefaultPort(target);
    request.originUrl = context.originUrl().url.c_str();
    request.rawTargetUrl = target;
    request.domainMode = domainMode;
    return request;
}

bool isSameDomainURL(std::string_view url, const UrlResolution& realmUrl, bool exact) {
    if (!hasNetworkScheme(url) && UrlResolution(url, nullptr, false).kind != UrlKindNetworkShare) return false;
    return equalsNoCase(domainFromURL(url, exact).c_str(), domainFromURL(realmUrl.url.c_str(), exact).c_str());
}

void checkSandbox(UrlCheckRequest& request) {
    const SecurityContext& context = *request.context;
    if (context.isPrivileged()) return finishUrlCheck(request, true);
    if (const SandboxPolicy* policy = context.policyDelegate()) {
        const int32_t answer = policy->checkRequest();
        if (answer != 0) return finishUrlCheck(request, answer == SandboxPolicy::kAllow);
    }
    const int32_t sandbox = context.sandboxType();
    // Local content: the rule check has already kept local-with-file content off the network.
    if (sandbox == kSandboxLocalTrusted || sandbox == kSandboxLocalWithFile) return finishUrlCheck(request, true);

    // A relative target is resolved against the context first.
    if (!hasUnbracketedColon(request.targetUrl)) {
        const UrlResolution resolved(request.targetUrl, &context.originUrl(), true);
        request.targetUrl = resolved.url.c_str();
        if (!hasUnbracketedColon(request.targetUrl)) return finishUrlCheck(request, true);
    }
    const std::string_view target = request.targetUrl;
    const bool socket = isSocketUrl(target);
    const bool fileTarget = UrlResolution(target, nullptr, false).kind == UrlKindFile;
    if (!hasNetworkScheme(target) && !socket && !(sandbox == kSandboxLocalWithNetwork && fileTarget)) {
        return finishUrlCheck(request, false);
    }
    if (sandbox == kSandboxLocalWithNetwork) {
        if (fileTarget) return finishUrlCheck(request, true);
        return consultPolicyFiles(request);
    }

    // The same-domain shortcut; an https target takes it only from an https owner.
    const bool exact = request.domainMode != 0;
    bool tryShortcut = !socket;
    if (exact && hasUrlPrefix(target, "https:")) tryShortcut = tryShortcut && hasUrlPrefix(request.ownerUrl, "https:");
    if (tryShortcut) {
        UrlResolution owner;
        owner.url.assign(request.ownerUrl.c_str());
        owner.parse();
        if (isSameDomainURL(target, owner, exact)) return finishUrlCheck(request, true);
    }
    consultPolicyFiles(request);
}

int32_t checkURLSynchronously(const SecurityContext& context, std::string_view target) {
    int32_t result = UrlCheckRequest::kSyncNeedsPolicy;
    bool decided = false;
    UrlCheckRequest request = makeUrlCheckRequest(context, target, 0, [&](bool allowed) {
        decided = true;
        result = allowed ? UrlCheckRequest::kSyncAllowed : UrlCheckRequest::kSyncRefused;
    });
    request.synchronous = true;
    checkSandbox(request);
    return decided ? result : UrlCheckRequest::kSyncNeedsPolicy;
}

bool askHttpsUpgrade(UrlCheckRequest& request) {
    const SecurityContext& context = *request.context;
    if (context.table().host().isShutdownPending()) return false;
    UrlResolution owner;
    owner.url.assign(request.ownerUrl.c_str());
    owner.parse();
    const bool applies = context.sandboxType() != kSandboxLocalWithNetwork && request.domainMode == 2 &&
                         request.resolvedAddressValid && isSameDomainURL(request.targetUrl, owner, false);
    SecurityDomain* realm = context.exactRealm();
    if (!applies || realm == nullptr) {
        finishUrlCheck(request, false);
        return false;
    }
    // The question would go to the settings store, which has nobody to ask here: the realm's answer
    // becomes a refusal at once rather than a wait that never ends.
    if (realm->upgradeState() == SecurityDomain::UpgradeState::kNotAsked ||
        realm->upgradeState() == SecurityDomain::UpgradeState::kAsking) {
        realm->setUpgradeState(SecurityDomain::UpgradeState::kRefused);
    }
    const bool granted = realm->upgradeState() == SecurityDomain::UpgradeState::kGranted;
    finishUrlCheck(request, granted);
    return granted;
}

}  // namespace lumio
