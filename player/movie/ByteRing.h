#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumio {

// A fixed ring of bytes: the undecoded input of a streamed sound. It holds at most capacity - 1 bytes.
class ByteRing {
public:
    explicit ByteRing(int32_t capacity) : data_(static_cast<size_t>(capacity)), capacity_(capacity) {}

    [[nodiscard]] int32_t fill() const {
        const int32_t fill = write_ - read_;
        return fill < 0 ? fill + capacity_ : fill;
    }
    // Appends n bytes when n is smaller than the free space; otherwise writes nothing and answers false.
    bool write(const uint8_t* bytes, int32_t n);
    // Copies n bytes from offset bytes after the read index without consuming them; nothing when offset
    // is not below the fill (or n bytes are not there).
    void peek(uint8_t* destination, int32_t offset, int32_t n) const;
    // Copies min(n, fill) bytes from the read index (none when destination is null) and, when consume
    // is set, advances past them. Answers the count.
    int32_t read(uint8_t* destination, int32_t n, bool consume);

private:
    std::vector<uint8_t> data_;
    int32_t capacity_;
    int32_t write_ = 0;
    int32_t read_ = 0;
};

}  // namespace lumio
