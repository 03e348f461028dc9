/*
 * Builds a movie in memory by appending bytes, with every append passing one size check that
 * latches failure. Bit fields gather in a pending byte that goes out the same way once full, so a
 * bit sequence starts with startBits and ends with flushBits. Tags reserve their header bytes in
 * beginTag, and endTag fills them once the body length is known.
 */
#include "player/movie/LmvWriter.h"

#include <algorithm>
#include <cstdlib>

namespace lumio {

namespace {

// The bits a signed value needs without its sign: 0 for 0.
int32_t magnitudeBits(int64_t value) {
    int32_t bits = 0;
    for (uint64_t rest = static_cast<uint64_t>(std::llabs(value)); rest != 0; rest >>= 1) ++bits;
    return bits;
}

constexpr int32_t kLargestEdge = 0x7FFF;

}  // namespace

// After one refusal even a write that would fit is refused, so no later bytes follow a dropped
// one.
bool LmvWriter::room(int64_t n) {
    if (!failed_ && static_cast<int64_t>(bytes_.size()) + n <= kMaxBytes) return true;
    failed_ = true;
    return false;
}

void LmvWriter::writeFileHeader(int32_t version) {
    writeU8('F');
    writeU8('W');
    writeU8('S');
    writeU8(static_cast<uint32_t>(version));
    writeU32(0);
}

void LmvWriter::writeU8(uint32_t value) {
    if (room(1)) bytes_.push_back(static_cast<uint8_t>(value));
}

void LmvWriter::writeU16(uint32_t value) {
    writeU8(value & 0xFF);
    writeU8((value >> 8) & 0xFF);
}

void LmvWriter::writeU32(uint32_t value) {
    writeU16(value & 0xFFFF);
    writeU16(value >> 16);
}

void LmvWriter::writeBytes(const uint8_t* data, int64_t length) {
    if (length > 0 && room(length)) bytes_.insert(bytes_.end(), data, data + length);
}

void LmvWriter::startBits() {
    bitsFree_ = 8;
    bitAccumulator_ = 0;
}

void LmvWriter::writeBits(int32_t value, int32_t n) {
    // Shifting a 32-bit 1 by 32 is undefined, so full-width values skip the mask. Example: -3 in 4
    // bits goes out as 1101.
    const uint32_t masked = n >= 32 ? static_cast<uint32_t>(value) : static_cast<uint32_t>(value) & ((1u << n) - 1);
    for (int32_t bit = n - 1; bit >= 0; --bit) {
        bitAccumulator_ |= ((masked >> bit) & 1u) << (bitsFree_ - 1);
        if (--bitsFree_ == 0) {
            writeU8(bitAccumulator_);
            startBits();
        }
    }
}

// Leaves the pending byte as it is, so startBits has to run before the next bit sequence.
void LmvWriter::flushBits() {
    if (bitsFree_ < 8) writeU8(bitAccumulator_);
}

void LmvWriter::writeRect(const SRECT& rect) {
    startBits();
    const int64_t largest = std::max({std::llabs(int64_t{rect.xmin}), std::llabs(int64_t{rect.xmax}),
                                      std::llabs(int64_t{rect.ymin}), std::llabs(int64_t{rect.ymax})});
    const int32_t bits = std::max(15, magnitudeBits(largest) + 1);
    writeBits(bits, 5);
    writeBits(rect.xmin, bits);
    writeBits(rect.xmax, bits);
    writeBits(rect.ymin, bits);
    writeBits(rect.ymax, bits);
    flushBits();
}

void LmvWriter::writeStraightEdge(int32_t delta, bool vertical) {
    // A delta of 40000 becomes an edge of 32767 and one of 7233; the second takes 14 bits, stored
    // as 12.
    while (std::abs(delta) > kLargestEdge) {
        const int32_t step = delta > 0 ? kLargestEdge : -kLargestEdge;
        writeStraightEdge(step, vertical);
        delta -= step;
    }
    const int32_t bits = magnitudeBits(delta) + 1;
    writeBits(1, 1);  // an edge
    writeBits(1, 1);  // straight
    writeBits(bits - 2, 4);
    writeBits(0, 1);  // along one axis
    writeBits(vertical ? 1 : 0, 1);
    writeBits(delta, bits);
}

void LmvWriter::writeBitmapMatrix() {
    static constexpr uint8_t kTwentyTimes[] = {0xD9, 0x40, 0x00, 0x05, 0x00, 0x00, 0x00};
    writeBytes(kTwentyTimes, sizeof kTwentyTimes);
}

void LmvWriter::beginTag(uint16_t code, bool longHeader) {
    tagCode_ = code;
    tagStart_ = length();
    longHeader_ = longHeader;
    writeU16(0);
    if (longHeader) writeU32(0);
}

void LmvWriter::endTag() {
    // After a failure the placeholder bytes may be missing, and the header would land outside the
    // buffer.
    if (failed_) return;
    uint8_t* header = bytes_.data() + tagStart_;
    const int32_t body = length() - tagStart_ - (longHeader_ ? 6 : 2);
    // The low six bits set to 0x3F mark the long form, whose size follows in four bytes. Short
    // form: code 9 with 3 body bytes gives 0x0243, stored as 43 02.
    const uint32_t word = longHeader_ ? (uint32_t{tagCode_} << 6) | 0x3F : (uint32_t{tagCode_} << 6) | static_cast<uint32_t>(body);
    header[0] = static_cast<uint8_t>(word);
    header[1] = static_cast<uint8_t>(word >> 8);
    if (longHeader_) {
        for (int i = 0; i < 4; ++i) header[2 + i] = static_cast<uint8_t>(static_cast<uint32_t>(body) >> (8 * i));
    }
    tagCode_ = 0;
}

void LmvWriter::patch(int32_t offset, uint32_t value, int32_t bytes) {
    if (failed_ || offset < 0 || offset + bytes > length()) return;
    for (int32_t i = 0; i < bytes; ++i) bytes_[static_cast<size_t>(offset + i)] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace lumio
