#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lumio {

// A bump allocator for the records of one walk: chunks of chunkSize bytes, each handed out in
// 8-byte steps. A request that does not fit the current chunk moves to the next one, reusing a
// chunk kept from before when it is big enough, else allocating max(chunkSize, request) bytes.
// reset() keeps the chunks for the next walk; nothing is freed one by one.
class ScratchArena {
public:
    static constexpr std::size_t kLargestRequest = 4294967294u;

    explicit ScratchArena(std::size_t chunkSize = 4096) : chunkSize_(chunkSize) {}

    // size bytes aligned to 8, zeroed when asked. A request above kLargestRequest is a fatal
    // allocation error.
    [[nodiscard]] void* alloc(std::size_t size, bool zero = false);
    // Starts over at the first chunk; what was handed out is no longer valid.
    void reset();

    [[nodiscard]] std::size_t chunkCount() const { return chunks_.size(); }

private:
    struct Chunk {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size = 0;
    };

    std::size_t chunkSize_;
    std::vector<Chunk> chunks_;
    std::size_t current_ = 0;  // index of the chunk in use (== chunks_.size() before the first)
    std::size_t offset_ = 0;
};

}  // namespace lumio
