// The encoder on ffmpeg's test source: its pictures decoded by our decoder and by ffmpeg's.

#include <gtest/gtest.h>

#include <numeric>

#include "media/video/RgbToYuv.h"
#include "media/video/spark/SparkBitstream.h"
#include "media/video/spark/SparkCodeTables.h"
#include "media/video/spark/SparkDecoder.h"
#include "media/video/spark/SparkPictureHeader.h"
#include "media/video/spark/SparkVideoEncoder.h"
#include "tests/media/video/spark/SparkEncodedStreams.h"

namespace lumio {
namespace {

using media::testing::CodedPicture;
using media::testing::comparePictures;
using media::testing::PictureDifference;
using media::testing::PictureView;
using media::testing::ScratchFolder;

constexpr int32_t kEncodedFrames = 12;
constexpr float kEncodedFrameRate = 10;
// ffmpeg inverts the DCT rows first with its own rounding where both our sides go columns first, so its
// decode drifts a little from ours within each run of predicted pictures.
constexpr double kLeastPsnrAgainstFfmpeg = 50;

// The converted source frames and the encoder fed with them, one frame at a time.
class EncoderRun {
public:
    EncoderRun(int32_t width, int32_t height, const SparkEncoderParameters& parameters)
        : width_(width), height_(height), encoder_(SparkVideoEncoder::create(width, height)) {
        if (encoder_) {
            EXPECT_EQ(encoder_->setParameters(parameters), VideoCodecStatus::kOk);
        }
        output_.resize(size_t(width + 16) * size_t(height + 16) * 4 + 1024);
    }

    [[nodiscard]] bool ready() const { return encoder_ != nullptr; }
    [[nodiscard]] SparkVideoEncoder& encoder() { return *encoder_; }

