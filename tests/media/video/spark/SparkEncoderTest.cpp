// The encoder on ffmpeg's test source: its pictures decoded by our decoder and by ffmpeg's.

#include <gtest/gtest.h>

#include <cstring>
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

// Every key interval in the table (4, 6 and 12) divides this count, so each case ends on a
// complete run of pictures. An interval of 6 puts key frames at 0 and 6.
constexpr int32_t kEncodedFrames = 12;
// Matches the 10 frames a second of the test source and the 100 ms between FLV tags.
constexpr float kEncodedFrameRate = 10;
// ffmpeg inverts the DCT rows first with its own rounding where both our sides go columns first, so its
// decode drifts a little from ours within each run of predicted pictures.
constexpr double kLeastPsnrAgainstFfmpeg = 50;

// The converted source frames and the encoder fed with them, one frame at a time.
class EncoderRun {
public:
    // Creation can yield no encoder. The constructor then leaves the pointer null and callers
    // learn of it through ready(), since a constructor cannot use the ASSERT macros, which return
    // from the function.
    EncoderRun(int32_t width, int32_t height, const SparkEncoderParameters& parameters)
        : width_(width), height_(height), encoder_(SparkVideoEncoder::create(width, height)) {
        if (encoder_) {
            EXPECT_EQ(encoder_->setParameters(parameters), VideoCodecStatus::kOk);
        }
        // Room for the picture with up to 16 more pixels each way at four bytes a pixel, and 1024
        // bytes on top. 176 x 144 gives 192 * 160 * 4 + 1024 = 123904 bytes, more than the 76032
        // of the raw frame.
        output_.resize(size_t(width + 16) * size_t(height + 16) * 4 + 1024);
    }

    [[nodiscard]] bool ready() const { return encoder_ != nullptr; }
    // Valid only when ready() is true. The reference lives as long as this run.
    [[nodiscard]] SparkVideoEncoder& encoder() { return *encoder_; }

    // Codes one 24-bit top-down frame; the coded bytes, or none on failure.
    VideoCodecStatus encode(const uint8_t* pixels, const SparkFrameRequest& request, CodedPicture& picture,
                            SparkFrameResult& result) {
        // Rows are packed without padding, so a 99 pixel wide frame has a stride of 297 bytes. The
        // cast is there only because the image structure takes a pointer to mutable pixels.
        const VideoImage image{VideoImage::kBgr24, width_, height_, false, width_ * 3, const_cast<uint8_t*>(pixels)};
        // Goes in as the capacity of the buffer and comes back as the coded size on success, so it
        // must be set again for each frame.
        uint32_t length = static_cast<uint32_t>(output_.size());
        const VideoCodecStatus status = encoder_->encode(image, request, output_.data(), length, result);
        picture.type = result.pictureType;
        // A refused frame leaves the capacity in length, and copying that many bytes would pass
        // stale output off as a picture, so a failure yields no bytes. A dropped frame is
        // different: its status is kOk and the empty picture comes from a length of 0.
        picture.bytes.assign(output_.begin(), output_.begin() + (status == VideoCodecStatus::kOk ? length : 0));
        return status;
    }

private:
    int32_t width_;
    int32_t height_;
    std::unique_ptr<SparkVideoEncoder> encoder_;
    // Reused for each frame; encode() copies the coded bytes out, so earlier pictures survive the
    // next call.
    std::vector<uint8_t> output_;
};

// The 4:2:0 planes the encoder codes a 24-bit frame from.
std::vector<uint8_t> convertedSource(const uint8_t* pixels, int32_t width, int32_t height) {
    // The coded size is the visible size rounded up to whole macroblocks of 16: 99 x 67 becomes
    // 112 x 80, while 176 x 144 stays as it is.
    const int32_t cw = (width + 15) & ~15;
    const int32_t ch = (height + 15) & ~15;
    std::vector<uint8_t> planes(size_t(cw) * ch * 3 / 2);
    // The planes lie one after the other, each chroma plane a quarter of the luma. For 112 x 80, Y
    // takes 8960 bytes, U starts at 8960 and V at 11200, which is 8960 * 5 / 4, and the whole is
    // 13440 bytes.
    uint8_t* const out[3] = {planes.data(), planes.data() + cw * ch, planes.data() + cw * ch * 5 / 4};
    const VideoImage image{VideoImage::kBgr24, width, height, false, width * 3, const_cast<uint8_t*>(pixels)};
    EXPECT_EQ(convertBgr24ToYuv(image, cw, ch, out), VideoCodecStatus::kOk);
    return planes;
}

