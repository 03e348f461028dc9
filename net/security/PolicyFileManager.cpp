/*
 * Decides whether content may load data from, send headers to or open a socket to another host, by
 * matching the request against cross-domain policy files. A check enters at checkPolicy, which
 * answers it from policies_ or parks it on a policy still pending. process() has to be called
 * repeatedly: it starts fetches, times out socket policies and releases loaded ones. Results
 * return through urlPolicyLoaded and socketPolicyLoaded, which settle the policy's state and then
 * have its parked checks run again. Policies of a host share the meta-policy records in its
 * SecurityDomain, and these decide which policies count.
 */
#include "net/security/PolicyFileManager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/security/SecurityContextTable.h"
#include "net/security/SecurityDomain.h"
#include "net/url/UrlDomain.h"
#include "net/url/UrlHost.h"
#include "net/url/UrlPrefixes.h"
#include "net/url/UrlResolution.h"
#include "net/url/UrlText.h"
#include "platform/os/AsciiCase.h"
#include "vm/core/VmCore.h"

namespace lumio {

namespace {

constexpr std::string_view kMasterPolicyPath = "/crossdomain.xml";
// A failed policy file is fetched again by a check made this long after the failure.
constexpr int64_t kFailedPolicyLifetimeMs = 9999;

// The offset where a URL's path begins (its end when it has none).
std::size_t policyPathStart(std::string_view url) {
    const std::size_t marker = url.find("://");
    if (marker == std::string_view::npos) return url.size();
    return std::min(url.find_first_of("/?#", marker + 3), url.size());
}

// The master policy location of a URL target: its scheme and authority and "/crossdomain.xml".
std::string masterPolicyLocation(std::string_view target) {
    std::string location(target.substr(0, policyPathStart(target)));
    const std::size_t marker = location.find("://");
    std::transform(location.begin(), location.begin() + static_cast<std::ptrdiff_t>(marker), location.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return stripDefaultPort(location) + std::string(kMasterPolicyPath);
}

bool isMasterPolicyURL(std::string_view url) {
    std::string_view path = url.substr(policyPathStart(url));
    path = path.substr(0, std::min(path.find('?'), path.find('#')));
    return path == kMasterPolicyPath;
}

// The content types that name a policy file.
bool isPolicyContentType(std::string_view type) {
    return platform::asciiEqualsNoCase(type, "text/x-cross-domain-policy") ||
           platform::asciiEqualsNoCase(type, "text/cross-domain-policy");
}

// Drops parameters and the spaces before them, so "text/xml ; charset=utf-8" gives "text/xml". A
// missing header gives an empty string, which readResponse reports differently from an unsuitable
// type.
std::string responseContentType(const HttpHeaders& headers) {
    std::string type = headers.getValue("Content-Type").value_or("");
    type.erase(std::min(type.find(';'), type.size()));
    while (!type.empty() && type.back() == ' ') type.pop_back();
    return type;
}

// The host (lower-cased) and port of an "xmlsocket://" or "tlssocket://" URL; none unless the host is
// not empty and the port is 1 to 65535.
struct SocketPolicyTarget {
    std::string host;
    int32_t port = 0;
    bool tls = false;
};

std::optional<SocketPolicyTarget> socketPolicyTarget(std::string_view url) {
    SocketPolicyTarget target;
    target.tls = hasUrlPrefix(url, "tlssocket://");
    if (!target.tls && !hasUrlPrefix(url, "xmlsocket://")) return std::nullopt;
    // Both accepted prefixes are 12 characters long, so one length serves for either.
    const std::string_view authority = url.substr(std::string_view("xmlsocket://").size());
    // The last colon separates the port, so colons inside the host part stay with the host.
    const std::size_t colon = authority.rfind(':');
    if (colon == 0 || colon == std::string_view::npos || authority.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view digits = authority.substr(colon + 1);
    // Five digits at most keep the accumulated value at or below 99999, so the int32_t cannot
    // overflow before the range test.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        target.port = target.port * 10 + (c - '0');
    }
    if (target.port < 1 || target.port > 65535) return std::nullopt;
    target.host = authority.substr(0, colon);
    std::transform(target.host.begin(), target.host.end(), target.host.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return target;
}

// These states have no verdict yet, so a check meeting such a policy waits for it or, if
// synchronous, stays undecided.
bool isPendingPolicyState(PolicyFileManager::State state) {
    return state == PolicyFileManager::State::kNew || state == PolicyFileManager::State::kFetching ||
           state == PolicyFileManager::State::kLoaded;
}

}  // namespace

// One policy's place in the fetch cycle. It starts as kNew, becomes kFetching, and ends as kValid,
// kInvalid, kFailed or kDuplicate; a valid socket policy passes through kLoaded first. policies_
// owns it through a unique_ptr, so its address survives growth of the container, which the raw
// pointers in dependants and the references held across calls rely on.
struct PolicyFileManager::Policy {
    std::unique_ptr<PolicyFile> file;
    SecurityDomain* realm = nullptr;
    // Set when content asked for this policy by URL, clear when the manager added it for a check.
    // It raises some log levels and exempts a socket fetch from the timeout.
    bool isExplicit = false;
    // Socket policies: where it is fetched from, and when the fetch began (timed unless explicit).
    std::string host;
    // Compared with masterSocketPort_ to tell a host's master socket policy from the others. URL
    // policies leave it at 0.
    int32_t port = 0;
    int64_t startTime = 0;
    State state = State::kNew;
    // Set together with kFailed, and read by purge() for policies in that state.
    int64_t failureTime = 0;
    // Filled from an HTTP or HTTPS response that came with headers; otherwise it stays empty,
    // which applyMetaPolicy treats as not a policy type.
    std::string contentType;
    // Checks parked here are owned by the policy until runWaitingChecks takes them out.
    std::deque<std::unique_ptr<UrlCheckRequest>> waiting;
    // The pointers stay valid because a dependant is held in kFetching while it waits, and purge()
    // erases nothing but kFailed entries.
    std::vector<Policy*> dependants;  // policies waiting for this master
};

PolicyFileManager::PolicyFileManager(SecurityContextTable& table, PolicyFileFetcher& fetcher, vexcore::VmCore& core)
    : table_(table), fetcher_(fetcher), core_(core) {}

// Defaulted here, where Policy is a complete type, because destroying the unique_ptr<Policy>
// elements of policies_ needs its definition.
PolicyFileManager::~PolicyFileManager() = default;

void PolicyFileManager::log(PolicyLogLevel level, PolicyMessage message, std::vector<std::string> arguments) {
    fetcher_.writePolicyLog({level, message, std::move(arguments)});
}

// The entries are cleared once written, so a later call for the same file does not write them
// again.
void PolicyFileManager::forwardLog(PolicyFile& file) {
    for (const PolicyLogEntry& entry : file.log()) fetcher_.writePolicyLog(entry);
    file.log().clear();
}

// Looks at the requested URL and at the one reached after redirects, and returns a policy in
// whatever state it is. A failed or invalid entry therefore still counts as known and keeps its
// URL from being added again.
PolicyFileManager::Policy* PolicyFileManager::find(std::string_view url) const {
    for (const auto& policy : policies_) {
        if (policy->file->url() == url || policy->file->finalURL() == url) return policy.get();
    }
    return nullptr;
}

std::optional<PolicyFileManager::State> PolicyFileManager::stateOf(std::string_view url) const {
    const Policy* policy = find(url);
    return policy != nullptr ? std::optional(policy->state) : std::nullopt;
}

PolicyFileManager::Policy& PolicyFileManager::addPolicy(std::string url, SecurityDomain* realm, bool isExplicit) {
    auto policy = std::make_unique<Policy>();
    // Worked out before the URL is moved into the PolicyFile on the next line.
    const bool master = isMasterPolicyURL(url);
    policy->file = std::make_unique<PolicyFile>(std::move(url), master);
    policy->realm = realm;
    policy->isExplicit = isExplicit;
    policies_.push_back(std::move(policy));
    return *policies_.back();
}

PolicyFileManager::Policy& PolicyFileManager::addSocketPolicy(const std::string& host, int32_t port, bool tls,
                                                              SecurityDomain* realm, bool isExplicit) {
    auto policy = std::make_unique<Policy>();
    policy->file = std::make_unique<PolicyFile>(host, port, tls, false);
    policy->realm = realm;
    policy->isExplicit = isExplicit;
    policy->host = host;
    policy->port = port;
    policies_.push_back(std::move(policy));
    return *policies_.back();
}

// Creates the host's master as a kNew entry when it is not known, so the next process() starts its
// fetch. The new entry shares the realm of the given policy, and with it the meta-policy record.
PolicyFileManager::Policy& PolicyFileManager::masterOf(const Policy& policy) {
    std::string location = masterPolicyLocation(policy.file->url());
    if (Policy* master = find(location)) return *master;
    return addPolicy(std::move(location), policy.realm, false);
}

// Nothing is fetched here. A socket URL is remembered until checkSocketPolicy has heard the host's
// master, and another URL becomes a kNew policy for process() to start. URLs already known,
// without a network scheme or without a realm are dropped silently.
void PolicyFileManager::loadPolicyFile(std::string_view url) {
    if (const std::optional<SocketPolicyTarget> socket = socketPolicyTarget(url)) {
        // One remembered socket policy per host.
        const bool known = std::any_of(socketRequests_.begin(), socketRequests_.end(), [&](const std::string& other) {
            return socketPolicyTarget(other)->host == socket->host;
        });
        if (!known) {
            socketRequests_.push_back(std::string(socket->tls ? "tlssocket://" : "xmlsocket://") + socket->host + ":" +
                                      std::to_string(socket->port));
        }
        return;
    }
    std::string canonical(url);
    canonicalizeUrlHost(canonical);
    canonical = stripDefaultPort(canonical);
    if (find(canonical) != nullptr || !hasNetworkScheme(canonical)) return;
    SecurityDomain* realm = table_.remoteDomainForHost(domainFromURL(canonical, true));
    if (realm != nullptr) addPolicy(std::move(canonical), realm, true);
}

// Moves the request into the policy's queue, so the caller must return without using its own
// object again.
void PolicyFileManager::wait(Policy& policy, UrlCheckRequest& request) {
    policy.waiting.push_back(std::make_unique<UrlCheckRequest>(std::move(request)));
}

// Ends in one of three ways: the request is finished, it is parked on a pending policy, or, when
// synchronous, it may be left undecided. runWaitingChecks calls it again for parked requests, so
// it starts over from the policies' current states.
void PolicyFileManager::checkPolicy(UrlCheckRequest& request) {
    const std::string& target = request.targetUrl;
    if (hasHighBitBeforeQuery(target)) {
        log(PolicyLogLevel::kError, PolicyMessage::kTargetUrlNotAscii, {target});
        return finishUrlCheck(request, false);
    }
    if (request.firstPass && !request.quiet) {
        if (request.needsData) {
            log(PolicyLogLevel::kInformation, PolicyMessage::IDS_CONSOLE_POLICY_REASON_DATA, {target, request.ownerUrl});
        }
        if (request.sentHeaders) {
            log(PolicyLogLevel::kInformation, PolicyMessage::IDS_CONSOLE_POLICY_REASON_HEADERS,
                {target, request.ownerUrl});
        }
    }
    // A header list that is present but empty is refused before any policy is looked up or
    // fetched.
    if (request.firstPass && request.sentHeaders && request.sentHeaders->empty()) return finishUrlCheck(request, false);
    // The flag travels with the request when it is parked, so a rerun does not log the reasons
    // above a second time.
    request.firstPass = false;
    // Expired failures have to go before the search below; otherwise a master that failed long ago
    // would still count as known and would not be fetched again.
    purge();

    const std::string requester = request.context->sandboxType() == kSandboxLocalWithNetwork
                                      ? std::string("*")
                                      : domainFromURL(request.ownerUrl, true);
    const bool insecureCaller = !hasUrlPrefix(request.ownerUrl, "https:");
    if (hasUrlPrefix(target, "xmlsocket://") || hasUrlPrefix(target, "tlssocket://")) {
        return checkSocketPolicy(request, requester, insecureCaller);
    }
    SecurityDomain* realm = table_.remoteDomainForHost(domainFromURL(target, true));
    if (realm == nullptr) return finishUrlCheck(request, false);
    const std::string location = masterPolicyLocation(target);

    // Set for a master in any state. One that was rejected, or failed recently, thus prevents
    // another fetch and lets the check be refused instead of waiting.
    bool masterKnown = false;
    bool validExamined = false;
    // A part that the request does not need starts as granted. The two grants may come from
    // different policies: if one allows the access and a later one the headers, the request passes
    // at the later one, whose URL is logged.
    bool dataGranted = !request.needsData;
    bool headersGranted = !request.sentHeaders;
    Policy* pending = nullptr;
    for (const auto& policy : policies_) {
        const PolicyFile& file = *policy->file;
        if (file.url() == location || file.finalURL() == location) masterKnown = true;
        if (!file.coversURL(target)) continue;
        if (policy->state == State::kNew || policy->state == State::kFetching || policy->state == State::kLoaded) {
            // The last pending policy found is kept, since a request can be parked on just one.
            // When that one settles, the rerun parks the request on another that is still pending,
            // so they are waited for in turn.
            pending = policy.get();
            continue;
        }
        if (policy->state != State::kValid) continue;
        validExamined = true;
        dataGranted = dataGranted || file.matches(PolicyRuleKind::kAccess, requester, insecureCaller, nullptr, 0);
        // The dereference is reached only while headersGranted is false, which implies that
        // sentHeaders has a value, because a request without it starts out granted.
        headersGranted = headersGranted || file.matches(PolicyRuleKind::kHeaders, requester, insecureCaller,
                                                        &*request.sentHeaders, 0);
        if (dataGranted && headersGranted) {
            if (!request.quiet) {
                log(PolicyLogLevel::kInformation, PolicyMessage::IDS_CONSOLE_REQUEST_ALLOWED_BY_POLICY,
                    {target, requester, file.url()});
            }
            return finishUrlCheck(request, true);
        }
    }
    if (request.synchronous) {
        // Answered "a policy file would be needed" by leaving it undecided.
        if (pending != nullptr || !masterKnown) return;
        log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_REQUEST_DENIED_NO_POLICY, {target, requester});
        return finishUrlCheck(request, false);
    }
    if (pending != nullptr) return wait(*pending, request);
    // An unset meta-policy also compares unequal to kNone, so a host about which nothing is known
    // gets its master fetched. A host known to allow no policies is refused without a fetch.
    if (!masterKnown && realm->urlMetaPolicy().value != MetaPolicy::kNone) {
        return wait(addPolicy(location, realm, false), request);
    }
    refuse(request, requester, validExamined);
}

void PolicyFileManager::checkSocketPolicy(UrlCheckRequest& request, const std::string& requester, bool insecureCaller) {
    const std::string target = request.targetUrl;
    const std::optional<SocketPolicyTarget> socket = socketPolicyTarget(target);
    SecurityDomain* realm = socket ? table_.remoteDomainForHost(socket->host) : nullptr;
    if (realm == nullptr) return finishUrlCheck(request, false);

    // The host's master socket policy comes first.
    Policy* master = nullptr;
    for (const auto& policy : policies_) {
        if (policy->file->isSocket() && policy->host == socket->host && policy->port == masterSocketPort_ &&
            policy->state != State::kDuplicate) {
            master = policy.get();
        }
    }
    // Added even for a synchronous request, which then returns undecided while process() fetches
    // the policy for later checks.
    if (master == nullptr) master = &addSocketPolicy(socket->host, masterSocketPort_, false, realm, false);
    if (isPendingPolicyState(master->state)) {
        if (request.synchronous) return;
        return wait(*master, request);
    }
    // The policies the content asked for on this host join once the master has been heard.
    for (const std::string& asked : socketRequests_) {
        const std::optional<SocketPolicyTarget> wanted = socketPolicyTarget(asked);
        if (wanted->host != socket->host) continue;
        // Matched by host and port, whatever the scheme. The list of asked policies is never
        // emptied here, so one that failed and was purged is added again by a later check.
        const bool exists = std::any_of(policies_.begin(), policies_.end(), [&](const auto& policy) {
            return policy->file->isSocket() && policy->host == wanted->host && policy->port == wanted->port;
        });
        if (exists) continue;
        Policy& added = addSocketPolicy(wanted->host, wanted->port, wanted->tls, realm, true);
        // Anything but kAll bars policies other than the master. The rejected entry stays in
        // policies_ as kInvalid, so the loop finds it next time and does not log the rejection
        // again.
        if (realm->socketMetaPolicy().value != MetaPolicy::kAll) {
            log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_META_POLICY_REJECT,
                {added.file->url(), metaPolicyText(realm->socketMetaPolicy().value.value_or(MetaPolicy::kNone))});
            added.state = State::kInvalid;
        }
    }

