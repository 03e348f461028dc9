#include "platform/os/HttpStream.h"

#include "platform/os/AsciiCase.h"
#include "platform/os/SecretText.h"
#include "platform/os/SocketDescriptor.h"
#include "platform/os/TlsSocketBio.h"

#include <sys/socket.h>

#include <algorithm>
#include <array>

namespace platform {

namespace {

bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    });
}

bool hasLineBreakOrControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
}

// Header fields the stream writes itself: a second copy would break the request's framing.
bool isStreamOwnedHeader(std::string_view name) {
    constexpr std::array<std::string_view, 4> kOwned = {"Host", "Content-Length", "Connection", "Content-Type"};
    return std::any_of(kOwned.begin(), kOwned.end(),
                       [name](std::string_view owned) { return asciiEqualsNoCase(owned, name); });
}

// The request's extra header lines, each ending in CRLF, without the fields the stream writes itself;
// nothing when a line is not "Name: value".
std::optional<std::string> headerLines(std::string_view text) {
    // Made at its largest size (each line gains at most a CR), so that no growth leaves a copy behind.
    std::string lines;
    lines.reserve(2 * text.size());
    while (!text.empty()) {
        size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon)) || hasLineBreakOrControl(line)) {
            return std::nullopt;
        }
        if (!isStreamOwnedHeader(line.substr(0, colon))) lines.append(line).append("\r\n");
    }
    return lines;
}

std::string hostAndPort(std::string_view host, int32_t port) {
    bool ipv6 = host.find(':') != std::string_view::npos;
    std::string text = ipv6 ? "[" + std::string(host) + "]" : std::string(host);
    return text + ":" + std::to_string(port);
}

}  // namespace

HttpStream::HttpStream(const PlayerNetworkSettings& settings) : settings_(settings) {}

HttpStream::~HttpStream() {
    tls_.reset();
    (void)socket_.close();
    // The request's fields may have carried a login.
    wipeSecretText(headerText_);
    wipeSecretText(head_);
}

void HttpStream::setProxy(std::string_view host, int32_t port) {
    proxyHost_ = host;
    proxyPort_ = port;
}

void HttpStream::setHeaderText(std::string_view text) {
    wipeSecretText(headerText_);
    headerText_ = text;
}

bool HttpStream::open(std::string_view host, int32_t port, bool secure) {
    if (host.empty() || hasLineBreakOrControl(host) || port <= 0 || port > 65535) return false;
    host_ = host;
    port_ = port;
    secure_ = secure;
    bool viaProxy = !proxyHost_.empty();
    if (!socket_.connect(viaProxy ? proxyHost_ : host_, viaProxy ? proxyPort_ : port_, 0)) return false;
    if (aborted_.load()) return false;
    if (viaProxy && secure && !openTunnel(host, port)) return false;
    return !secure || startTlsClient(socket_, host, settings_, tlsContext_, tls_);
}

bool HttpStream::openTunnel(std::string_view host, int32_t port) {
    std::string target = hostAndPort(host, port);
    std::string request = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n\r\n";
    if (!writeAll(request.data(), request.size())) return false;
    // The proxy's answer is a head without a body; read it byte by byte so nothing of the tunnel is taken.
    std::string head;
    uint8_t byte = 0;
    while (head.size() < HttpResponseReader::kMaxHeaderBytes && readSome(&byte, 1) == 1) {
        head.push_back(static_cast<char>(byte));
        if (head.size() >= 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0) break;
    }
    size_t space = head.find(' ');
    return head.rfind("HTTP/", 0) == 0 && space != std::string::npos && head.compare(space + 1, 1, "2") == 0;
}

