// The frame header: plain bits in the first bytes, then header fields through the first boolean
// decoder, which is left positioned for the model updates.
#include "media/video/vp6/Vp6DecoderState.h"
#include "media/video/vp6/Vp6Tables.h"

namespace lumio {

namespace {

constexpr int32_t kLatestVersion = 8;

}  // namespace

void Vp6DecoderState::parseFilterInfo(bool shiftThreshold) {
    Vp6BoolDecoder& d = boolDecoder_;
    if (d.decodeBool(128)) {
        header_.filterMode = 2;
        header_.varianceThreshold = int32_t(d.decodeLiteral(5)) << (shiftThreshold ? 5 : 0);
        header_.maxVectorExponent = int32_t(d.decodeLiteral(3));
    } else if (d.decodeBool(128)) {
        header_.filterMode = 1;
    } else {
        header_.filterMode = 0;
    }
    if (header_.version >= 8) header_.filterSelection = int32_t(d.decodeLiteral(4));
}

bool Vp6DecoderState::parseHeader(const uint8_t* data, uint32_t length) {
    const uint8_t* end = data + length;
    Vp6BitReader& bits = bitReader_;
    bits.init(data, length);
    const bool isInter = bits.read(1) != 0;
    const int32_t quantizer = int32_t(bits.read(6));
    const bool separated = bits.read(1) != 0;

    // The plain fields: an inter frame needs the size a key frame set; a key frame carries the
    // stream's version and profile.
    if (isInter) {
        if (header_.macroblockRows == 0 || header_.macroblockCols == 0) return false;
    } else {
        const int32_t version = int32_t(bits.read(5));
        const int32_t profile = int32_t(bits.read(2));
        if (version > kLatestVersion) return false;
        if (bits.read(1) != 0) return false;  // interlaced pictures are not supported
        header_.version = version;
        header_.profile = profile;
        header_.goldenRefresh = false;
    }
    header_.isInterFrame = isInter;
    header_.quantizer = quantizer;
    header_.separatedCoefficients = separated;

    // The offset of the coefficient partition, then the first boolean decoder.
    uint32_t start = isInter ? 1 : 2;
    if (header_.hasPartition2()) {
        header_.partition2Offset = bits.read(16);
        start += 2;
    }
    boolDecoder_.init(data + (start < length ? start : length), end);
    Vp6BoolDecoder& d = boolDecoder_;

    if (isInter) {
        header_.goldenRefresh = d.decodeBool(128) != 0;
        if (header_.profile != 0) {
            header_.loopFilter = int32_t(d.decodeBool(128));
            if (header_.loopFilter != 0) header_.loopFilter = 2 + int32_t(d.decodeBool(128));
            if (header_.version < 8) {
                header_.filterSelection = 16;
            } else if (d.decodeBool(128)) {
                parseFilterInfo(false);
            }
        }
    } else {
        const int32_t rows = int32_t(d.decodeLiteral(8));
        const int32_t cols = int32_t(d.decodeLiteral(8));
        // Display rows and columns and the scaling mode: the picture is delivered at the coded size
        // and cropped by the caller.
        (void)d.decodeLiteral(8);
        (void)d.decodeLiteral(8);
        (void)d.decodeLiteral(2);
        if (rows != header_.macroblockRows || cols != header_.macroblockCols) {
            // A size of nothing is refused and keeps the pictures of the current size.
            if (rows == 0 || cols == 0) return false;
            const bool resized = resize(16 * cols, 16 * rows);
            header_.macroblockRows = resized ? rows : 0;
            header_.macroblockCols = resized ? cols : 0;
            if (!resized) return false;
        }
        if (header_.profile != 0) {
            parseFilterInfo(header_.version < 8);
            if (header_.version < 8) header_.filterSelection = 16;
        }
    }

    header_.useHuffman = d.decodeBool(128) != 0;
    dequantizer_.setQuantizer(header_.quantizer);
    return true;
}

}  // namespace lumio
