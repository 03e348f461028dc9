#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace lumio {

// Buffers of 32-bit words given back for reuse, within a number of buffers and of bytes (counted by
// capacity, what the buffers hold). A buffer given back past either limit is freed.
class ArgbBufferPool {
public:
    ArgbBufferPool(std::size_t maxBytes, std::size_t maxBuffers);

    // `words` clear words, over the smallest buffer kept that holds them unless even that one is much
    // larger (more than twice the words and a few pages): a small bitmap never keeps a large buffer.
    [[nodiscard]] std::vector<uint32_t> take(std::size_t words);
    // Keeps the buffer for a later take while both limits allow; frees it otherwise.
    void giveBack(std::vector<uint32_t> buffer);

    [[nodiscard]] std::size_t keptBytes() const;
    [[nodiscard]] std::size_t keptBuffers() const;

private:
    const std::size_t maxBytes_;
    const std::size_t maxBuffers_;
    mutable std::mutex lock_;
    std::vector<std::vector<uint32_t>> kept_;  // room for maxBuffers_ reserved: keeping one never allocates
    std::size_t keptBytes_ = 0;
};

}  // namespace lumio
