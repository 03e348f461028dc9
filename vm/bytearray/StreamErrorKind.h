#pragma once

#include <cstdint>

namespace vexcore {

// The error classes that byte streams and byte arrays raise.
enum class StreamErrorKind : uint8_t {
    kTypeError,
    kRangeError,
    kArgumentError,
    kIOError,
    kMemoryError,
    kEOFError,
};

}  // namespace vexcore
