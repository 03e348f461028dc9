/*
 * Loads one URL for a stream client, from a local file or over HTTP, and turns the load into a
 * sequence of reports. A Start message leads to open; small files are read right there, while
 * larger files and HTTP loads run on a detached thread that posts its reports back through
 * deliverReport. A null client_ means the load was finished or released, and nothing more reaches
 * the client. The thread and the provider share cancelled_ and the done flag, which stays false as
 * long as the thread may touch the provider.
 */
#include "player/vm/URLStreamProvider.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "net/url/UrlPrefixes.h"
#include "net/url/UrlResolution.h"
#include "platform/os/HttpStream.h"
#include "platform/os/PlayerNetworkSettings.h"
#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"

namespace lumio {

namespace {

// Statuses from here on end a network load as an error (after its httpStatus).
constexpr int32_t kFirstFailingHttpStatus = 400;
// Redirects a network load follows.
constexpr int32_t kMaxHttpRedirects = 20;
// Connections of the loads read in 64 KiB steps.
constexpr int32_t kProviderContentVersion = 9;

// Carries one report to its provider. It owns its bytes, so a block read on a background thread
// stays valid until the message is delivered there.
class ProviderReportMessage final : public NetworkASyncMessageImpl {
public:
    ProviderReportMessage(URLStreamProvider::Report report, int64_t value, std::vector<uint8_t> bytes)
        : report_(report), value_(value), bytes_(std::move(bytes)) {}

