#pragma once

#include <cstdint>
#include <vector>

#include "base/geom/SRECT.h"

namespace lumio {

// A growable movie byte buffer with a bit writer and tag framing, for the movies the engine generates
// around loaded images and sounds. Fields are little-endian, bit fields most significant bit first. The
// buffer never passes kMaxBytes: a write that would fails the writer (failed() stays true, nothing more
// is written), so an oversized input fails its load instead of ending the process.
class LmvWriter {
public:
    static constexpr int64_t kMaxBytes = 0x7FFFFFFF;

    // "FWS", the version and a length of 0, which patchU32 (4, ...) sets once the movie is written.
    void writeFileHeader(int32_t version);
    void writeU8(uint32_t value);
    void writeU16(uint32_t value);
    void writeU32(uint32_t value);
    void writeBytes(const uint8_t* data, int64_t length);
    // n > 0 bits of value (two's complement for negatives), the pending byte filled from the top.
    void writeBits(int32_t value, int32_t n);
    // Starts a bit sequence.
    void startBits();
    // Appends the pending byte, if any bits are in it.
    void flushBits();
    // A RECT: the field width is the bit length of the largest absolute coordinate + 1, at least 15.
    void writeRect(const SRECT& rect);
    // A straight edge record along one axis; deltas beyond 0x7FFF are split into edges that fit.
    void writeStraightEdge(int32_t delta, bool vertical);
    // The MATRIX that scales bitmap pixels to twips: scale 20 on both axes, no rotation or translation.
    void writeBitmapMatrix();

    void beginTag(uint16_t code, bool longHeader);
    // Writes the open tag's header over its placeholder bytes.
    void endTag();
    // Sets the UI32 at offset (the file header's length), or the UI16 there (a frame rate).
    void patchU32(int32_t offset, uint32_t value) { patch(offset, value, 4); }
    void patchU16(int32_t offset, uint32_t value) { patch(offset, value, 2); }

    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] const std::vector<uint8_t>& bytes() const { return bytes_; }
    [[nodiscard]] std::vector<uint8_t> take() { return std::move(bytes_); }
    [[nodiscard]] int32_t length() const { return static_cast<int32_t>(bytes_.size()); }

private:
    void patch(int32_t offset, uint32_t value, int32_t bytes);
    // False (and the writer failed) when n more bytes would pass the limit.
    [[nodiscard]] bool room(int64_t n);

    std::vector<uint8_t> bytes_;
    int32_t bitsFree_ = 8;
    uint32_t bitAccumulator_ = 0;
    uint16_t tagCode_ = 0;
    int32_t tagStart_ = 0;
    bool longHeader_ = false;
    bool failed_ = false;
};

}  // namespace lumio
