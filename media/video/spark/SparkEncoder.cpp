/*
 * Encodes frames into a caller's buffer while rebuilding each picture as the decoder will see it,
 * so that later frames predict from the same pixels. encodeFrame lets the rate control drop the
 * frame, then codes a key or predicted frame through codeMacroblocks, which visits macroblocks in
 * raster order and reports the bit position to the rate control. Two buffers alternate: current_
 * receives the reconstruction and the other one is the reference, and the roles swap after each
 * successful picture that is not disposable. For predicted frames the analysis of the whole frame
 * comes first and fills the types and vectors that the coding pass then consumes.
 */
#include "media/video/spark/SparkEncoder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <new>

#include "media/video/VideoPictureLimits.h"
#include "media/video/spark/SparkCodeTables.h"
#include "media/video/spark/SparkPictureHeader.h"
#include "media/video/spark/SparkQuantTables.h"
#include "media/video/spark/SparkTransform.h"

namespace lumio {

namespace {

// Luma planes keep 32 pixels of border, chroma planes 16: enough for every search candidate and its
// interpolation.
constexpr int32_t kSparkEncoderLumaBorder = 32;
constexpr int32_t kSparkEncoderChromaBorder = 16;
constexpr uint8_t kSparkEncoderInitialSample = 127;
// A predicted frame with more than this share of intra macroblocks spreads the refresh counters again.
constexpr float kSparkRespreadIntraShare = 0.3f;
// Intra DC levels; 128 is sent as 255.
constexpr int32_t kSparkLeastIntraDc = 1;
// 255 is taken as the code for level 128, so it cannot be a level itself.
constexpr int32_t kSparkGreatestIntraDc = 254;
constexpr int32_t kSparkIntraDcMidLevel = 128;
constexpr uint32_t kSparkIntraDcMidCode = 255;

// The block's pixels (less the prediction, when given) as transform samples.
void samplesOf(const uint8_t* source, int32_t sourceStride, const uint8_t* prediction, int32_t predictionStride,
               int16_t* samples) {
    // A difference lies between -255 and 255, so it fits the 16-bit sample with its sign.
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t column = 0; column < 8; ++column) {
            const int32_t value = source[row * sourceStride + column];
            samples[row * 8 + column] = static_cast<int16_t>(
                prediction != nullptr ? value - prediction[row * predictionStride + column] : value);
        }
    }
}

// The clamp bounds what the table is asked for, whatever the forward transform delivers.
int32_t levelOf(const SparkQuantTable& table, int32_t quantiser, int32_t coefficient) {
    return table.level(quantiser, std::clamp(coefficient, -2048, 2047));
}

// The 4-bit luma and 2-bit chroma halves of a coded-block pattern.
int32_t lumaPattern(int32_t pattern) { return pattern >> 2; }
// Pattern 38 (binary 100110) splits into luma 9 and chroma 2.
int32_t chromaPattern(int32_t pattern) { return pattern & 3; }

// The 2-bit DQUANT code of a quantiser change, or -1 for a change no code carries.
int32_t dquantCodeOf(int32_t change) {
    // The inverse of the decoder's lookup, which indexes the same four steps with the two bits it
    // reads.
    for (int32_t code = 0; code < 4; ++code) {
        if (kSparkDquantSteps[code] == change) return code;
    }
    return -1;
}

}  // namespace

// Both tables are required here, and each one acquired is released exactly once: by this function
// as long as no encoder exists, by the destructor afterwards.
std::unique_ptr<SparkEncoder> SparkEncoder::create(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > kMaxVideoPictureSide || height > kMaxVideoPictureSide) return nullptr;
    const SparkQuantTable* quant = acquireQuantTable();
    const SparkDequantTable* dequant = acquireDequantTable();
    std::unique_ptr<SparkEncoder> encoder;
    if (quant != nullptr && dequant != nullptr)
        encoder.reset(new (std::nothrow) SparkEncoder(width, height, quant, dequant));
    if (!encoder) {
        if (quant != nullptr) releaseQuantTable();
        if (dequant != nullptr) releaseDequantTable();
        return nullptr;
    }
    // The encoder owns both tables by now, so returning null destroys it and releases them.
    if (!encoder->allocate()) return nullptr;
    return encoder;
}