    // Policies added just above are kNew, so any that cover the target make the request wait for
    // their fetch.
    Policy* pending = nullptr;
    for (const auto& policy : policies_) {
        const PolicyFile& file = *policy->file;
        if (!file.isSocket() || !file.coversURL(target)) continue;
        if (isPendingPolicyState(policy->state)) {
            pending = policy.get();
            continue;
        }
        if (policy->state != State::kValid) continue;
        // The port tested is the one the content wants to connect to, not the one the policy was
        // served from.
        if (file.matches(PolicyRuleKind::kAccess, requester, insecureCaller, nullptr, socket->port)) {
            if (!request.quiet) {
                log(PolicyLogLevel::kInformation, PolicyMessage::IDS_CONSOLE_REQUEST_ALLOWED_BY_POLICY,
                    {target, requester, file.url()});
            }
            return finishUrlCheck(request, true);
        }
    }
    if (request.synchronous) {
        if (pending != nullptr) return;
        log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_REQUEST_DENIED_NO_POLICY, {target, requester});
        return finishUrlCheck(request, false);
    }
    if (pending != nullptr) return wait(*pending, request);
    // Nothing granted the connection: a host that never answered is unavailable; content reaching a
    // high port of its own host is told so.
    if (!request.resolvedAddressValid) {
        log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_SOCKET_UNAVAILABLE, {target, requester});
    } else if (socket->port >= 1024 && requester == socket->host) {
        log(PolicyLogLevel::kError, PolicyMessage::kSocketToOwnHostRefused, {request.originUrl});
    } else {
        log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_REQUEST_DENIED_NO_POLICY, {target, requester});
    }
    finishUrlCheck(request, false);
}