    // Codes one 24-bit top-down frame; the coded bytes, or none on failure.
    VideoCodecStatus encode(const uint8_t* pixels, const SparkFrameRequest& request, CodedPicture& picture,
                            SparkFrameResult& result) {
        const VideoImage image{VideoImage::kBgr24, width_, height_, false, width_ * 3, const_cast<uint8_t*>(pixels)};
        uint32_t length = static_cast<uint32_t>(output_.size());
        const VideoCodecStatus status = encoder_->encode(image, request, output_.data(), length, result);
        picture.type = result.pictureType;
        picture.bytes.assign(output_.begin(), output_.begin() + (status == VideoCodecStatus::kOk ? length : 0));
        return status;
    }

private:
    int32_t width_;
    int32_t height_;
    std::unique_ptr<SparkVideoEncoder> encoder_;
    std::vector<uint8_t> output_;
};

// The 4:2:0 planes the encoder codes a 24-bit frame from.
std::vector<uint8_t> convertedSource(const uint8_t* pixels, int32_t width, int32_t height) {
    const int32_t cw = (width + 15) & ~15;
    const int32_t ch = (height + 15) & ~15;
    std::vector<uint8_t> planes(size_t(cw) * ch * 3 / 2);
    uint8_t* const out[3] = {planes.data(), planes.data() + cw * ch, planes.data() + cw * ch * 5 / 4};
    const VideoImage image{VideoImage::kBgr24, width, height, false, width * 3, const_cast<uint8_t*>(pixels)};
    EXPECT_EQ(convertBgr24ToYuv(image, cw, ch, out), VideoCodecStatus::kOk);
    return planes;
}

PictureView sourceView(const std::vector<uint8_t>& planes, int32_t width, int32_t height) {
    const int32_t cw = (width + 15) & ~15;
    const int32_t ch = (height + 15) & ~15;
    return {{planes.data(), planes.data() + cw * ch, planes.data() + cw * ch * 5 / 4}, {cw, cw / 2, cw / 2}, width, height};
}

SparkPictureHeader headerOf(const std::vector<uint8_t>& bytes) {
    SparkPictureHeader header;
    EXPECT_EQ(SparkDecoder::probeHeader(bytes.data(), uint32_t(bytes.size()), header), VideoCodecStatus::kOk);
    return header;
}

struct RoundTripCase {
    int32_t width;
    int32_t height;
    int32_t bytesPerFrame;
    int32_t quality;
    int32_t keyInterval;
    int32_t disposableRun;
    bool noSearch;
    double leastPsnr;  // of the reconstruction against the source
    const char* what;
};

const RoundTripCase kRoundTrips[] = {
    {176, 144, 0, 70, 6, 0, false, 31, "searched vectors, quality 70"},
    {176, 144, 0, 100, 12, 0, false, 50, "finest quantiser"},
    {160, 120, 0, 20, 4, 1, false, 25, "coarse, disposable pictures between predicted ones"},
    {320, 240, 0, 80, 12, 1, true, 37, "no search, as the camera codes"},
    {208, 120, 2500, 0, 6, 0, false, 32, "bit budget"},
    {99, 67, 0, 60, 6, 0, false, 27, "odd size"},
};

// Every picture decodes in our decoder to exactly the encoder's reconstruction, ffmpeg's decoder
// decodes every picture close to ours, and the reconstruction keeps the quality's fidelity.
TEST(SparkEncoderTest, PicturesDecodeToTheReconstructionInBothDecoders) {
    for (const RoundTripCase& c : kRoundTrips) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::vector<uint8_t> frames = media::testing::testSourceFrames(folder, c.width, c.height, kEncodedFrames, "bgr24");
        ASSERT_EQ(frames.size(), size_t(kEncodedFrames) * c.width * c.height * 3) << "ffmpeg failed";
        SparkEncoderParameters parameters;
        parameters.disposableRun = c.disposableRun;
        parameters.noSearch = c.noSearch;
        EncoderRun run(c.width, c.height, parameters);
        ASSERT_TRUE(run.ready());
        std::unique_ptr<SparkDecoder> decoder = SparkDecoder::create(c.width, c.height);
        ASSERT_TRUE(decoder);

        std::vector<CodedPicture> pictures;
        std::vector<uint8_t> ours;
        int32_t sinceKey = 0;
        for (int32_t f = 0; f < kEncodedFrames; ++f) {
            const uint8_t* pixels = frames.data() + size_t(f) * c.width * c.height * 3;
            SparkFrameRequest request;
            request.keyFrame = f % c.keyInterval == 0;
            request.bytesPerFrame = c.bytesPerFrame;
            request.quality = c.quality;
            request.frameRate = kEncodedFrameRate;
            CodedPicture picture;
            SparkFrameResult result;
            ASSERT_EQ(run.encode(pixels, request, picture, result), VideoCodecStatus::kOk) << "frame " << f;
            ASSERT_FALSE(picture.bytes.empty());
            // Key frames where asked; then the disposable cadence between predicted pictures.
            sinceKey = request.keyFrame ? 0 : sinceKey + 1;
            const int32_t expectedType = sinceKey == 0 ? 0 : (sinceKey % (c.disposableRun + 1) != 0 ? 2 : 1);
            EXPECT_EQ(picture.type, expectedType) << "frame " << f;
            EXPECT_EQ(headerOf(picture.bytes).type, picture.type);

            SparkPlanes decoded;
            int32_t lumaStride = 0;
            int32_t chromaStride = 0;
            ASSERT_EQ(decoder->decodePicture(picture.bytes.data(), uint32_t(picture.bytes.size()), decoded, lumaStride,
                                             chromaStride),
                      VideoCodecStatus::kOk)
                << "frame " << f;
            const PictureView decodedView = PictureView::of(decoded, lumaStride, chromaStride, c.width, c.height);
            const PictureView reconstruction =
                PictureView::of(result.reconstruction, result.lumaStride, result.chromaStride, c.width, c.height);
            EXPECT_EQ(comparePictures(decodedView, reconstruction).largest, 0) << "frame " << f;
            const std::vector<uint8_t> source = convertedSource(pixels, c.width, c.height);
            EXPECT_GE(comparePictures(reconstruction, sourceView(source, c.width, c.height)).psnr, c.leastPsnr)
                << "frame " << f;
            for (int32_t plane = 0; plane < 3; ++plane) {
                const int32_t w = plane == 0 ? c.width : (c.width + 1) / 2;
                const int32_t h = plane == 0 ? c.height : (c.height + 1) / 2;
                for (int32_t y = 0; y < h; ++y) {
                    const uint8_t* row = decodedView.planes[plane] + y * decodedView.strides[plane];
                    ours.insert(ours.end(), row, row + w);
                }
            }
            pictures.push_back(std::move(picture));
        }

        media::testing::writeSparkFlv(folder, "coded.flv", pictures);
        const std::vector<uint8_t> theirs = media::testing::ffmpegDecode(folder, "coded.flv");
        // ffmpeg shows no disposable picture before it has a reference from before the stream's first
        // key frame, so a disposable second picture is missing from its decode.
        const size_t frameBytes = PictureView::packedBytes(c.width, c.height);
        const int32_t unshown = pictures[1].type == 2 ? 1 : 0;
        ASSERT_EQ(theirs.size(), (kEncodedFrames - unshown) * frameBytes) << "ffmpeg did not decode every picture";
        for (int32_t f = 0, shown = 0; f < kEncodedFrames; ++f) {
            if (f == 1 && unshown != 0) continue;
            const PictureDifference difference =
                comparePictures(PictureView::packed(ours.data() + f * frameBytes, c.width, c.height),
                                PictureView::packed(theirs.data() + shown++ * frameBytes, c.width, c.height));
            EXPECT_GE(difference.psnr, kLeastPsnrAgainstFfmpeg) << "frame " << f;
        }
    }
}

}  // namespace
}  // namespace lumio