SparkEncoder::SparkEncoder(int32_t width, int32_t height, const SparkQuantTable* quant,
                           const SparkDequantTable* dequant)
    : geometry_(SparkPictureGeometry::of(width, height)),
      lumaStride_(geometry_.codedWidth + 2 * kSparkEncoderLumaBorder),
      chromaStride_(geometry_.codedWidth / 2 + 2 * kSparkEncoderChromaBorder),
      quant_(quant),
      dequant_(dequant) {}

// No null tests are needed because create constructs an encoder only when it holds both tables.
SparkEncoder::~SparkEncoder() {
    releaseQuantTable();
    releaseDequantTable();
}

// Each buffer is one block of memory: four luma-sized planes (full-pixel, h, v, hv), then u and v.
// For 176 x 144 the luma stride is 176 + 64 = 240 and a luma plane 240 * 208 = 49920 bytes,
// starting its picture at 32 * 240 + 32 = 7712. Chroma adds two planes of 120 * 104 = 12480 bytes,
// 224640 in total.
bool SparkEncoder::allocate() {
    const size_t lumaBytes = size_t(lumaStride_) * size_t(geometry_.codedHeight + 2 * kSparkEncoderLumaBorder);
    const size_t chromaBytes =
        size_t(chromaStride_) * size_t(geometry_.codedHeight / 2 + 2 * kSparkEncoderChromaBorder);
    const size_t lumaStart = size_t(kSparkEncoderLumaBorder) * lumaStride_ + kSparkEncoderLumaBorder;
    const size_t chromaStart = size_t(kSparkEncoderChromaBorder) * chromaStride_ + kSparkEncoderChromaBorder;
    const size_t macroblocks = size_t(geometry_.columns) * size_t(geometry_.rows);
    try {
        for (Buffer& buffer : buffers_) {
            buffer.bytes.assign(4 * lumaBytes + 2 * chromaBytes, kSparkEncoderInitialSample);
            uint8_t* at = buffer.bytes.data();
            buffer.planes.y = at + lumaStart;
            // The half-pixel planes share the luma stride and start offset, so one offset
            // addresses the same position in all four.
            buffer.h = at + lumaBytes + lumaStart;
            buffer.v = at + 2 * lumaBytes + lumaStart;
            buffer.hv = at + 3 * lumaBytes + lumaStart;
            buffer.planes.u = at + 4 * lumaBytes + chromaStart;
            buffer.planes.v = at + 4 * lumaBytes + chromaBytes + chromaStart;
        }
        refreshCounters_.assign(macroblocks, 0);
        types_.assign(macroblocks, 0);
        vectors_.assign(macroblocks, SparkMacroblockVectors{});
        sentVectors_.resize(geometry_.columns, geometry_.rows);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Out-of-range values are brought into range instead of being refused: a negative disposable run
// becomes 0 and a quality floor of 150 becomes 100. The rate control gets the corrected floor.
void SparkEncoder::setSettings(const SparkEncoderSettings& settings) {
    settings_ = settings;
    settings_.disposableRun = std::max(settings.disposableRun, 0);
    settings_.qualityFloor = std::clamp(settings.qualityFloor, 0, 100);
    rateControl_.setQualityFloor(settings_.qualityFloorOn, settings_.qualityFloor);
}

// lengthInOut is the output's capacity on entry and the bytes written on success; a dropped frame
// returns kOk with length 0. On an error it keeps the capacity, so only the status tells that the
// output is unusable. A null output counts as having no room.
VideoCodecStatus SparkEncoder::encodeFrame(const SparkSourcePicture& source, const SparkFrameRequest& request,
                                           uint8_t* output, uint32_t& lengthInOut, SparkFrameResult& result) {
    result = {};
    bits_.attach(output, output != nullptr ? lengthInOut : 0, 0, 0);

    // The budget may drop the frame before anything is coded.
    if (rateControl_.dropFrame(request.bytesPerFrame)) {
        result.dropped = true;
        lengthInOut = 0;
        return VideoCodecStatus::kOk;
    }
    // Counts modulo 256. A dropped frame has returned before this and does not advance it.
    temporalReference_ = (temporalReference_ + 1) & 0xFF;
    // Nothing can be predicted before a first picture: that one is a key frame whatever was asked.
    const bool keyFrame = request.keyFrame || framesEncoded_ == 0;
    VideoCodecStatus status =
        keyFrame ? encodeKeyFrame(source, request, result) : encodePredictedFrame(source, request, result);
    // codeMacroblocks reports a full output as kOk, so the writer's own error has to be fetched
    // here. A status set by the coding itself wins.
    const VideoCodecStatus written = bits_.takeError();
    if (status == VideoCodecStatus::kOk) status = written;
    if (status != VideoCodecStatus::kOk) return status;

    // Counts successes only: if the first frame fails, the next one is still forced to be a key
    // frame.
    ++framesEncoded_;
    // Taken before current_ flips below, or it would name the other buffer. A disposable picture's
    // planes are overwritten by the next coded frame, those of other pictures by the one after
    // that at the earliest.
    const Buffer& reconstruction = buffers_[current_];
    result.reconstruction = reconstruction.planes;
    result.lumaStride = lumaStride_;
    result.chromaStride = chromaStride_;
    // A disposable picture is never a reference: the next frame reconstructs over it.
    if (result.pictureType != static_cast<int32_t>(SparkPictureType::kDisposable)) current_ ^= 1;
    // Rounds bits up to whole bytes: 801 bits would take 101 bytes.
    lengthInOut = (bits_.position() + 7) / 8;
    return VideoCodecStatus::kOk;
}

// Calls code(column, row) for each macroblock, row by row, the order in which the decoder reads
// them and in which the vector predictors build up. The first bad status stops the frame, and a
// macroblock that failed is not counted.
template <typename CodeMacroblock>
VideoCodecStatus SparkEncoder::codeMacroblocks(CodeMacroblock&& code) {
    for (int32_t row = 0; row < geometry_.rows; ++row) {
        for (int32_t column = 0; column < geometry_.columns; ++column) {
            const VideoCodecStatus status = code(column, row);
            if (status != VideoCodecStatus::kOk) return status;
            // A full output ends the frame; the stream's error is collected after it.
            if (bits_.failed()) return VideoCodecStatus::kOk;
            rateControl_.countMacroblock();
        }
        rateControl_.endRow(bits_.position());
    }
    // The padding comes before the final position is reported, so the rate control is charged for
    // the whole bytes the frame really takes.
    bits_.alignToByte();
    rateControl_.endFrame(bits_.position());
    return VideoCodecStatus::kOk;
}

// The size written is the picture's own, not the coded one rounded up to macroblocks; the decoder
// compares it with the size it was made for. Header fields not set here keep their defaults.
void SparkEncoder::writeHeader(int32_t type, int32_t quantiser) {
    SparkPictureHeader header;
    header.temporalReference = temporalReference_;
    header.width = geometry_.width;
    header.height = geometry_.height;
    header.type = type;
    header.deblocking = settings_.deblocking;
    header.quantiser = quantiser;
    writePictureHeader(bits_, header);
}

// Codes each macroblock as intra, which needs neither analysis nor a reference. The cadence of
// disposable pictures starts over from here.
VideoCodecStatus SparkEncoder::encodeKeyFrame(const SparkSourcePicture& source, const SparkFrameRequest& request,
                                              SparkFrameResult& result) {
    disposableCount_ = 0;
    result.pictureType = static_cast<int32_t>(SparkPictureType::kIntra);
    // The change against the buffer this frame overwrites.
    if (request.measureChange && framesEncoded_ > 0) {
        // Must run before the macroblocks are coded, since they overwrite the plane it compares
        // with. Before any frame has succeeded that plane holds no usable picture, hence the test
        // on framesEncoded_.
        result.change = estimateChange(source.y, geometry_.codedWidth, buffers_[current_].planes.y, lumaStride_,
                                       geometry_.columns, geometry_.rows, request.frameRate);
    }
    const int32_t quantiser = rateControl_.beginFrame(false, request.bytesPerFrame, request.quality,
                                                      geometry_.macroblockCount(), settings_.keyQuantiserOwn);
    writeHeader(result.pictureType, quantiser);
    Macroblock mb;
    // This type stays plain kIntra for the whole frame, so no macroblock sends a quantiser change.
    // The decoder therefore keeps the header's quantiser to the end, and the value used for
    // quantising must stay equal to it.
    mb.type = static_cast<int32_t>(SparkMacroblockType::kIntra);
    mb.source = &source;
    mb.target = &buffers_[current_];
    const VideoCodecStatus status = codeMacroblocks([&](int32_t column, int32_t row) {
        mb.column = column;
        mb.row = row;
        return codeIntraMacroblock(mb, false, rateControl_.quantiser());
    });
    if (status != VideoCodecStatus::kOk || bits_.failed()) return status;
    // Reached only when the whole frame was written; an aborted key frame leaves the refresh
    // counters as they were.
    spreader_.spread(refreshCounters_.data(), geometry_.macroblockCount());
    return VideoCodecStatus::kOk;
}

// The order matters: the half-pixel planes are averaged from border pixels too, so the borders
// must be filled first. The buffer is const only in its pointers; the pixels behind them are
// written.
void SparkEncoder::prepareReference(const Buffer& reference) {
    // Borders for the candidates outside the picture, then the half-pixel planes over the whole
    // bordered luma (the last column and row average with themselves; no candidate reaches them).
    extendSparkPlane(reference.planes.y, lumaStride_, geometry_.codedWidth, geometry_.codedHeight,
                     kSparkEncoderLumaBorder);
    extendSparkPlane(reference.planes.u, chromaStride_, geometry_.codedWidth / 2, geometry_.codedHeight / 2,
                     kSparkEncoderChromaBorder);
    extendSparkPlane(reference.planes.v, chromaStride_, geometry_.codedWidth / 2, geometry_.codedHeight / 2,
                     kSparkEncoderChromaBorder);
    const ptrdiff_t start = ptrdiff_t{kSparkEncoderLumaBorder} * lumaStride_ + kSparkEncoderLumaBorder;
    // Stepping back by the start offset leads from the first picture pixel to the corner of the
    // border, so the loops cover the bordered plane from end to end.
    const uint8_t* full = reference.planes.y - start;
    uint8_t* h = reference.h - start;
    uint8_t* v = reference.v - start;
    uint8_t* hv = reference.hv - start;
    const int32_t rows = geometry_.codedHeight + 2 * kSparkEncoderLumaBorder;
    for (int32_t row = 0; row < rows; ++row) {
        const uint8_t* line = full + ptrdiff_t{row} * lumaStride_;
        const uint8_t* below = row + 1 < rows ? line + lumaStride_ : line;
        const ptrdiff_t at = ptrdiff_t{row} * lumaStride_;
        for (int32_t column = 0; column < lumaStride_; ++column) {
            const int32_t next = column + 1 < lumaStride_ ? column + 1 : column;
            const int32_t a = line[column];
            const int32_t b = line[next];
            const int32_t c = below[column];
            const int32_t d = below[next];
            // With a = 10, b = 13 on one line and c = 20, d = 22 below, h is 24 >> 1 = 12, v is 31
            // >> 1 = 15 and hv is 67 >> 2 = 16. Halves round up.
            h[at + column] = static_cast<uint8_t>((a + b + 1) >> 1);
            v[at + column] = static_cast<uint8_t>((a + c + 1) >> 1);
            hv[at + column] = static_cast<uint8_t>((a + b + c + d + 2) >> 2);
        }
    }
}

// With a disposable run of 2 the pictures after a key frame go disposable, disposable, predicted,
// and so on; a run of 0 makes each one predicted. The counter moves before coding, so a frame that
// fails later has still used its place in the cadence.
VideoCodecStatus SparkEncoder::encodePredictedFrame(const SparkSourcePicture& source, const SparkFrameRequest& request,
                                                    SparkFrameResult& result) {
    // Disposable pictures fill the cadence between predicted ones.
    if (disposableCount_ < settings_.disposableRun) {
        result.pictureType = static_cast<int32_t>(SparkPictureType::kDisposable);
        ++disposableCount_;
    } else {
        result.pictureType = static_cast<int32_t>(SparkPictureType::kPredicted);
        disposableCount_ = 0;
    }
    // The last picture that was not disposable, because current_ flips only after such pictures.
    const Buffer& reference = buffers_[current_ ^ 1];
    // Without a search the borders and half-pixel planes are not refreshed, so the vectors used
    // then must not lead to pixels outside the picture.
    if (!settings_.noSearch) prepareReference(reference);

    SparkMotionFrame frame;
    frame.source = source.y;
    frame.sourceStride = geometry_.codedWidth;
    frame.columns = geometry_.columns;
    frame.rows = geometry_.rows;
    frame.reference = {reference.planes.y, reference.h, reference.v, reference.hv, lumaStride_};
    frame.bounds = {-8, geometry_.codedWidth - 8, -8, geometry_.codedHeight - 8};
    // Fills types_ and vectors_ for the whole frame before the first macroblock is coded. A null
    // pointer for the change tells it that no measurement was asked for.
    analyseFrame(frame, settings_.noSearch, types_.data(), vectors_.data(), refreshCounters_.data(), request.frameRate,
                 request.measureChange ? &result.change : nullptr);

    const int32_t macroblockCount = geometry_.macroblockCount();
    const int32_t quantiser = rateControl_.beginFrame(true, request.bytesPerFrame, request.quality, macroblockCount,
                                                      settings_.keyQuantiserOwn);
    writeHeader(result.pictureType, quantiser);
    // The decoder clears its vector field at the same point; the predictors on both sides have to
    // start from the same state.
    sentVectors_.clear();
    int32_t intraCount = 0;
    Macroblock mb;
    mb.source = &source;
    mb.reference = &reference;
    mb.target = &buffers_[current_];
    const VideoCodecStatus status = codeMacroblocks([&](int32_t column, int32_t row) {
        mb.column = column;
        mb.row = row;
        const size_t index = size_t(row * geometry_.columns + column);
        mb.type = types_[index];
        // Four-vector macroblocks cannot carry a quantiser change; the others take the step the rate
        // control asks for as their quantiser-change variant.
        mb.quantiserChange = 0;
        // Adding 1 turns an inter or intra type into its variant with a quantiser change. The
        // change is asked for before quantiser() is read below, so that the blocks are quantised
        // with the value the decoder will have after applying the step.
        if (mb.type != static_cast<int32_t>(SparkMacroblockType::kInterFourVectors)) {
            mb.quantiserChange = rateControl_.changeBeforeMacroblock();
            if (mb.quantiserChange != 0) mb.type += 1;
        }
        types_[index] = static_cast<int16_t>(mb.type);
        switch (static_cast<SparkMacroblockType>(mb.type)) {
            case SparkMacroblockType::kInter:
            case SparkMacroblockType::kInterWithQuantiser:
            case SparkMacroblockType::kInterFourVectors: {
                bool skipped = false;
                const VideoCodecStatus coded = codeInterMacroblock(mb, rateControl_.quantiser(), skipped);
                // Whether a macroblock is skipped is known only after its blocks were quantised.
                // Keeping the change would leave the encoder on a quantiser the decoder was not
                // told about, and all later macroblocks would be rebuilt differently.
                if (skipped) {
                    // A skipped macroblock sends neither a type nor the change.
                    rateControl_.takeBackChange(mb.quantiserChange);
                    types_[index] = static_cast<int16_t>(SparkMacroblockType::kInter);
                }
                return coded;
            }
            case SparkMacroblockType::kIntra:
            case SparkMacroblockType::kIntraWithQuantiser:
                ++intraCount;
                return codeIntraMacroblock(mb, true, rateControl_.quantiser());
            default: return VideoCodecStatus::kBadQuantiser;
        }
    });
    if (status != VideoCodecStatus::kOk || bits_.failed()) return status;
    // In a 176 x 144 picture with 99 macroblocks, 30 intra ones (0.303) trigger the spreading and
    // 29 (0.293) do not.
    if (static_cast<float>(intraCount) / static_cast<float>(macroblockCount) > kSparkRespreadIntraShare) {
        spreader_.spread(refreshCounters_.data(), macroblockCount);
    }
    return VideoCodecStatus::kOk;
}

// Quantises one block and writes its reconstruction into target. The result tells whether any
// coefficient other than the DC is nonzero; the DC does not count, as it is sent in any case.
bool SparkEncoder::codeIntraBlock(const uint8_t* source, int32_t sourceStride, uint8_t* target, int32_t targetStride,
                                  int32_t quantiser, int32_t* levels) {
    int16_t samples[64];
    int32_t coefficients[64];
    samplesOf(source, sourceStride, nullptr, 0, samples);
    forwardDct8x8(samples, coefficients);
    // Divides by 8 with rounding: a coefficient of 800 gives 804 >> 3 = 100, which is also the
    // pixel value of a flat block. The clamp keeps out 0 and 255.
    levels[0] = std::clamp((coefficients[0] + 4) >> 3, kSparkLeastIntraDc, kSparkGreatestIntraDc);
    bool coded = false;
    for (int32_t i = 1; i < 64; ++i) {
        levels[i] = levelOf(*quant_, quantiser, coefficients[i]);
        coded = coded || levels[i] != 0;
    }
    if (!coded) {
        // A DC-only block is its level in every pixel.
        for (int32_t row = 0; row < 8; ++row) std::memset(target + row * targetStride, levels[0], 8);
        return false;
    }
    // Rebuilds from the quantised levels rather than the exact coefficients, since the levels are
    // all the decoder gets. The DC is scaled back by 8 just as it does.
    int16_t reconstructed[64];
    reconstructed[0] = static_cast<int16_t>(8 * levels[0]);
    for (int32_t i = 1; i < 64; ++i) reconstructed[i] = static_cast<int16_t>(dequant_->reconstruct(quantiser, levels[i]));
    inverseDct8x8(reconstructed, target, targetStride);
    return true;
}

// Expects target to hold the prediction already and turns it into the reconstruction in place, so
// the prediction must be written before this call. All 64 coefficients go through the quantiser,
// the DC included, and a nonzero DC alone makes the block coded.
bool SparkEncoder::codeInterBlock(const uint8_t* source, int32_t sourceStride, uint8_t* target, int32_t targetStride,
                                  int32_t quantiser, int32_t* levels) {
    int16_t samples[64];
    int32_t coefficients[64];
    samplesOf(source, sourceStride, target, targetStride, samples);
    forwardDct8x8(samples, coefficients);
    bool coded = false;
    for (int32_t i = 0; i < 64; ++i) {
        levels[i] = levelOf(*quant_, quantiser, coefficients[i]);
        coded = coded || levels[i] != 0;
    }
    // An uncoded block is its prediction.
    if (!coded) return false;
    int16_t reconstructed[64];
    for (int32_t i = 0; i < 64; ++i) reconstructed[i] = static_cast<int16_t>(dequant_->reconstruct(quantiser, levels[i]));
    // The residual stays signed and apart from the pixels, because it has to be added to the
    // prediction before clamping to 0 to 255.
    int16_t residual[64];
    inverseDct8x8(reconstructed, residual, 8);
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t column = 0; column < 8; ++column) {
            uint8_t& pixel = target[row * targetStride + column];
            pixel = static_cast<uint8_t>(std::clamp(pixel + residual[row * 8 + column], 0, 255));
        }
    }
    return true;
}

