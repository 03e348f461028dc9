#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

namespace lumio {

class SecurityContext;
class UrlResolution;

// The cross-domain check of one URL load: same-domain requests pass at once, all others need a policy
// file, which the host's policy file manager decides; without one they finish refused (a synchronous
// check answers that a policy file would be needed).
struct UrlCheckRequest {
    // Synchronous answers.
    static constexpr int32_t kSyncAllowed = 1;
    static constexpr int32_t kSyncNeedsPolicy = 3;
    static constexpr int32_t kSyncRefused = 4;

    const SecurityContext* context = nullptr;
    std::function<void(bool allowed)> completion;  // called once with the decision
    std::string ownerUrl;                          // the context's URL without its default port
    std::string targetUrl;                         // the requested URL without its default port
    std::string originUrl;                         // for reports
    std::string rawTargetUrl;                      // for reports
    int32_t domainMode = 0;  // nonzero: exact same-domain test; 2 also allows the https-upgrade question
    bool resolvedAddressValid = false;
    bool synchronous = false;
    bool needsData = true;                                // the request reads the target's data
    std::optional<std::vector<std::string>> sentHeaders;  // names of the extra headers it sends
    bool quiet = false;                                   // no reasons and grants in the policy log
    bool firstPass = true;                                // not yet looked at by the policy files
};

// A check record for a context's request of a URL.
[[nodiscard]] UrlCheckRequest makeUrlCheckRequest(const SecurityContext& context, std::string_view target,
                                                  int32_t domainMode, std::function<void(bool)> completion);
// Decides the record; exactly one completion follows (none while the player shuts down).
void checkSandbox(UrlCheckRequest& request);
// 1 allowed, 3 a policy file would be needed, 4 refused.
[[nodiscard]] int32_t checkURLSynchronously(const SecurityContext& context, std::string_view target);
// Whether the URL lies in the realm URL's domain (exact: its host).
[[nodiscard]] bool isSameDomainURL(std::string_view url, const UrlResolution& realmUrl, bool exact);
// Ends the check with its decision: a refusal is reported, then the completion runs (neither while the
// player shuts down).
void finishUrlCheck(UrlCheckRequest& request, bool allowed);
// The https-upgrade question of a same-domain request no policy answered; nobody can answer it here,
// so it is settled at once. True when the request was allowed.
bool askHttpsUpgrade(UrlCheckRequest& request);

}  // namespace lumio
