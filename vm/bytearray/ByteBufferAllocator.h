#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vexcore {

// Where byte-array bytes and the compression libraries' working memory come from: the fixed
// (non-collected) allocator in its may-fail mode, so that a request the system cannot meet is
// answered with null and turns into a script error instead of stopping the process.
//
// Tests can cap the size of any one request to reach the out-of-memory paths on purpose.
class ByteBufferAllocator {
public:
    // size bytes, zero-filled, or null when they cannot be had (or exceed the test cap).
    [[nodiscard]] static void* allocate(std::size_t size);
    // count * size bytes, checked for overflow (the libraries' calling form).
    [[nodiscard]] static void* allocateArray(std::size_t count, std::size_t size);
    // Null is ignored.
    static void release(void* block);

    // Test hook: while alive, requests above limit bytes fail.
    class LimitForTesting {
    public:
        explicit LimitForTesting(std::size_t limit);
        ~LimitForTesting();
        LimitForTesting(const LimitForTesting&) = delete;
        LimitForTesting& operator=(const LimitForTesting&) = delete;

    private:
        std::size_t previous_;
    };

private:
    static std::atomic<std::size_t> limit_;
};

}  // namespace vexcore