void PolicyFileManager::refuse(UrlCheckRequest& request, const std::string& requester, bool validExamined) {
    const std::string target = request.targetUrl;
    // A valid policy covered the target and did not grant the request, so it is refused at once
    // without trying askHttpsUpgrade.
    if (validExamined) {
        log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_REQUEST_DENIED_NO_POLICY, {target, requester});
        return finishUrlCheck(request, false);
    }
    if (!askHttpsUpgrade(request)) {
        log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_REQUEST_DENIED_NO_POLICY, {target, requester});
    }
}

void PolicyFileManager::process() {
    if (table_.host().isShutdownPending()) return;
    // Walks by index and reads the size again each time, because the checks run inside the loop
    // can append policies and purge failed ones, which would invalidate iterators.
    for (std::size_t i = 0; i < policies_.size(); ++i) {
        Policy& policy = *policies_[i];
        if (policy.state == State::kNew) {
            startFetching(policy);
        } else if (policy.state == State::kFetching && policy.file->isSocket() && !policy.isExplicit &&
                   ((fetcher_.nowMilliseconds() - policy.startTime) & 0x7FFFFFF8) >= kSocketPolicyTimeoutMs) {
            log(PolicyLogLevel::kWarning, PolicyMessage::IDS_CONSOLE_POLICY_FILE_SOCK_TIMEOUT, {policy.file->url()});
            fetcher_.cancelSocketPolicy(policy.file->url());
            // A default response takes the ordinary completion path, so the in-flight count drops
            // and the parked checks are dealt with as for a real answer.
            socketPolicyLoaded(policy.file->url(), SocketPolicyResponse{});
        } else if (policy.state == State::kLoaded) {
            // Set before the checks run, since they would take kLoaded as pending and park
            // themselves again.
            policy.state = State::kValid;
            runWaitingChecks(policy);
        }
    }
}

