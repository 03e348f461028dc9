#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumio {

class SecurityContext;

// The domain a context's local connections are named and checked by: its policy's name when the policy
// gives one (the application's "app#..." text), "localhost" for content from a file URL, else the host
// of its URL (exact), or that host's super-domain form. None when the URL has no host.
[[nodiscard]] std::optional<std::string> localConnectionDomain(const SecurityContext& context, bool exact);

// The super-domain form of a host: without its first label when it holds at least two dots (trailing
// dots not counted) and no '%'; any other host as it is.
[[nodiscard]] std::string localConnectionSuperDomain(std::string_view host);

}  // namespace lumio
