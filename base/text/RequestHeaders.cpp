/*
 * Turns a flat list of names and values into the headers of a request. Each pair passes the value
 * test, the name normalisation and the refusal check before it joins the kept list, where repeats
 * are merged. The content type is settled last, because a kept Content-Type header overrides the
 * argument.
 */
#include "base/text/RequestHeaders.h"

#include <array>
#include <utility>

#include "platform/os/AsciiCase.h"

namespace lumio {

namespace {

// Headers the network layer owns or that would let script speak for the user or the runtime.
constexpr std::array<std::string_view, 49> kRefusedRequestHeaders = {
    "Accept-Ranges", "Age", "Allow", "Allowed", "Connection", "Content-Length", "Content-Location",
    "Content-Range", "ETag", "Host", "Last-Modified", "Location", "Max-Forwards", "Proxy-Authenticate",
    "Proxy-Authorization", "Public", "Range", "Retry-After", "Server", "TE", "Trailer", "Transfer-Encoding",
    "Upgrade", "URI", "Vary", "Via", "Warning", "WWW-Authenticate", "Referer", "GET", "POST", "PUT", "DELETE",
    "OPTIONS", "TRACE", "x-lumio-version", "Accept-Charset", "Accept-Encoding", "Date", "Expect", "Keep-Alive",
    "User-Agent", "CONNECT", "Cookie", "HEAD", "Request-Range", "Proxy-Connection", "Origin",
    "If-Modified-Since"};

constexpr std::string_view kDefaultRequestContentType = "application/x-www-form-urlencoded";

// The name with each '_' as '-', or nothing when it holds a space, a control or non-ASCII byte, or ':'.
std::optional<std::string> normalizedHeaderName(std::string_view name) {
    std::string normalized(name);
    for (char& c : normalized) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 33 || byte > 126 || c == ':') return std::nullopt;
        if (c == '_') c = '-';
    }
    return normalized;
}

}  // namespace

bool isHeaderValueText(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126) return false;
    }
    return true;
}

bool isRefusedRequestHeader(std::string_view name) {
    if (platform::asciiStartsWithNoCase(name, "Sec-")) return true;
    for (const std::string_view refused : kRefusedRequestHeaders) {
        if (platform::asciiEqualsNoCase(name, refused)) return true;
    }
    return false;
}

RequestHeaderText buildRequestHeaders(const char* contentType, std::span<const std::optional<std::string>> elements,
                                      bool strict, const RequestHeaderRefusal* refusal) {
    RequestHeaderText result;
    // Newest first, as they go out.
    std::vector<RequestHeaderText::Header> kept;
    // Answers whether the build must stop. In strict mode it first records the text to quote;
    // otherwise it leaves the result alone and the caller drops the entry.
    const auto fault = [&](std::string_view quoted) {
        if (strict) result.refused = std::string(quoted);
        return strict;
    };
    for (size_t i = 0; i + 1 < elements.size(); i += 2) {
        const std::optional<std::string>& name = elements[i];
        const std::optional<std::string>& value = elements[i + 1];
        if (!name.has_value() || !value.has_value() || name->empty() || value->empty()) continue;
        if (!isHeaderValueText(*value)) {
            if (fault(*value)) return result;
            continue;
        }
        const std::optional<std::string> normalized = normalizedHeaderName(*name);
        // Only the check sees the normalised name: "User_Agent" is refused as "User-Agent", while
        // an accepted "X_Id" goes out with its underscore. A name that could not be normalised is
        // refused before the optional is read.
        const bool refused = !normalized.has_value() ||
                             (refusal != nullptr ? refusal->isRefused(*normalized) : isRefusedRequestHeader(*normalized));
        if (refused) {
            if (fault(*name)) return result;
            continue;
        }
        bool replaced = false;
        for (RequestHeaderText::Header& header : kept) {
            if (platform::asciiEqualsNoCase(header.name, *name)) {
                header.value = *value;
                replaced = true;
                break;
            }
        }
        // New names go to the front, replaced ones stay where they are: A=1, B=2, A=3 leaves B=2,
        // A=3.
        if (!replaced) kept.insert(kept.begin(), {*name, *value});
    }
    std::string type(kDefaultRequestContentType);
    if (contentType != nullptr && *contentType != 0) {
        // Outside strict mode a malformed content type leaves the default in place and
        // contentTypeSet false.
        if (isHeaderValueText(contentType)) {
            type = contentType;
            result.contentTypeSet = true;
        } else if (fault(contentType)) {
            return result;
        }
    }
    // Repeats were merged without regard to case, so at most one Content-Type is found here. It
    // moves into contentType and is kept out of headers, so it is not reported twice.
    for (RequestHeaderText::Header& header : kept) {
        if (platform::asciiEqualsNoCase(header.name, "Content-Type")) {
            type = header.value;
            result.contentTypeSet = true;
        } else {
            result.headers.push_back(std::move(header));
        }
    }
    result.contentType = std::move(type);
    return result;
}

}  // namespace lumio
