/*
 * Construction hands the range to GCRoot first, then calls markSizeFromOwner.
 */
#include "platform/gc/StackMemory.h"

namespace pelgc {

StackMemory::StackMemory(GC* gc, const void* start, std::size_t size, bool exact)
    : GCRoot(gc, start, size, exact) {
    markSizeFromOwner();
}

}  // namespace pelgc
