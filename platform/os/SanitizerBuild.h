#pragma once

#include <cstddef>

namespace platform {

// Which sanitizers this build was compiled with, for the few places that must cooperate with them.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// How many times the plain build's stack a thread needs in this build to run as deep: the address
// sanitizer's frames carry guard zones around their locals, and the stack limits are measured in bytes,
// so an instrumented build grows the stack instead of letting script recurse less.
inline constexpr std::size_t kStackGrowthFactor = kAddressSanitizer ? 4 : 1;

// How many times the plain build's real time a script gets in this build before it times out: the
// address sanitizer's checks make the engine's code run some times slower, and a limit measured on the
// clock would stop a script that runs within it in every other build.
inline constexpr unsigned kTimeLimitGrowthFactor = kAddressSanitizer ? 4 : 1;

}  // namespace platform
