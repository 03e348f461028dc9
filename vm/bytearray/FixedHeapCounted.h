#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vexcore {

// Base of objects that live outside the collected heap and may be shared between workers: a
// virtual destructor and an atomic reference count. The object is made with a count of 0; every
// FixedHeapRef holding it adds one, and the release that brings the count to zero destroys it.
// Memory comes from the fixed (non-collected) allocator.
class FixedHeapCounted {
public:
    FixedHeapCounted() = default;
    FixedHeapCounted(const FixedHeapCounted&) = delete;
    FixedHeapCounted& operator=(const FixedHeapCounted&) = delete;
    virtual ~FixedHeapCounted() = default;

    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    void addRef() { count_.fetch_add(1, std::memory_order_relaxed); }
    // Destroys the object when this was the last reference.
    void release() {
        if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    [[nodiscard]] uint32_t refCount() const { return count_.load(std::memory_order_acquire); }

private:
    std::atomic<uint32_t> count_{0};
};

}  // namespace vexcore
