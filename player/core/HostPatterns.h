#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumio {

// Whether a host is exempt from timing jitter by one pattern of the exemption list. Pattern and host are
// compared from their ends: "*" alone matches every host; "*.example.com" matches every host of a
// subdomain of example.com but not example.com itself; a pattern without "*" matches only the equal
// host. An address pattern (four decimal parts of at most 255) with a "*" never matches.
[[nodiscard]] bool matchesJitterExemption(std::string_view pattern, std::string_view host);

// Whether a local path lies under one of the trusted entries: an entry matches the equal path, or a
// path it is a prefix of when the path's next character is "/".
[[nodiscard]] bool isUnderTrustedPath(const std::vector<std::string>& entries, std::string_view path);

// Whether host equals one of the entries, ignoring ASCII case.
[[nodiscard]] bool isListedHost(const std::vector<std::string>& entries, std::string_view host);

}  // namespace lumio
