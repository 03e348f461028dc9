#pragma once

#include <cstdint>

namespace vexcore::bytearraylimits {

// A length or capacity of this or more is refused with MemoryError 1000.
inline constexpr uint32_t kMaxLength = 0xFFFFE000;
// Growth never allocates less than this (except an exact length a script sets on an empty array).
inline constexpr uint32_t kMinimumCapacity = 4096;
// Arrays a script resizes directly at or above this size grow in steps of it instead of doubling.
inline constexpr uint32_t kLargeStep = 0x1800000;
// Bytes used as domain memory never drop below this length.
inline constexpr uint32_t kMinimumSubscribedLength = 1024;

}  // namespace vexcore::bytearraylimits
