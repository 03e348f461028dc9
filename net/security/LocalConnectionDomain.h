#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumio {

class SecurityContext;

// The domain every local file's content shares.
inline constexpr std::string_view kLocalConnectionFileDomain = "localhost";

// The domain a context's local connections are named and checked by: its policy's name when the policy
// gives one (the application's "app#..." text), "localhost" for content from a file URL, else the host
// of its URL (exact), or that host's super-domain form. None when the URL has no host.
[[nodiscard]] std::optional<std::string> localConnectionDomain(const SecurityContext& context, bool exact);

// Whether the context's URL begins with "https:" (any letter case): a sender skips white space before
// it, a receiver takes its URL as it stands.
[[nodiscard]] bool localConnectionSecure(const SecurityContext& context, bool skipLeadingSpace);

// The super-domain form of a host, read as the host of an "http://" URL (lower case, an IP literal in
// its canonical text): the URL domain rule with exact false. Senders name their connections and
// receivers compare domains by this one form.
[[nodiscard]] std::string localConnectionSuperDomain(std::string_view host);

}  // namespace lumio