// Codes the nonzero levels in zigzag order, each with the count of zeros before it. Scan levels 5,
// 0, 0, -2 from position 0 give the events (run 0, level 5) and (run 2, level -2, last). An
// all-zero block writes nothing, not even a last mark, so callers must test its pattern bit first.
void SparkEncoder::writeEvents(const int32_t* levels, int32_t first) {
    int32_t lastPosition = -1;
    // The last nonzero position has to be known beforehand, because the final event carries the
    // flag that ends the block.
    for (int32_t position = first; position < 64; ++position) {
        if (levels[kSparkZigzag[position]] != 0) lastPosition = position;
    }
    int32_t run = 0;
    for (int32_t position = first; position <= lastPosition; ++position) {
        const int32_t level = levels[kSparkZigzag[position]];
        if (level == 0) {
            ++run;
            continue;
        }
        writeCoefficientEvent(bits_, {position == lastPosition, run, level});
        run = 0;
    }
}

// The difference is wrapped, and the decoder wraps again after adding the predictor, which leads
// back to the vector. Both components are checked before either is written.
VideoCodecStatus SparkEncoder::writeVectorDifference(SparkVector vector, SparkVector predictor) {
    const int32_t dx = wrapSparkVector(vector.x - predictor.x);
    const int32_t dy = wrapSparkVector(vector.y - predictor.y);
    if (!sparkMvdCodes().contains(dx) || !sparkMvdCodes().contains(dy)) return VideoCodecStatus::kVectorOutOfRange;
    bits_.writeCode(sparkMvdCodes(), dx);
    bits_.writeCode(sparkMvdCodes(), dy);
    return VideoCodecStatus::kOk;
}

