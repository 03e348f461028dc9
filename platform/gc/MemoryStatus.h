#pragma once

#include <cstdint>

namespace pelgc {

// The heap's memory status. freeMemoryRequest is never a status: it is what listeners receive
// (as both old and new value) when the heap asks them to give memory back.
enum class MemoryStatus : int32_t {
    freeMemoryRequest = 0,
    normal = 1,
    softLimitExceeded = 2,
    abort = 3,
};

}  // namespace pelgc
