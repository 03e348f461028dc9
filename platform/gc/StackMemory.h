#pragma once

#include <cstddef>

#include "platform/gc/GCRoot.h"

namespace pelgc {

// A root over scratch memory whose extent changes while it lives (the stack of an interpreter, a
// segment of the scratch stack): the owner moves the range as the memory grows, shrinks or moves.
class StackMemory : public GCRoot {
public:
    StackMemory(GC* gc, const void* start, std::size_t size, bool exact = false);

    // Replaces the scanned range.
    void set(const void* start, std::size_t size) { setRange(start, size); }
};

}  // namespace pelgc
