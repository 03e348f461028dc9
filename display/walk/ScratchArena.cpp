/*
 * Hands out scratch memory by moving an offset through a list of chunks, and rewinds to the first
 * chunk on reset without freeing any.
 */
#include "display/walk/ScratchArena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace lumio {

void* ScratchArena::alloc(std::size_t size, bool zero) {
    if (size > kLargestRequest) {
        std::cerr << "lumio: scratch allocation of " << size << " bytes refused\n";
        std::abort();
    }
    // Rounds up to a multiple of 8, so offset_ stays aligned: 13 becomes 20 and then 16, while 16
    // stays 16.
    const std::size_t rounded = (size + 7) & ~static_cast<std::size_t>(7);
    // Move on until a chunk has room: reuse a kept chunk that is big enough, else make one.
    while (current_ >= chunks_.size() || offset_ + rounded > chunks_[current_].size) {
        if (current_ < chunks_.size()) ++current_;
        offset_ = 0;
        if (current_ < chunks_.size()) {
            if (chunks_[current_].size >= rounded) break;
            // A kept chunk that is too small is passed over and stays unused until the next reset.
            continue;
        }
        const std::size_t bytes = std::max(chunkSize_, rounded);
        chunks_.push_back({std::make_unique<std::byte[]>(bytes), bytes});
        break;
    }
    std::byte* out = chunks_[current_].bytes.get() + offset_;
    offset_ += rounded;
    if (zero) std::memset(out, 0, rounded);
    return out;
}

void ScratchArena::reset() {
    current_ = 0;
    offset_ = 0;
}

}  // namespace lumio