// The state changes before the fetcher is called, because the completion methods accept nothing
// but a policy in kFetching.
void PolicyFileManager::startFetching(Policy& policy) {
    if (!policy.file->isSocket()) {
        policy.state = State::kFetching;
        return fetcher_.fetchPolicyFile(policy.file->url());
    }
    // A socket policy waits for one of the running ones to end.
    if (socketsInFlight_ >= kSocketPoliciesInFlight) return;
    ++socketsInFlight_;
    policy.state = State::kFetching;
    policy.startTime = fetcher_.nowMilliseconds();
    fetcher_.fetchSocketPolicy(policy.file->url(), policy.host, policy.port);
}

// Accepts an answer just once per fetch: a late one, after a timeout has settled the policy, finds
// no kFetching entry and is ignored. This also keeps socketsInFlight_ matched with the starts.
void PolicyFileManager::socketPolicyLoaded(std::string_view url, const SocketPolicyResponse& response) {
    if (table_.host().isShutdownPending()) return;
    auto found = std::find_if(policies_.begin(), policies_.end(), [url](const auto& policy) {
        return policy->state == State::kFetching && policy->file->isSocket() && policy->file->url() == url;
    });
    if (found == policies_.end()) return;
    Policy& policy = **found;
    --socketsInFlight_;
    HostMetaPolicy& meta = policy.realm->socketMetaPolicy();
    const bool master = policy.port == masterSocketPort_;
    using Outcome = SocketPolicyReply::Outcome;
    if (response.outcome == Outcome::kComplete) {
        if (!meta.value) meta = {MetaPolicy::kAll, MetaPolicySource::kDefault};
        vexcore::String* text = core_.newStringUTF8(response.text.data(), static_cast<int32_t>(response.text.size()));
        const bool parsed = policy.file->parse(core_, text, meta);
        forwardLog(*policy.file);
        const bool hasRules = !policy.file->rules().rules(PolicyRuleKind::kAccess).empty();
        // A master whose host record says kNone is invalid even if it parsed, and the message
        // appears only when it carried access rules that are thereby lost.
        if (master && meta.value == MetaPolicy::kNone) {
            if (hasRules) {
                log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_MASTER_SELF_INVALIDATED, {policy.file->url()});
            }
            policy.state = State::kInvalid;
        } else if (parsed) {
            log(PolicyLogLevel::kInformation, PolicyMessage::IDS_CONSOLE_GOOD_POLICY_FILE, {policy.file->url()});
            policy.state = State::kValid;
        } else {
            log(policy.isExplicit ? PolicyLogLevel::kError : PolicyLogLevel::kWarning,
                PolicyMessage::IDS_CONSOLE_BAD_POLICY_FILE, {policy.file->url()});
            policy.state = State::kInvalid;
        }
    } else if (response.outcome == Outcome::kNotPolicy) {
        log(policy.isExplicit ? PolicyLogLevel::kError : PolicyLogLevel::kWarning,
            PolicyMessage::IDS_CONSOLE_BAD_POLICY_FILE, {policy.file->url()});
        policy.state = State::kInvalid;
    } else if (response.outcome == Outcome::kTooBig) {
        log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_POLICY_FILE_TOO_BIG, {policy.file->url()});
        policy.state = State::kInvalid;
    } else {
        if (policy.isExplicit) {
            log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_NO_POLICY_FILE, {policy.file->url()});
        }
        // kFailed can be purged and fetched again later, whereas the kInvalid set above stays for
        // as long as the entry does.
        policy.state = State::kFailed;
        policy.failureTime = fetcher_.nowMilliseconds();
    }
    // Also covers a failed fetch: a host without a master socket policy gets kAll, so the policies
    // content asked for on that host may still be tried.
    if (!meta.value) meta = {MetaPolicy::kAll, MetaPolicySource::kDefault};
    // A connection the host answered tells the waiting checks that it is reachable.
    for (std::unique_ptr<UrlCheckRequest>& waiting : policy.waiting) {
        // Once true it stays true, so a later policy that fails to connect does not make a
        // reachable host look unavailable.
        waiting->resolvedAddressValid = waiting->resolvedAddressValid || response.connected;
    }
    // A valid policy is held back as kLoaded, and its parked checks resume from process() instead
    // of inside this call. Other outcomes run them immediately.
    if (policy.state == State::kValid) {
        policy.state = State::kLoaded;
        return;
    }
    runWaitingChecks(policy);
}

