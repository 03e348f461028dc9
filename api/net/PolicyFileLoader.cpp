/*
 * Carries out the fetches a PolicyFileManager asks for and hands each result back to it. A URL
 * fetch is a Fetch owned by fetches_: its stream's callbacks fill a response, then finished takes
 * it off the list, passes the response on and deletes it. A socket fetch is not owned here, so
 * socketFetches_ holds plain pointers and an entry leaves the list by being stopped. Whatever is
 * still listed when the loader goes is stopped too.
 */
#include "api/net/PolicyFileLoader.h"

#include <algorithm>
#include <chrono>

#include "net/security/NetContext.h"
#include "net/security/NetSettings.h"
#include "net/security/SecurityHost.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/PlayerVmCore.h"
#include "api/net/PolicySocketFetch.h"
#include "api/net/URLStreamProvider.h"

namespace lumio {

// One URL policy download, the client of its own stream. Whichever callback ends it calls
// finished, which deletes this object, so nothing may touch a member after that call.
class PolicyFileLoader::Fetch final : public UrlStreamClient {
public:
    Fetch(PolicyFileLoader& loader, std::string url) : loader_(loader), url_(std::move(url)) {}

    void start(CorePlayer& player, UrlRequestBody request) {
        streamId_ =
            URLStreamProvider::start(player, LocalUrlTarget{url_, std::nullopt, false}, *this, std::move(request));
    }
    // Releases the stream once at most: the id goes back to -1, so a second call, or one after the
    // stream ended by itself, does nothing.
    void stop(ASyncManager& manager) {
        if (streamId_ >= 0) URLStreamProvider::release(manager, streamId_);
        streamId_ = -1;
    }

    void onStreamOpen() override {}
    void onStreamLength(int64_t) override {}
    void onStreamData(std::span<const uint8_t> bytes) override {
        // Checked before appending, so the body never grows past the limit; exactly
        // kMaxPolicyBytes still passes. The stream is released first, since finished deletes this
        // fetch.
        if (response_.body.size() + bytes.size() > kMaxPolicyBytes) {
            stop(loader_.player_.globals().asyncManager());
            return loader_.finished(*this, false);
        }
        response_.body.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void onStreamStatus(int32_t status) override { status_ = status; }
    void onStreamComplete() override {
        streamId_ = -1;
        // status_ stays 0 when the stream reported none, and that counts as success; 204 passes
        // too, while 304 or 404 fails.
        loader_.finished(*this, status_ == 0 || (status_ >= 200 && status_ < 300));
    }
    void onStreamError() override {
        streamId_ = -1;
        loader_.finished(*this, false);
    }
    void onStreamFinalUrl(std::string_view url) override { response_.finalUrl = url; }
    void onStreamHeaders(std::string_view block) override {
        if (!block.empty()) response_.headers = HttpHeaders(std::string(block).c_str(), 0);
    }
    [[nodiscard]] bool wantsResponseHeaders() const override { return true; }

    [[nodiscard]] const std::string& url() const { return url_; }
    [[nodiscard]] PolicyFileResponse& response() { return response_; }

private:
    PolicyFileLoader& loader_;
    std::string url_;
    PolicyFileResponse response_;
    int32_t status_ = 0;
    int64_t streamId_ = -1;
};

namespace {

// A policy file request with the network settings: their header fields, their user agent (the player's
// own when they name none) and their trust anchors. A plain request without a network interface.
// With header fields set, the fetch is not a trusted requester and its stream rechecks no redirects,
// so mayRedirectWithoutRecheck refuses a redirect of it to another domain.
UrlRequestBody requestWithSettings(INet* network) {
    UrlRequestBody request;
    if (network == nullptr) return request;
    const std::shared_ptr<NetSettings> settings = network->settings();
    request.headers = settings->headerFields();
    if (!settings->userAgent().empty()) request.userAgent = settings->userAgent();
    request.trustAnchorsFile = settings->trustAnchorsFile();
    return request;
}

}  // namespace

// manager_ is built before the two fetch lists, which are declared after it, so it must not ask
// for a fetch while it is being constructed.
PolicyFileLoader::PolicyFileLoader(CorePlayer& player, SecurityContextTable& table, vexcore::VmCore& core)
    : player_(player), core_(core), host_(table.host()), manager_(table, *this, core) {}

PolicyFileLoader::~PolicyFileLoader() {
    for (const auto& fetch : fetches_) fetch->stop(player_.globals().asyncManager());
    // stop drops the fetch's callback, so no answer comes back to edit socketFetches_ during this
    // loop.
    for (PolicySocketFetch* fetch : socketFetches_) fetch->stop();
}

void PolicyFileLoader::fetchPolicyFile(const std::string& url) {
    // A player's settings are brought in step first (a core of no player has no network context).
    auto* playerCore = dynamic_cast<PlayerVmCore*>(&core_);
    if (NetContext* context = playerCore != nullptr ? playerCore->netContext() : nullptr) context->syncSettings("", false);
    fetches_.push_back(std::make_unique<Fetch>(*this, url));
    fetches_.back()->start(player_, requestWithSettings(host_.network()));
}

void PolicyFileLoader::fetchSocketPolicy(const std::string& url, const std::string& host, int32_t port) {
    socketFetches_.push_back(
        &PolicySocketFetch::start(player_, core_, url, host, port, [this, url](const SocketPolicyResponse& response) {
            // Off the list before the manager hears of it, so a new fetch of the same URL started
            // from there is not mistaken for this one.
            cancelSocketPolicy(url);
            manager_.socketPolicyLoaded(url, response);
        }));
}

void PolicyFileLoader::cancelSocketPolicy(const std::string& url) {
    const auto found = std::find_if(socketFetches_.begin(), socketFetches_.end(),
                                    [&url](const PolicySocketFetch* fetch) { return fetch->url() == url; });
    if (found == socketFetches_.end()) return;
    PolicySocketFetch* fetch = *found;
    socketFetches_.erase(found);
    fetch->stop();
}

void PolicyFileLoader::finished(Fetch& fetch, bool success) {
    auto owned = std::find_if(fetches_.begin(), fetches_.end(), [&fetch](const auto& f) { return f.get() == &fetch; });
    if (owned == fetches_.end()) return;
    // Ownership leaves the list before the manager is told, because the manager may ask for
    // another fetch and so change fetches_. The fetch lives on in done until the return.
    std::unique_ptr<Fetch> done = std::move(*owned);
    fetches_.erase(owned);
    done->response().success = success;
    manager_.urlPolicyLoaded(done->url(), done->response());
}

// Read from a steady clock, so only the difference between two values means anything, and a change
// of the system time does not disturb it.
int64_t PolicyFileLoader::nowMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void PolicyFileLoader::writePolicyLog(const PolicyLogEntry& entry) {
    player_.logSecurityMessage(static_cast<int32_t>(entry.level), static_cast<int32_t>(entry.message), false,
                               entry.arguments);
}

}  // namespace lumio
