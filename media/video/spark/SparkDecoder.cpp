/*
 * Decodes one picture at a time into one of three bordered 4:2:0 buffers and hands out plane
 * pointers to the result. decodePicture parses the header, picks a buffer that is neither the
 * reference nor the last delivered picture, and runs the intra or the predicted macroblock loop.
 * These loops read codes from the shared bit reader, predict, add residuals and note the
 * quantisers the deblocking filter needs. They end quietly when the reader fails, and
 * decodePicture collects that error afterwards. The reference and delivered indices move only
 * after full success, which keeps a failed picture from disturbing them.
 */
#include "media/video/spark/SparkDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "media/video/spark/SparkCodeTables.h"
#include "media/video/spark/SparkPrediction.h"
#include "media/video/spark/SparkQuantTables.h"
#include "media/video/spark/SparkTransform.h"

namespace lumio {

namespace {

// Every plane keeps this many pixels of border on each side, so that no motion vector fetch (at most
// 16 pixels outside the coded picture, interpolation included) needs clipping.
constexpr int32_t kBorder = 16;
constexpr int32_t kPlaneAlignment = 32;
// New buffers, borders included, start this grey.
constexpr uint8_t kInitialSample = 127;

// Copies a square: size is both the number of rows and the bytes per row, and both sides share one
// stride.
void copyRows(const uint8_t* from, uint8_t* to, int32_t stride, int32_t size) {
    for (int32_t row = 0; row < size; ++row) std::memcpy(to + row * stride, from + row * stride, size_t(size));
}

void fillBlock(uint8_t* target, int32_t stride, uint8_t value) {
    for (int32_t row = 0; row < 8; ++row) std::memset(target + row * stride, value, 8);
}

}  // namespace

// Each table acquired here must be given back once. Until a decoder exists this function releases
// what it got; afterwards the destructor does. Missing trees give null, while a missing
// dequantisation table still gives a decoder, whose decodePicture then answers kInvalidData.
std::unique_ptr<SparkDecoder> SparkDecoder::create(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > kMaxVideoPictureSide || height > kMaxVideoPictureSide) return nullptr;
    const SparkDequantTable* dequant = acquireDequantTable();
    const SparkDecodingTrees* trees = acquireSparkDecodingTrees();
    std::unique_ptr<SparkDecoder> decoder(trees != nullptr ? new (std::nothrow) SparkDecoder(width, height, trees, dequant)
                                                           : nullptr);
    if (!decoder) {
        if (trees != nullptr) releaseSparkDecodingTrees();
        if (dequant != nullptr) releaseDequantTable();
        return nullptr;
    }
    // From here the decoder owns the tables, so a failed allocation needs no release by hand:
    // destroying the object on return does it.
    if (!decoder->allocateBuffers()) return nullptr;
    return decoder;
}

SparkDecoder::SparkDecoder(int32_t width, int32_t height, const SparkDecodingTrees* trees,
                           const SparkDequantTable* dequant)
    : geometry_(SparkPictureGeometry::of(width, height)),
      lumaStride_(geometry_.codedWidth + 2 * kBorder),
      chromaStride_(geometry_.codedWidth / 2 + 2 * kBorder),
      trees_(trees),
      dequant_(dequant) {}

// The trees are released without a test because create builds no decoder without them; the
// dequantisation table may be null.
SparkDecoder::~SparkDecoder() {
    releaseSparkDecodingTrees();
    if (dequant_ != nullptr) releaseDequantTable();
}

