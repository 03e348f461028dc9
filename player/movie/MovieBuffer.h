#pragma once

#include <cstdint>

namespace lumio {

// The bytes of one movie, uncompressed. The buffer takes address space for the movie's declared length
// (up to a limit) but memory only as data is written into it, so a header that declares a huge length
// costs nothing until the data is there. Its address never changes, so pointers into it (strings read in
// place, character data spans) stay valid while it lives. Pages not yet written read as zero.
class MovieBuffer {
public:
    // Spare bytes past the declared length, so that bit-field refills near the end stay inside.
    static constexpr int64_t kSpareBytes = 17;

    // A buffer for declaredLength bytes, or for limit bytes when that is smaller. Null when the address
    // space cannot be had.
    [[nodiscard]] static MovieBuffer* create(int64_t declaredLength, int64_t limit);
    ~MovieBuffer();
    MovieBuffer(const MovieBuffer&) = delete;
    MovieBuffer& operator=(const MovieBuffer&) = delete;

    [[nodiscard]] uint8_t* data() const { return data_; }
    // The bytes that may be written: the declared length or the limit, whichever is smaller.
    [[nodiscard]] int64_t capacity() const { return capacity_; }

private:
    MovieBuffer(uint8_t* data, int64_t capacity, int64_t mappedBytes)
        : data_(data), capacity_(capacity), mappedBytes_(mappedBytes) {}

    uint8_t* data_;
    int64_t capacity_;
    int64_t mappedBytes_;
};

}  // namespace lumio
