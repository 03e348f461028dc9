#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/core/PlayerLibraryCache.h"
#include "api/events/EventDispatcherObject.h"
#include "api/net/RequestSandbox.h"
#include "api/net/URLStreamProvider.h"

namespace lumio {
class ASyncManager;
}  // namespace lumio

namespace vexcore {

class ByteArray;
class ClassClosure;

// An instance of lumio.net::URLStream: one load of a URL at a time, whose reports become its events
// ("open", "progress" with each block, "httpStatus", then "complete" or "ioError" 2032). A stream with
// "httpResponseStatus" listeners when its load begins hears that event when the answer's head arrives
// and reads an error answer whole, to "complete". The bytes that arrived and were not yet taken wait
// here for the script half's reads.
class URLStreamObject final : public EventDispatcherObject, public lumio::UrlStreamClient {
public:
    URLStreamObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    // A collected stream stops its load (or its sandbox check): nothing reaches it any more.
    ~URLStreamObject() override { stop(); }

    static ScriptObject* createInstance(ClassClosure* classObject);

    // Starts loading url (resolved against the calling movie's URL) with what a network load sends,
    // stopping a load under way. The sandbox decides first (content outside the application may wait
    // for a policy file); a refusal is "httpStatus" then "securityError" 2170 for a request with extra
    // header fields, else 2048. With the digest of a signed library, the player's library cache is asked
    // first: a cached copy is read from its file without a request; otherwise the fetched bytes are
    // stored in the cache (when they are the library the digest names) and the load completes with
    // nothing to read.
    void load(std::string_view url, lumio::UrlRequestBody request,
              std::optional<lumio::PlayerLibraryCache::Digest> digest = std::nullopt);
    // Stops the load under way.
    void stop();
    [[nodiscard]] bool connected() const { return connected_; }
    // Appends the waiting bytes to the end of into, leaving its position; a fully read array starts over.
    void takeBytes(ByteArray& into);

    // ---- UrlStreamClient ----------------------------------------------------------------------------
    void onStreamOpen() override;
    void onStreamLength(int64_t length) override { bytesTotal_ = static_cast<uint64_t>(length); }
    void onStreamData(std::span<const uint8_t> bytes) override;
    void onStreamStatus(int32_t status) override { httpStatus_ = status; }
    void onStreamFinalUrl(std::string_view url) override { responseUrl_ = url; }
    void onStreamHeaders(std::string_view block) override { responseHeaders_ = block; }
    // "httpResponseStatus" with the answer's status, response URL and header fields, for the listeners
    // the stream had when its load began.
    void onStreamResponseStatus(int32_t status) override;
    [[nodiscard]] bool wantsResponseHeaders() const override { return listensForResponseStatus_; }
    // A stream whose "httpResponseStatus" is heard reads an error answer whole, to "complete".
    [[nodiscard]] bool takesErrorAnswers() const override { return listensForResponseStatus_; }
    void onStreamComplete() override;
    void onStreamError() override;
    // The content that asked for the load decides the redirects that need a re-check.
    [[nodiscard]] const lumio::SecurityContext* redirectRequester() const override { return requester_; }
    // Content from version 10 on reads the body of an error answer; older content only its status.
    [[nodiscard]] bool readsErrorBodies() const override { return readsErrorBodies_; }
    static constexpr int32_t kFirstVersionReadingErrorBodies = 10;

private:
    // "httpStatus" with the response's status (0 for local files and failed connections).
    void dispatchStatus();
    // The sandbox's answer to the load under way.
    void onSandboxDecision(lumio::RequestRefusal refusal, const std::string& originUrl);

    lumio::ASyncManager* manager_ = nullptr;
    const lumio::SecurityContext* requester_ = nullptr;
    int64_t streamId_ = -1;
    std::string url_;
    // Where the answer came from (url_ until a redirect leads elsewhere) and its header fields.
    std::string responseUrl_;
    std::string responseHeaders_;
    bool listensForResponseStatus_ = false;
    std::vector<uint8_t> waiting_;
    // A load by digest that goes to the network: every byte fetched, for the cache, and whether the
    // bytes the script half took are still to be dropped at its next read.
    std::optional<lumio::PlayerLibraryCache::Digest> fetchedDigest_;
    std::vector<uint8_t> fetchedLibrary_;
    bool dropTakenBytes_ = false;
    bool readsErrorBodies_ = true;
    uint64_t bytesLoaded_ = 0;
    uint64_t bytesTotal_ = 0;
    int32_t httpStatus_ = 0;
    bool connected_ = false;
    // The load that waits for its sandbox decision, and the token its check holds: stopping replaces
    // the token, so that an answer to an abandoned check is dropped.
    lumio::CorePlayer* player_ = nullptr;
    lumio::LocalUrlTarget pendingTarget_;
    lumio::UrlRequestBody pendingRequest_;
    std::shared_ptr<int> checkToken_;
};

}  // namespace vexcore
