#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/video/VideoCodecStatus.h"
#include "media/video/spark/SparkBitstream.h"
#include "media/video/spark/SparkDeblocking.h"
#include "media/video/spark/SparkMotionAnalysis.h"
#include "media/video/spark/SparkPictureHeader.h"
#include "media/video/spark/SparkPrediction.h"
#include "media/video/spark/SparkRateControl.h"

namespace lumio {

struct SparkQuantTable;
struct SparkDequantTable;

// How the encoder codes its frames.
struct SparkEncoderSettings {
    // Disposable pictures coded between two predicted ones.
    int32_t disposableRun = 0;
    // With the floor on, the bit budget may drop frames and the quantiser never exceeds the floor
    // quality's (0..100).
    bool qualityFloorOn = false;
    int32_t qualityFloor = 0;
    // All vectors zero, no search.
    bool noSearch = false;
    // The deblocking flag written into the picture headers.
    bool deblocking = false;
    // Key frames use a quantiser of their own, else the predicted frames' one.
    bool keyQuantiserOwn = true;
};

// A frame to code: a key frame or not, and either a byte budget (bytesPerFrame above 0) or a quality
// 0..100 (bytesPerFrame 0).
struct SparkFrameRequest {
    bool keyFrame = false;
    int32_t bytesPerFrame = 0;
    int32_t quality = 0;
    float frameRate = 0;
    // Whether the change estimate is wanted.
    bool measureChange = false;
};

// What coding a frame gave, besides its bytes.
struct SparkFrameResult {
    int32_t pictureType = 0;  // a SparkPictureType
    bool dropped = false;     // the budget dropped the frame: no bytes
    int32_t change = -1;      // the change estimate, -1 when none was made
    // The frame's reconstruction, as a decoder shows it before any deblocking.
    SparkPlanes reconstruction;
    int32_t lumaStride = 0;
    int32_t chromaStride = 0;
};

// The source of a frame: 4:2:0 planes of the coded size, luma stride codedWidth, chroma strides
// codedWidth / 2.
struct SparkSourcePicture {
    const uint8_t* y = nullptr;
    const uint8_t* u = nullptr;
    const uint8_t* v = nullptr;
};

// Codes frames as Spark pictures: key frames all intra; predicted and disposable pictures from the
// motion analysis against its own reconstruction of the previous reference, with skipped, inter,
// four-vector and intra macroblocks; the quantiser steered by quality or by a bit budget. Its
// reconstruction is exactly what the decoder makes of the pictures.
class SparkEncoder {
public:
    // Null for a size that is not positive or above kMaxVideoPictureSide, or when memory runs out.
    [[nodiscard]] static std::unique_ptr<SparkEncoder> create(int32_t width, int32_t height);
    ~SparkEncoder();
    SparkEncoder(const SparkEncoder&) = delete;
    SparkEncoder& operator=(const SparkEncoder&) = delete;

    void setSettings(const SparkEncoderSettings& settings);
    [[nodiscard]] const SparkEncoderSettings& settings() const { return settings_; }

    // Codes one frame into output; lengthInOut holds the output's capacity and receives the bytes
    // written (0 for a dropped frame). The first frame is a key frame even when not asked. On failure (kOutOfRoom:
    // the output is too small) lengthInOut is left alone, the bytes must not be sent and the
    // reference is kept.
    [[nodiscard]] VideoCodecStatus encodeFrame(const SparkSourcePicture& source, const SparkFrameRequest& request,
                                               uint8_t* output, uint32_t& lengthInOut, SparkFrameResult& result);