// Looks at the output of convertedSource() with the strides of the rounded size but the visible
// width and height, so the padding takes no part in a comparison. The view holds pointers into
// planes, which must outlive it.
PictureView sourceView(const std::vector<uint8_t>& planes, int32_t width, int32_t height) {
    const int32_t cw = (width + 15) & ~15;
    const int32_t ch = (height + 15) & ~15;
    return {
        {planes.data(), planes.data() + cw * ch, planes.data() + cw * ch * 5 / 4}, {cw, cw / 2, cw / 2}, width, height};
}

// Reads the header through the decoder's own probe, so the checks concern what was written to the
// stream, not what the encoder reports about it.
SparkPictureHeader headerOf(const std::vector<uint8_t>& bytes) {
    SparkPictureHeader header;
    EXPECT_EQ(SparkDecoder::probeHeader(bytes.data(), uint32_t(bytes.size()), header), VideoCodecStatus::kOk);
    return header;
}

// One encoder setting to take through both decoders. With bytesPerFrame at 0 the quality sets the
// quantiser; otherwise the byte budget does. disposableRun is the number of disposable pictures
// before each predicted one.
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

// Sizes that are no multiple of 16 (120 high, 99 x 67) sit beside exact ones, so the padded
// macroblocks at the right and bottom edges are coded too. The PSNR floors rise with the quality,
// from 25 at quality 20 to 50 at quality 100.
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
        const std::vector<uint8_t> frames =
            media::testing::testSourceFrames(folder, c.width, c.height, kEncodedFrames, "bgr24");
        // A failed ffmpeg run gives an empty vector, and the frame pointers below would then run
        // past its end. The 99 x 67 case needs 12 * 19899 = 238788 bytes.
        ASSERT_EQ(frames.size(), size_t(kEncodedFrames) * c.width * c.height * 3) << "ffmpeg failed";
        SparkEncoderParameters parameters;
        parameters.disposableRun = c.disposableRun;
        parameters.noSearch = c.noSearch;
        EncoderRun run(c.width, c.height, parameters);
        ASSERT_TRUE(run.ready());
        // One decoder serves the whole sequence, since predicted pictures build on what it decoded
        // before; pictures must reach it in coding order.
        std::unique_ptr<SparkDecoder> decoder = SparkDecoder::create(c.width, c.height);
        ASSERT_TRUE(decoder);

        std::vector<CodedPicture> pictures;
        // Our decoder's visible samples for all frames, packed like ffmpeg's yuv420p output so
        // that both can be cut at the same frame size.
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
            // With one disposable picture per run and a key every four frames, sinceKey runs 0, 1,
            // 2, 3 and the types are 0, 2, 1, 2. With no disposable pictures the remainder by 1 is
            // 0, so everything after a key is predicted.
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
            // Nothing but equality will do: the encoder predicts from its reconstruction, so a
            // difference of one sample would be carried into the pictures that follow.
            EXPECT_EQ(comparePictures(decodedView, reconstruction).largest, 0) << "frame " << f;
            const std::vector<uint8_t> source = convertedSource(pixels, c.width, c.height);
            // Measured against the converted planes rather than the RGB frame, so the loss of the
            // colour conversion does not count against the encoder.
            EXPECT_GE(comparePictures(reconstruction, sourceView(source, c.width, c.height)).psnr, c.leastPsnr)
                << "frame " << f;
            // Copies row by row to drop the strides. Chroma sizes round up, so a 99 x 67 picture
            // gives 50 x 34 samples for each chroma plane.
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
        // In the 160 x 120 case the second picture is disposable, so 11 frames of 28800 bytes are
        // expected, 316800 in all. A wrong count would pair the wrong frames below.
        ASSERT_EQ(theirs.size(), (kEncodedFrames - unshown) * frameBytes) << "ffmpeg did not decode every picture";
        // f counts our frames and shown counts ffmpeg's. When frame 1 is missing there, shown
        // stays at 1 while f moves on, so our frame 2 is compared with their second one.
        for (int32_t f = 0, shown = 0; f < kEncodedFrames; ++f) {
            if (f == 1 && unshown != 0) continue;
            const PictureDifference difference =
                comparePictures(PictureView::packed(ours.data() + f * frameBytes, c.width, c.height),
                                PictureView::packed(theirs.data() + shown++ * frameBytes, c.width, c.height));
            EXPECT_GE(difference.psnr, kLeastPsnrAgainstFfmpeg) << "frame " << f;
        }
    }
}

