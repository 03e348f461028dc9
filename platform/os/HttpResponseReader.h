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
// are skipped. Bounded: a header block above kMaxHeaderBytes or a body above kMaxBodyBytes is refused,
// like any malformed response.
class HttpResponseReader {
public:
    // Fills the buffer: the byte count, 0 at the end of the stream, negative on error.
    using ReadFunction = std::function<int32_t(uint8_t* buffer, int32_t size)>;

    static constexpr size_t kMaxHeaderBytes = 64 * 1024;
    static constexpr size_t kMaxBodyBytes = 64 * 1024 * 1024;

    struct Response {
        int32_t status = 0;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        // The first field of that name (ASCII case ignored), or null.
        [[nodiscard]] const std::string* header(std::string_view name) const;
    };

    explicit HttpResponseReader(ReadFunction read) : read_(std::move(read)) {}

    // Nothing when the stream failed or the response was malformed or too large.
    [[nodiscard]] std::optional<Response> read();

private:
    [[nodiscard]] bool fill();
    [[nodiscard]] std::optional<std::string> readLine();
    [[nodiscard]] bool readHead(Response& response);
    [[nodiscard]] bool readBody(Response& response);
    [[nodiscard]] bool readSized(std::string& body, size_t length);
    [[nodiscard]] bool readChunked(std::string& body);
    [[nodiscard]] bool readToEnd(std::string& body);

    ReadFunction read_;
    std::string buffer_;
    size_t position_ = 0;
    bool ended_ = false;
};

}  // namespace platform
