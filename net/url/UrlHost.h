#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumio {

// The host of a URL authority as the sandbox rules compare it.
struct HostAndPort {
    std::string_view host;  // brackets of an IPv6 literal kept
    int32_t port = -1;      // -1 when none is written, 0 for a ':' without digits
    std::size_t end = 0;    // the offset after the host and port
};

// Ports above this never name a service; written ports saturate here.
inline constexpr int32_t kSaturatedPort = 0x7FFFFFFF;

// The host runs to the first '/', ':' or the end; a host starting with '[' must hold a ']' (none
// otherwise) and then runs from the ']' to the next '/', ':' or the end. The decimal digits after a
// ':' form the port.
[[nodiscard]] std::optional<HostAndPort> parseHostAndPort(std::string_view text);

// Rewrites the IP literal host of an http, https, ftp or xmlsocket URL into its canonical text, with
// the scheme in lower case and a written port kept only below 65536. An authority followed by
// anything but a path, query or fragment is left alone. True when rewritten.
bool canonicalizeUrlHost(std::string& url);

// A host name, IP literal or URL as an http URL: unchanged when it holds a ':' with no '[' before the
// first one; "http://" and the canonical address for an IP literal; else "http://" and the text.
[[nodiscard]] std::string hostToHttpURL(std::string_view text);

// The URL without a written default port (":80" on http, ":443" on https).
[[nodiscard]] std::string stripDefaultPort(std::string_view url);

}  // namespace lumio
