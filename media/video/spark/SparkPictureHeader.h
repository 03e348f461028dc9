#pragma once

#include <cstdint>

#include "media/video/VideoCodecStatus.h"
#include "media/video/spark/SparkBitstream.h"
#include "media/video/spark/SparkCodeTables.h"

namespace lumio {

enum class SparkPictureType : int32_t {
    kIntra = 0,
    kPredicted = 1,
    kDisposable = 2,  // predicted, and never a reference
};

// A picture's size and its grid of macroblocks: the coded size rounds each side up to a multiple of 16.
struct SparkPictureGeometry {
    int32_t width = 0;
    int32_t height = 0;
    int32_t codedWidth = 0;
    int32_t codedHeight = 0;
    int32_t columns = 0;
    int32_t rows = 0;

    [[nodiscard]] static constexpr SparkPictureGeometry of(int32_t width, int32_t height) {
        const int32_t codedWidth = (width + 15) & ~15;
        const int32_t codedHeight = (height + 15) & ~15;
        return {width, height, codedWidth, codedHeight, codedWidth / 16, codedHeight / 16};
    }
    [[nodiscard]] int32_t macroblockCount() const { return columns * rows; }
};

struct SparkPictureHeader {
    int32_t version = 0;  // selects the escape form of coefficient events
    int32_t temporalReference = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t codedWidth = 0;   // width rounded up to a multiple of 16
    int32_t codedHeight = 0;  // height likewise
    int32_t type = 0;         // a SparkPictureType, or 3 (never written)
    bool deblocking = false;  // the picture asks for the deblocking filter
    int32_t quantiser = 0;
};

// Reads the 17-bit start code and the 5-bit version; kInvalidData unless more than 16 bits remain,
// the start code is 1 and the version is 0 or 1.
[[nodiscard]] VideoCodecStatus readPictureStart(SparkBitstream& bits, SparkPictureHeader& header);
// Reads the rest of the header up to the first macroblock; kInvalidData for size code 7 or a zero
// width or height, kDataEnded when the header is cut short.
[[nodiscard]] VideoCodecStatus readPictureHeader(SparkBitstream& bits, SparkPictureHeader& header);
// Writes a version 1 header for the picture; errors stay in the stream.
void writePictureHeader(SparkBitstream& bits, const SparkPictureHeader& header);

// One coefficient event: `run` positions skipped, then `level`; `last` ends the block.
struct SparkCoefficientEvent {
    bool last = false;
    int32_t run = 0;
    int32_t level = 0;
};

// Reads one event a field at a time, each read checked against the limit.
bool readCoefficientEventByFields(SparkBitstream& bits, const SparkCodeTree& tree, int32_t version,
                                  SparkCoefficientEvent& event);

// An escaped event: the escape code, in version 1 a flag bit that picks 7 or 11 level bits (8 in
// version 0), the `last` bit, the run and the level.
inline constexpr int32_t kSparkEscapeVersion0LevelBits = 8;
inline constexpr int32_t kSparkEscapeShortLevelBits = 7;
inline constexpr int32_t kSparkEscapeLongLevelBits = 11;
inline constexpr int32_t kSparkEscapeRunBits = 6;

// Reads one event in the escape form of the picture version; false (the error in the stream) when it
// could not be read. Always inline, so that a decoder's loop over a block keeps the reader in
// registers: an event with a table code is given whole by one lookup of the next bits and an escape
// by the fields of the same bits; an event cut by the limit, an impossible pattern or a stream
// already failed is read a field at a time, out of line.
[[gnu::always_inline]] inline bool readCoefficientEvent(SparkBitstream& bits, const SparkCodeTree& tree,
                                                        int32_t version, SparkCoefficientEvent& event) {
    const uint32_t window = bits.peek32();
    const SparkTableEvent known = kSparkTableEvents[window >> (32 - kSparkEventBits)];
    if (known.length() != 0 && known.length() <= bits.bitsLeft() && !bits.failed()) [[likely]] {
        bits.skipBits(known.length());
        event = {known.last(), known.run(), known.level()};
        return true;
    }
    const int32_t flagBits = version != 0 ? 1 : 0;
    const bool longForm = ((window >> (31 - kSparkEscapeCodeBits)) & 1) != 0;
    const int32_t levelBits = version == 0 ? kSparkEscapeVersion0LevelBits
                              : longForm   ? kSparkEscapeLongLevelBits
                                           : kSparkEscapeShortLevelBits;
    const uint32_t length = static_cast<uint32_t>(kSparkEscapeCodeBits + flagBits + 1 + kSparkEscapeRunBits + levelBits);
    if (window >> (32 - kSparkEscapeCodeBits) == kSparkEscapeCode && length <= bits.bitsLeft() && !bits.failed()) {
        const uint32_t fields = window << (kSparkEscapeCodeBits + flagBits);  // last, run, level
        event.last = (fields >> 31) != 0;
        event.run = static_cast<int32_t>(fields << 1 >> (32 - kSparkEscapeRunBits));
        event.level = static_cast<int32_t>(fields << (1 + kSparkEscapeRunBits)) >> (32 - levelBits);
        bits.skipBits(length);
        return true;
    }
    // Copies go out of line, so that the caller's reader and event need no address.
    SparkBitstream stream = bits;
    SparkCoefficientEvent read;
    const bool done = readCoefficientEventByFields(stream, tree, version, read);
    bits = stream;
    event = read;
    return done;
}

// Writes an event with its table code where one exists, else as a version 1 escape.
void writeCoefficientEvent(SparkBitstream& bits, const SparkCoefficientEvent& event);

}  // namespace lumio