// Finds the policy by the URL it was requested with, as the final URL is not recorded until
// readResponse.
void PolicyFileManager::urlPolicyLoaded(std::string_view url, const PolicyFileResponse& response) {
    if (table_.host().isShutdownPending()) return;
    auto found = std::find_if(policies_.begin(), policies_.end(), [url](const auto& policy) {
        return policy->state == State::kFetching && policy->file->url() == url;
    });
    if (found == policies_.end()) return;
    Policy& policy = **found;
    if (response.success) {
        readResponse(policy, response);
    } else {
        // A missing file is reported only if some check was waiting for it.
        if (!policy.waiting.empty()) {
            log(policy.isExplicit ? PolicyLogLevel::kError : PolicyLogLevel::kWarning,
                PolicyMessage::IDS_CONSOLE_NO_POLICY_FILE, {policy.file->url()});
        }
        policy.state = State::kFailed;
        policy.failureTime = fetcher_.nowMilliseconds();
    }
    // applyMetaPolicy may still turn the policy to kInvalid, and it runs the waiting checks and
    // dependants itself, hence the return.
    if (policy.state == State::kValid) return applyMetaPolicy(policy);
    if (policy.state == State::kFetching) return;  // waits for its host's master
    runWaitingChecks(policy);
    // Policies that waited for a master that did not become valid are decided by what the host's
    // meta-policy is now, rather than waiting for ever.
    releaseDependants(policy);
}

