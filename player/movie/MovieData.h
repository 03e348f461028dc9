#pragma once

#include <cstdint>

#include "player/movie/DataBlock.h"

namespace lumio {

// The bytes a load target collects as they arrive, in a data block that is replaced, never resized:
// each growth installs a new owned block with room for the bytes so far, the new ones and 2049 more
// (plus 16 spare bytes, so that the text can be terminated in place). A growth that cannot be had
// (past 2^31 bytes, or refused by the allocator) marks the data failed; later bytes are dropped and
// the owner works on what was collected.
class MovieData {
public:
    // Room a growth leaves past the bytes it must hold, and the spare bytes past that.
    static constexpr int32_t kGrowthRoom = 2049;
    static constexpr int32_t kSpareBytes = 16;

    MovieData() = default;
    ~MovieData();
    MovieData(const MovieData&) = delete;
    MovieData& operator=(const MovieData&) = delete;

    // Adds the bytes after those received; false (nothing kept) once the data failed.
    bool append(const uint8_t* data, int32_t length);
    // Drops the block and its bytes: received and capacity become 0.
    void freeBlockData();

    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] int32_t received() const { return received_; }
    [[nodiscard]] int32_t capacity() const { return capacity_; }
    [[nodiscard]] DataBlock* block() const { return block_; }
    [[nodiscard]] const uint8_t* data() const { return block_ != nullptr ? block_->data() : nullptr; }
    // The received bytes as zero-terminated text (empty when none came); the terminator is written
    // into the spare bytes after them.
    [[nodiscard]] const char* text();

private:
    void replaceBlock(DataBlock* block);
    // Replaces the block with one that owns a buffer of new uint8_t[] and frees it.
    void setOwnedBlock(uint8_t* data, int32_t length);

    DataBlock* block_ = nullptr;
    int32_t received_ = 0;
    int32_t capacity_ = 0;
    bool failed_ = false;
};

}  // namespace lumio