    [[nodiscard]] int32_t width() const { return geometry_.width; }
    [[nodiscard]] int32_t height() const { return geometry_.height; }
    [[nodiscard]] int32_t codedWidth() const { return geometry_.codedWidth; }
    [[nodiscard]] int32_t codedHeight() const { return geometry_.codedHeight; }
    [[nodiscard]] int32_t framesEncoded() const { return framesEncoded_; }
    [[nodiscard]] const SparkRateControl& rateControl() const { return rateControl_; }
    // The type each macroblock of the last predicted frame was coded as (a SparkMacroblockType; kInter
    // for a skipped one).
    [[nodiscard]] const std::vector<int16_t>& macroblockTypes() const { return types_; }

private:
    // A reconstruction buffer: the picture planes with their borders, and the three half-pixel planes
    // of its luma that the search reads.
    struct Buffer {
        std::vector<uint8_t> bytes;
        SparkPlanes planes;
        uint8_t* h = nullptr;
        uint8_t* v = nullptr;
        uint8_t* hv = nullptr;
    };
    // A macroblock's place and the pictures it is coded from and into.
    struct Macroblock {
        int32_t column = 0;
        int32_t row = 0;
        int32_t type = 0;
        int32_t quantiserChange = 0;
        const SparkSourcePicture* source = nullptr;
        const Buffer* reference = nullptr;
        const Buffer* target = nullptr;
    };

    // Where one of a macroblock's six blocks (Y0..Y3, Cb, Cr) lies in the source and the target.
    struct BlockPlace {
        const uint8_t* source;
        int32_t sourceStride;
        uint8_t* target;
        int32_t targetStride;
    };

    SparkEncoder(int32_t width, int32_t height, const SparkQuantTable* quant, const SparkDequantTable* dequant);
    [[nodiscard]] bool allocate();

    [[nodiscard]] VideoCodecStatus encodeKeyFrame(const SparkSourcePicture& source, const SparkFrameRequest& request,
                                                  SparkFrameResult& result);
    [[nodiscard]] VideoCodecStatus encodePredictedFrame(const SparkSourcePicture& source,
                                                        const SparkFrameRequest& request, SparkFrameResult& result);
    void writeHeader(int32_t type, int32_t quantiser);
    // Codes every macroblock in raster order through code(column, row), with the rate control's
    // counts after each and its update after each row, then ends the frame. Stops at the first
    // failure and when the output is full.
    template <typename CodeMacroblock>
    [[nodiscard]] VideoCodecStatus codeMacroblocks(CodeMacroblock&& code);
    void prepareReference(const Buffer& reference);
    [[nodiscard]] VideoCodecStatus codeIntraMacroblock(const Macroblock& mb, bool predictedPicture, int32_t quantiser);
    // Answers kOk and sets skipped when the macroblock was sent as not coded.
    [[nodiscard]] VideoCodecStatus codeInterMacroblock(const Macroblock& mb, int32_t quantiser, bool& skipped);
    // Quantises the block of the source less the prediction already in the target; answers whether
    // any level is not 0 and, when one is, reconstructs the block in the target.
    bool codeInterBlock(const uint8_t* source, int32_t sourceStride, uint8_t* target, int32_t targetStride,
                        int32_t quantiser, int32_t* levels);
    bool codeIntraBlock(const uint8_t* source, int32_t sourceStride, uint8_t* target, int32_t targetStride,
                        int32_t quantiser, int32_t* levels);
    [[nodiscard]] BlockPlace placeOf(const Macroblock& mb, int32_t block) const;
    using BlockCoder = bool (SparkEncoder::*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t, int32_t*);
    // Codes the six blocks with the coder into their levels; answers the coded-block pattern.
    int32_t codeBlocks(const Macroblock& mb, int32_t quantiser, BlockCoder coder, int32_t (*levels)[64]);
    void writeEvents(const int32_t* levels, int32_t first);
    [[nodiscard]] VideoCodecStatus writeVectorDifference(SparkVector vector, SparkVector predictor);

    SparkPictureGeometry geometry_;
    int32_t lumaStride_;
    int32_t chromaStride_;
    int32_t framesEncoded_ = 0;
    int32_t temporalReference_ = -1;
    int32_t current_ = 0;  // the buffer the next frame is reconstructed into; the other is the reference
    int32_t disposableCount_ = 0;
    const SparkQuantTable* quant_;
    const SparkDequantTable* dequant_;
    SparkEncoderSettings settings_;
    SparkRateControl rateControl_;
    SparkRefreshSpreader spreader_;
    SparkBitstream bits_;
    Buffer buffers_[2];
    std::vector<int32_t> refreshCounters_;
    std::vector<int16_t> types_;
    std::vector<SparkMacroblockVectors> vectors_;
    // The vectors as sent, for predicting the next ones as the decoder does.
    SparkVectorField sentVectors_;
};

}  // namespace lumio