// For a 176 x 144 picture the luma stride is 176 + 32 = 208 and the plane takes 208 * 176 = 36608
// bytes, with its first picture pixel at 16 * 208 + 16 = 3344. Chroma has a stride of 120, takes
// 120 * 104 = 12480 bytes and starts at 1936.
bool SparkDecoder::allocateBuffers() {
    const size_t lumaBytes = size_t(lumaStride_) * (geometry_.codedHeight + 2 * kBorder);
    const size_t chromaBytes = size_t(chromaStride_) * (geometry_.codedHeight / 2 + 2 * kBorder);
    const size_t lumaStart = size_t(kBorder) * lumaStride_ + kBorder;
    const size_t chromaStart = size_t(kBorder) * chromaStride_ + kBorder;
    try {
        for (Buffer& buffer : buffers_) {
            // Aligning one plane skips at most 31 bytes, so three times the alignment covers the
            // three planes.
            buffer.bytes.assign(lumaBytes + 2 * chromaBytes + 3 * kPlaneAlignment, kInitialSample);
            // Each plane's first byte (its border's corner) on an aligned address.
            uint8_t* at = buffer.bytes.data();
            auto place = [&](size_t bytes, size_t start) {
                // An address 8 past a boundary moves on by 24; the outer modulo turns the 32 of an
                // already aligned address into 0.
                at += (kPlaneAlignment - reinterpret_cast<uintptr_t>(at) % kPlaneAlignment) % kPlaneAlignment;
                uint8_t* plane = at + start;
                at += bytes;
                return plane;
            };
            buffer.planes.y = place(lumaBytes, lumaStart);
            buffer.planes.u = place(chromaBytes, chromaStart);
            buffer.planes.v = place(chromaBytes, chromaStart);
        }
        quantisers_.assign(size_t(geometry_.columns) * geometry_.rows, 0);
        vectors_.resize(geometry_.columns, geometry_.rows);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Uses a reader of its own, so no decoder is needed. A failure at the picture start is passed on
// as it is, while one in the rest of the header becomes kInvalidData. A null payload counts as
// empty.
VideoCodecStatus SparkDecoder::probeHeader(const uint8_t* payload, uint32_t length, SparkPictureHeader& header) {
    SparkBitstream bits;
    bits.attach(payload, payload != nullptr ? length : 0);
    const VideoCodecStatus start = readPictureStart(bits, header);
    if (start != VideoCodecStatus::kOk) return start;
    return readPictureHeader(bits, header) == VideoCodecStatus::kOk ? VideoCodecStatus::kOk
                                                                   : VideoCodecStatus::kInvalidData;
}

VideoCodecStatus SparkDecoder::decodePicture(const uint8_t* payload, uint32_t length, SparkPlanes& planes,
                                             int32_t& lumaStride, int32_t& chromaStride) {
    if (dequant_ == nullptr) return VideoCodecStatus::kInvalidData;
    bits_.attach(payload, payload != nullptr ? length : 0);
    SparkPictureHeader header;
    VideoCodecStatus status = readPictureStart(bits_, header);
    if (status == VideoCodecStatus::kOk) status = readPictureHeader(bits_, header);
    if (status != VideoCodecStatus::kOk) return status;
    // The buffers were sized in create, so another size cannot be decoded here. The test comes
    // before version_, target_ or any pixel changes.
    if (header.width != geometry_.width || header.height != geometry_.height) return VideoCodecStatus::kSizeChanged;
    version_ = header.version;
    // At most two of the three indices are taken, so the search ends at 2 or earlier. With
    // reference 0 and delivered 1 it gives 2; before the first delivery, with reference 0 and
    // delivered -1, it gives 1.
    target_ = 0;
    while (target_ == reference_ || target_ == delivered_) ++target_;

    // Type 3 is never written; it is refused rather than shown as an empty picture.
    switch (static_cast<SparkPictureType>(header.type)) {
        case SparkPictureType::kIntra: status = decodeIntraPicture(header.quantiser); break;
        case SparkPictureType::kPredicted:
        case SparkPictureType::kDisposable: status = decodePredictedPicture(header.quantiser); break;
        default: return VideoCodecStatus::kInvalidData;
    }
    // The macroblock loops return kOk when the reader fails, so that failure surfaces here. A
    // status of their own, such as kBadQuantiser, takes precedence.
    const VideoCodecStatus streamError = bits_.takeError();
    if (status == VideoCodecStatus::kOk) status = streamError;
    if (status != VideoCodecStatus::kOk) return status;

    const bool disposable = header.type == static_cast<int32_t>(SparkPictureType::kDisposable);
    const bool filter = postFilterMode_ == static_cast<int32_t>(PostFilterMode::kAlways) ||
                        (postFilterMode_ == static_cast<int32_t>(PostFilterMode::kAsPictureAsks) && header.deblocking);
    // A reference picture is filtered into the old reference's buffer, no longer needed, so that
    // the reference stays unfiltered; a disposable one in place.
    delivered_ = filter && !disposable ? reference_ : target_;
    // The delivered index must be taken from reference_ before this line moves it. With reference
    // 0 and target 2, a filtered predicted picture gives delivered 0 and reference 2, and the next
    // one decodes into 1; a disposable picture gives delivered 2 and leaves the reference at 0.
    if (!disposable) reference_ = target_;
    if (filter) {
        deblockPicture(buffers_[target_].planes, buffers_[delivered_].planes, lumaStride_, chromaStride_,
                       geometry_.codedWidth, geometry_.codedHeight, quantisers_.data());
    }
    planes = buffers_[delivered_].planes;
    lumaStride = lumaStride_;
    chromaStride = chromaStride_;
    return VideoCodecStatus::kOk;
}

// Column 3, row 2 lies 32 rows down and 48 pixels across in luma, and half of both in chroma.
SparkPlanes SparkDecoder::planesAt(const SparkPlanes& planes, const Macroblock& mb) const {
    return {planes.y + mb.row * 16 * lumaStride_ + mb.column * 16,
            planes.u + mb.row * 8 * chromaStride_ + mb.column * 8,
            planes.v + mb.row * 8 * chromaStride_ + mb.column * 8};
}

// The quantiser runs on from macroblock to macroblock: it starts at the header's value and each
// step sent is added to the last one.
VideoCodecStatus SparkDecoder::decodeIntraPicture(int32_t quantiser) {
    Macroblock mb;
    mb.picture = &buffers_[target_].planes;
    for (mb.row = 0; mb.row < geometry_.rows; ++mb.row) {
        for (mb.column = 0; mb.column < geometry_.columns; ++mb.column) {
            // Starting from the stuffing code makes the loop read at least once; the failure test
            // ends it when the data runs out.
            int32_t mcbpc = kSparkIntraStuffing;
            while (mcbpc == kSparkIntraStuffing && !bits_.failed()) mcbpc = bits_.readCode(trees_->intraMcbpc);
            const int32_t cbpy = bits_.readCode(trees_->cbpy);
            // Codes from 4 up announce a quantiser change, and the low two bits are the chroma
            // pattern: code 6 means a change with chroma pattern 2.
            if (mcbpc >= 4) quantiser += kSparkDquantSteps[bits_.readBits(2)];
            // This also brings a header quantiser into range before it selects a table row.
            quantiser = std::clamp(quantiser, kSparkMinQuantiser, kSparkMaxQuantiser);
            if (bits_.failed()) return VideoCodecStatus::kOk;
            // Four luma bits are followed by two chroma bits: cbpy 9 with chroma bits 2 gives 38.
            decodeIntraBlocks(mb, cbpy << 2 | (mcbpc & 3), quantiser);
            quantisers_[mb.row * geometry_.columns + mb.column] = quantiser;
            if (bits_.failed()) return VideoCodecStatus::kOk;
        }
    }
    return VideoCodecStatus::kOk;
}

VideoCodecStatus SparkDecoder::decodePredictedPicture(int32_t quantiser) {
    Macroblock mb;
    mb.picture = &buffers_[target_].planes;
    mb.reference = &buffers_[reference_].planes;
    // Vectors may reach into the border, which does not follow the picture until it is filled from
    // the finished reference. Intra pictures fetch nothing from it, so filling it here is enough.
    extendBorders(*mb.reference);
    // Predictors must come from this picture alone. Skipped and intra macroblocks store no
    // vectors, so their entries stay as this call leaves them.
    vectors_.clear();
    for (mb.row = 0; mb.row < geometry_.rows; ++mb.row) {
        for (mb.column = 0; mb.column < geometry_.columns; ++mb.column) {
            // A not-coded macroblock is the reference's at zero motion; stuffing starts the
            // macroblock again.
            bool skipped = false;
            int32_t mcbpc = kSparkInterStuffing;
            // Each pass reads the skip bit anew, since a stuffing code is followed by a whole new
            // macroblock start.
            while (mcbpc == kSparkInterStuffing && !bits_.failed()) {
                skipped = bits_.readBit() != 0;
                if (skipped) break;
                mcbpc = bits_.readCode(trees_->interMcbpc);
            }
            if (bits_.failed()) return VideoCodecStatus::kOk;
            if (skipped) {
                const SparkPlanes from = planesAt(*mb.reference, mb);
                const SparkPlanes to = planesAt(*mb.picture, mb);
                copyRows(from.y, to.y, lumaStride_, 16);
                copyRows(from.u, to.u, chromaStride_, 8);
                copyRows(from.v, to.v, chromaStride_, 8);
                continue;
            }
            // The code is 4 * type + chroma pattern: 13 is type 3 with chroma pattern 1.
            const int32_t type = mcbpc >> 2;
            int32_t cbpy = bits_.readCode(trees_->cbpy);
            if (type == static_cast<int32_t>(SparkMacroblockType::kInterWithQuantiser) ||
                type == static_cast<int32_t>(SparkMacroblockType::kIntraWithQuantiser)) {
                quantiser = std::clamp(quantiser + kSparkDquantSteps[bits_.readBits(2)], kSparkMinQuantiser,
                                       kSparkMaxQuantiser);
            }
            // The intra loop clamps a header quantiser that is out of range; here it is refused.
            // Either way it has to be settled before readCoefficients uses it to pick a table row.
            if (quantiser < kSparkMinQuantiser || quantiser > kSparkMaxQuantiser ||
                type > static_cast<int32_t>(SparkMacroblockType::kIntraWithQuantiser)) {
                return VideoCodecStatus::kBadQuantiser;
            }
            if (bits_.failed()) return VideoCodecStatus::kOk;
            if (type >= static_cast<int32_t>(SparkMacroblockType::kIntra)) {
                decodeIntraBlocks(mb, cbpy << 2 | (mcbpc & 3), quantiser);
            } else {
                // Inter macroblocks send the luma pattern inverted.
                cbpy ^= 15;
                decodeInterMacroblock(mb, type, cbpy << 2 | (mcbpc & 3), quantiser);
            }
            quantisers_[mb.row * geometry_.columns + mb.column] = quantiser;
            if (bits_.failed()) return VideoCodecStatus::kOk;
        }
    }
    return VideoCodecStatus::kOk;
}

// Each event skips `run` scan positions and writes one level. From position 1, a run of 2 writes
// position 3 and the next event starts from 4; at position 60 a run of 5 would reach 65, so
// reading stops with -1. Coefficients written before that stay in the array. Without any event the
// result is first - 1, which for first 0 is -1 as well.
int32_t SparkDecoder::readCoefficients(int32_t first, int32_t quantiser, int16_t* coefficients) {
    // The reader and the table row in locals, so that they stay in registers between events.
    SparkBitstream bits = bits_;
    const int16_t* reconstruct = dequant_->row(quantiser);
    int32_t position = first;
    int32_t lastWritten = first - 1;
    SparkCoefficientEvent event;
    while (readCoefficientEvent(bits, trees_->coefficients, version_, event)) {
        position += event.run;
        if (position > 63) {
            lastWritten = -1;
            break;
        }
        coefficients[kSparkZigzag[position]] = reconstruct[event.level];
        lastWritten = position++;
        if (event.last) break;
    }
    // Only the local copy has advanced. Without this store the next block would read the same bits
    // again.
    bits_ = bits;
    return lastWritten;
}

// An intra block sends its 8-bit DC whether coded or not; the pattern bit tells only if further
// coefficients follow. Blocks 0 to 3 are the luma quarters in reading order, so block 3 starts 8
// rows down and 8 pixels across.
void SparkDecoder::decodeIntraBlocks(const Macroblock& mb, int32_t codedBlocks, int32_t quantiser) {
    const SparkPlanes at = planesAt(*mb.picture, mb);
    for (int32_t block = 0; block < 6 && !bits_.failed(); ++block) {
        uint8_t* target = block < 4 ? at.y + (block >> 1) * 8 * lumaStride_ + (block & 1) * 8
                                    : (block == 4 ? at.u : at.v);
        const int32_t stride = block < 4 ? lumaStride_ : chromaStride_;
        uint32_t dc = bits_.readBits(8);
        // Level 128 travels as 255, the same mapping the encoder applies when it writes the DC.
        if (dc == 255) dc = 128;
        if ((codedBlocks & sparkCodedBlockBit(block)) == 0) {
            fillBlock(target, stride, static_cast<uint8_t>(dc));
            continue;
        }
        int16_t coefficients[64] = {};
        // The level is in pixel units and the transform takes eight times that: level 100 becomes
        // coefficient 800. The events start at scan position 1 and so leave it alone.
        coefficients[0] = static_cast<int16_t>(8 * dc);
        readCoefficients(1, quantiser, coefficients);
        inverseDct8x8(coefficients, target, stride);
    }
}

// Reads all the macroblock sends, vectors and then residuals, before it predicts. residual_ is not
// cleared between macroblocks: an uncoded block passes a null residual instead, so its old
// contents do not get in.
void SparkDecoder::decodeInterMacroblock(const Macroblock& mb, int32_t type, int32_t codedBlocks,
                                         int32_t quantiser) {
    const bool fourVectors = type == static_cast<int32_t>(SparkMacroblockType::kInterFourVectors);
    decodeVectors(mb, fourVectors);
    // The residuals of the coded blocks: luma 16 x 16, then the two chroma 8 x 8.
    for (int32_t block = 0; block < 6 && !bits_.failed(); ++block) {
        if ((codedBlocks & sparkCodedBlockBit(block)) == 0) continue;
        // Luma blocks are quarters of a square 16 wide, and the chroma blocks follow it, each 8
        // wide: block 3 begins at 128 + 8 = 136, block 4 at 256 and block 5 at 320.
        int16_t* residual = block < 4 ? residual_ + (block >> 1) * 128 + (block & 1) * 8 : residual_ + 256 + (block - 4) * 64;
        const int32_t stride = block < 4 ? 16 : 8;
        int16_t coefficients[64] = {};
        const int32_t last = readCoefficients(0, quantiser, coefficients);
        // Position 0 as the last one means that only the DC was written, so one value fills the
        // block and the full transform is spared.
        if (last == 0) {
            const int16_t value = static_cast<int16_t>(inverseDctOfDc(coefficients[0]));
            for (int32_t row = 0; row < 8; ++row) std::fill_n(residual + row * stride, 8, value);
        } else {
            // A block whose events ran past its end has no residual.
            if (last < 0) std::fill_n(coefficients, 64, int16_t{0});
            inverseDct8x8(coefficients, residual, stride);
        }
    }
    const SparkPlanes from = planesAt(*mb.reference, mb);
    const SparkPlanes to = planesAt(*mb.picture, mb);
    const SparkVector* vectors = vectors_.at(mb.column, mb.row);
    SparkVector sum;
    for (int32_t block = 0; block < 4; ++block) {
        const ptrdiff_t offset = (block >> 1) * 8 * lumaStride_ + (block & 1) * 8;
        const int16_t* residual =
            (codedBlocks & sparkCodedBlockBit(block)) != 0 ? residual_ + (block >> 1) * 128 + (block & 1) * 8 : nullptr;
        predictSparkBlock(from.y + offset, to.y + offset, lumaStride_, vectors[block].x, vectors[block].y, residual,
                          16);
        sum.x += vectors[block].x;
        sum.y += vectors[block].y;
    }
    // Both chroma blocks move by one vector, derived from the sum of the four luma vectors or,
    // with a single vector, from that one directly.
    const SparkVector chroma =
        fourVectors ? SparkVector{sparkChromaFromSum(sum.x), sparkChromaFromSum(sum.y)}
                    : SparkVector{sparkChromaFromLuma(vectors[0].x), sparkChromaFromLuma(vectors[0].y)};
    predictSparkBlock(from.u, to.u, chromaStride_, chroma.x, chroma.y,
                 (codedBlocks & sparkCodedBlockBit(4)) != 0 ? residual_ + 256 : nullptr, 8);
    predictSparkBlock(from.v, to.v, chromaStride_, chroma.x, chroma.y,
                 (codedBlocks & sparkCodedBlockBit(5)) != 0 ? residual_ + 320 : nullptr, 8);
}

// Each vector is stored before the next is predicted, because predict reads the same field. The
// horizontal difference comes before the vertical one in the stream.
void SparkDecoder::decodeVectors(const Macroblock& mb, bool fourVectors) {
    SparkVector* vectors = vectors_.at(mb.column, mb.row);
    for (int32_t block = 0; block < (fourVectors ? 4 : 1); ++block) {
        const SparkVector predictor = vectors_.predict(mb.column, mb.row, block);
        const int32_t dx = bits_.readCode(trees_->mvd);
        const int32_t dy = bits_.readCode(trees_->mvd);
        vectors[block] = {wrapSparkVector(predictor.x + dx), wrapSparkVector(predictor.y + dy)};
    }
    // A one-vector macroblock moves all its blocks alike, and offers that vector for each.
    if (!fourVectors) std::fill_n(vectors + 1, 3, vectors[0]);
}

// Chroma planes are half the size but keep the same border width as luma.
void SparkDecoder::extendBorders(const SparkPlanes& planes) {
    extendSparkPlane(planes.y, lumaStride_, geometry_.codedWidth, geometry_.codedHeight, kBorder);
    extendSparkPlane(planes.u, chromaStride_, geometry_.codedWidth / 2, geometry_.codedHeight / 2, kBorder);
    extendSparkPlane(planes.v, chromaStride_, geometry_.codedWidth / 2, geometry_.codedHeight / 2, kBorder);
}

}  // namespace lumio
