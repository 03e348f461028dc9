#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/security/PolicyFileManager.h"

namespace lumio {

class CorePlayer;
class PolicySocketFetch;
class SecurityHost;

// The player's side of its policy file manager: each URL policy file is fetched over a URL stream of its
// own (its final URL, header fields and body gathered, a body past kMaxPolicyBytes failing) that goes
// out with the header fields, user agent and trust anchors of the player's network settings, each
// socket policy over a policy socket, and handed back to the manager on the player's thread; the policy
// log goes out as the player's security messages.
class PolicyFileLoader final : public PolicyFileFetcher {
public:
    PolicyFileLoader(CorePlayer& player, SecurityContextTable& table, vexcore::VmCore& core);
    ~PolicyFileLoader();
    PolicyFileLoader(const PolicyFileLoader&) = delete;
    PolicyFileLoader& operator=(const PolicyFileLoader&) = delete;

    [[nodiscard]] PolicyFileManager& manager() { return manager_; }

    void fetchPolicyFile(const std::string& url) override;
    void fetchSocketPolicy(const std::string& url, const std::string& host, int32_t port) override;
    void cancelSocketPolicy(const std::string& url) override;
    [[nodiscard]] int64_t nowMilliseconds() const override;
    void writePolicyLog(const PolicyLogEntry& entry) override;

private:
    class Fetch;
    // The fetch ended: its answer goes to the manager, and the fetch goes.
    void finished(Fetch& fetch, bool success);

    CorePlayer& player_;
    vexcore::VmCore& core_;
    SecurityHost& host_;
    PolicyFileManager manager_;
    std::vector<std::unique_ptr<Fetch>> fetches_;
    // Owned by the process's registry; each is stopped before it leaves this list.
    std::vector<PolicySocketFetch*> socketFetches_;
};

}  // namespace lumio