// Frames of ffmpeg's test source at 176 x 144, 24-bit top-down.
class SparkEncoderSequence : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 176;
    static constexpr int32_t kHeight = 144;
    static constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 3;

    // Must come before frame(), whose index has to stay below the count loaded here.
    void load(int32_t frames) {
        pixels_ = media::testing::testSourceFrames(folder_, kWidth, kHeight, frames, "bgr24");
        ASSERT_EQ(pixels_.size(), frames * kFrameBytes) << "ffmpeg failed";
    }
    [[nodiscard]] const uint8_t* frame(int32_t index) const { return pixels_.data() + index * kFrameBytes; }

    ScratchFolder folder_;
    std::vector<uint8_t> pixels_;
};

// Callers choose one of two modes: a budget with quality 0, or a budget of 0 with a quality. The
// frame rate is the same for both.
SparkFrameRequest requestFor(bool key, int32_t bytesPerFrame, int32_t quality) {
    SparkFrameRequest request;
    request.keyFrame = key;
    request.bytesPerFrame = bytesPerFrame;
    request.quality = quality;
    request.frameRate = kEncodedFrameRate;
    return request;
}

TEST_F(SparkEncoderSequence, QualityCodesEveryMacroblockAtItsQuantiser) {
    load(4);
    struct Case {
        int32_t quality;
        int32_t quantiser;
    };
    for (const Case c : {Case{0, 31}, Case{70, 10}, Case{100, 1}}) {
        EncoderRun run(kWidth, kHeight, SparkEncoderParameters{});
        for (int32_t f = 0; f < 4; ++f) {
            CodedPicture picture;
            SparkFrameResult result;
            ASSERT_EQ(run.encode(frame(f), requestFor(f == 0, 0, c.quality), picture, result), VideoCodecStatus::kOk);
            EXPECT_EQ(headerOf(picture.bytes).quantiser, c.quantiser) << c.quality;
            if (f == 0) continue;
            // The types describe the picture just coded, so they are read before the next encode.
            // Neither type that carries a quantiser change may appear, which means the header's
            // quantiser holds for the whole picture.
            for (const int16_t type : run.encoder().encoder().macroblockTypes()) {
                EXPECT_NE(type, int16_t(SparkMacroblockType::kInterWithQuantiser)) << c.quality;
                EXPECT_NE(type, int16_t(SparkMacroblockType::kIntraWithQuantiser)) << c.quality;
            }
        }
    }
}

// Over a sequence the bytes follow the budget, and the quantiser moves with it.
TEST_F(SparkEncoderSequence, BudgetsAreKeptOverASequence) {
    constexpr int32_t kSequence = 30;
    load(kSequence);
    // Starts above 31, the coarsest quantiser, so the first budget passes the comparison at the
    // end of the loop.
    double previousQuantiser = 32;
    // Must stay in ascending order: each budget is expected to give a finer average quantiser than
    // the one before.
    for (const int32_t budget : {1000, 2000, 5000}) {
        SCOPED_TRACE(budget);
        EncoderRun run(kWidth, kHeight, SparkEncoderParameters{});
        size_t bytes = 0;
        double quantisers = 0;
        int32_t steps = 0;
        for (int32_t f = 0; f < kSequence; ++f) {
            CodedPicture picture;
            SparkFrameResult result;
            ASSERT_EQ(run.encode(frame(f), requestFor(f % 10 == 0, budget, 0), picture, result), VideoCodecStatus::kOk);
            bytes += picture.bytes.size();
            const int32_t quantiser = headerOf(picture.bytes).quantiser;
            if (f == 0) {
                // The same value is expected for all three budgets, as no earlier picture has
                // given the rate control anything to react to.
                EXPECT_EQ(quantiser, 5) << "the first key frame";
            }
            quantisers += quantiser;
            if (f % 10 == 0) continue;  // key frames keep one quantiser
            for (const int16_t type : run.encoder().encoder().macroblockTypes()) {
                // Adds 1 for each macroblock that changes the quantiser, whether inter or intra.
                steps += type == int16_t(SparkMacroblockType::kInterWithQuantiser) ||
                         type == int16_t(SparkMacroblockType::kIntraWithQuantiser);
            }
        }
        // Judges the average, not single pictures: a budget of 1000 allows 27000 to 33000 bytes
        // over the 30 frames, so a large key frame can be made up for by smaller predicted ones.
        EXPECT_NEAR(double(bytes) / (kSequence * budget), 1.0, 0.1);
        EXPECT_LT(quantisers / kSequence, previousQuantiser);
        EXPECT_GT(steps, 0) << "the quantiser moves within frames";
        previousQuantiser = quantisers / kSequence;
    }
}

