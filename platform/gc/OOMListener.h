#pragma once

#include "platform/gc/MemoryStatus.h"

namespace pelgc {

// Told of memory-status changes by the GCHeap. A call with (freeMemoryRequest, freeMemoryRequest)
// asks the listener to free what it can; any other call reports a status change. Listeners are
// called with the heap lock released.
class OOMListener {
public:
    virtual ~OOMListener() = default;
    virtual void memoryStatusChanged(MemoryStatus oldStatus, MemoryStatus newStatus) = 0;
};

}  // namespace pelgc