// Source planes have no border, so their stride is the coded width; the reconstruction uses the
// bordered strides. For column 2, row 1, block 3 lies at x = 40, y = 24 in luma and both chroma
// blocks at x = 16, y = 8.
SparkEncoder::BlockPlace SparkEncoder::placeOf(const Macroblock& mb, int32_t block) const {
    if (block < 4) {
        const int32_t x = mb.column * 16 + (block & 1) * 8;
        const int32_t y = mb.row * 16 + (block >> 1) * 8;
        return {mb.source->y + ptrdiff_t{y} * geometry_.codedWidth + x, geometry_.codedWidth,
                mb.target->planes.y + ptrdiff_t{y} * lumaStride_ + x, lumaStride_};
    }
    const int32_t x = mb.column * 8;
    const int32_t y = mb.row * 8;
    const int32_t sourceStride = geometry_.codedWidth / 2;
    const uint8_t* source = block == 4 ? mb.source->u : mb.source->v;
    uint8_t* target = block == 4 ? mb.target->planes.u : mb.target->planes.v;
    return {source + ptrdiff_t{y} * sourceStride + x, sourceStride, target + ptrdiff_t{y} * chromaStride_ + x,
            chromaStride_};
}

// Runs the given intra or inter coder over the six blocks and gathers their pattern bits. The
// levels of all six are kept because the pattern precedes the coefficients in the stream, so
// nothing can be written until the last block is quantised.
int32_t SparkEncoder::codeBlocks(const Macroblock& mb, int32_t quantiser, BlockCoder coder, int32_t (*levels)[64]) {
    int32_t pattern = 0;
    for (int32_t block = 0; block < 6; ++block) {
        const BlockPlace place = placeOf(mb, block);
        if ((this->*coder)(place.source, place.sourceStride, place.target, place.targetStride, quantiser,
                           levels[block])) {
            pattern |= sparkCodedBlockBit(block);
        }
    }
    return pattern;
}

