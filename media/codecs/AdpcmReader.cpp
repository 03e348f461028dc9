/*
 * Serves a byte block as a run of bits. Bytes enter at the low end of a 32-bit buffer, reads take
 * the oldest bits still held, and long skips go round the buffer. A new stream starts with init;
 * rebase alone continues the present one.
 */
#include "media/codecs/AdpcmReader.h"

#include <algorithm>

namespace lumio::media {

void AdpcmReader::init(const uint8_t* data, int32_t length) {
    rebase(data, length);
    offset_ = 0;
    bitBuffer_ = 0;
    bitCount_ = 0;
}

void AdpcmReader::rebase(const uint8_t* data, int32_t length) {
    data_ = data;
    length_ = data != nullptr ? std::max(length, 0) : 0;
}

void AdpcmReader::refill() {
    while (bitCount_ <= 24 && offset_ < length_) {
        bitBuffer_ = (bitBuffer_ << 8) | data_[offset_++];
        bitCount_ += 8;
    }
}

bool AdpcmReader::hasBits(int32_t n) {
    if (bitCount_ < n) refill();
    return bitCount_ >= n;
}

int32_t AdpcmReader::readBits(int32_t n) {
    if (!hasBits(n)) return 0;
    bitCount_ -= n;
    // Bits already read linger above bitCount_, so the mask drops them: with 12 held, reading 5
    // shifts by 7 and masks with 31.
    return static_cast<int32_t>((bitBuffer_ >> bitCount_) & ((1u << n) - 1));
}

bool AdpcmReader::skipBits(int64_t n) {
    if (n <= 32) {
        for (int64_t left = n; left > 0; left -= 16) {
            const auto piece = static_cast<int32_t>(std::min<int64_t>(left, 16));
            if (!hasBits(piece)) return false;
            (void)readBits(piece);
        }
        return true;
    }
    // The buffered bits, then whole bytes straight from the data, then the rest of a byte.
    n -= bitCount_;
    bitCount_ = 0;
    bitBuffer_ = 0;
    // Skipping 100 bits with 12 buffered leaves 88: 11 whole bytes and no rest.
    const int64_t bytes = n / 8;
    const int64_t available = length_ - offset_;
    offset_ += static_cast<int32_t>(std::min(bytes, available));
    if (bytes > available) return false;
    const auto rest = static_cast<int32_t>(n % 8);
    if (rest == 0) return true;
    if (!hasBits(rest)) return false;
    (void)readBits(rest);
    return true;
}

}  // namespace lumio::media
