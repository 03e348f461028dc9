#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/security/UrlCheckRequest.h"
#include "player/core/MediaComponentManager.h"

namespace lumio {

class SecurityContext;
class SecurityHost;

// Who waits for a network request's answer.
class NetRequestHandler {
public:
    virtual ~NetRequestHandler() = default;
    virtual void complete(bool success) = 0;
};

// A cross-domain policy file downloaded for the player's policy file manager.
struct DownloadedPolicyItem {
    bool ready = false;
    bool statusKnown = false;
    bool hasData = false;
    std::string data;
    std::string requestedUrl;
    std::string finalUrl;
    std::optional<std::string> contentType;
    int32_t status = 0;
};

// The player's queue of URL requests started on behalf of a security context: new requests are
// submitted to the URL checks in the frame's network step, running ones can be cancelled, and
// downloaded policy files go to the policy file manager one per frame.
class NetContext final : public MediaComponent {
public:
    // The context joins the manager at once and leaves it when destroyed.
    NetContext(SecurityHost& player, const SecurityContext* holder, MediaComponentManager& manager);
    ~NetContext() override;
    NetContext(const NetContext&) = delete;
    NetContext& operator=(const NetContext&) = delete;

    // Queues a request of the URL; the handler hears false at once while the player shuts down or
    // without a security context, and nothing is queued then. Every queued request goes through the
    // URL checks when it is submitted, whatever else waits (a downloaded item with data among them).
    void startRequest(const std::string& url, std::shared_ptr<NetRequestHandler> handler);
    // Drops the first running and the first new request of the handler.
    void cancelRequests(const NetRequestHandler& handler);
    // Submits the new requests and hands on one ready downloaded item.
    void process();
    // Brings the player's network settings in step: with reset the header fields and the user agent
    // are cleared; each header of headersText with a value is set by its name; the trust anchors
    // become the network interface's current ones. Nothing without a network interface. The player's
    // one caller, the policy file loader, passes no headers and no reset, so only the trust anchors
    // move yet: nothing in the player sets header fields or the agent through NetSettings'
    // setById / setByName so far.
    void syncSettings(const std::string& headersText, bool reset);
    void addDownloadedItem(std::unique_ptr<DownloadedPolicyItem> item) { downloaded_.push_back(std::move(item)); }

    [[nodiscard]] std::size_t newRequestCount() const { return newRequests_.size(); }
    [[nodiscard]] std::size_t runningRequestCount() const { return running_.size(); }

    bool doWork() override;
    void gpuLost() override {}
    void gpuRestored() override {}

private:
    struct Request {
        UrlCheckRequest check;
        std::shared_ptr<NetRequestHandler> handler;
    };
    // Shared with the completions, which hold only a weak reference: a completion that comes after its
    // request was cancelled, or after the context went, finds it gone and does nothing.
    using Requests = std::vector<std::shared_ptr<Request>>;

    void completed(Request& request, bool success);
    static void removeFirst(Requests& list, const NetRequestHandler& handler);
    void handOnReadyItem();

    SecurityHost& player_;
    const SecurityContext* holder_;
    MediaComponentManager& manager_;
    std::vector<std::unique_ptr<DownloadedPolicyItem>> downloaded_;
    Requests running_;
    Requests newRequests_;
    bool completedAtOnce_ = false;
};

}  // namespace lumio
