#pragma once

#include <cstddef>
#include <cstdint>

namespace pelgc {

class FixedMalloc;

// The blocks that FixedMalloc::free was asked to release while the thread was inside the engine. They
// are released in batches, after a conservative scan of the thread's stack has shown that no stack word
// still points into them; a block still pointed at stays queued. Everything left is released when the
// thread's outermost DeferredFreeScope closes. One queue per thread at most, in the heap's thread slot.
class DeferredFreeQueue {
public:
    static constexpr uint32_t kInitialCapacity = 1024;
    static constexpr uint32_t kFlushBytes = 100000;

    // stackBase: the address the stack scans stop at.
    explicit constexpr DeferredFreeQueue(uintptr_t stackBase) : stackBase_(stackBase) {}
    // Releases every queued block and the records.
    ~DeferredFreeQueue();
    DeferredFreeQueue(const DeferredFreeQueue&) = delete;
    DeferredFreeQueue& operator=(const DeferredFreeQueue&) = delete;

    // Queues a block, flushing first when the queue is full or enough bytes wait.
    void add(void* block, FixedMalloc* owner);
    // Releases every queued block that no stack word points into.
    void flush();
    // Releases every queued block and forgets the scopes open over it (an abort may have skipped their
    // closes); the records' room is kept for the queue's next use, whose stack scans stop at stackBase.
    void releaseAll();
    void setStackBase(uintptr_t stackBase) { stackBase_ = stackBase; }

    [[nodiscard]] uint32_t count() const { return count_; }
    [[nodiscard]] uint32_t nesting() const { return nesting_; }

private:
    friend class DeferredFreeScope;

    struct Record {
        uintptr_t address;
        uint32_t size;
        uintptr_t owner;  // the FixedMalloc; bit 0 marks the block as still referenced during a flush
    };

    // Sorted by address, each block once.
    void sortAndDeduplicate();
    void markReferenced(uintptr_t from, uintptr_t to);
    static void releaseNow(const Record& record);

    uintptr_t stackBase_;
    uint32_t nesting_ = 0;
    uint32_t count_ = 0;
    uint32_t bytesSinceFlush_ = 0;
    uint32_t capacity_ = kInitialCapacity;
    // Null until the first block is queued.
    Record* records_ = nullptr;
};

}  // namespace pelgc
