/*
 * Turns picture headers and coefficient events into bits and back. Reading a header takes two
 * calls on one stream: readPictureStart checks the start code and version, then readPictureHeader
 * goes on from the very next bit. The version stored by the first call decides how escaped events
 * are laid out. The writing side produces version 1 only, so its escapes carry the flag bit that a
 * version 1 reader looks for. Read errors stay in the stream and are checked at a few points
 * rather than after every field.
 */
#include "media/video/spark/SparkPictureHeader.h"

#include <iterator>

#include "media/video/spark/SparkBitstream.h"
#include "media/video/spark/SparkCodeTables.h"

namespace lumio {

namespace {

struct FixedSize {
    int32_t width;
    int32_t height;
};

// Size codes 2 to 6; 0 and 1 carry the size, 7 is invalid.
constexpr FixedSize kFixedSizes[] = {{352, 288}, {176, 144}, {128, 96}, {320, 240}, {160, 120}};
// Table index plus this gives the size code, so the order of the entries is part of the format:
// code 3 is entry 1, 176 x 144.
constexpr uint32_t kFirstFixedSizeCode = 2;
constexpr uint32_t kInvalidSizeCode = 7;


}  // namespace

VideoCodecStatus readPictureStart(SparkBitstream& bits, SparkPictureHeader& header) {
    // The length test comes first, so with 16 bits or fewer left nothing is consumed.
    if (bits.bitsLeft() <= 16 || bits.readBits(17) != 1) return VideoCodecStatus::kInvalidData;
    const uint32_t version = bits.readBits(5);
    if (bits.failed() || version > 1) return VideoCodecStatus::kInvalidData;
    header.version = static_cast<int32_t>(version);
    return VideoCodecStatus::kOk;
}

VideoCodecStatus readPictureHeader(SparkBitstream& bits, SparkPictureHeader& header) {
    header.temporalReference = static_cast<int32_t>(bits.readBits(8));
    const uint32_t sizeCode = bits.readBits(3);
    if (sizeCode == kInvalidSizeCode) return VideoCodecStatus::kInvalidData;
    if (sizeCode < kFirstFixedSizeCode) {
        // Code 0 stores each side in 8 bits, code 1 in 16.
        const int32_t fieldBits = sizeCode == 0 ? 8 : 16;
        header.width = static_cast<int32_t>(bits.readBits(fieldBits));
        header.height = static_cast<int32_t>(bits.readBits(fieldBits));
    } else {
        header.width = kFixedSizes[sizeCode - kFirstFixedSizeCode].width;
        header.height = kFixedSizes[sizeCode - kFirstFixedSizeCode].height;
    }
    // The stream's error goes first, so that a header cut inside its size is reported as such and
    // not as a zero size.
    if (bits.failed()) return bits.error();
    if (header.width == 0 || header.height == 0) return VideoCodecStatus::kInvalidData;
    // A 160 x 120 picture is coded as 160 x 128; the true size stays in width and height.
    const SparkPictureGeometry geometry = SparkPictureGeometry::of(header.width, header.height);
    header.codedWidth = geometry.codedWidth;
    header.codedHeight = geometry.codedHeight;
    header.type = static_cast<int32_t>(bits.readBits(2));
    header.deblocking = bits.readBits(1) != 0;
    header.quantiser = static_cast<int32_t>(bits.readBits(5));
    // Extra information: bytes announced by 1 bits, ignored, until a 0 bit.
    while (!bits.failed() && bits.readBits(1) != 0) bits.readBits(8);
    // Covers the type, deblocking, quantiser and extra reads above, which are not checked one by
    // one.
    return bits.error();
}

void writePictureHeader(SparkBitstream& bits, const SparkPictureHeader& header) {
    // Start code (17 bits, value 1) and version 1 in one field.
    bits.writeBits(33, 22);
    // Only the low 8 bits are sent, so the reference wraps: 256 is written as 0.
    bits.writeBits(static_cast<uint32_t>(header.temporalReference) & 0xFF, 8);
    uint32_t sizeCode = 0;
    for (uint32_t i = 0; i < std::size(kFixedSizes); ++i) {
        if (kFixedSizes[i].width == header.width && kFixedSizes[i].height == header.height) {
            sizeCode = kFirstFixedSizeCode + i;
        }
    }
    // With no fixed size found, code 0 stands unless a side needs more than 8 bits: 200 x 100
    // keeps code 0, 640 x 480 takes code 1.
    if (sizeCode == 0 && (header.width > 255 || header.height > 255)) sizeCode = 1;
    bits.writeBits(sizeCode, 3);
    if (sizeCode < kFirstFixedSizeCode) {
        const int32_t fieldBits = sizeCode == 0 ? 8 : 16;
        bits.writeBits(static_cast<uint32_t>(header.width), fieldBits);
        bits.writeBits(static_cast<uint32_t>(header.height), fieldBits);
    }
    bits.writeBits(static_cast<uint32_t>(header.type), 2);
    bits.writeBits(header.deblocking ? 1 : 0, 1);
    bits.writeBits(static_cast<uint32_t>(header.quantiser), 5);
    // A 0 bit here ends the extra information before its first byte.
    bits.writeBits(0, 1);
}

bool readCoefficientEventByFields(SparkBitstream& bits, const SparkCodeTree& tree, int32_t version,
                                  SparkCoefficientEvent& event) {
    const int32_t value = bits.readCode(tree);
    if (bits.failed()) return false;
    if (value != kSparkCoefficientEscape) {
        const SparkCode& code = sparkCoefficientCodes()[value];
        // The table holds magnitudes; the sign follows the code as one bit, 1 for negative.
        event.last = code.last != 0;
        event.run = code.run;
        event.level = bits.readBit() != 0 ? -code.level : code.level;
        return !bits.failed();
    }
    int32_t levelBits = kSparkEscapeVersion0LevelBits;
    // Version 0 has no flag bit, so reading one there would shift every later field.
    if (version != 0) levelBits = bits.readBit() != 0 ? kSparkEscapeLongLevelBits : kSparkEscapeShortLevelBits;
    event.last = bits.readBit() != 0;
    event.run = static_cast<int32_t>(bits.readBits(kSparkEscapeRunBits));
    event.level = bits.readSignedBits(levelBits);
    return !bits.failed();
}

void writeCoefficientEvent(SparkBitstream& bits, const SparkCoefficientEvent& event) {
    const int32_t magnitude = event.level < 0 ? -event.level : event.level;
    const int32_t row = sparkCoefficientCodeOf(event.last ? 1 : 0, event.run, magnitude);
    if (row >= 0) {
        bits.writeCode(sparkCoefficientCodes(), row);
        bits.writeBits(event.level < 0 ? 1 : 0, 1);
        return;
    }
    // The short form's 7 signed bits hold -64..63, so a level of -65 needs the long form.
    const bool longForm = event.level < -64 || event.level > 63;
    bits.writeCode(sparkCoefficientCodes(), kSparkCoefficientEscape);
    bits.writeBits(longForm ? 1 : 0, 1);
    bits.writeBits(event.last ? 1 : 0, 1);
    bits.writeBits(static_cast<uint32_t>(event.run), kSparkEscapeRunBits);
    const int32_t levelBits = longForm ? kSparkEscapeLongLevelBits : kSparkEscapeShortLevelBits;
    // The mask keeps the two's complement bits of the field: -3 in 7 bits is 125, which a signed
    // read turns back into -3.
    bits.writeBits(static_cast<uint32_t>(event.level) & ((1u << levelBits) - 1), levelBits);
}

}  // namespace lumio
