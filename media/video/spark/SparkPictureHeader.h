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

// The level bits of an escaped event: 8 in version 0; in version 1 a flag bit picks 7 or 11.
inline constexpr int32_t kSparkEscapeVersion0LevelBits = 8;
inline constexpr int32_t kSparkEscapeShortLevelBits = 7;
inline constexpr int32_t kSparkEscapeLongLevelBits = 11;

// Reads one event in the escape form of the picture version; false (the error in the stream) when it
// could not be read. Inline, so that a decoder's loop over a block keeps the reader in registers; most
// events are short, given whole by one lookup of the next bits.
inline bool readCoefficientEvent(SparkBitstream& bits, const SparkCodeTree& tree, int32_t version,
                                 SparkCoefficientEvent& event) {
    const SparkShortEvent& known = kSparkShortEvents[bits.peek32() >> (32 - kSparkShortEventBits)];
    if (known.length != 0 && known.length <= bits.bitsLeft() && !bits.failed()) {
        bits.skipBits(known.length);
        event = {known.last != 0, known.run, known.level};
        return true;
    }
    const int32_t value = bits.readCode(tree);
    if (bits.failed()) return false;
    if (value != kSparkCoefficientEscape) {
        const SparkCode& code = sparkCoefficientCodes()[value];
        event.last = code.last != 0;
        event.run = code.run;
        event.level = bits.readBit() != 0 ? -code.level : code.level;
        return !bits.failed();
    }
    int32_t levelBits = kSparkEscapeVersion0LevelBits;
    if (version != 0) levelBits = bits.readBit() != 0 ? kSparkEscapeLongLevelBits : kSparkEscapeShortLevelBits;
    event.last = bits.readBit() != 0;
    event.run = static_cast<int32_t>(bits.readBits(6));
    event.level = bits.readSignedBits(levelBits);
    return !bits.failed();
}

// Writes an event with its table code where one exists, else as a version 1 escape.
void writeCoefficientEvent(SparkBitstream& bits, const SparkCoefficientEvent& event);

}  // namespace lumio
