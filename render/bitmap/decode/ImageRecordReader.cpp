/*
 * Reads little-endian fields through take, which checks the bounds and moves the cursor; a failed
 * take moves nothing and makes later ones fail too. readTagHeader sets end_ to the end of the
 * tag's body, which stops field reads from running into what follows.
 */
#include "render/bitmap/decode/ImageRecordReader.h"

namespace lumio {

int32_t ImageRecordReader::take(int32_t n) {
    if (error_ || n < 0 || position_ < 0 || int64_t{position_} + n > end_) {
        error_ = true;
        return -1;
    }
    const int32_t at = position_;
    position_ += n;
    return at;
}

uint8_t ImageRecordReader::readU8() {
    const int32_t at = take(1);
    return at < 0 ? 0 : data_[at];
}

uint16_t ImageRecordReader::readU16() {
    const int32_t at = take(2);
    return at < 0 ? 0 : static_cast<uint16_t>(data_[at] | (data_[at + 1] << 8));
}

uint32_t ImageRecordReader::readU32() {
    const int32_t at = take(4);
    if (at < 0) return 0;
    return data_[at] | (data_[at + 1] << 8) | (data_[at + 2] << 16) | (static_cast<uint32_t>(data_[at + 3]) << 24);
}

void ImageRecordReader::skip(int32_t n) { (void)take(n); }

int ImageRecordReader::readTagHeader() {
    if (data_ == nullptr) return kTagIncomplete;
    const int32_t start = position_;
    end_ = length_;
    if (int64_t{length_} - position_ < 2) return kTagIncomplete;
    const uint16_t word = readU16();
    int64_t bodyLength = word & 0x3f;
    // Bytes 7f 05 form the word 0x057f: code 21 and length 63, which means the real length follows
    // in 32 bits. Lengths 0 to 62 stand for themselves.
    if (bodyLength == 0x3f) {
        if (int64_t{length_} - position_ < 4) {
            position_ = start;
            return kTagIncomplete;
        }
        const auto longLength = static_cast<int32_t>(readU32());
        if (longLength < 0) return kTagDamaged;
        bodyLength = longLength;
    }
    if (position_ + bodyLength > length_) {
        position_ = start;
        return kTagIncomplete;
    }
    end_ = static_cast<int32_t>(position_ + bodyLength);
    return word >> 6;
}

}  // namespace lumio
