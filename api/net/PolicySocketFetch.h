#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/security/PolicyFileManager.h"
#include "net/security/SocketPolicyReply.h"
#include "platform/os/TcpSocket.h"
#include "player/core/NetworkASync.h"

namespace vexcore {
class VmCore;
}  // namespace vexcore

namespace lumio {

class ASyncManager;
class CorePlayer;

// One socket policy fetch: a thread of its own connects to the host's port (with TLS for
// "tlssocket://" policies), sends the policy request and its NUL, and reads the reply, posting what
// arrives to the player's thread, where the reply is read as it comes (SocketPolicyReply). The answer
// goes to done once; stop (the player's loader gives it up, or the manager's timeout) closes the
// socket and the thread ends. The registry deletes the fetch once its thread ended and it was stopped.
class PolicySocketFetch final : public NetworkASync {
public:
    // The bytes a policy socket sends first: "<policy-file-request/>" and a NUL.
    static constexpr std::string_view kPolicyRequest{"<policy-file-request/>\0", 23};

    using Done = std::function<void(const SocketPolicyResponse& response)>;

    // Starts the fetch of the socket policy at url from host and port, over TLS for a "tlssocket://"
    // url (the host's certificate verified as for https).
    static PolicySocketFetch& start(CorePlayer& player, vexcore::VmCore& core, std::string url, std::string host,
                                    int32_t port, Done done);
    // No answer follows; the fetch goes once its thread ended.
    void stop();

    [[nodiscard]] const std::string& url() const { return url_; }

    void cancel() override;
    void waitUntilDone(int32_t remainingMs, int32_t limitMs) override;

private:
    PolicySocketFetch(CorePlayer& player, vexcore::VmCore& core, std::string url, Done done);
    friend class PolicySocketChunkMessage;

    static void readInBackground(PolicySocketFetch& fetch, std::string host, int32_t port, bool tls);
    void post(bool connected, bool ended, std::string bytes);
    // On the player's thread.
    void deliver(bool connected, bool ended, const std::string& bytes);
    void finish(SocketPolicyReply::Outcome outcome);

    ASyncManager& manager_;
    std::string url_;
    Done done_;
    SocketPolicyReply reply_;
    platform::TcpSocket socket_;
    bool connected_ = false;
    bool answered_ = false;
};

}  // namespace lumio
