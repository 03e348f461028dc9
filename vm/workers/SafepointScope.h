#pragma once

#include "vm/bytearray/FixedHeapRef.h"
#include "vm/workers/Aggregate.h"
#include "vm/workers/SafepointRecord.h"

namespace vexcore {

// Held while a thread runs script code of a worker group: it keeps the group alive and registers a
// safepoint record for the thread. A scope over no group (a VM without workers) does nothing.
class SafepointScope {
public:
    explicit SafepointScope(Aggregate* group);
    ~SafepointScope() { leave(); }
    SafepointScope(const SafepointScope&) = delete;
    SafepointScope& operator=(const SafepointScope&) = delete;

    // Unregisters early (the destructor then does nothing).
    void leave();

    [[nodiscard]] SafepointRecord& record() { return record_; }

private:
    FixedHeapRef<Aggregate> group_;
    SafepointRecord record_;
};

}  // namespace vexcore
