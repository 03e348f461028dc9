#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lumio {

// The allowNetworking modes a hosting page gives its content, by value. Any mode but "all" limits the
// networking of content; "none" switches it off. Window navigation, page scripting and the URL
// permission checks exempt privileged content (SecurityContext::networkingMode); navigateToURL, the
// browse forms and the SharedObject getters do not (SecurityContext::hostNetworkingMode).
inline constexpr int32_t kNetworkingAll = 0;
inline constexpr int32_t kNetworkingInternal = 1;
inline constexpr int32_t kNetworkingNone = 2;

// The names of the modes, indexed by value.
inline constexpr std::array<std::string_view, 3> kNetworkingModeNames{"all", "internal", "none"};
static_assert(kNetworkingModeNames.size() == kNetworkingNone + 1);

// The name of a mode; "<unknown>" for a value that names none.
[[nodiscard]] constexpr std::string_view networkingModeName(int32_t mode) {
    const bool named = mode >= 0 && mode < static_cast<int32_t>(kNetworkingModeNames.size());
    return named ? kNetworkingModeNames[static_cast<std::size_t>(mode)] : "<unknown>";
}

// The mode of the name, spelt exactly as in the table; none for any other text.
[[nodiscard]] constexpr std::optional<int32_t> networkingModeNamed(std::string_view name) {
    const auto* found = std::find(kNetworkingModeNames.begin(), kNetworkingModeNames.end(), name);
    if (found == kNetworkingModeNames.end()) return std::nullopt;
    return static_cast<int32_t>(found - kNetworkingModeNames.begin());
}

}  // namespace lumio
