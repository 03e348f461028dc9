#pragma once

#include <cstdint>
#include <cstring>

#include "vm/core/BlockErrorReporter.h"

namespace vexcore {

// Reads the encodings of a block from a position that can never leave [start, end): every read checks
// the bytes left, a u30 refuses values with bit 30 or 31 set, and any failure is error 1107 through the
// reporter (an orderly stop without one). Positions are offsets from the start of the block.
class BlockByteReader {
public:
    BlockByteReader(const uint8_t* start, uint64_t length, uint32_t position, BlockErrorReporter* reporter)
        : start_(start), length_(length), position_(position), reporter_(reporter) {}

    [[nodiscard]] uint32_t position() const { return position_; }
    void seek(uint32_t position) { position_ = position; }
    [[nodiscard]] uint64_t bytesLeft() const { return position_ < length_ ? length_ - position_ : 0; }
    [[nodiscard]] uint64_t length() const { return length_; }
    [[nodiscard]] const uint8_t* start() const { return start_; }
    [[nodiscard]] BlockErrorReporter* reporter() const { return reporter_; }

    [[nodiscard]] uint8_t u8() {
        need(1);
        return start_[position_++];
    }
    [[nodiscard]] uint16_t u16() {
        need(2);
        const uint16_t value = static_cast<uint16_t>(start_[position_] | (start_[position_ + 1] << 8));
        position_ += 2;
        return value;
    }
    // A u30: 1 to 5 bytes; bits 30 and 31 must be clear.
    [[nodiscard]] uint32_t u30() {
        const uint32_t value = u32();
        if ((value & 0xC0000000u) != 0) corrupt();
        return value;
    }
    [[nodiscard]] uint32_t u32();
    [[nodiscard]] int32_t s32() { return static_cast<int32_t>(u32()); }
    [[nodiscard]] double d64() {
        need(8);
        double value;
        std::memcpy(&value, start_ + position_, 8);
        position_ += 8;
        return value;
    }
    void skip(uint64_t count) {
        need(count);
        position_ += static_cast<uint32_t>(count);
    }
    // A count that must not exceed the bytes left (checked before anything is allocated for it).
    [[nodiscard]] uint32_t count() {
        const uint32_t value = u30();
        if (value > bytesLeft()) corrupt();
        return value;
    }

    [[noreturn]] void corrupt() const { BlockErrorReporter::verifyError(reporter_, ErrorId::CorruptBlock); }

private:
    void need(uint64_t count) const {
        if (position_ > length_ || count > length_ - position_) corrupt();
    }

    const uint8_t* start_;
    uint64_t length_;
    uint32_t position_;
    BlockErrorReporter* reporter_;
};

}  // namespace vexcore
