#include "platform/os/HttpResponseReader.h"

#include <algorithm>
#include <charconv>

#include "platform/os/AsciiCase.h"

namespace platform {

namespace {

constexpr int32_t kReadBlock = 65536;

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A decimal or hexadecimal count that must use the whole text.
std::optional<uint64_t> parseCount(std::string_view text, int base) {
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

const std::string* HttpResponseReader::Response::header(std::string_view name) const {
    for (const auto& [field, value] : headers) {
        if (asciiEqualsNoCase(field, name)) return &value;
    }
    return nullptr;
}

std::optional<uint64_t> HttpResponseReader::Response::contentLength() const {
    const std::string* lengthText = header("Content-Length");
    if (lengthText == nullptr || header("Transfer-Encoding") != nullptr) return std::nullopt;
    return parseCount(*lengthText, 10);
}

bool HttpResponseReader::fill() {
    if (ended_) return false;
    if (position_ > 0) {
        buffer_.erase(0, position_);
        position_ = 0;
    }
    size_t used = buffer_.size();
    buffer_.resize(used + kReadBlock);
    int32_t count = read_(reinterpret_cast<uint8_t*>(buffer_.data() + used), kReadBlock);
    buffer_.resize(used + static_cast<size_t>(std::max(count, 0)));
    if (count <= 0) ended_ = true;
    if (count < 0) failed_ = true;
    return count > 0;
}

std::optional<std::string> HttpResponseReader::readLine() {
    for (;;) {
        size_t end = buffer_.find('\n', position_);
        if (end != std::string::npos) {
            std::string line = buffer_.substr(position_, end - position_);
            position_ = end + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        if (buffer_.size() - position_ > kMaxHeaderBytes || !fill()) return std::nullopt;
    }
}

bool HttpResponseReader::readOneHead(Response& response) {
    // Status line: "HTTP/1.x SSS reason".
    std::optional<std::string> statusLine = readLine();
    if (!statusLine || statusLine->rfind("HTTP/", 0) != 0) return false;
    size_t space = statusLine->find(' ');
    if (space == std::string::npos) return false;
    std::optional<uint64_t> status = parseCount(std::string_view(*statusLine).substr(space + 1, 3), 10);
    if (!status || *status < 100 || *status > 999) return false;
    response.status = static_cast<int32_t>(*status);
    response.headers.clear();
    // Header fields up to the empty line.
    size_t headerBytes = 0;
    for (;;) {
        std::optional<std::string> line = readLine();
        if (!line) return false;
        if (line->empty()) return true;
        headerBytes += line->size();
        if (headerBytes > kMaxHeaderBytes) return false;
        size_t colon = line->find(':');
        if (colon == std::string::npos || colon == 0) return false;
        std::string_view text(*line);
        response.headers.emplace_back(std::string(trim(text.substr(0, colon))), std::string(trim(text.substr(colon + 1))));
    }
}

bool HttpResponseReader::pass(size_t count, const BodySink& sink, uint64_t& budget) {
    if (count == 0) return true;
    if (count > budget) return false;
    budget -= count;
    std::string_view bytes(buffer_.data() + position_, count);
    position_ += count;
    return sink(bytes);
}

bool HttpResponseReader::readSized(uint64_t length, const BodySink& sink, uint64_t& budget) {
    if (length > budget) return false;
    while (length > 0) {
        if (position_ == buffer_.size() && !fill()) return false;
        size_t count = static_cast<size_t>(std::min<uint64_t>(length, buffer_.size() - position_));
        if (!pass(count, sink, budget)) return false;
        length -= count;
    }
    return true;
}

bool HttpResponseReader::readChunked(const BodySink& sink, uint64_t& budget) {
    for (;;) {
        std::optional<std::string> sizeLine = readLine();
        if (!sizeLine) return false;
        std::string_view sizeText = trim(std::string_view(*sizeLine).substr(0, sizeLine->find(';')));
        std::optional<uint64_t> size = parseCount(sizeText, 16);
        if (!size) return false;
        if (*size == 0) break;
        if (!readSized(*size, sink, budget)) return false;
        std::optional<std::string> end = readLine();
        if (!end || !end->empty()) return false;
    }
    // Trailer fields up to the empty line.
    for (;;) {
        std::optional<std::string> line = readLine();
        if (!line) return false;
        if (line->empty()) return true;
    }
}

bool HttpResponseReader::readToEnd(const BodySink& sink, uint64_t& budget) {
    for (;;) {
        if (!pass(buffer_.size() - position_, sink, budget)) return false;
        if (!fill()) return !failed_;
    }
}

bool HttpResponseReader::readBody(const Response& head, const BodySink& sink, uint64_t maxBytes) {
    if (head.status == 204 || head.status == 304) return true;
    uint64_t budget = maxBytes;
    if (const std::string* coding = head.header("Transfer-Encoding"); coding != nullptr) {
        return asciiEqualsNoCase(*coding, "chunked") && readChunked(sink, budget);
    }
    if (head.header("Content-Length") != nullptr) {
        std::optional<uint64_t> length = head.contentLength();
        return length && readSized(*length, sink, budget);
    }
    return readToEnd(sink, budget);
}

std::optional<HttpResponseReader::Response> HttpResponseReader::readHead() {
    Response response;
    do {
        if (!readOneHead(response)) return std::nullopt;
    } while (response.status < 200);
    return response;
}

std::optional<HttpResponseReader::Response> HttpResponseReader::read() {
    std::optional<Response> response = readHead();
    if (!response) return std::nullopt;
    std::string& body = response->body;
    auto append = [&body](std::string_view bytes) {
        body.append(bytes);
        return true;
    };
    if (!readBody(*response, append, kMaxBodyBytes)) return std::nullopt;
    return response;
}

}  // namespace platform
