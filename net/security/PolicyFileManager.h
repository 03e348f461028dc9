#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/security/PolicyFile.h"
#include "net/security/PolicyLog.h"
#include "net/security/SocketPolicyReply.h"
#include "net/security/UrlCheckRequest.h"
#include "net/url/HttpHeaders.h"

namespace vexcore {
class VmCore;
}  // namespace vexcore

namespace lumio {

class SecurityContextTable;
class SecurityDomain;

// Where a socket policy is fetched from: the host in its canonical form, the port, and whether over TLS.
struct SocketPolicyTarget {
    std::string host;
    int32_t port = 0;
    bool tls = false;
};

// What the manager asks of its player: fetching policy files, the clock and the policy log.
class PolicyFileFetcher {
public:
    // Starts fetching a URL policy file; the answer comes back through
    // PolicyFileManager::urlPolicyLoaded on the player thread.
    virtual void fetchPolicyFile(const std::string& url) = 0;
    // Starts fetching a socket policy (url "xmlsocket://" or "tlssocket://" + host + ":" + port) from
    // the host's port, over TLS for "tlssocket://"; the answer comes back through
    // PolicyFileManager::socketPolicyLoaded on the player thread.
    virtual void fetchSocketPolicy(const std::string& url, const std::string& host, int32_t port) = 0;
    // Gives up a socket policy fetch that took too long; no answer follows.
    virtual void cancelSocketPolicy(const std::string& url) = 0;
    // Milliseconds of a monotonic clock.
    [[nodiscard]] virtual int64_t nowMilliseconds() const = 0;
    virtual void writePolicyLog(const PolicyLogEntry& entry) = 0;

protected:
    ~PolicyFileFetcher() = default;
};

// A policy file longer than this is no policy file: its fetch fails.
inline constexpr std::size_t kMaxPolicyBytes = 1 << 20;

// What came back for a policy file's URL.
struct PolicyFileResponse {
    bool success = false;
    std::string finalUrl;  // after redirects
    std::string body;
    HttpHeaders headers;   // none when the loader could not give them
};

// What came back from a policy socket.
struct SocketPolicyResponse {
    bool connected = false;  // the host answered the connection
    SocketPolicyReply::Outcome outcome = SocketPolicyReply::Outcome::kNothing;
    std::string text;  // the reply, when complete
};

// The policy files of a player and the checks that wait for them: master policy files
// ("/crossdomain.xml" of the target's host) are fetched on demand, meta-policies from headers, content
// types and masters decide which policy files count, and every waiting check is decided once the
// policy it waits for arrives, in the order the checks came.
class PolicyFileManager {
public:
    // The states of a policy file.
    enum class State : int32_t {
        kNew = 0,
        kFetching = 1,   // or waiting for its host's master policy
        kFailed = 2,     // dropped some seconds after the failure, so that it is fetched again
        kInvalid = 3,    // not a policy, or refused by a meta-policy
        kDuplicate = 4,  // the same policy as another one after redirects
        kLoaded = 5,     // its waiting checks run at the next process()
        kValid = 6,
    };

    PolicyFileManager(SecurityContextTable& table, PolicyFileFetcher& fetcher, vexcore::VmCore& core);
    ~PolicyFileManager();
    PolicyFileManager(const PolicyFileManager&) = delete;
    PolicyFileManager& operator=(const PolicyFileManager&) = delete;

    // Decides a check that needs a cross-domain policy, at once or once its policy arrived; a
    // synchronous one that would have to wait is left undecided.
    void checkPolicy(UrlCheckRequest& request);
    // The port of a host's master socket policy.
    static constexpr int32_t kMasterSocketPolicyPort = 843;
    // A socket policy fetch that takes longer is given up (unless the content asked for the policy).
    static constexpr int64_t kSocketPolicyTimeoutMs = 3000;
    // Socket policies fetched at once; more wait for one of them to end.
    static constexpr int32_t kSocketPoliciesInFlight = 2;

    // A policy file the content asked for (its URL permission already checked): a URL policy is
    // fetched when no policy file has that URL yet; a socket URL ("xmlsocket://host:port") is
    // remembered for its host and fetched once a socket check of that host consults its policies.
    void loadPolicyFile(std::string_view url);
    // Another port for the master socket policies (tests serve them on a free port).
    void setMasterSocketPolicyPort(int32_t port) { masterSocketPort_ = port; }
    // The player's network phase: starts fetching new policy files, runs the checks of loaded ones.
    void process();
    void urlPolicyLoaded(std::string_view url, const PolicyFileResponse& response);
    void socketPolicyLoaded(std::string_view url, const SocketPolicyResponse& response);

    // The state of the policy file with that URL or final URL, none when there is none.
    [[nodiscard]] std::optional<State> stateOf(std::string_view url) const;

private:
    struct Policy;

    void log(PolicyLogLevel level, PolicyMessage message, std::vector<std::string> arguments);
    void forwardLog(PolicyFile& file);
    void wait(Policy& policy, UrlCheckRequest& request);
    void refuse(UrlCheckRequest& request, const std::string& requester, bool validExamined);
    // The part of checkPolicy for "xmlsocket://" and "tlssocket://" targets.
    void checkSocketPolicy(UrlCheckRequest& request, const std::string& requester, bool insecureCaller);
    Policy& addPolicy(std::string url, SecurityDomain* realm, bool isExplicit);
    Policy& addSocketPolicy(const std::string& host, int32_t port, bool tls, SecurityDomain* realm, bool isExplicit);
    void startFetching(Policy& policy);
    [[nodiscard]] Policy* find(std::string_view url) const;
    // The host's master policy, made when missing.
    Policy& masterOf(const Policy& policy);
    void readResponse(Policy& policy, const PolicyFileResponse& response);
    void applyMetaPolicy(Policy& policy);
    void runWaitingChecks(Policy& policy);
    // The policies that waited for this master go through their host's meta-policy.
    void releaseDependants(Policy& master);
    void purge();

    SecurityContextTable& table_;
    PolicyFileFetcher& fetcher_;
    vexcore::VmCore& core_;
    std::vector<std::unique_ptr<Policy>> policies_;
    // Socket policies the content asked for, fetched when their host is consulted.
    std::vector<SocketPolicyTarget> socketRequests_;
    int32_t socketsInFlight_ = 0;
    int32_t masterSocketPort_ = kMasterSocketPolicyPort;
    bool missingHeadersLogged_ = false;
};

}  // namespace lumio
