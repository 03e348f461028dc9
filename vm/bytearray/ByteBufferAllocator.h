#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vexcore {

// Where byte-array bytes and the compression libraries' working memory come from: the fixed
// (non-collected) allocator in its may-fail mode, so that a request the system cannot meet is
// answered with null and turns into a script error instead of stopping the process.
//
// Large blocks are kept when freed, a few and up to a bound, for the next requests of about their
// size: a scene switch frees the last collection's block and asks for the next one's at once, and pages
// fresh from the system (each faulted in and zeroed by the kernel) cost several times the bytes' own
// writes.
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

    // Blocks of at least this many bytes are kept when freed, at most kKeptBlocks of them and
    // kKeptBytesLimit bytes in all; a kept block serves a request of its size down to four fifths of it.
    static constexpr std::size_t kKeptBlockMinimum = std::size_t{1} << 20;
    static constexpr std::size_t kKeptBlocks = 2;
    static constexpr std::size_t kKeptBytesLimit = std::size_t{64} << 20;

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
