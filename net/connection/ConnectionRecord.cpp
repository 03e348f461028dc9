/*
 * Reads the clock and heap size of the player behind a connection record, giving 0 for a null
 * record.
 */
#include "net/connection/ConnectionRecord.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "player/core/CorePlayer.h"

namespace lumio {

int32_t playerTimerMillis(const ConnectionRecord* owner) { return owner != nullptr ? owner->player().getTime() : 0; }

double playerHeapBytes(const ConnectionRecord* owner) {
    if (owner == nullptr) return 0;
    // Both factors are widened first, so the product is not limited to an integer's range.
    return static_cast<double>(owner->player().heap().heap().heapPages()) *
           static_cast<double>(pelgc::GCHeap::kPageSize);
}

}  // namespace lumio
