#pragma once

#include <cstddef>
#include <cstdint>

namespace pelgc {

// Told of every object its collector hands out and of every object that stops being one: freed
// explicitly, reaped at a count of zero, or found dead by a sweep (reported before its destructor runs,
// so the memory is still the object's). A profiler uses it to follow objects without keeping them
// alive. At most one per collector; without one the collector pays one pointer test per allocation.
// Runs under the collector on its thread: it must not allocate from the collector nor collect.
class GCObjectObserver {
public:
    // A new object of size bytes (the size asked for).
    virtual void onObjectAllocated(const void* item, std::size_t size) = 0;
    // The object at item is gone or about to be; size is the size of its slot.
    virtual void onObjectReleased(const void* item, std::size_t size) = 0;
    // The code that made the object tells its type once it knows it (a word only the observer reads).
    virtual void onNewObject(const void* /*item*/, uint64_t /*typeWord*/) {}

protected:
    GCObjectObserver() = default;
    ~GCObjectObserver() = default;
    GCObjectObserver(const GCObjectObserver&) = default;
    GCObjectObserver& operator=(const GCObjectObserver&) = default;
};

}  // namespace pelgc
