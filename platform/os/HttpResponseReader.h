#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Reads one HTTP/1.x response from a byte source: the status line, the header fields and the body
// (sized by Content-Length, chunked, or up to the end of the stream). Interim 1xx answers (100 Continue)
// are skipped. The body is read whole (read) or handed on piece by piece as it arrives (readHead, then
// readBody). Bounded: a header block above kMaxHeaderBytes or a body above its limit (kMaxBodyBytes for
// a whole one) is refused, like any malformed response; a stream that fails inside a body it ends fails
// the body.
class HttpResponseReader {
public:
    // Fills the buffer: the byte count, 0 at the end of the stream, negative on error.
    using ReadFunction = std::function<int32_t(uint8_t* buffer, int32_t size)>;
    // Takes the next piece of a body; false stops the read as a failure.
    using BodySink = std::function<bool(std::string_view bytes)>;

    static constexpr size_t kMaxHeaderBytes = 64 * 1024;
    static constexpr size_t kMaxBodyBytes = 64 * 1024 * 1024;

    struct Response {
        int32_t status = 0;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        // The first field of that name (ASCII case ignored), or null.
        [[nodiscard]] const std::string* header(std::string_view name) const;
        // The body's length as the head declares it: nothing when it is chunked, unsized or malformed.
        [[nodiscard]] std::optional<uint64_t> contentLength() const;
    };

    explicit HttpResponseReader(ReadFunction read) : read_(std::move(read)) {}

    // The whole response; nothing when the stream failed or the response was malformed or too large.
    [[nodiscard]] std::optional<Response> read();
    // The status line and header fields of the final answer (its body left unread and empty).
    [[nodiscard]] std::optional<Response> readHead();
    // The body of the response whose head was just read, handed to sink as it arrives, at most maxBytes
    // in all; false when it failed (what the sink took stays taken).
    [[nodiscard]] bool readBody(const Response& head, const BodySink& sink, uint64_t maxBytes);

private:
    [[nodiscard]] bool fill();
    [[nodiscard]] std::optional<std::string> readLine();
    [[nodiscard]] bool readOneHead(Response& response);
    [[nodiscard]] bool pass(size_t count, const BodySink& sink, uint64_t& budget);
    [[nodiscard]] bool readSized(uint64_t length, const BodySink& sink, uint64_t& budget);
    [[nodiscard]] bool readChunked(const BodySink& sink, uint64_t& budget);
    [[nodiscard]] bool readToEnd(const BodySink& sink, uint64_t& budget);

    ReadFunction read_;
    std::string buffer_;
    size_t position_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace platform
