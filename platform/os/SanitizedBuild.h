#pragma once

#include <cstddef>

namespace platform {

// Whether this build is instrumented by AddressSanitizer, whose frames carry guard zones around their
// locals and are several times larger than a plain build's.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif

// How many times the plain build's stack a thread needs in this build to run as deep: the stack limits
// are measured in bytes, so an instrumented build grows the stack instead of letting script recurse less.
inline constexpr std::size_t kStackGrowthFactor = kAddressSanitized ? 4 : 1;

}  // namespace platform