// Writes in the order the decoder reads: in predicted pictures a 0 bit for "not skipped", then the
// type with the chroma pattern, the luma pattern, the quantiser step if there is one, and the
// blocks.
VideoCodecStatus SparkEncoder::codeIntraMacroblock(const Macroblock& mb, bool predictedPicture, int32_t quantiser) {
    int32_t levels[6][64];
    const int32_t pattern = codeBlocks(mb, quantiser, &SparkEncoder::codeIntraBlock, levels);
    const bool withChange = mb.type == static_cast<int32_t>(SparkMacroblockType::kIntraWithQuantiser);
    if (predictedPicture) {
        bits_.writeBits(0, 1);
        // Type 3 with chroma pattern 2 is code 14 here. Intra pictures, having only the intra
        // types, count from 0, so the same macroblock is code 2 there.
        bits_.writeCode(sparkInterMcbpcCodes(), 4 * mb.type + chromaPattern(pattern));
    } else {
        bits_.writeCode(sparkIntraMcbpcCodes(), 4 * (mb.type - 3) + chromaPattern(pattern));
    }
    bits_.writeCode(sparkCbpyCodes(), lumaPattern(pattern));
    if (withChange) {
        // A change that is not one of the four steps cannot be sent and ends the frame with an
        // error.
        const int32_t code = dquantCodeOf(mb.quantiserChange);
        if (code < 0) return VideoCodecStatus::kBadQuantiserChange;
        bits_.writeBits(static_cast<uint32_t>(code), 2);
    }
    // Each block sends its DC, coded or not; the events that may follow start at scan position 1
    // because the DC is already out.
    for (int32_t block = 0; block < 6; ++block) {
        const int32_t dc = levels[block][0];
        bits_.writeBits(dc == kSparkIntraDcMidLevel ? kSparkIntraDcMidCode : static_cast<uint32_t>(dc), 8);
        if ((pattern & sparkCodedBlockBit(block)) != 0) writeEvents(levels[block], 1);
    }
    return VideoCodecStatus::kOk;
}