// A still picture under a budget: the rate control asks for a finer quantiser, but every inter
// macroblock is skipped (one bit), so none carries the change; only the intra refreshes code it.
TEST(SparkEncoderTest, SkippedMacroblocksCarryNoQuantiserChange) {
    constexpr int32_t kWidth = 176;
    constexpr int32_t kHeight = 144;
    // A uniform grey made in memory, so this test needs no ffmpeg.
    const std::vector<uint8_t> still(size_t(kWidth) * kHeight * 3, 90);
    EncoderRun run(kWidth, kHeight, SparkEncoderParameters{});
    ASSERT_TRUE(run.ready());
    for (int32_t f = 0; f < 3; ++f) {
        CodedPicture picture;
        SparkFrameResult result;
        ASSERT_EQ(run.encode(still.data(), requestFor(f == 0, 2000, 0), picture, result), VideoCodecStatus::kOk);
        if (f == 0) continue;
        for (const int16_t type : run.encoder().encoder().macroblockTypes()) {
            // Only the inter type is ruled out; kIntraWithQuantiser is left unchecked because a
            // refreshed macroblock may carry the change.
            EXPECT_NE(type, int16_t(SparkMacroblockType::kInterWithQuantiser)) << "frame " << f;
        }
    }
}

// With the floor on, an overspent budget drops frames (no bytes, nothing else changes) until one
// frame's bits are back; the pictures sent still decode to the reconstruction.
TEST_F(SparkEncoderSequence, TheQualityFloorLetsTheBudgetDropFrames) {
    load(8);
    SparkEncoderParameters parameters;
    parameters.qualityFloorOn = 1;
    // On the same line as the other qualities, 40 gives 31 - 12 = 19, the coarsest quantiser the
    // pictures sent may use.
    parameters.qualityFloor = 40;
    EncoderRun run(kWidth, kHeight, parameters);
    std::unique_ptr<SparkDecoder> decoder = SparkDecoder::create(kWidth, kHeight);
    int32_t drops = 0;
    int32_t expectedReference = 0;
    for (int32_t f = 0; f < 8; ++f) {
        CodedPicture picture;
        SparkFrameResult result;
        // Taken before the call, because encode() itself changes the balance.
        const int64_t balanceBefore = run.encoder().encoder().rateControl().balance();
        // 150 bytes is far too little for a picture of this size at quantiser 19 or finer, so the
        // balance is soon overspent. A drop still returns kOk and shows only in result.dropped.
        ASSERT_EQ(run.encode(frame(f), requestFor(f == 0, 150, 0), picture, result), VideoCodecStatus::kOk);
        if (result.dropped) {
            ++drops;
            EXPECT_TRUE(picture.bytes.empty());
            // The balance counts bits: a dropped frame gives back its whole budget of 150 * 8 =
            // 1200.
            EXPECT_EQ(run.encoder().encoder().rateControl().balance(), balanceBefore + 1200);
            // The decoder is not called for a dropped frame, just as a player would receive
            // nothing, so its reference stays that of the last picture sent.
            continue;
        }
        EXPECT_LE(headerOf(picture.bytes).quantiser, 19) << "the floor quality's quantiser";
        // Advances only for pictures sent: if frame 0 is sent, 1 and 2 are dropped and 3 is sent,
        // frame 3 carries reference 1.
        EXPECT_EQ(headerOf(picture.bytes).temporalReference, expectedReference++) << "drops do not count";
        SparkPlanes decoded;
        int32_t lumaStride = 0;
        int32_t chromaStride = 0;
        ASSERT_EQ(decoder->decodePicture(picture.bytes.data(), uint32_t(picture.bytes.size()), decoded, lumaStride,
                                         chromaStride),
                  VideoCodecStatus::kOk);
        EXPECT_EQ(comparePictures(
                      PictureView::of(decoded, lumaStride, chromaStride, kWidth, kHeight),
                      PictureView::of(result.reconstruction, result.lumaStride, result.chromaStride, kWidth, kHeight))
                      .largest,
                  0);
    }
    // Without a drop the checks in the branch above would not have run at all.
    EXPECT_GT(drops, 0);
}

