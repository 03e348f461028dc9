/*
 * Moves bytes through a fixed circular buffer whose write and read indexes wrap to zero at the
 * capacity.
 */
#include "player/movie/ByteRing.h"

#include <algorithm>

namespace lumio {

bool ByteRing::write(const uint8_t* bytes, int32_t n) {
    // One slot stays empty because equal indexes mean an empty ring: with capacity 8 and fill 5, 2
    // bytes fit but 3 do not.
    if (n < 0 || n >= capacity_ - fill()) return false;
    for (int32_t i = 0; i < n; ++i) {
        data_[static_cast<size_t>(write_)] = bytes[i];
        write_ = write_ + 1 == capacity_ ? 0 : write_ + 1;
    }
    return true;
}

void ByteRing::peek(uint8_t* destination, int32_t offset, int32_t n) const {
    // Subtracting from the fill cannot overflow, where offset + n could.
    if (offset < 0 || n < 0 || offset >= fill() || n > fill() - offset) return;
    for (int32_t i = 0; i < n; ++i) destination[i] = data_[static_cast<size_t>((read_ + offset + i) % capacity_)];
}

int32_t ByteRing::read(uint8_t* destination, int32_t n, bool consume) {
    const int32_t count = std::clamp(n, 0, fill());
    if (destination != nullptr) peek(destination, 0, count);
    if (consume) read_ = (read_ + count) % capacity_;
    return count;
}

}  // namespace lumio