bool HttpStream::prepareRequest(std::string_view path, std::string_view contentType, uint64_t bodyLength,
                                std::string_view method) {
    std::optional<std::string> extra = headerLines(headerText_);
    if (!extra || !isToken(method) || hasLineBreakOrControl(contentType) || hasLineBreakOrControl(path) ||
        path.find(' ') != std::string_view::npos) {
        if (extra) wipeSecretText(*extra);
        return false;
    }
    std::string target = path.empty() || path.front() != '/' ? "/" + std::string(path) : std::string(path);
    std::string authority = port_ == (secure_ ? 443 : 80) ? host_ : hostAndPort(host_, port_);
    requestURL_ = (secure_ ? "https://" : "http://") + authority + target;
    // A plain request through a proxy names the whole URL.
    std::string requestTarget = !proxyHost_.empty() && !secure_ ? requestURL_ : target;
    std::string framing = std::string(method) + " " + requestTarget + " HTTP/1.1\r\nHost: " + authority + "\r\n";
    if (!contentType.empty()) framing += "Content-Type: " + std::string(contentType) + "\r\n";
    framing += "Content-Length: " + std::to_string(bodyLength) + "\r\nConnection: close\r\n";
    // The extra fields may carry a login: the head is made at its full size, and their copy wiped.
    wipeSecretText(head_);
    head_.reserve(framing.size() + extra->size() + 2);
    head_.append(framing).append(*extra).append("\r\n");
    wipeSecretText(*extra);
    bodyLength_ = bodyLength;
    bodySent_.store(0, std::memory_order_release);
    headSent_ = false;
    return true;
}

bool HttpStream::sendHead() {
    if (headSent_) return true;
    headSent_ = writeAll(head_.data(), head_.size());
    return headSent_;
}

bool HttpStream::appendBody(const uint8_t* bytes, size_t length) {
    uint64_t sent = bodySent_.load(std::memory_order_acquire);
    if (head_.empty() || length > bodyLength_ - sent || !sendHead()) return false;
    if (!writeAll(bytes, length)) return false;
    bodySent_.store(sent + length, std::memory_order_release);
    return true;
}

int32_t HttpStream::send() {
    HttpResponseReader::Response response;
    ResponseHandler whole;
    whole.head = [&response](const HttpResponseReader::Response& head) {
        response = head;
        return true;
    };
    whole.body = [&response](std::string_view bytes) {
        response.body.append(bytes);
        return true;
    };
    if (exchange(whole) != 0) return 1;
    response_ = std::move(response);
    // Published last: a reader that sees the status sees the whole response.
    status_.store(response_.status, std::memory_order_release);
    return 0;
}

int32_t HttpStream::exchange(const ResponseHandler& handler) {
    if (head_.empty() || bodySent_.load() != bodyLength_ || !sendHead()) return 1;
    HttpResponseReader reader([this, &handler](uint8_t* buffer, int32_t size) {
        while (handler.idle && !inputWithin(handler.idleMillis)) {
            if (!handler.idle()) return -1;
        }
        return readSome(buffer, size);
    });
    std::optional<HttpResponseReader::Response> head = reader.readHead();
    if (!head) return 1;
    if (!handler.head(*head)) return 0;
    return reader.readBody(*head, handler.body, handler.maxBodyBytes) ? 0 : 1;
}

bool HttpStream::inputWithin(int32_t millis) {
    if (aborted_.load() || (tls_ && SSL_pending(tls_.get()) > 0)) return true;
    return waitDescriptor(socket_.descriptor(), false, millis) != DescriptorWait::timedOut;
}

void HttpStream::abort() {
    aborted_.store(true);
    socket_.setAbort(true);
    // Wakes a transfer blocked in a read or write; the descriptor itself is closed by the owner.
    if (socket_.isOpen()) ::shutdown(socket_.descriptor(), SHUT_RDWR);
}

bool HttpStream::writeAll(const void* bytes, size_t length) {
    const auto* next = static_cast<const uint8_t*>(bytes);
    while (length > 0) {
        if (aborted_.load()) return false;
        int32_t chunk = static_cast<int32_t>(std::min<size_t>(length, 1 << 20));
        int32_t written = tls_ ? SSL_write(tls_.get(), next, chunk) : socket_.write(next, chunk);
        if (written <= 0) return false;
        next += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

int32_t HttpStream::readSome(uint8_t* buffer, int32_t size) {
    if (aborted_.load()) return -1;
    if (tls_) {
        int32_t count = SSL_read(tls_.get(), buffer, size);
        if (count > 0) return count;
        return SSL_get_error(tls_.get(), count) == SSL_ERROR_ZERO_RETURN ? 0 : -1;
    }
    int32_t count = socket_.read(buffer, size);
    // A blocking socket reads -1 when the peer closed; tell the end of the stream from an error.
    if (count < 0 && socket_.socketError() == 0) return 0;
    return count;
}

}  // namespace platform