    void deliver(NetworkASync& receiver) override {
        static_cast<URLStreamProvider&>(receiver).deliverReport(report_, value_, bytes_);
    }

private:
    const URLStreamProvider::Report report_;
    const int64_t value_;
    const std::vector<uint8_t> bytes_;
};

// The request target of an http URL: its path and query, "/" when it has none.
std::string requestTargetOf(std::string_view url) {
    // Skips the scheme and host, then cuts the fragment: a remainder of "/a?q=1#top" gives
    // "/a?q=1", "?q=1" gives "/?q=1", and "#top" alone gives "/".
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme == std::string_view::npos ? 0 : url.find_first_of("/?#", scheme + 3);
    if (start == std::string_view::npos) return "/";
    std::string_view target = url.substr(start);
    target = target.substr(0, target.find('#'));
    return target.empty() || target.front() != '/' ? "/" + std::string(target) : std::string(target);
}

// Other 3xx statuses, such as 304, are not followed and count as the final response.
bool isRedirectStatus(int32_t status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One request of an http or https URL; nothing when the connection or the response fails.
std::optional<platform::HttpResponseReader::Response> fetchOnce(const std::string& url, const UrlRequestBody& request) {
    const UrlResolution parsed(url);
    platform::PlayerNetworkSettings settings;
    settings.contentVersion = kProviderContentVersion;
    platform::HttpStream http(settings);
    const bool secure = hasUrlPrefix(parsed.url.c_str(), "https:");
    http.setHeaderText(request.headers);
    // The order matters: the body's size is announced in prepareRequest before its bytes are
    // appended, and the first step that fails skips the rest. An empty body is not appended; send
    // answers 0 on success.
    if (!http.open(parsed.serverHost.c_str(), parsed.serverPort, secure) ||
        !http.prepareRequest(requestTargetOf(url), request.contentType, request.bytes.size(), request.method) ||
        (!request.bytes.empty() && !http.appendBody(request.bytes.data(), request.bytes.size())) || http.send() != 0) {
        return std::nullopt;
    }
    return http.response();
}

}  // namespace

URLStreamProvider::URLStreamProvider(CorePlayer& player, LocalUrlTarget target, UrlStreamClient& client,
                                     UrlRequestBody request)
    : NetworkASync(player.globals().asyncManager(), &player),
      manager_(player.globals().asyncManager()),
      target_(std::move(target)),
      request_(std::move(request)),
      client_(&client) {}

// Only queues the opening, which happens when the Start report is delivered. Callers keep the id
// rather than a pointer, since the provider destroys itself in finish.
int64_t URLStreamProvider::start(CorePlayer& player, LocalUrlTarget target, UrlStreamClient& client,
                                 UrlRequestBody request) {
    auto* provider = new URLStreamProvider(player, std::move(target), client, std::move(request));
    provider->post(Report::Start);
    return provider->id();
}

void URLStreamProvider::release(ASyncManager& manager, int64_t id) {
    auto* provider = static_cast<URLStreamProvider*>(manager.find(id));
    // A load that is no longer registered is not found, so releasing it does nothing.
    if (provider == nullptr) return;
    // Cleared before cancel and destroy, so that deliverReport drops whatever reports are still
    // queued or yet to be posted by the thread.
    provider->client_ = nullptr;
    provider->cancel();
    provider->destroy();
}

// Polls the done flag once a millisecond; with remainingMs at 0 or below it returns without
// sleeping. It may return with the thread still running, so isDone has to be asked again
// afterwards.
void URLStreamProvider::waitUntilDone(int32_t remainingMs, int32_t /*limitMs*/) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(remainingMs);
    while (!isDone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void URLStreamProvider::post(Report report, int64_t value, std::vector<uint8_t> bytes) {
    // Under the registry's lock: the threads post while the player may be closing the provider.
    postMessageIfRegistered(manager_, id(), std::make_unique<ProviderReportMessage>(report, value, std::move(bytes)));
}

void URLStreamProvider::deliverReport(Report report, int64_t value, std::span<const uint8_t> bytes) {
    // Reports can arrive after finish or release, as the thread posts without knowing of either;
    // they end here.
    if (client_ == nullptr || isClosed()) return;
    switch (report) {
        case Report::Start:
            open();
            break;
        case Report::Open:
            client_->onStreamOpen();
            break;
        case Report::Length:
            client_->onStreamLength(value);
            break;
        case Report::Data:
            client_->onStreamData(bytes);
            break;
        case Report::Status:
            client_->onStreamStatus(static_cast<int32_t>(value));
            break;
        case Report::Complete:
            finish(true);
            break;
        case Report::Error:
            finish(false);
            break;
    }
}

void URLStreamProvider::open() {
    if (target_.path) {
        openFile(*target_.path);
        return;
    }
    // A target marked local but without a path is an error and never falls through to the network.
    if (target_.local || UrlResolution(target_.url).kind != UrlKindHttp) {
        finish(false);
        return;
    }
    // Set before the thread starts, because a provider that counts as done may be deleted while
    // the thread still refers to it.
    setDone(false);
    // The thread gets its own copy of the URL and takes over the request, leaving request_ moved
    // from; only the provider itself is passed by reference.
    std::thread(fetchInBackground, std::ref(*this), target_.url, std::move(request_)).detach();
}

void URLStreamProvider::openFile(const std::string& path) {
    std::error_code error;
    // The error_code overload makes a missing path answer false instead of throwing, and
    // directories are refused as well.
    std::FILE* file = std::filesystem::is_regular_file(path, error) ? std::fopen(path.c_str(), "rb") : nullptr;
    if (file == nullptr) {
        finish(false);
        return;
    }
    const auto size = static_cast<int64_t>(std::filesystem::file_size(path, error));
    client_->onStreamOpen();
    // A callback can lead to release, which clears client_, hence the new test after each one. An
    // empty file or an unreadable size gets no length report.
    if (client_ != nullptr && !error && size != 0) client_->onStreamLength(size);
    if (client_ == nullptr) {
        std::fclose(file);
        return;
    }
    // Exactly kBlockSize bytes, or an unknown size, is still read at once; one byte more goes to a
    // thread. Open and length were already reported, so that thread posts only data and the end.
    if (!error && size > static_cast<int64_t>(kBlockSize)) {
        setDone(false);
        std::thread(readInBackground, std::ref(*this), file).detach();
        return;
    }
    readAtOnce(file);
}

void URLStreamProvider::readAtOnce(std::FILE* file) {
    std::vector<uint8_t> block(kBlockSize);
    bool failed = false;
    while (client_ != nullptr) {
        const std::size_t count = std::fread(block.data(), 1, block.size(), file);
        if (count > 0) client_->onStreamData({block.data(), count});
        // A short read means end of file or an error, and ferror tells them apart while the file
        // is still open. A file of exactly one block needs a second read, which returns 0 bytes.
        if (count < block.size()) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (client_ != nullptr) finish(!failed);
}

void URLStreamProvider::finish(bool completed) {
    // The client is copied out and the provider destroyed before the last callback, so the code
    // after destroy uses the local pointer only. Clearing client_ also keeps a load from ending
    // twice.
    UrlStreamClient* client = client_;
    client_ = nullptr;
    destroy();
    if (client == nullptr) return;
    if (completed) {
        client->onStreamComplete();
    } else {
        client->onStreamError();
    }
}

void URLStreamProvider::readInBackground(URLStreamProvider& provider, std::FILE* file) {
    Report last = Report::Complete;
    while (!provider.cancelled_.load(std::memory_order_acquire)) {
        // A new block for each round, since the message takes the previous one over.
        std::vector<uint8_t> block(kBlockSize);
        const std::size_t count = std::fread(block.data(), 1, block.size(), file);
        if (count > 0) {
            block.resize(count);
            provider.post(Report::Data, 0, std::move(block));
        }
        if (count < kBlockSize) {
            if (std::ferror(file) != 0) last = Report::Error;
            break;
        }
    }
    std::fclose(file);
    provider.post(last);
    // The last touch of the provider: from here on the registry may delete it.
    provider.setDone(true);
}

void URLStreamProvider::fetchInBackground(URLStreamProvider& provider, std::string url, UrlRequestBody request) {
    std::optional<platform::HttpResponseReader::Response> response;
    // Redirects are followed to http and https URLs only, never into local files, and at most
    // kMaxHttpRedirects times: a loop ends as an error.
    for (int32_t redirects = 0; redirects <= kMaxHttpRedirects; ++redirects) {
        if (provider.cancelled_.load(std::memory_order_acquire)) break;
        response = fetchOnce(url, request);
        // Later rounds start from an empty request, so the caller's headers and body go to the
        // first URL only.
        request = {};
        const std::string* location = response && isRedirectStatus(response->status) ? response->header("Location")
                                                                                      : nullptr;
        // A redirect without a Location header is delivered like any other response.
        if (location == nullptr) break;
        url = joinURL(url.c_str(), *location, true);
        // With the limit at 20, the response to the 21st request may no longer redirect. In either
        // case the status is still posted, and dropping the response leaves the load to end as an
        // error.
        if (UrlResolution(url).kind != UrlKindHttp || redirects == kMaxHttpRedirects) {
            provider.post(Report::Status, response->status);
            response.reset();
            break;
        }
    }
    Report last = Report::Error;
    if (response && !provider.cancelled_.load(std::memory_order_acquire)) {
        provider.post(Report::Open);
        provider.post(Report::Length, static_cast<int64_t>(response->body.size()));
        // The body is already complete here and is only cut into blocks: two and a half blocks
        // make three Data reports, an empty body none.
        for (std::size_t offset = 0; offset < response->body.size(); offset += kBlockSize) {
            const std::size_t count = std::min(kBlockSize, response->body.size() - offset);
            const auto* begin = reinterpret_cast<const uint8_t*>(response->body.data()) + offset;
            provider.post(Report::Data, 0, std::vector<uint8_t>(begin, begin + count));
        }
        provider.post(Report::Status, response->status);
        // A 404 thus delivers its body and status first and then ends as an error.
        if (response->status < kFirstFailingHttpStatus) last = Report::Complete;
    }
    provider.post(last);
    // The last touch of the provider: from here on the registry may delete it.
    provider.setDone(true);
}

}  // namespace lumio