// A frame that does not fit is refused and not counted: the next one still predicts from what the
// decoder has.
TEST_F(SparkEncoderSequence, AFrameThatDoesNotFitLeavesTheReference) {
    load(3);
    std::unique_ptr<SparkEncoder> encoder = SparkEncoder::create(kWidth, kHeight);
    ASSERT_TRUE(encoder);
    std::unique_ptr<SparkDecoder> decoder = SparkDecoder::create(kWidth, kHeight);
    std::vector<uint8_t> source[3];
    for (int32_t f = 0; f < 3; ++f) source[f] = convertedSource(frame(f), kWidth, kHeight);
    // 176 x 144 is already whole macroblocks, so the converted planes have no padding and the
    // offsets follow from the visible size: U at 25344 and V at 31680.
    auto picture = [&](int32_t f) {
        const uint8_t* y = source[f].data();
        return SparkSourcePicture{y, y + kWidth * kHeight, y + kWidth * kHeight * 5 / 4};
    };
    std::vector<uint8_t> output(100000);
    SparkFrameResult result;
    // Too small even for the start of a picture. The refusal has to leave length at the capacity
    // it was given.
    for (const uint32_t capacity : {0u, 3u}) {
        uint32_t length = capacity;
        EXPECT_EQ(encoder->encodeFrame(picture(0), requestFor(true, 0, 60), output.data(), length, result),
                  VideoCodecStatus::kOutOfRoom);
        EXPECT_EQ(length, capacity);
    }
    // Not yet coded: the first picture is a key frame even when asked for a predicted one.
    uint32_t length = uint32_t(output.size());
    // Shows that the two refusals above did not count as a first picture: had they done so, this
    // request would have given a predicted one.
    ASSERT_EQ(encoder->encodeFrame(picture(0), requestFor(false, 0, 60), output.data(), length, result),
              VideoCodecStatus::kOk);
    EXPECT_EQ(result.pictureType, 0);
    SparkPlanes decoded;
    int32_t lumaStride = 0;
    int32_t chromaStride = 0;
    ASSERT_EQ(decoder->decodePicture(output.data(), length, decoded, lumaStride, chromaStride), VideoCodecStatus::kOk);
    // 40 bytes cannot hold the predicted picture of frame 1, so this refusal comes with a
    // reference already in place.
    length = 40;
    EXPECT_EQ(encoder->encodeFrame(picture(1), requestFor(false, 0, 60), output.data(), length, result),
              VideoCodecStatus::kOutOfRoom);
    EXPECT_EQ(encoder->framesEncoded(), 1);
    length = uint32_t(output.size());
    // The decoder has seen only frame 0. If the refused frame 1 had replaced the encoder's
    // reference, this picture would be predicted from something the decoder lacks and the
    // comparison below would find a difference.
    ASSERT_EQ(encoder->encodeFrame(picture(2), requestFor(false, 0, 60), output.data(), length, result),
              VideoCodecStatus::kOk);
    ASSERT_EQ(decoder->decodePicture(output.data(), length, decoded, lumaStride, chromaStride), VideoCodecStatus::kOk);
    EXPECT_EQ(
        comparePictures(PictureView::of(decoded, lumaStride, chromaStride, kWidth, kHeight),
                        PictureView::of(result.reconstruction, result.lumaStride, result.chromaStride, kWidth, kHeight))
            .largest,
        0);
}

