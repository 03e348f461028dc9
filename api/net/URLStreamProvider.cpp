#include "api/net/URLStreamProvider.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "net/security/UrlPermission.h"
#include "net/url/UrlPrefixes.h"
#include "net/url/UrlResolution.h"
#include "platform/os/AsciiCase.h"
#include "platform/os/CookieJar.h"
#include "platform/os/HttpBasicChallenge.h"
#include "platform/os/HttpStream.h"
#include "platform/os/PlayerNetworkSettings.h"
#include "platform/os/SecretText.h"
#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/core/UserAgent.h"
#include "api/net/RequestSandbox.h"
#include "api/net/URLStreamThreads.h"
#include "platform/host/AuthenticationPrompt.h"

namespace lumio {

namespace {

// Statuses from here on end a network load as an error (after its httpStatus), unless the client
// takes error answers.
constexpr int32_t kFirstFailingHttpStatus = 400;
// Redirects a network load follows.
constexpr int32_t kMaxHttpRedirects = 20;
// A network body is handed on as it arrives, so only the stream's own reach bounds it.
constexpr uint64_t kMaxNetworkBodyBytes = UINT32_MAX;
// Logins one load asks the host for, so that a server refusing every one cannot hold the load for ever.
constexpr int32_t kMaxLoginPrompts = 3;
constexpr int32_t kHttpUnauthorized = 401;
// Connections of the loads read in 64 KiB steps.
constexpr int32_t kProviderContentVersion = 9;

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
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme == std::string_view::npos ? 0 : url.find_first_of("/?#", scheme + 3);
    if (start == std::string_view::npos) return "/";
    std::string_view target = url.substr(start);
    target = target.substr(0, target.find('#'));
    return target.empty() || target.front() != '/' ? "/" + std::string(target) : std::string(target);
}

bool isRedirectStatus(int32_t status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Whether the request's header lines ("Name: value\n" each) set the field of that name.
bool requestHeadersName(std::string_view headers, std::string_view name) {
    for (size_t start = 0; start < headers.size();) {
        const size_t end = std::min(headers.find('\n', start), headers.size());
        const std::string_view line = headers.substr(start, end - start);
        if (platform::asciiStartsWithNoCase(line, name) && line.substr(name.size()).starts_with(':')) return true;
        start = end + 1;
    }
    return false;
}

// Where url goes, for the cookie rules.
struct CookieUrl {
    explicit CookieUrl(const std::string& url) : parsed(url) {
        path = parsed.path.c_str();
        path = path.substr(0, path.find_first_of("?#"));
    }
    [[nodiscard]] platform::CookieTarget target() const {
        return {parsed.serverHost.c_str(), path, hasUrlPrefix(parsed.url.c_str(), "https:")};
    }
    UrlResolution parsed;
    std::string path;
};

int64_t cookieClock() { return static_cast<int64_t>(std::time(nullptr)); }

// A login the host gave for a server: its Authorization field goes with every later request of the
// load to that server (scheme, host and port), and to no other.
struct ServerLogin {
    std::string server;
    std::string field;
    // How many logins went to that server (each one it answered with a 401 was refused).
    int32_t sent = 0;
    ~ServerLogin() { platform::wipeSecretText(field); }
};

std::string serverOf(const UrlResolution& parsed) {
    return std::string(hasUrlPrefix(parsed.url.c_str(), "https:") ? "https://" : "http://") +
           parsed.serverHost.c_str() + ":" + std::to_string(parsed.serverPort);
}

// The login for a 401 answer from url offering Basic authentication: the stored one for a first
// challenge, else asked of the host; nothing when the answer offers no Basic challenge or the host
// gives no usable login.
std::optional<std::string> loginFieldFor(const UrlResolution& parsed, const platform::HttpResponseReader::Response& head,
                                         int32_t failures, const host::LoginCredentials* stored) {
    std::optional<std::string> realm = platform::basicChallengeRealm(head);
    if (!realm) return std::nullopt;
    if (stored != nullptr && failures == 0) return platform::basicAuthorizationField(stored->user(), stored->password());
    host::AuthenticationChallenge challenge;
    challenge.host = parsed.serverHost.c_str();
    challenge.port = parsed.serverPort;
    challenge.secure = hasUrlPrefix(parsed.url.c_str(), "https:");
    challenge.realm = std::move(*realm);
    challenge.failures = failures;
    std::optional<host::LoginCredentials> login = host::authenticationPrompt()->credentialsFor(challenge);
    if (!login) return std::nullopt;
    return platform::basicAuthorizationField(login->user(), login->password());
}

// One exchange with the server of an http or https URL, sending the cookies that apply and the login
// given for that server; false when the connection or the response failed.
bool exchangeOnce(const std::string& url, const UrlRequestBody& request, const ServerLogin& login,
                  platform::CookieJar& cookies, const platform::HttpStream::ResponseHandler& handler) {
    const CookieUrl where(url);
    const UrlResolution& parsed = where.parsed;
    platform::PlayerNetworkSettings settings;
    settings.contentVersion = kProviderContentVersion;
    settings.tlsTrustAnchorsFile = request.trustAnchorsFile ? *request.trustAnchorsFile
                                                            : platform::tlsTrustAnchorsFromEnvironment();
    platform::HttpStream http(settings);
    const bool secure = hasUrlPrefix(parsed.url.c_str(), "https:");
    // The request's own fields after its agent: the one it names (none when empty), else the player's own,
    // unless its fields name one (an agent is sent once).
    const std::string named = request.userAgent ? *request.userAgent : playerUserAgent(kPlainUserAgentLanguage);
    const std::string agent = named.empty() || requestHeadersName(request.headers, "User-Agent")
                                  ? std::string()
                                  : "User-Agent: " + named + "\n";
    const std::string sent = request.manageCookies ? cookies.cookieHeader(where.target(), cookieClock()) : std::string();
    const bool loggedIn = !login.field.empty() && login.server == serverOf(parsed);
    const std::string cookie = sent.empty() ? std::string() : "Cookie: " + sent + "\n";
    // Made at its full size and wiped once the stream has its copy, as it may hold the login.
    std::string fields;
    fields.reserve(agent.size() + request.headers.size() + cookie.size() + login.field.size());
    fields.append(agent).append(request.headers).append(cookie);
    if (loggedIn) fields.append(login.field);
    http.setHeaderText(fields);
    platform::wipeSecretText(fields);
    return http.open(parsed.serverHost.c_str(), parsed.serverPort, secure) &&
           http.prepareRequest(requestTargetOf(url), request.contentType, request.bytes.size(), request.method) &&
           http.appendBody(request.bytes.data(), request.bytes.size()) && http.exchange(handler) == 0;
}

}  // namespace

URLStreamProvider::URLStreamProvider(CorePlayer& player, LocalUrlTarget target, UrlStreamClient& client,
                                     UrlRequestBody request)
    : NetworkASync(player.globals().asyncManager(), &player),
      manager_(player.globals().asyncManager()),
      cookies_(platform::CookieJar::shared()),
      target_(std::move(target)),
      request_(std::move(request)),
      client_(&client),
      postsHeaders_(client.wantsResponseHeaders()),
      rechecksRedirects_(client.redirectRequester() != nullptr),
      readsErrorBodies_(client.readsErrorBodies() || client.takesErrorAnswers()),
      takesErrorAnswers_(client.takesErrorAnswers()) {}

int64_t URLStreamProvider::start(CorePlayer& player, LocalUrlTarget target, UrlStreamClient& client,
                                 UrlRequestBody request) {
    // A network load's thread gets ready while the start waits for the player's next drain.
    if (!target.path && !target.local) URLStreamThreads::prepare();
    auto* provider = new URLStreamProvider(player, std::move(target), client, std::move(request));
    provider->post(Report::Start);
    return provider->id();
}

void URLStreamProvider::release(ASyncManager& manager, int64_t id) {
    auto* provider = static_cast<URLStreamProvider*>(manager.find(id));
    if (provider == nullptr) return;
    provider->client_ = nullptr;
    provider->cancel();
    provider->destroy();
}

void URLStreamProvider::waitUntilDone(int32_t remainingMs, int32_t /*limitMs*/) { waitForDone(remainingMs); }

void URLStreamProvider::post(Report report, int64_t value, std::vector<uint8_t> bytes) {
    // Under the registry's lock: the threads post while the player may be closing the provider.
    postMessageIfRegistered(manager_, id(), std::make_unique<ProviderReportMessage>(report, value, std::move(bytes)));
}

void URLStreamProvider::postLast(Report report) {
    postLastMessage(std::make_unique<ProviderReportMessage>(report, 0, std::vector<uint8_t>{}));
}

void URLStreamProvider::deliverReport(Report report, int64_t value, std::span<const uint8_t> bytes) {
    if (client_ == nullptr || isClosed()) return;
    switch (report) {
        case Report::Start:
            open();
            break;
        case Report::FinalUrl:
            client_->onStreamFinalUrl(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            break;
        case Report::RedirectCheck: recheckRedirect(); break;
        case Report::HeadersRefused:
            client_->onStreamHeadersRefused(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            break;
        case Report::Headers:
            client_->onStreamHeaders(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            break;
        case Report::ResponseStatus:
            client_->onStreamResponseStatus(static_cast<int32_t>(value));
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
    if (target_.local || UrlResolution(target_.url).kind != UrlKindHttp) {
        finish(false);
        return;
    }
    const bool running = runInBackground([this, url = target_.url, request = std::move(request_)]() mutable {
        fetchInBackground(*this, std::move(url), std::move(request), 0);
    });
    if (!running) finish(false);
}

bool URLStreamProvider::runInBackground(std::function<void()> job) {
    setDone(false);
    if (URLStreamThreads::run(std::move(job))) return true;
    setDone(true);
    return false;
}

void URLStreamProvider::recheckRedirect() {
    const SecurityContext* requester = client_->redirectRequester();
    if (!pendingRedirect_ || requester == nullptr) return finish(false);
    auto redirect = std::make_shared<PendingRedirect>(std::move(*pendingRedirect_));
    pendingRedirect_.reset();
    // The answer may come later, when a policy file arrives: by then the stream may be gone.
    ASyncManager& manager = manager_;
    const int64_t streamId = id();
    auto live = [&manager, streamId]() -> URLStreamProvider* {
        auto* provider = static_cast<URLStreamProvider*>(manager.find(streamId));
        return provider != nullptr && provider->client_ != nullptr ? provider : nullptr;
    };
    checkRequestSandbox(
        *requester, redirect->url, redirect->request, client_->redirectNeeds(), [live] { return live() != nullptr; },
        [live, redirect](RequestRefusal refusal, const std::string& /*originUrl*/) {
            if (URLStreamProvider* provider = live())
                provider->redirectChecked(refusal == RequestRefusal::kNone, std::move(*redirect));
        });
}

void URLStreamProvider::redirectChecked(bool allowed, PendingRedirect redirect) {
    if (allowed) {
        // The answer now comes from the redirect's URL.
        client_->onStreamFinalUrl(redirect.url);
        if (client_ == nullptr) return finish(false);
        const bool running = runInBackground([this, redirect = std::move(redirect)]() mutable {
            fetchInBackground(*this, std::move(redirect.url), std::move(redirect.request), redirect.redirects);
        });
        if (!running) finish(false);
        return;
    }
    client_->onStreamHeadersRefused(redirect.url);
    if (client_ != nullptr) client_->onStreamStatus(redirect.status);
    if (client_ != nullptr) finish(false);
}

void URLStreamProvider::openFile(const std::string& path) {
    std::error_code error;
    std::FILE* file = std::filesystem::is_regular_file(path, error) ? std::fopen(path.c_str(), "rb") : nullptr;
    if (file == nullptr) {
        finish(false);
        return;
    }
    const auto size = static_cast<int64_t>(std::filesystem::file_size(path, error));
    client_->onStreamOpen();
    if (client_ != nullptr && !error && size != 0) client_->onStreamLength(size);
    if (client_ == nullptr) {
        std::fclose(file);
        return;
    }
    if (!error && size > static_cast<int64_t>(kBlockSize)) {
        if (!runInBackground([this, file] { readInBackground(*this, file); })) {
            std::fclose(file);
            finish(false);
        }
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
        if (count < block.size()) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (client_ != nullptr) finish(!failed);
}

void URLStreamProvider::finish(bool completed) {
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
    provider.postLast(last);
}

void URLStreamProvider::fetchInBackground(URLStreamProvider& provider, std::string url, UrlRequestBody request,
                                          int32_t redirects) {
    auto stopped = [&provider] { return provider.cancelled_.load(std::memory_order_acquire); };
    // Body bytes go out in blocks of kBlockSize as they arrive; a shorter rest goes out when the server
    // pauses or the body ends, copied into a block of its own size (a queued block holds no more than
    // its bytes), and pending keeps its room for the bytes that follow.
    std::vector<uint8_t> pending;
    auto flush = [&provider, &pending] {
        if (pending.empty()) return;
        provider.post(Report::Data, 0, std::vector<uint8_t>(pending.begin(), pending.end()));
        pending.clear();
    };
    int32_t status = 0;
    std::optional<std::string> location;
    // Whether the answer's body reaches the client (an error answer's only when the client reads them).
    bool deliversBody = true;
    const std::string requested = url;
    // A request's idle time (none when 0) ends an exchange whose server sends nothing for that long.
    const auto idleLimit = std::chrono::duration<double, std::milli>(request.idleTimeoutMs);
    auto lastHeard = std::chrono::steady_clock::now();
    platform::HttpStream::ResponseHandler handler;
    handler.maxBodyBytes = kMaxNetworkBodyBytes;
    // A 401 answer offering Basic authentication is asked of the host, which may give a login: the
    // request then goes again with it, its answer unread. Each login the server refuses counts as a
    // failure of the next question; no login (the host cancelled) leaves the 401 as the answer. A
    // request that carries its own Authorization field has its answer as it is: a second field would
    // make the request ambiguous. A request that does not authenticate has its 401 as the answer.
    const bool ownAuthorization = requestHeadersName(request.headers, "Authorization");
    ServerLogin login;
    int32_t loginPrompts = 0;
    bool loginGiven = false;
    handler.head = [&](const platform::HttpResponseReader::Response& head) {
        lastHeard = std::chrono::steady_clock::now();
        status = head.status;
        const CookieUrl answering(url);
        for (const auto& [name, value] : head.headers) {
            if (request.manageCookies && platform::asciiEqualsNoCase(name, "Set-Cookie")) {
                provider.cookies_.store(answering.target(), value, cookieClock());
            }
        }
        if (status == kHttpUnauthorized && request.authenticate && !ownAuthorization && loginPrompts < kMaxLoginPrompts &&
            !stopped()) {
            const std::string server = serverOf(answering.parsed);
            const int32_t failures = login.server == server ? login.sent : 0;
            if (std::optional<std::string> field =
                    loginFieldFor(answering.parsed, head, failures, request.storedLogin.get())) {
                ++loginPrompts;
                login.sent = failures + 1;
                login.server = server;
                platform::wipeSecretText(login.field);
                login.field = std::move(*field);
                loginGiven = true;
                return false;
            }
        }
        const std::string* target = isRedirectStatus(status) ? head.header("Location") : nullptr;
        // A redirect the request or its method does not follow is the answer itself.
        if (target != nullptr && request.followRedirects && followRedirect(request, status)) {
            location = *target;
            return false;
        }
        if (url != requested) provider.post(Report::FinalUrl, 0, std::vector<uint8_t>(url.begin(), url.end()));
        if (provider.postsHeaders_) {
            std::string fields;
            for (const auto& [name, value] : head.headers) fields += name + ": " + value + "\r\n";
            provider.post(Report::Headers, 0, std::vector<uint8_t>(fields.begin(), fields.end()));
        }
        provider.post(Report::ResponseStatus, status);
        provider.post(Report::Open);
        deliversBody = status < kFirstFailingHttpStatus || provider.readsErrorBodies_;
        if (std::optional<uint64_t> length = head.contentLength(); deliversBody && length && *length > 0) {
            provider.post(Report::Length, static_cast<int64_t>(*length));
        }
        return true;
    };
    handler.body = [&](std::string_view bytes) {
        lastHeard = std::chrono::steady_clock::now();
        if (!deliversBody) return !stopped();
        // Each byte is copied once, into a block made once at its full size; a full block goes out.
        while (!bytes.empty()) {
            if (pending.empty()) pending.reserve(kBlockSize);
            const std::size_t taken = std::min(bytes.size(), kBlockSize - pending.size());
            const std::size_t at = pending.size();
            pending.resize(at + taken);
            std::memcpy(pending.data() + at, bytes.data(), taken);
            bytes.remove_prefix(taken);
            if (pending.size() == kBlockSize) provider.post(Report::Data, 0, std::exchange(pending, {}));
        }
        return !stopped();
    };
    handler.idle = [&] {
        flush();
        if (request.idleTimeoutMs > 0 && std::chrono::steady_clock::now() - lastHeard >= idleLimit) return false;
        return !stopped();
    };
    // Redirects are followed to http and https URLs only, never into local files, nor, unless the
    // requester reaches refused ports, to a port the URL rules refuse (the request would reach another
    // service), and at most kMaxHttpRedirects times: a loop or a refused redirect ends as an error after
    // the redirect's status. A redirect out of the domain that carries extra header fields goes to the
    // requester's sandbox on the player's thread, which fetches on from it on a URL stream thread when
    // the sandbox allows it (without a requester it ends as an error). A followed redirect may have
    // changed the request's method and body.
    bool received = false;
    for (; !stopped(); ++redirects) {
        do {
            status = 0;
            location.reset();
            loginGiven = false;
            lastHeard = std::chrono::steady_clock::now();
            received = exchangeOnce(url, request, login, provider.cookies_, handler);
        } while (received && loginGiven && !stopped());
        if (!received || !location) break;
        std::string next = joinURL(url.c_str(), *location, true);
        const UrlResolution parsedNext(next);
        if (parsedNext.kind != UrlKindHttp || redirects == kMaxHttpRedirects) break;
        if (!request.reachesRefusedPorts && !isPortAllowed(parsedNext.serverPort, UrlKindHttp)) break;
        // The stored login belongs to the server the request named.
        if (serverOf(parsedNext) != serverOf(UrlResolution(url))) request.storedLogin.reset();
        if (!mayRedirectWithoutRecheck(request, url, next)) {
            if (provider.rechecksRedirects_) {
                // Handed over with the report, which the player's thread reads after this store; it
                // may start the next fetch at once, so this thread is done when the report arrives.
                provider.pendingRedirect_ = PendingRedirect{std::move(next), std::move(request), redirects + 1, status};
                provider.postLast(Report::RedirectCheck);
                return;
            }
            provider.post(Report::HeadersRefused, 0, std::vector<uint8_t>(next.begin(), next.end()));
            break;
        }
        url = std::move(next);
    }
    // What arrived stays delivered, also when the body then failed.
    flush();
    if (status != 0) provider.post(Report::Status, status);
    const bool answered = status < kFirstFailingHttpStatus || provider.takesErrorAnswers_;
    const bool completed = received && !location && answered && !stopped();
    provider.postLast(completed ? Report::Complete : Report::Error);
}

}  // namespace lumio
