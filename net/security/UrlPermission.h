#pragma once

#include <cstdint>
#include <string_view>

namespace lumio {

class SecurityContext;

// The synchronous rule check of a URL against the caller's sandbox before any content opens it:
// scheme, user action, networking switch, port, and local against network access. Answers one of the
// UrlPermissionResult codes; refusals are reported to a connected debugger.
[[nodiscard]] int32_t checkURLPermission(std::string_view url, const SecurityContext* context, int32_t requestType,
                                         bool needsUserAction);

// Whether content of the sandbox type reaches the ports isPortAllowed refuses: the application's and
// trusted local content.
[[nodiscard]] bool reachesRefusedPorts(int32_t sandboxType);
// Whether the port may be reached on a URL of the kind: http and ftp URLs refuse the well-known ports
// of other services (ftp allows its own 20 and 21); other kinds allow every port.
[[nodiscard]] bool isPortAllowed(int32_t port, int32_t kind);
// A scheme (after the wrapper prefixes) of more than 5 letters and digits ending in "script", or one
// starting with "data" or "qscommand".
[[nodiscard]] bool isScriptingURL(std::string_view url);

// URLs of this many characters or more never enter the player's request queue.
inline constexpr std::size_t kMaxQueuedUrlLength = 8192;
[[nodiscard]] inline bool mayQueueURL(std::string_view url) { return url.size() < kMaxQueuedUrlLength; }

}  // namespace lumio