// Settles the state from the response, except that a valid non-master whose host has no
// meta-policy may go back to kFetching until its master is decided.
void PolicyFileManager::readResponse(Policy& policy, const PolicyFileResponse& response) {
    PolicyFile& file = *policy.file;
    const std::string url = file.url();
    // Read before setFinalURL, which moves the directory to that of the final URL; the redirect
    // warning below compares the two.
    const std::string previousDirectory = file.directory();
    file.setFinalURL(response.finalUrl.empty() ? url : response.finalUrl);
    const std::string& finalUrl = file.finalURL();
    const bool crossDomain = !isSameDomainURL(finalUrl, UrlResolution(url), true);
    const bool duplicate = std::any_of(policies_.begin(), policies_.end(), [&](const auto& other) {
        if (other.get() == &policy || other->state == State::kDuplicate) return false;
        const PolicyFile& o = *other->file;
        return o.url() == url || o.url() == finalUrl || o.finalURL() == url || o.finalURL() == finalUrl;
    });

    HostMetaPolicy& meta = policy.realm->urlMetaPolicy();
    bool acceptableType = true;
    bool notThisResponse = false;
    if (file.protocolKind() == PolicyKind::kHttp || file.protocolKind() == PolicyKind::kHttps) {
        if (response.headers.hasHeaders()) {
            policy.contentType = responseContentType(response.headers);
            acceptableType = platform::asciiStartsWithNoCase(policy.contentType, "text/") ||
                             platform::asciiEqualsNoCase(policy.contentType, "application/xml") ||
                             platform::asciiEqualsNoCase(policy.contentType, "application/xhtml+xml");
            // The "X-" name wins when both headers are present.
            std::optional<std::string> header = response.headers.getValue("X-Permitted-Cross-Domain-Policies");
            if (!header) header = response.headers.getValue("Permitted-Cross-Domain-Policies");
            if (header) notThisResponse = file.readMetaPolicyHeader(*header, meta);
        } else {
            if (!missingHeadersLogged_) {
                missingHeadersLogged_ = true;
                log(PolicyLogLevel::kWarning, PolicyMessage::IDS_CONSOLE_POLICY_FILE_NO_HEADERS, {});
            }
            // Without headers the host's record is overwritten, even if it was set, and
            // acceptableType stays true so the body is still parsed.
            meta = {MetaPolicy::kAll, MetaPolicySource::kAssumed};
        }
    }
    if (finalUrl != url && !crossDomain && file.directory() != previousDirectory) {
        log(PolicyLogLevel::kWarning, PolicyMessage::IDS_CONSOLE_POLICY_FILE_REDIRECT, {url, finalUrl});
    }

    // The first reason that applies decides the state and the message, and the body is parsed only
    // when none of the earlier ones does.
    if (hasHighBitBeforeQuery(finalUrl)) {
        log(PolicyLogLevel::kError, PolicyMessage::kFinalUrlNotAscii, {finalUrl});
        policy.state = State::kInvalid;
    } else if (crossDomain) {
        log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_POLICY_FILE_CROSS_DOMAIN, {url, finalUrl});
        policy.state = State::kInvalid;
    } else if (duplicate) {
        policy.state = State::kDuplicate;
    } else if (notThisResponse) {
        log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_POLICY_FILE_NONE_THIS_RSP, {finalUrl});
        policy.state = State::kInvalid;
    } else if (acceptableType) {
        vexcore::String* text = core_.newStringUTF8(response.body.data(), static_cast<int32_t>(response.body.size()));
        if (file.parse(core_, text, meta)) {
            policy.state = State::kValid;
        } else {
            log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_BAD_POLICY_FILE, {url});
            policy.state = State::kInvalid;
        }
    } else {
        if (policy.contentType.empty()) {
            log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_NO_POLICY_FILE_TYPE, {finalUrl});
        } else {
            log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_BAD_POLICY_FILE_TYPE, {finalUrl, policy.contentType});
        }
        policy.state = State::kInvalid;
    }
    forwardLog(file);

    // Without a host meta-policy the master has to be heard first. If it is still pending, this
    // policy returns to kFetching, so checks go on waiting for it, and is registered for
    // releaseDependants. If the master is already settled, the policy stays valid and
    // applyMetaPolicy chooses a default.
    if (policy.state == State::kValid && !file.isMaster() && !meta.value) {
        Policy& master = masterOf(policy);
        if (master.state == State::kNew || master.state == State::kFetching || master.state == State::kLoaded) {
            policy.state = State::kFetching;
            master.dependants.push_back(&policy);
        }
    }
}

