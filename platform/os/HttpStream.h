#pragma once

#include "platform/os/HttpResponseReader.h"
#include "platform/os/PlayerNetworkSettings.h"
#include "platform/os/TcpSocket.h"
#include "platform/os/TlsClientContext.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The player's HTTP stream for one request with a body of known length: open the connection (TLS
// verified against the host for a secure one, through a proxy when one is set), prepare the request,
// append the body bytes, which go out as they come, then send, which reads the whole response, or
// exchange, which hands the response on as it arrives. Runs on one transfer thread; httpStatus,
// bytesSent and abort may be used from another.
// Request parts that would break the request's framing (line breaks in the path or a header, a method
// that is not a token) are refused.
class HttpStream {
public:
    explicit HttpStream(const PlayerNetworkSettings& settings);
    ~HttpStream();
    HttpStream(const HttpStream&) = delete;
    HttpStream& operator=(const HttpStream&) = delete;

    // Requests go through this proxy: plain ones by absolute URL, secure ones through a tunnel.
    void setProxy(std::string_view host, int32_t port);
    [[nodiscard]] bool open(std::string_view host, int32_t port, bool secure);
    // Extra header lines ("Name: value", one per line) sent with the request. They may carry a login:
    // the stream wipes its copies of them when it replaces them and when it goes.
    void setHeaderText(std::string_view text);
    [[nodiscard]] bool prepareRequest(std::string_view path, std::string_view contentType, uint64_t bodyLength,
                                      std::string_view method);
    [[nodiscard]] bool appendBody(const uint8_t* bytes, size_t length);
    // 0 when the whole body went out and a response came back, 1 otherwise.
    [[nodiscard]] int32_t send();
    // What exchange hands the response to, on the transfer thread.
    struct ResponseHandler {
        // The head of the final answer; false leaves its body unread.
        std::function<bool(const HttpResponseReader::Response& head)> head;
        HttpResponseReader::BodySink body;
        uint64_t maxBodyBytes = HttpResponseReader::kMaxBodyBytes;
        // Called each time the server sends nothing for idleMillis while more is awaited; false ends
        // the exchange as a failure.
        std::function<bool()> idle;
        int32_t idleMillis = 100;
    };
    // Sends like send, then hands the response's head and its body, piece by piece as it arrives, to
    // the handler. 0 when the head was read and its body either left unread or read whole, 1 otherwise.
    [[nodiscard]] int32_t exchange(const ResponseHandler& handler);
    // Ends the connection; a transfer blocked on it returns with a failure.
    void abort();

    // The response's status, 0 until the whole response has been read.
    [[nodiscard]] int32_t httpStatus() const { return status_.load(std::memory_order_acquire); }
    // Body bytes sent so far.
    [[nodiscard]] uint64_t bytesSent() const { return bodySent_.load(std::memory_order_acquire); }
    // Read these once httpStatus is not 0.
    [[nodiscard]] const std::string& responseBody() const { return response_.body; }
    [[nodiscard]] const HttpResponseReader::Response& response() const { return response_; }
    [[nodiscard]] const std::string& responseURL() const { return requestURL_; }

private:
    [[nodiscard]] bool writeAll(const void* bytes, size_t length);
    [[nodiscard]] int32_t readSome(uint8_t* buffer, int32_t size);
    [[nodiscard]] bool openTunnel(std::string_view host, int32_t port);
    [[nodiscard]] bool sendHead();
    // Whether a read would not block within the time (input, the end of the stream or an error).
    [[nodiscard]] bool inputWithin(int32_t millis);

    const PlayerNetworkSettings& settings_;
    TcpSocket socket_;
    TlsContextPointer tlsContext_;
    TlsConnectionPointer tls_;
    std::string proxyHost_;
    int32_t proxyPort_ = 0;
    std::string host_;
    int32_t port_ = 0;
    bool secure_ = false;
    std::string headerText_;
    std::string head_;
    std::string requestURL_;
    bool headSent_ = false;
    uint64_t bodyLength_ = 0;
    std::atomic<uint64_t> bodySent_{0};
    std::atomic<int32_t> status_{0};
    std::atomic<bool> aborted_{false};
    HttpResponseReader::Response response_;
};

}  // namespace platform