TEST_F(SparkEncoderSequence, ParametersAndImagesAreChecked) {
    load(1);
    std::unique_ptr<SparkVideoEncoder> encoder = SparkVideoEncoder::create(kWidth, kHeight);
    ASSERT_TRUE(encoder);
    SparkEncoderParameters parameters;
    parameters.disposableRun = 3;
    // Any non-zero switch is meant to count as on: 7 goes in and 1 is read back below.
    parameters.qualityFloorOn = 7;
    parameters.qualityFloor = 55;
    parameters.noSearch = 1;
    parameters.deblocking = 1;
    parameters.keyQuantiserOwn = 0;
    ASSERT_EQ(encoder->setParameters(parameters), VideoCodecStatus::kOk);
    SparkEncoderParameters read;
    ASSERT_EQ(encoder->getParameters(read), VideoCodecStatus::kOk);
    EXPECT_EQ(read.disposableRun, 3);
    EXPECT_EQ(read.qualityFloorOn, 1);
    EXPECT_EQ(read.qualityFloor, 55);
    EXPECT_EQ(read.noSearch, 1);
    EXPECT_EQ(read.deblocking, 1);
    EXPECT_EQ(read.keyQuantiserOwn, 0);
    // The size must match exactly: one byte less and one byte more are both refused, for reading
    // as well as for setting. The record set above stays in force.
    for (const int32_t size : {0, 47, 49}) {
        SparkEncoderParameters wrong;
        wrong.size = size;
        EXPECT_EQ(encoder->setParameters(wrong), VideoCodecStatus::kBadParameterRecord) << size;
        EXPECT_EQ(encoder->getParameters(wrong), VideoCodecStatus::kBadParameterRecord) << size;
    }

    std::vector<uint8_t> output(100000);
    struct Case {
        int32_t format;
        int32_t width;
        VideoCodecStatus status;
    };
    // The refused images come first and the good one last, on the same encoder, so it also shows
    // that a refusal does not stop later frames.
    for (const Case c : {Case{1, kWidth, VideoCodecStatus::kImageFormatRefused},
                         Case{4, kWidth, VideoCodecStatus::kImageFormatRefused},
                         Case{VideoImage::kBgr24, kWidth - 2, VideoCodecStatus::kSizeChanged},
                         Case{VideoImage::kBgr24, kWidth, VideoCodecStatus::kOk}}) {
        const VideoImage image{c.format, c.width, kHeight, false, kWidth * 3, const_cast<uint8_t*>(frame(0))};
        uint32_t length = uint32_t(output.size());
        SparkFrameResult result;
        EXPECT_EQ(encoder->encode(image, requestFor(true, 0, 50), output.data(), length, result), c.status) << c.format;
        if (c.status == VideoCodecStatus::kOk) {
            // The flag comes from the first record set in this test. Only here does length hold a
            // coded size, so the header is read for the accepted image alone.
            EXPECT_TRUE(headerOf({output.begin(), output.begin() + length}).deblocking);
        }
    }
}

// The estimate is 100 for a frame equal to the reference and falls the further the picture moved.
TEST_F(SparkEncoderSequence, TheChangeEstimateFallsWithMotion) {
    load(1);
    // One above the highest estimate, so the first shift passes the strict comparison.
    int32_t previous = 101;
    for (const int32_t shift : {0, 1, 3, 8}) {
        // A new encoder for each shift, so that every first frame really is the first and no
        // estimate depends on the shift before.
        EncoderRun run(kWidth, kHeight, SparkEncoderParameters{});
        std::vector<uint8_t> moved(kFrameBytes);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                // Moves the picture right by shift pixels and repeats the first column at the left
                // edge: with a shift of 3, columns 0 to 3 all take source column 0. The 3s are the
                // bytes of a pixel.
                std::memcpy(&moved[(size_t(y) * kWidth + x) * 3],
                            frame(0) + (size_t(y) * kWidth + std::max(x - shift, 0)) * 3, 3);
            }
        }
        CodedPicture picture;
        SparkFrameResult result;
        // Quality 100 means quantiser 1, so the reference lies close to the source and the
        // estimate reflects the motion rather than coding loss.
        SparkFrameRequest key = requestFor(true, 0, 100);
        key.measureChange = true;
        ASSERT_EQ(run.encode(frame(0), key, picture, result), VideoCodecStatus::kOk);
        EXPECT_EQ(result.change, -1) << "no estimate before the first frame";
        SparkFrameRequest next = requestFor(false, 0, 100);
        next.measureChange = true;
        ASSERT_EQ(run.encode(moved.data(), next, picture, result), VideoCodecStatus::kOk);
        // Against the finest reconstruction of the same picture almost nothing changed.
        if (shift == 0) {
            // Not exactly 100, since even the finest quantiser leaves small differences between
            // the reconstruction and the source.
            EXPECT_GE(result.change, 98);
        }
        EXPECT_LT(result.change, previous) << shift;
        previous = result.change;
        // Before a key frame the estimate is made against the buffer the key frame overwrites.
        ASSERT_EQ(run.encode(frame(0), key, picture, result), VideoCodecStatus::kOk);
        // Only the range is checked; the lower bound also rules out the -1 that stands for no
        // estimate.
        EXPECT_GE(result.change, 0);
        EXPECT_LE(result.change, 100);
    }
}

}  // namespace
}  // namespace lumio
