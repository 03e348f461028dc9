#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCHeap.h"
#include "vm/core/String.h"

namespace vexcore {

// Every string length and every string buffer size stays below 2^31 units or bytes; anything else
// ends the process through the heap's too-large-object abort.
inline void requireBelowLimit(int64_t units) {
    if (units < 0 || units >= String::kLengthLimit) pelgc::GCHeap::abortObjectTooLarge();
}

// A measured text length as a string length.
inline int32_t checkedLength(std::size_t count) {
    if (count >= static_cast<std::size_t>(String::kLengthLimit)) pelgc::GCHeap::abortObjectTooLarge();
    return static_cast<int32_t>(count);
}

}  // namespace vexcore
