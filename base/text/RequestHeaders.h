#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumio {

// A request's own answer to which headers script may not set; when a request has one, it alone
// decides.
class RequestHeaderRefusal {
public:
    virtual ~RequestHeaderRefusal() = default;
    // name is normalised: each '_' written as '-'.
    [[nodiscard]] virtual bool isRefused(std::string_view name) const = 0;
};

// What the builder made of a request's content type and headers.
struct RequestHeaderText {
    struct Header {
        std::string name;
        std::string value;
    };
    // The content type, and the further headers in the order they go out.
    std::string contentType;
    std::vector<Header> headers;
    // The content type came from the argument or from a Content-Type header.
    bool contentTypeSet = false;
    // Set in strict mode at the first refused or malformed entry, which ends the build: the text to
    // quote in the error (the unchanged name, or the value or content type at fault). contentType and
    // headers are then empty.
    std::optional<std::string> refused;
};

// Builds the header text of a request from its content type (null or empty for the default form
// type) and its header list, read as alternating names and values (elements holding strings, as
// 8-bit text, or nothing when the element is not a string; a pair counts only when both are text
// and a trailing odd element is ignored). Headers go out in the reverse order of their first
// occurrence; a repeated name (without regard to case) replaces the earlier value in its place.
// Values and names with control or non-ASCII bytes, a ':' in a name, and the protocol's own headers
// (or those refusal names) never go out: in strict mode (a caller that raises script errors) the
// first one ends the build with refused set, otherwise it is dropped.
[[nodiscard]] RequestHeaderText buildRequestHeaders(const char* contentType,
                                                    std::span<const std::optional<std::string>> elements, bool strict,
                                                    const RequestHeaderRefusal* refusal);

// Whether a header value may go out: printable ASCII, the space included.
[[nodiscard]] bool isHeaderValueText(std::string_view text);

// Whether script may not set the header of this (normalised) name: the protocol-owned names and every
// name that begins with "Sec-", without regard to case.
[[nodiscard]] bool isRefusedRequestHeader(std::string_view name);

}  // namespace lumio
