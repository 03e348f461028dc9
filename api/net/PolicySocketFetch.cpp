#include "api/net/PolicySocketFetch.h"

#include <memory>
#include <thread>
#include <utility>

#include "net/url/UrlPrefixes.h"
#include "platform/os/PlayerNetworkSettings.h"
#include "platform/os/TlsClientContext.h"
#include "platform/os/TlsSocketBio.h"

#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"

namespace lumio {

namespace {

// The size of one read from a policy socket.
constexpr int32_t kPolicySocketReadBytes = 4096;

// A policy socket's reads and writes, through TLS once a handshake established it.
class PolicySocketChannel {
public:
    explicit PolicySocketChannel(platform::TcpSocket& socket) : socket_(socket) {}

    // Connects, and for tls completes a verified handshake with the host.
    bool connect(const std::string& host, int32_t port, bool tls) {
        if (!socket_.connect(host, port, 0)) return false;
        if (!tls) return true;
        platform::PlayerNetworkSettings settings;
        settings.tlsTrustAnchorsFile = platform::tlsTrustAnchorsFromEnvironment();
        return platform::startTlsClient(socket_, host, settings, context_, tls_);
    }
    bool writeAll(std::string_view bytes) {
        const auto length = static_cast<int32_t>(bytes.size());
        return (tls_ ? SSL_write(tls_.get(), bytes.data(), length) : socket_.write(bytes.data(), length)) == length;
    }
    // The byte count, or 0 at the end of the stream or on an error.
    int32_t read(char* buffer, int32_t size) {
        const int32_t count = tls_ ? SSL_read(tls_.get(), buffer, size) : socket_.read(buffer, size);
        return count > 0 ? count : 0;
    }

private:
    platform::TcpSocket& socket_;
    platform::TlsContextPointer context_;
    platform::TlsConnectionPointer tls_;
};

}  // namespace

// What a policy socket's thread reports: the connection's outcome, received bytes, or the end.
class PolicySocketChunkMessage final : public NetworkASyncMessageImpl {
public:
    PolicySocketChunkMessage(bool connected, bool ended, std::string bytes)
        : connected_(connected), ended_(ended), bytes_(std::move(bytes)) {}

    void deliver(NetworkASync& receiver) override {
        static_cast<PolicySocketFetch&>(receiver).deliver(connected_, ended_, bytes_);
    }

private:
    const bool connected_;
    const bool ended_;
    const std::string bytes_;
};

PolicySocketFetch::PolicySocketFetch(CorePlayer& player, vexcore::VmCore& core, std::string url, Done done)
    : NetworkASync(player.globals().asyncManager(), &player),
      manager_(player.globals().asyncManager()),
      url_(std::move(url)),
      done_(std::move(done)),
      reply_(core) {}

PolicySocketFetch& PolicySocketFetch::start(CorePlayer& player, vexcore::VmCore& core, std::string url,
                                            std::string host, int32_t port, Done done) {
    auto* fetch = new PolicySocketFetch(player, core, std::move(url), std::move(done));
    fetch->setDone(false);
    const bool tls = hasUrlPrefix(fetch->url_, "tlssocket:");
    std::thread(readInBackground, std::ref(*fetch), std::move(host), port, tls).detach();
    return *fetch;
}

void PolicySocketFetch::readInBackground(PolicySocketFetch& fetch, std::string host, int32_t port, bool tls) {
    bool connected = false;
    {
        // The channel goes before the fetch may.
        PolicySocketChannel channel(fetch.socket_);
        connected = channel.connect(host, port, tls) && channel.writeAll(kPolicyRequest);
        fetch.post(connected, false, {});
        // Reading stops at the reply's NUL, at the size no reply may reach, or when the player stops it.
        std::size_t total = 0;
        while (connected && !fetch.socket_.abortRequested() && total < SocketPolicyReply::kTooBigBytes) {
            std::string chunk(kPolicySocketReadBytes, '\0');
            const int32_t count = channel.read(chunk.data(), kPolicySocketReadBytes);
            if (count == 0) break;
            chunk.resize(static_cast<std::size_t>(count));
            total += chunk.size();
            const bool ended = chunk.find('\0') != std::string::npos;
            fetch.post(true, false, std::move(chunk));
            if (ended) break;
        }
    }
    (void)fetch.socket_.close();
    fetch.post(connected, true, {});
    // The last touch of the fetch: from here on the registry may delete it.
    fetch.setDone(true);
}

void PolicySocketFetch::post(bool connected, bool ended, std::string bytes) {
    postMessageIfRegistered(manager_, id(),
                            std::make_unique<PolicySocketChunkMessage>(connected, ended, std::move(bytes)));
}

void PolicySocketFetch::deliver(bool connected, bool ended, const std::string& bytes) {
    if (answered_) return;
    connected_ = connected_ || connected;
    if (ended) return finish(reply_.closed());
    if (bytes.empty()) return;
    const SocketPolicyReply::Outcome outcome = reply_.append(bytes);
    if (outcome != SocketPolicyReply::Outcome::kMore) finish(outcome);
}

void PolicySocketFetch::finish(SocketPolicyReply::Outcome outcome) {
    answered_ = true;
    cancel();
    // The answer may stop this fetch: it is taken out first.
    const Done done = std::move(done_);
    done({.connected = connected_, .outcome = outcome, .text = reply_.text()});
}

void PolicySocketFetch::stop() {
    answered_ = true;
    done_ = nullptr;
    cancel();
    destroy();
}

void PolicySocketFetch::cancel() {
    socket_.setAbort(true);
    (void)socket_.close();
}

void PolicySocketFetch::waitUntilDone(int32_t remainingMs, int32_t /*limitMs*/) { waitForDone(remainingMs); }

}  // namespace lumio
