#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "player/core/NetworkASync.h"
#include "api/net/LocalUrlPaths.h"
#include "api/net/RequestSandbox.h"
#include "api/net/UrlRequestBody.h"

namespace lumio {

class ASyncManager;
class SecurityContext;
}  // namespace lumio

namespace platform {
class CookieJar;
}  // namespace platform

namespace lumio {

// What a URL stream tells its client, always on the player's thread and in this order: open, the
// length when it is known, data any number of times, the HTTP status (network loads), then exactly one
// of complete or error.
class UrlStreamClient {
public:
    virtual void onStreamOpen() = 0;
    virtual void onStreamLength(int64_t length) = 0;
    virtual void onStreamData(std::span<const uint8_t> bytes) = 0;
    virtual void onStreamStatus(int32_t status) = 0;
    virtual void onStreamComplete() = 0;
    virtual void onStreamError() = 0;
    // The URL an http or https answer came from, when redirects led away from the requested one; it
    // comes before the open.
    virtual void onStreamFinalUrl(std::string_view /*url*/) {}
    // The status line's code of an http or https answer, as soon as its head arrived (before the open;
    // onStreamStatus still reports it near the end).
    virtual void onStreamResponseStatus(int32_t /*status*/) {}
    // The header fields of an http or https answer as "Name: value" lines, each ending in CR LF; they
    // come before the open, and only to a client that wants them.
    virtual void onStreamHeaders(std::string_view /*block*/) {}
    // Whether the stream builds and delivers onStreamHeaders; asked once, when the stream starts.
    [[nodiscard]] virtual bool wantsResponseHeaders() const { return false; }
    // Whether the length and body of an http or https error answer (status 400 and above) reach the
    // client; asked once, when the stream starts. Without them the client hears the open, the status
    // and the error.
    [[nodiscard]] virtual bool readsErrorBodies() const { return true; }
    // Whether an http or https error answer is an answer like any other: its length and body reach the
    // client and it ends with complete rather than error (the status tells the client what it got);
    // asked once, when the stream starts.
    [[nodiscard]] virtual bool takesErrorAnswers() const { return false; }
    // A redirect to url was not followed because the request's header fields may not go there; the
    // stream's status and error follow.
    virtual void onStreamHeadersRefused(std::string_view /*url*/) {}
    // The context whose sandbox decides a redirect out of the domain that carries the request's extra
    // header fields: the redirect is followed when the sandbox grants what redirectNeeds asks at the new
    // URL and those fields there. None: such a redirect is not followed.
    [[nodiscard]] virtual const SecurityContext* redirectRequester() const { return nullptr; }
    // What such a redirect needs of the sandbox besides its header fields: by default, reading the
    // answer.
    [[nodiscard]] virtual RequestNeeds redirectNeeds() const { return {}; }

protected:
    ~UrlStreamClient() = default;
};

// The input of one URL load for a client. It opens at the player's next message drain. A local file of
// up to kBlockSize bytes is read there at once; a larger one is handed to a reader thread (one of the
// URL stream threads) that reads blocks and posts each as a message, so the player's thread never waits
// on a large read. An http or https URL is fetched with the request's method, body and headers on one
// of those threads through the platform's HTTP stream, with the process's cookies for it (and keeping the ones each
// answer sets, redirects' too); its response comes back as messages as it arrives. A thread shares nothing with the player's thread but what it was handed
// and this receiver's flags, and the registry keeps the receiver until the thread has marked it done.
// The provider closes itself after its last report; its client addresses it by id, so a client never
// holds a provider that is gone. Other URLs fail.
class URLStreamProvider final : public NetworkASync {
public:
    static constexpr std::size_t kBlockSize = 65536;

    // Starts the load of target (sending request when it is a network URL) and answers its id; the
    // registry owns the provider.
    static int64_t start(CorePlayer& player, LocalUrlTarget target, UrlStreamClient& client,
                         UrlRequestBody request = {});
    // The client of the provider under id leaves: nothing more reaches it and the provider closes.
    static void release(ASyncManager& manager, int64_t id);

    void cancel() override { cancelled_.store(true, std::memory_order_release); }
    void waitUntilDone(int32_t remainingMs, int32_t limitMs) override;

    // One report of the provider, run on the player's thread by its message.
    enum class Report : uint8_t {
        Start,
        FinalUrl,
        RedirectCheck,
        HeadersRefused,
        Headers,
        ResponseStatus,
        Open,
        Length,
        Data,
        Status,
        Complete,
        Error
    };
    void deliverReport(Report report, int64_t value, std::span<const uint8_t> bytes);

private:
    URLStreamProvider(CorePlayer& player, LocalUrlTarget target, UrlStreamClient& client, UrlRequestBody request);

    void open();
    void openFile(const std::string& path);
    // Reads the file here, block by block, while the client stays.
    void readAtOnce(std::FILE* file);
    // Ends the stream with complete or error and closes it.
    void finish(bool completed);
    void post(Report report, int64_t value = 0, std::vector<uint8_t> bytes = {});
    // Posts a thread's last report and marks the provider done; the thread touches it no more.
    void postLast(Report report);
    // Runs job on a URL stream thread, the provider not done until the job's last report; false, the
    // provider done again, when no thread could take the job (the load then ends as an error).
    bool runInBackground(std::function<void()> job);
    static void readInBackground(URLStreamProvider& provider, std::FILE* file);
    // A thread fetching url, redirects followed so far counted from redirects.
    static void fetchInBackground(URLStreamProvider& provider, std::string url, UrlRequestBody request,
                                  int32_t redirects);
    // A redirect waiting for the requester's sandbox, left here by the fetch that ended at it.
    struct PendingRedirect {
        std::string url;
        UrlRequestBody request;
        int32_t redirects = 0;
        int32_t status = 0;
    };
    // On the player's thread: asks the sandbox about the pending redirect, then fetches on from it or
    // ends the stream as a refused redirect.
    void recheckRedirect();
    void redirectChecked(bool allowed, PendingRedirect redirect);

    ASyncManager& manager_;
    platform::CookieJar& cookies_;
    LocalUrlTarget target_;
    UrlRequestBody request_;
    UrlStreamClient* client_;
    const bool postsHeaders_;
    const bool rechecksRedirects_;
    const bool readsErrorBodies_;
    const bool takesErrorAnswers_;
    std::optional<PendingRedirect> pendingRedirect_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace lumio
