#pragma once

#include <string>
#include <string_view>

namespace lumio {

// The player's user-agent text naming a language: the system's first preferred one for script
// requests, "en" for the loads that name no agent.
[[nodiscard]] std::string playerUserAgent(std::string_view language);

// The language the loads that name no agent go out with.
inline constexpr std::string_view kPlainUserAgentLanguage = "en";

}  // namespace lumio
