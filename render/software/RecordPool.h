#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lumio {

// Hands out fixed-size records from blocks and takes them all back at once: reset makes every block
// free for reuse (the per-row resets of a paint cost nothing), trim frees all blocks but the first. Growth may be capped (a limit on the number of blocks), in which case
// allocate answers null and the caller carries on without the record.
class RecordPool {
public:
    RecordPool(size_t recordBytes, size_t recordsPerBlock);

    // Uninitialised, suitably aligned storage for one record, or null when the pool may not grow.
    // Taking the next record of the current block is inline: the rasteriser asks for every run.
    [[nodiscard]] void* allocate() {
        if (!blocks_.empty() && usedInCurrent_ < recordsPerBlock_) {
            return blocks_[currentBlock_].get() + recordBytes_ * usedInCurrent_++;
        }
        return allocateFromNextBlock();
    }
    void reset();
    void trim();
    // At most this many blocks (0: no limit).
    void setBlockLimit(size_t blocks) { blockLimit_ = blocks; }
    [[nodiscard]] size_t recordBytes() const { return recordBytes_; }
    [[nodiscard]] size_t blockCount() const { return blocks_.size(); }

private:
    [[nodiscard]] void* allocateFromNextBlock();

    size_t recordBytes_;
    size_t recordsPerBlock_;
    size_t blockLimit_ = 0;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    size_t currentBlock_ = 0;  // the block records are taken from
    size_t usedInCurrent_ = 0;
};

}  // namespace lumio