// Takes a policy that parsed and either keeps it kValid or makes it kInvalid by the host's
// meta-policy.
void PolicyFileManager::applyMetaPolicy(Policy& policy) {
    PolicyFile& file = *policy.file;
    HostMetaPolicy& meta = policy.realm->urlMetaPolicy();
    const bool policyType = isPolicyContentType(policy.contentType);
    const std::string host = domainFromURL(file.url(), true);
    // The default is stored for the host, so it also governs policies that load later. With no
    // record, a "/data/p.xml" sent as "text/xml" sets kMasterOnly and is then rejected, as it is
    // not a master.
    if (!meta.value) {
        if (policyType) {
            log(PolicyLogLevel::kWarning, PolicyMessage::IDS_CONSOLE_META_POLICY_IMPLICIT, {host, file.url()});
            meta = {MetaPolicy::kByContentType, MetaPolicySource::kContentType};
        } else {
            log(PolicyLogLevel::kWarning, PolicyMessage::IDS_CONSOLE_META_POLICY_DEFAULT, {host});
            meta = {MetaPolicy::kMasterOnly, MetaPolicySource::kDefault};
        }
    }
    bool accepted = false;
    switch (*meta.value) {
        case MetaPolicy::kAll:
            accepted = true;
            break;
        case MetaPolicy::kByContentType:
            accepted = policyType;
            break;
        case MetaPolicy::kByFtpFilename: {
            const std::string_view finalUrl = file.finalURL();
            const std::size_t slash = finalUrl.rfind('/');
            accepted = slash != std::string_view::npos &&
                       platform::asciiEqualsNoCase(finalUrl.substr(slash), kMasterPolicyPath);
            break;
        }
        case MetaPolicy::kMasterOnly:
            accepted = file.isMaster();
            break;
        case MetaPolicy::kNone:
            accepted = false;
            break;
    }
    if (accepted) {
        log(PolicyLogLevel::kInformation, PolicyMessage::IDS_CONSOLE_GOOD_POLICY_FILE, {file.url()});
    } else {
        policy.state = State::kInvalid;
        // A master file that itself declares kNone is not reported as rejected; it gets a message
        // only if it also held rules, which then have no effect.
        const bool masterSaidNone = file.isMaster() && *meta.value == MetaPolicy::kNone &&
                                    meta.source == MetaPolicySource::kMasterFile;
        if (!masterSaidNone) {
            log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_META_POLICY_REJECT,
                {file.url(), metaPolicyText(*meta.value)});
        } else if (!file.rules().rules(PolicyRuleKind::kAccess).empty() ||
                   !file.rules().rules(PolicyRuleKind::kHeaders).empty()) {
            log(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_MASTER_SELF_INVALIDATED, {file.url()});
        }
    }
    // Runs after the state is final, so the parked checks see the verdict and do not wait again.
    runWaitingChecks(policy);
    releaseDependants(policy);
}

