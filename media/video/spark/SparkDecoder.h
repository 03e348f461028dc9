#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/video/VideoCodecStatus.h"
#include "media/video/VideoPictureLimits.h"
#include "media/video/spark/SparkBitstream.h"
#include "media/video/spark/SparkDeblocking.h"
#include "media/video/spark/SparkPictureHeader.h"
#include "media/video/spark/SparkPrediction.h"

namespace lumio {

struct SparkDecodingTrees;
struct SparkDequantTable;

// Turns one picture of the stream (a video message's payload after its one-byte header) into a 4:2:0
// picture: intra, predicted and disposable predicted pictures, half-pixel motion compensation, and the
// deblocking filter on the delivered picture (never on the reference). Made for one picture size; a
// picture of another size is refused with kSizeChanged and the caller makes a new decoder.
class SparkDecoder {
public:
    // When the deblocking filter runs.
    enum class PostFilterMode : int32_t {
        kAsPictureAsks = 0,  // when the picture header's flag is set
        kAlways = 2,
        // any other value: never
    };

    // Null for a size that is not positive or above kMaxVideoPictureSide, or when memory runs out.
    [[nodiscard]] static std::unique_ptr<SparkDecoder> create(int32_t width, int32_t height);
    ~SparkDecoder();
    SparkDecoder(const SparkDecoder&) = delete;
    SparkDecoder& operator=(const SparkDecoder&) = delete;

    // Decodes one picture. On success the planes of the delivered picture (valid until the next
    // decode) and their strides; on failure the reference and the last delivered picture are intact
    // and nothing is delivered.
    [[nodiscard]] VideoCodecStatus decodePicture(const uint8_t* payload, uint32_t length, SparkPlanes& planes,
                                                 int32_t& lumaStride, int32_t& chromaStride);
    // Reads a picture's header only.
    [[nodiscard]] static VideoCodecStatus probeHeader(const uint8_t* payload, uint32_t length,
                                                      SparkPictureHeader& header);

    void setPostFilterMode(int32_t mode) { postFilterMode_ = mode; }
    [[nodiscard]] int32_t width() const { return geometry_.width; }
    [[nodiscard]] int32_t height() const { return geometry_.height; }

private:
    struct Buffer {
        std::vector<uint8_t> bytes;
        SparkPlanes planes;
    };
    // Where the macroblock being decoded is, and the picture it goes into and predicts from.
    struct Macroblock {
        int32_t column = 0;
        int32_t row = 0;
        const SparkPlanes* picture = nullptr;
        const SparkPlanes* reference = nullptr;
    };

    SparkDecoder(int32_t width, int32_t height, const SparkDecodingTrees* trees, const SparkDequantTable* dequant);
    [[nodiscard]] bool allocateBuffers();

    [[nodiscard]] VideoCodecStatus decodeIntraPicture(int32_t quantiser);
    [[nodiscard]] VideoCodecStatus decodePredictedPicture(int32_t quantiser);
    void decodeIntraBlocks(const Macroblock& mb, int32_t codedBlocks, int32_t quantiser);
    void decodeInterMacroblock(const Macroblock& mb, int32_t type, int32_t codedBlocks,
                               int32_t quantiser);
    void decodeVectors(const Macroblock& mb, bool fourVectors);
    // Reads a block's coefficient events from scan position `first` into coefficients (cleared by
    // the caller); the last scan position written, or -1 when an event ran past the block's end.
    int32_t readCoefficients(int32_t first, int32_t quantiser, int16_t* coefficients);
    void extendBorders(const SparkPlanes& planes);
    [[nodiscard]] SparkPlanes planesAt(const SparkPlanes& planes, const Macroblock& mb) const;

    SparkPictureGeometry geometry_;
    int32_t lumaStride_;
    int32_t chromaStride_;
    int32_t postFilterMode_ = 0;
    int32_t version_ = 0;
    const SparkDecodingTrees* trees_;
    const SparkDequantTable* dequant_;
    SparkBitstream bits_;
    // Three buffers, so that a picture decodes into one that is neither the reference nor the
    // delivered picture: a failed picture leaves both intact.
    Buffer buffers_[3];
    int32_t reference_ = 0;   // the picture predicted pictures predict from
    int32_t delivered_ = -1;  // the picture last delivered, -1 before the first
    int32_t target_ = 1;      // the picture being decoded
    std::vector<int32_t> quantisers_;
    SparkVectorField vectors_;
    int16_t residual_[384] = {};
};

}  // namespace lumio
