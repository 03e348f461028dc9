#pragma once

#include <cstdint>

namespace lumio {

// A reference-counted block of movie bytes, shared by the movie that loaded it and every reader that
// walks it. length bounds every read through the block; it is the size of the data, not the count of
// bytes received so far (a loader passes that count to LmvReader::readTagHeader as the limit).
class DataBlock {
public:
    // The length of a block made without a size.
    static constexpr int32_t kUnbounded = INT32_MAX;

    // Frees the owner of the data at the last release, when the block owns its data.
    using FreeOwner = void (*)(void* owner);

    // A fresh block with one reference; length kUnbounded when negative.
    [[nodiscard]] static DataBlock* create(const uint8_t* data, int32_t length, FreeOwner freeOwner = nullptr,
                                           void* owner = nullptr);

    void retain() { ++count_; }
    // Drops one reference; the last one frees the data (when owned) and the block.
    void release();

    [[nodiscard]] const uint8_t* data() const { return data_; }
    [[nodiscard]] int32_t length() const { return length_; }
    [[nodiscard]] bool owned() const { return freeOwner_ != nullptr; }
    [[nodiscard]] int32_t references() const { return count_; }

private:
    DataBlock(const uint8_t* data, int32_t length, FreeOwner freeOwner, void* owner)
        : data_(data), length_(length), freeOwner_(freeOwner), owner_(owner) {}
    ~DataBlock() = default;

    const uint8_t* data_;
    int32_t length_;
    FreeOwner freeOwner_;
    void* owner_;
    int32_t count_ = 1;
};

}  // namespace lumio