// Call it once the master is settled. Dependants were held in kFetching, and applyMetaPolicy
// changes the state only on rejection, so kValid has to be set first.
void PolicyFileManager::releaseDependants(Policy& master) {
    std::vector<Policy*> dependants = std::exchange(master.dependants, {});
    for (Policy* dependant : dependants) {
        dependant->state = State::kValid;
        applyMetaPolicy(*dependant);
    }
}

void PolicyFileManager::runWaitingChecks(Policy& policy) {
    // The queue is detached first because checkPolicy may park a request on this same policy,
    // which would otherwise change the deque during the loop.
    std::deque<std::unique_ptr<UrlCheckRequest>> waiting = std::exchange(policy.waiting, {});
    for (std::unique_ptr<UrlCheckRequest>& request : waiting) checkPolicy(*request);
}

void PolicyFileManager::purge() {
    const int64_t now = fetcher_.nowMilliseconds();
    std::erase_if(policies_, [now](const std::unique_ptr<Policy>& policy) {
        // Strictly longer than the lifetime: a failure at 1000 is kept at 10999 (9999 ms) and
        // erased at 11000. The mask keeps the low 31 bits, so the difference is never negative.
        return policy->state == State::kFailed && ((now - policy->failureTime) & 0x7FFFFFFF) > kFailedPolicyLifetimeMs;
    });
}

}  // namespace lumio
