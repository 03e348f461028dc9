#pragma once

#include <cstdint>

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"
#include "player/movie/DataBlock.h"

namespace lumio {

// The SOUNDINFO record. Fields whose presence bit is clear keep what the caller set.
struct SoundInfo {
    struct EnvelopePoint {
        uint32_t position = 0;  // in 44.1 kHz samples
        uint16_t leftLevel = 0;
        uint16_t rightLevel = 0;
    };
    static constexpr int kMaxEnvelopePoints = 8;

    uint8_t syncFlags = 0;
    uint32_t inPoint = 0;
    uint32_t outPoint = 0;
    uint16_t loopCount = 0;
    uint8_t envelopeCount = 0;  // as read; only the first eight points are stored
    EnvelopePoint envelope[kMaxEnvelopePoints];
};

// A colour of four 16-bit channels in the order the shape fills keep: blue, green, red, alpha.
struct ColorChannels {
    uint16_t blue = 0;
    uint16_t green = 0;
    uint16_t red = 0;
    uint16_t alpha = 0;
};

// The cursor through which movie data is read: little-endian byte fields, most-significant-bit-first bit
// fields, the format's compound records and tag headers. It never throws: a read that cannot be satisfied
// sets the sticky error flag and yields zero (or null, or a default record), and every later read fails
// the same way, so callers read a whole record and test the flag once.
class LmvReader {
public:
    // The end given to a reader attached without one.
    static constexpr int32_t kOpenEnd = 0x20000000;

    // readTagHeader's answers besides a tag code.
    static constexpr int kTagIncomplete = -1;
    static constexpr int kTagDamaged = -2;

    LmvReader() = default;
    ~LmvReader();
    LmvReader(const LmvReader&) = delete;
    LmvReader& operator=(const LmvReader&) = delete;

    // A fresh, not owned block over length bytes of data (unbounded, with an open end, when negative).
    void attach(const uint8_t* data, int32_t start, int32_t length);
    // Shares an existing block. The end is kOpenEnd when negative, then lowered to a bounded block's length.
    void attachShared(DataBlock* block, int32_t start, int32_t end);
    // Shares the reader's block and range with another reader.
    void attachSame(const LmvReader& other) { attachShared(other.block_, other.position_, other.end_); }

    [[nodiscard]] DataBlock* block() const { return block_; }
    [[nodiscard]] const uint8_t* data() const { return block_ != nullptr ? block_->data() : nullptr; }
    [[nodiscard]] int32_t blockLength() const { return block_ != nullptr ? block_->length() : 0; }
    [[nodiscard]] int32_t position() const { return position_; }
    void setPosition(int32_t position) { position_ = position; }
    [[nodiscard]] int32_t end() const { return end_; }
    void setEnd(int32_t end) { end_ = end; }
    [[nodiscard]] int32_t tagStart() const { return tagStart_; }
    [[nodiscard]] uint16_t tagCode() const { return tagCode_; }
    [[nodiscard]] bool failed() const { return error_; }
    void fail() { error_ = true; }
    void clearError() { error_ = false; }
    // Bytes from the position to the end (0 when past it).
    [[nodiscard]] int32_t remaining() const { return end_ > position_ ? end_ - position_ : 0; }

    // ---- Bytes and strings ----------------------------------------------------------------------------
    // Copies up to n bytes, clamped to the end; answers the count copied.
    int32_t readBytes(uint8_t* destination, int32_t n);
    [[nodiscard]] uint8_t readU8();
    [[nodiscard]] uint16_t readU16();
    [[nodiscard]] uint32_t readU32();
    [[nodiscard]] int8_t readS8() { return static_cast<int8_t>(readU8()); }
    [[nodiscard]] int16_t readS16() { return static_cast<int16_t>(readU16()); }
    [[nodiscard]] int32_t readS32() { return static_cast<int32_t>(readU32()); }
    // Advances by n within the block (not clamped to the end); force lifts only the negative-position test.
    void skip(int32_t n, bool force = false);
    // The NUL-terminated string at the position, in place (bounded by the block, not the tag end).
    [[nodiscard]] const char* readString();
    // A copy of readString, allocated with new[]; the caller frees it. Null on failure.
    [[nodiscard]] char* readStringCopy();
    void skipString();
    [[nodiscard]] uint32_t readEncodedU32();

    // ---- Bits -----------------------------------------------------------------------------------------
    void resetBits() {
        bitBuffer_ = 0;
        bitCount_ = 0;
    }
    [[nodiscard]] uint32_t getBits(int32_t n);
    [[nodiscard]] int32_t getSignedBits(int32_t n);
    [[nodiscard]] uint32_t getBit() { return getBits(1); }
    // Moves the position back over the whole bytes the last refill loaded but the bits did not use.
    void returnUnusedBits();

    // ---- Records --------------------------------------------------------------------------------------
    void readRect(SRECT& rect);
    void readMatrix(MATRIX& matrix);
    void readMatrixChecked(MATRIX& matrix);
    void readColorTransform(ColorTransform& transform, bool withAlpha);
    void readColorTransformChecked(ColorTransform& transform, bool withAlpha);
    // 0xAARRGGBB; alpha 0xFF when not read.
    [[nodiscard]] uint32_t readRGBA(bool withAlpha);
    void readRGBAChannels(ColorChannels& colour, bool withAlpha);
    // Skips the record's fields when info is null.
    void readSoundInfo(SoundInfo* info);
    // Checks a table of count offsets (32-bit when flags has 8, else signed 16-bit) at the position,
    // without moving: the table and every entry from the position lie before the end and the block length.
    [[nodiscard]] bool checkOffsetTable(int32_t count, uint32_t flags);

    // ---- Tags -----------------------------------------------------------------------------------------
    // Reads a tag header with limit as the count of bytes present. Answers the code (0..1023) and sets
    // the end to the tag's end; kTagIncomplete (the position stays at the header) when the header or
    // body is not complete within limit; kTagDamaged for a failed reader or a negative long length.
    int readTagHeader(int32_t limit, int32_t* length = nullptr);

private:
    // The position when n bytes can be read there, else the error flag is set and -1 answered.
    [[nodiscard]] int32_t take(int32_t n);
    void assignBlock(DataBlock* block);
    // Loads the next four bytes big-endian into the bit buffer (zeros beyond the block).
    void refillBits();

    DataBlock* block_ = nullptr;
    int32_t position_ = 0;
    int32_t tagStart_ = 0;
    int32_t end_ = 0;
    uint16_t tagCode_ = 0;
    bool error_ = false;
    // Unread bits, left-aligned: the next bit is bit 31.
    uint32_t bitBuffer_ = 0;
    int32_t bitCount_ = 0;
};

}  // namespace lumio