// Predicts into the reconstruction, codes the residuals against it, and only then decides between
// skipping and sending. All pixels are final before the first bit is written.
VideoCodecStatus SparkEncoder::codeInterMacroblock(const Macroblock& mb, int32_t quantiser, bool& skipped) {
    const bool fourVectors = mb.type == static_cast<int32_t>(SparkMacroblockType::kInterFourVectors);
    // With a single vector, luma is predicted from blocks[], chroma from whole, and blocks[0] is
    // what gets sent. The analysis must therefore have set all four blocks to the whole vector, or
    // the decoder would rebuild something else.
    const SparkMacroblockVectors& analysed = vectors_[size_t(mb.row * geometry_.columns + mb.column)];
    const int32_t x = mb.column * 16;
    const int32_t y = mb.row * 16;
    const ptrdiff_t lumaAt = ptrdiff_t{y} * lumaStride_ + x;
    const ptrdiff_t chromaAt = ptrdiff_t{y / 2} * chromaStride_ + x / 2;

    // The prediction, by the decoder's own kernel, into the reconstruction.
    SparkVector sum;
    // No residual is passed, so the target receives the bare prediction, from which codeInterBlock
    // takes its differences.
    for (int32_t block = 0; block < 4; ++block) {
        const SparkVector v = analysed.blocks[block];
        const ptrdiff_t offset = lumaAt + ptrdiff_t{(block >> 1) * 8} * lumaStride_ + (block & 1) * 8;
        predictSparkBlock(mb.reference->planes.y + offset, mb.target->planes.y + offset, lumaStride_, v.x, v.y, nullptr,
                          0);
        sum.x += v.x;
        sum.y += v.y;
    }
    const SparkVector chroma =
        fourVectors ? SparkVector{sparkChromaFromSum(sum.x), sparkChromaFromSum(sum.y)}
                    : SparkVector{sparkChromaFromLuma(analysed.whole.x), sparkChromaFromLuma(analysed.whole.y)};
    predictSparkBlock(mb.reference->planes.u + chromaAt, mb.target->planes.u + chromaAt, chromaStride_, chroma.x,
                      chroma.y, nullptr, 0);
    predictSparkBlock(mb.reference->planes.v + chromaAt, mb.target->planes.v + chromaAt, chromaStride_, chroma.x,
                      chroma.y, nullptr, 0);

    // The residuals.
    int32_t levels[6][64];
    const int32_t pattern = codeBlocks(mb, quantiser, &SparkEncoder::codeInterBlock, levels);

    // Nothing to send at zero motion: not coded, the reference's macroblock as it is.
    skipped = !fourVectors && pattern == 0 && analysed.whole == SparkVector{};
    // The target already equals what the decoder will copy from the reference. sentVectors_ is
    // left untouched, just as the decoder stores no vector for a skipped macroblock.
    if (skipped) {
        bits_.writeBits(1, 1);
        return VideoCodecStatus::kOk;
    }
    bits_.writeBits(0, 1);
    bits_.writeCode(sparkInterMcbpcCodes(), 4 * mb.type + chromaPattern(pattern));
    // Inter macroblocks send the luma pattern inverted.
    bits_.writeCode(sparkCbpyCodes(), lumaPattern(pattern) ^ 15);
    // Four-vector macroblocks do not get here, as their type has no variant with a change.
    if (mb.type == static_cast<int32_t>(SparkMacroblockType::kInterWithQuantiser)) {
        const int32_t code = dquantCodeOf(mb.quantiserChange);
        if (code < 0) return VideoCodecStatus::kBadQuantiserChange;
        bits_.writeBits(static_cast<uint32_t>(code), 2);
    }
    // Each vector against its predictor from the vectors sent before it.
    SparkVector* sent = sentVectors_.at(mb.column, mb.row);
    // Each vector is stored before the next predictor is taken, in step with the decoder's
    // decodeVectors; a different order would give different predictors.
    for (int32_t block = 0; block < (fourVectors ? 4 : 1); ++block) {
        const SparkVector predictor = sentVectors_.predict(mb.column, mb.row, block);
        sent[block] = analysed.blocks[block];
        const VideoCodecStatus status = writeVectorDifference(sent[block], predictor);
        if (status != VideoCodecStatus::kOk) return status;
    }
    // Neighbours predicted later may look at any of the four entries, so a single vector is
    // entered for each block.
    if (!fourVectors) std::fill_n(sent + 1, 3, sent[0]);
    // Inter events start at position 0: the DC is quantised and sent like any other coefficient.
    for (int32_t block = 0; block < 6; ++block) {
        if ((pattern & sparkCodedBlockBit(block)) != 0) writeEvents(levels[block], 0);
    }
    return VideoCodecStatus::kOk;
}

}  // namespace lumio
