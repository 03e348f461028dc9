/*
 * Queues URL checks for one security context and passes finished policy downloads to the policy
 * file manager. A started request waits among the new ones until process() submits it; it then
 * moves to the running ones unless its check has already answered. Either way the answer arrives
 * through completed(), which tells the handler and drops the request. The settings sync is
 * separate and touches neither queue.
 */
#include "net/security/NetContext.h"

#include <algorithm>

#include "net/security/NetSettings.h"
#include "net/security/PolicyFileManager.h"
#include "net/security/SecurityContext.h"
#include "net/security/SecurityHost.h"
#include "net/url/HttpHeaders.h"

namespace lumio {

NetContext::NetContext(SecurityHost& player, const SecurityContext* holder, MediaComponentManager& manager)
    : player_(player), holder_(holder), manager_(manager) {
    manager_.append(*this);
}

NetContext::~NetContext() { manager_.remove(*this); }

void NetContext::startRequest(const std::string& url, std::shared_ptr<NetRequestHandler> handler) {
    if (player_.isShutdownPending() || holder_ == nullptr) {
        handler->complete(false);
        return;
    }
    auto request = std::make_shared<Request>();
    request->handler = std::move(handler);
    request->check = makeUrlCheckRequest(*holder_, url, 0, [this, weak = std::weak_ptr<Request>(request)](bool allowed) {
        // Held for the call: the completion cancels the request it belongs to.
        if (const std::shared_ptr<Request> held = weak.lock()) completed(*held, allowed);
    });
    newRequests_.push_back(std::move(request));
}

void NetContext::completed(Request& request, bool success) {
    completedAtOnce_ = true;
    const std::shared_ptr<NetRequestHandler> handler = request.handler;
    // The handler runs before the lists are searched, so it may itself start or cancel requests
    // here; the request stays alive through the caller's reference.
    handler->complete(success);
    // The request that ended leaves the lists, not the first one of its handler: a handler with
    // several requests would otherwise lose another's answer.
    const auto isThis = [&request](const std::shared_ptr<Request>& r) { return r.get() == &request; };
    std::erase_if(running_, isThis);
    std::erase_if(newRequests_, isThis);
}

void NetContext::removeFirst(Requests& list, const NetRequestHandler& handler) {
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->handler.get() == &handler; });
    if (found != list.end()) list.erase(found);
}

// The handler is not told of a cancellation. At most one request leaves each list, so a handler
// with three running requests keeps two of them.
void NetContext::cancelRequests(const NetRequestHandler& handler) {
    removeFirst(running_, handler);
    removeFirst(newRequests_, handler);
}

void NetContext::process() {
    // Takes the newest request first and runs until the list is empty, so a request that a handler
    // starts while being answered is submitted in this same call.
    while (!newRequests_.empty()) {
        std::shared_ptr<Request> request = std::move(newRequests_.back());
        newRequests_.pop_back();
        completedAtOnce_ = false;
        checkSandbox(request->check);
        // A check may answer before checkSandbox returns. The request is in neither list then, and
        // adding it to the running ones would leave it there after its answer.
        if (!completedAtOnce_) running_.push_back(std::move(request));
    }
    handOnReadyItem();
}

void NetContext::syncSettings(const std::string& headersText, bool reset) {
    INet* net = player_.network();
    if (net == nullptr) return;
    const std::shared_ptr<NetSettings> settings = net->settings();
    // What the operations leave in the values is not needed.
    if (reset) {
        // Each turn needs its own empty string: setById leaves the former text in its argument, so
        // a shared one would carry the old header fields into the user agent.
        for (const int32_t id : {NetSettings::kHeaderFields, NetSettings::kUserAgent}) {
            std::string empty;
            settings->setById(id, empty);
        }
    }
    // Comes after the reset, which would otherwise wipe the fields set here.
    const HttpHeaders headers(headersText.c_str(), static_cast<int>(HttpHeaders::Kind::kVerbatim));
    for (const auto& [name, value] : headers.fieldsWithValues()) settings->setByName(name, value);
    std::string current = net->currentValue();
    settings->setById(NetSettings::kTrustAnchorsFile, current);
}

void NetContext::handOnReadyItem() {
    auto found = std::find_if(downloaded_.begin(), downloaded_.end(), [](const auto& item) { return item->ready; });
    if (found == downloaded_.end()) return;
    std::unique_ptr<DownloadedPolicyItem> item = std::move(*found);
    // The item leaves the queue before the manager is looked up, so without a manager it is
    // dropped and not tried again.
    downloaded_.erase(found);
    PolicyFileManager* policies = player_.policyFileManager();
    if (policies == nullptr) return;
    PolicyFileResponse response;
    // A known status from 200 to 399 counts as success: 304 does, 404 does not.
    response.success = item->statusKnown && item->status >= 200 && item->status < 400;
    response.finalUrl = item->finalUrl;
    if (item->hasData) response.body = item->data;
    if (item->contentType) {
        const std::string headers = "Content-Type: " + *item->contentType + "\r\n\r\n";
        response.headers = HttpHeaders(headers.c_str(), static_cast<int>(HttpHeaders::Kind::kVerbatim));
    }
    policies->urlPolicyLoaded(item->requestedUrl, response);
}

bool NetContext::doWork() {
    process();
    return false;
}

}  // namespace lumio
