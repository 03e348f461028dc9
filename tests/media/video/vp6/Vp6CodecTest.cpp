// The codec entry points of the VP6 decoder and its handling of damaged streams.

#include <gtest/gtest.h>

#include <cstring>

#include "tests/media/video/vp6/Vp6Streams.h"

namespace lumio {
namespace {

using namespace media::testing;

// Builds small VP6 streams in memory and drives them through the codec's entry points, checking
// status codes, sizes, plane pointers and pixels. A content maker supplies macroblocks, the frame
// builders collect them into a frame, and a stream writer turns that frame into bytes. Decoded
// then probes key frames, decodes, and finishes at a display size, which publishes the planes on
// the instance. Frames of one stream go through the same writer and decoder in the same order.
// Pixel tests compare packed pictures with each other, so no expected images are stored.
Vp6TestFrame codecKeyFrame(Vp6ContentMaker& maker, int32_t rows, int32_t cols) {
    Vp6TestFrame frame;
    frame.rows = rows;
    frame.cols = cols;
    for (int32_t i = 0; i < rows * cols; ++i) frame.macroblocks.push_back(maker.macroblock(Vp6Mode::Intra, 20, 30));
    return frame;
}

// All macroblocks get the same mode; a test that needs an exception edits the returned frame
// before it is written. An inter frame meant to decode takes the rows and columns of the key frame
// before it, because feed reads a size from key frames alone.
Vp6TestFrame codecInterFrame(Vp6ContentMaker& maker, int32_t rows, int32_t cols, Vp6Mode mode) {
    Vp6TestFrame frame;
    frame.key = false;
    frame.rows = rows;
    frame.cols = cols;
    for (int32_t i = 0; i < rows * cols; ++i) frame.macroblocks.push_back(maker.macroblock(mode, 10, 20));
    return frame;
}

// One decoder with the size found by its last accepted key frame probe. Width and height start at
// 0 and hold the coded size, not the size later asked of finish.
struct Decoded {
    std::unique_ptr<VideoCodecInstance> instance = Vp6Codec::create();
    int32_t width = 0;
    int32_t height = 0;

    // A clear top bit in the first byte marks a key frame, so the frame must hold at least one
    // byte. The probe has to come before decode because it sets the picture size; if it refuses,
    // decode is not called. Inter frames skip it and leave width and height as they were.
    VideoCodecStatus feed(const std::vector<uint8_t>& frame) {
        if ((frame[0] & 0x80) == 0) {
            const VideoCodecStatus probed = Vp6Codec::probeHeader(*instance, frame.data(), uint32_t(frame.size()), width, height);
            if (probed != VideoCodecStatus::kOk) return probed;
        }
        return Vp6Codec::decode(*instance, frame.data(), uint32_t(frame.size()));
    }
    // Passes neither an image nor a row callback, so the results are read from the instance's
    // planes, strides and size.
    VideoCodecStatus finish(int32_t w, int32_t h) { return Vp6Codec::finishFrame(*instance, nullptr, w, h, nullptr, nullptr); }
};

TEST(Vp6Codec, DeliversTheCodedPictureCroppedToTheAskedSize) {
    Vp6ContentMaker maker(1);
    Vp6StreamWriter writer;
    Decoded d;
    // 15 rows of 20 macroblocks, 16 pixels each way, give the coded size 320 x 240 expected below.
    ASSERT_EQ(d.feed(writer.write(codecKeyFrame(maker, 15, 20))), VideoCodecStatus::kOk);
    EXPECT_EQ(d.width, 320);
    EXPECT_EQ(d.height, 240);
    ASSERT_EQ(d.finish(318, 237), VideoCodecStatus::kOk);
    EXPECT_EQ(d.instance->width, 318);
    EXPECT_EQ(d.instance->height, 237);
    // Cropping changes the reported width and height but not the memory layout: the strides stay
    // wider than the coded 320 luma and 160 chroma samples, so rows must be stepped by stride.
    EXPECT_EQ(d.instance->yStride, 416);
    EXPECT_EQ(d.instance->chromaStride, 208);
    // 336 is wider than the coded 320. The refusal clears the plane pointers, yet the decoded
    // picture is kept: the finish further down succeeds without another decode.
    EXPECT_EQ(d.finish(336, 240), VideoCodecStatus::kDecodeFailed);
    EXPECT_EQ(d.instance->planes[VideoCodecInstance::kY], nullptr);

    // The rows go to the callback with the coded height, and the picture converts to ARGB.
    struct Rows {
        int32_t count = 0;
        const uint8_t* y = nullptr;
    } rows;
    // The lambda captures nothing, so what it sees goes back through sink, which is the Rows
    // object given to finishFrame.
    auto callback = [](void* sink, int32_t, int32_t count, const uint8_t* y, const uint8_t*, const uint8_t*,
                       const uint8_t*, int32_t, int32_t) {
        static_cast<Rows*>(sink)->count = count;
        static_cast<Rows*>(sink)->y = y;
    };
    std::vector<uint32_t> pixels(318 * 237);
    const VideoImage image{VideoImage::kArgb32, 318, 237, false, 318 * 4, reinterpret_cast<uint8_t*>(pixels.data())};
    ASSERT_EQ(Vp6Codec::finishFrame(*d.instance, &image, 318, 237, &rows, callback), VideoCodecStatus::kOk);
    // The callback gets all 240 coded rows although 237 were asked for; a receiver must not take
    // the count for the display height.
    EXPECT_EQ(rows.count, 240);
    // The row pointer is the plane itself, not a copy.
    EXPECT_EQ(rows.y, d.instance->planes[VideoCodecInstance::kY]);
    EXPECT_EQ(pixels[0] >> 24, 0xFFu);
    // The 24-bit format needs 954 bytes a row and would fit in the same buffer, so the refusal is
    // about the format and not about space.
    const VideoImage wrong{VideoImage::kBgr24, 318, 237, false, 318 * 3, reinterpret_cast<uint8_t*>(pixels.data())};
    EXPECT_EQ(Vp6Codec::finishFrame(*d.instance, &wrong, 318, 237, nullptr, nullptr), VideoCodecStatus::kConversionFailed);
}

TEST(Vp6Codec, FailedDecodeFailsTheNextFinishUntilADecodeSucceeds) {
    Vp6ContentMaker maker(2);
    Vp6StreamWriter writer;
    Decoded d;
    const std::vector<uint8_t> key = writer.write(codecKeyFrame(maker, 2, 2));
    ASSERT_EQ(d.feed(key), VideoCodecStatus::kOk);
    ASSERT_EQ(d.finish(32, 32), VideoCodecStatus::kOk);
    std::vector<uint8_t> bad = key;
    bad[1] = 9 << 3;  // version 9
    // Decode is called without the probe, so that the refusal comes from decode itself.
    EXPECT_EQ(Vp6Codec::decode(*d.instance, bad.data(), uint32_t(bad.size())), VideoCodecStatus::kDecodeFailed);
    EXPECT_EQ(d.finish(32, 32), VideoCodecStatus::kDecodeFailed);
    // The picture delivered earlier is withdrawn too: a failed finish must not leave the old plane
    // pointer in place.
    EXPECT_EQ(d.instance->planes[VideoCodecInstance::kY], nullptr);
    int32_t w = 0;
    int32_t h = 0;
    EXPECT_EQ(Vp6Codec::probeHeader(*d.instance, bad.data(), uint32_t(bad.size()), w, h), VideoCodecStatus::kHeaderRejected);
    // An inter frame is enough to recover. The damaged bytes were a copy made outside the writer,
    // so the stream still continues from the intact key frame.
    ASSERT_EQ(d.feed(writer.write(codecInterFrame(maker, 2, 2, Vp6Mode::InterNoVector))), VideoCodecStatus::kOk);
    EXPECT_EQ(d.finish(32, 32), VideoCodecStatus::kOk);
    // An inter frame probed on a fresh decoder is refused.
    Decoded fresh;
    const std::vector<uint8_t> inter = writer.write(codecInterFrame(maker, 2, 2, Vp6Mode::InterNoVector));
    EXPECT_EQ(Vp6Codec::probeHeader(*fresh.instance, inter.data(), uint32_t(inter.size()), w, h),
              VideoCodecStatus::kHeaderRejected);
}

TEST(Vp6Codec, AlphaSourceOfAnotherSizeIsRefused) {
    Vp6ContentMaker maker(3);
    Vp6StreamWriter colourWriter;
    Vp6StreamWriter alphaWriter;
    Decoded colour;
    Decoded alpha;
    ASSERT_EQ(colour.feed(colourWriter.write(codecKeyFrame(maker, 2, 2))), VideoCodecStatus::kOk);
    ASSERT_EQ(colour.finish(32, 32), VideoCodecStatus::kOk);
    // Two rows of three macroblocks make 48 x 32 against the 32 x 32 of the colour picture.
    ASSERT_EQ(alpha.feed(alphaWriter.write(codecKeyFrame(maker, 2, 3))), VideoCodecStatus::kOk);
    ASSERT_EQ(alpha.finish(48, 32), VideoCodecStatus::kOk);
    EXPECT_EQ(Vp6Codec::setAlphaSource(*colour.instance, alpha.instance.get()), VideoCodecStatus::kAlphaSizeMismatch);
    EXPECT_EQ(colour.instance->planes[VideoCodecInstance::kA], nullptr);
    EXPECT_EQ(colour.instance->alphaStride, 0);

    Decoded same;
    // The writer is already one frame into its stream, but a new decoder can join here because
    // this is a key frame.
    ASSERT_EQ(same.feed(alphaWriter.write(codecKeyFrame(maker, 2, 2))), VideoCodecStatus::kOk);
    ASSERT_EQ(same.finish(32, 32), VideoCodecStatus::kOk);
    ASSERT_EQ(Vp6Codec::setAlphaSource(*colour.instance, same.instance.get()), VideoCodecStatus::kOk);
    // The alpha plane is the source's luma plane, shared by pointer, so the source instance must
    // live for as long as it is attached.
    EXPECT_EQ(colour.instance->planes[VideoCodecInstance::kA], same.instance->planes[VideoCodecInstance::kY]);
    // The alpha size is remembered: finishing at another size is refused.
    EXPECT_EQ(colour.finish(16, 16), VideoCodecStatus::kAlphaSizeMismatch);
    // A null source detaches the alpha and clears the plane.
    EXPECT_EQ(Vp6Codec::setAlphaSource(*colour.instance, nullptr), VideoCodecStatus::kOk);
    EXPECT_EQ(colour.instance->planes[VideoCodecInstance::kA], nullptr);

    // Shown at the same size but coded at other sizes: the rows handed out would run past the alpha plane.
    Decoded tall;
    Decoded flat;
    ASSERT_EQ(tall.feed(colourWriter.write(codecKeyFrame(maker, 15, 20))), VideoCodecStatus::kOk);
    ASSERT_EQ(flat.feed(alphaWriter.write(codecKeyFrame(maker, 5, 20))), VideoCodecStatus::kOk);
    ASSERT_EQ(flat.finish(320, 80), VideoCodecStatus::kOk);
    // Attaching succeeds because tall has not been finished and has no shown size to compare yet;
    // the check falls to the finish below, where 240 coded rows meet an alpha plane of 80.
    ASSERT_EQ(Vp6Codec::setAlphaSource(*tall.instance, flat.instance.get()), VideoCodecStatus::kOk);
    EXPECT_EQ(tall.finish(320, 80), VideoCodecStatus::kAlphaSizeMismatch);

    // The alpha decoder allocates no chroma from its next size on.
    ASSERT_EQ(same.feed(alphaWriter.write(codecKeyFrame(maker, 3, 3))), VideoCodecStatus::kOk);
    EXPECT_EQ(Vp6Codec::decoderOf(*same.instance)->outputPicture()->u, nullptr);
    ASSERT_EQ(same.finish(48, 48), VideoCodecStatus::kOk);
    EXPECT_EQ(same.instance->planes[VideoCodecInstance::kU], nullptr);
    // Its picture has no colour: converting it is refused, not read through missing planes.
    std::vector<uint32_t> pixels(48 * 48);
    const VideoImage image{VideoImage::kArgb32, 48, 48, false, 48 * 4, reinterpret_cast<uint8_t*>(pixels.data())};
    EXPECT_EQ(Vp6Codec::finishFrame(*same.instance, &image, 48, 48, nullptr, nullptr), VideoCodecStatus::kConversionFailed);
    EXPECT_EQ(same.instance->convertToImage(&image), VideoCodecStatus::kOk);
}

TEST(Vp6Codec, PostProcessingModeChangesNothing) {
    Vp6ContentMaker maker(4);
    Vp6StreamWriter writer;
    const std::vector<uint8_t> key = writer.write(codecKeyFrame(maker, 2, 2));
    std::vector<uint8_t> pictures[2];
    for (int32_t mode : {0, 7}) {
        // A new decoder for each mode, fed the same bytes, leaves the mode as the sole difference.
        Decoded d;
        EXPECT_EQ(Vp6Codec::setPostProcessing(*d.instance, mode, true), VideoCodecStatus::kOk);
        ASSERT_EQ(d.feed(key), VideoCodecStatus::kOk);
        ASSERT_EQ(d.finish(32, 32), VideoCodecStatus::kOk);
        pictures[mode == 0 ? 0 : 1] = packedPicture(*d.instance, false);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST(Vp6Codec, PicturesOfTheOldSizeStayReadableUntilTheNextFinish) {
    Vp6ContentMaker maker(5);
    Vp6StreamWriter writer;
    Decoded d;
    ASSERT_EQ(d.feed(writer.write(codecKeyFrame(maker, 2, 2))), VideoCodecStatus::kOk);
    ASSERT_EQ(d.finish(32, 32), VideoCodecStatus::kOk);
    const uint8_t* oldLuma = d.instance->planes[VideoCodecInstance::kY];
    std::vector<uint8_t> before(oldLuma, oldLuma + 32);
    // A size change keeps the delivered picture readable until the next finish.
    const std::vector<uint8_t> bigger = writer.write(codecKeyFrame(maker, 3, 3));
    int32_t w = 0;
    int32_t h = 0;
    // The probe alone carries out the size change, so it is called without decode to look at the
    // state in between.
    ASSERT_EQ(Vp6Codec::probeHeader(*d.instance, bigger.data(), uint32_t(bigger.size()), w, h), VideoCodecStatus::kOk);
    EXPECT_EQ(w, 48);
    // Reads through the pointer taken before the change, which would be freed memory if the probe
    // had released the old picture.
    EXPECT_EQ(std::memcmp(before.data(), oldLuma, 32), 0);
    // A second size change before the finish frees the picture last delivered: nothing to finish.
    const std::vector<uint8_t> larger = writer.write(codecKeyFrame(maker, 3, 4));
    ASSERT_EQ(Vp6Codec::probeHeader(*d.instance, larger.data(), uint32_t(larger.size()), w, h), VideoCodecStatus::kOk);
    EXPECT_EQ(d.finish(32, 32), VideoCodecStatus::kDecodeFailed);
    ASSERT_EQ(d.feed(writer.write(codecKeyFrame(maker, 4, 4))), VideoCodecStatus::kOk);
    ASSERT_EQ(d.finish(64, 64), VideoCodecStatus::kOk);
    EXPECT_EQ(d.instance->width, 64);
}

// A key frame, an inter frame and the given frame, of 2 x 2 macroblocks.
std::vector<std::vector<uint8_t>> threeFrames(Vp6StreamWriter& writer, Vp6ContentMaker& maker, const Vp6TestFrame& last) {
    // Braced initialisers are evaluated left to right, which puts the frames through the writer in
    // stream order.
    return {writer.write(codecKeyFrame(maker, 2, 2)), writer.write(codecInterFrame(maker, 2, 2, Vp6Mode::InterNoVector)),
            writer.write(last)};
}

TEST(Vp6Codec, VectorOutsideTheLimitsStopsTheFrameThere) {
    struct Case {
        // At four units a pixel, -184 is 46 pixels up and still accepted, while -188 is 47 pixels
        // and is not.
        int16_t dy;  // quarter pixels, of the first macroblock in the top row
        bool accepted;
    } cases[] = {{-184, true}, {-188, false}, {-240, false}};
    for (const Case& c : cases) {
        Vp6ContentMaker maker(6);
        Vp6StreamWriter writer;
        Vp6TestFrame last = codecInterFrame(maker, 2, 2, Vp6Mode::InterNoVector);
        last.macroblocks[0].mode = Vp6Mode::InterDelta;
        last.macroblocks[0].delta = {0, c.dy};
        const std::vector<std::vector<uint8_t>> frames = threeFrames(writer, maker, last);
        Decoded d;
        std::vector<uint8_t> key;
        for (size_t i = 0; i < frames.size(); ++i) {
            ASSERT_EQ(d.feed(frames[i]), VideoCodecStatus::kOk) << "reported as decoded";
            ASSERT_EQ(d.finish(32, 32), VideoCodecStatus::kOk);
            if (i == 0) key = packedPicture(*d.instance, false);
        }
        // A stopped frame keeps the picture two frames back (the key frame) where it did not decode.
        const std::vector<uint8_t> picture = packedPicture(*d.instance, false);
        // The bad vector sits in the first macroblock, so nothing of the third frame is drawn and
        // the picture must equal the key frame. With -184 the frame decodes and must differ.
        EXPECT_EQ(picture == key, !c.accepted) << c.dy;
    }
}

TEST(Vp6Codec, GoldenPictureIsRefreshedByKeyFramesAndOnRequest) {
    for (bool refresh : {false, true}) {
        Vp6ContentMaker maker(10);
        Vp6StreamWriter writer;
        Decoded d;
        std::vector<uint8_t> pictures[2];
        // Intra macroblocks with new content make this picture differ from the key frame's, so the
        // copy below can tell which of the two is golden.
        Vp6TestFrame second = codecInterFrame(maker, 2, 2, Vp6Mode::Intra);
        second.golden = refresh;
        const std::vector<uint8_t> frames[2] = {writer.write(codecKeyFrame(maker, 2, 2)), writer.write(second)};
        for (int32_t i = 0; i < 2; ++i) {
            ASSERT_EQ(d.feed(frames[i]), VideoCodecStatus::kOk);
            ASSERT_EQ(d.finish(32, 32), VideoCodecStatus::kOk);
            pictures[i] = packedPicture(*d.instance, false);
        }
        // A copy of the golden picture: golden prediction without a vector and without residual.
        Vp6TestFrame copy = codecInterFrame(maker, 2, 2, Vp6Mode::GoldenNoVector);
        for (Vp6TestMacroblock& mb : copy.macroblocks) mb.blocks = {};
        ASSERT_EQ(d.feed(writer.write(copy)), VideoCodecStatus::kOk);
        ASSERT_EQ(d.finish(32, 32), VideoCodecStatus::kOk);
        EXPECT_EQ(packedPicture(*d.instance, false), pictures[refresh ? 1 : 0]) << refresh;
        // Guards the check above: with equal pictures it would pass whichever one had been kept as
        // golden.
        EXPECT_NE(pictures[0], pictures[1]);
    }
}

TEST(Vp6Codec, TruncatedAndScrambledFramesDecodeWithoutReadingOutside) {
    Vp6ContentMaker maker(8);
    Vp6StreamWriter writer;
    std::vector<std::vector<uint8_t>> frames{writer.write(codecKeyFrame(maker, 2, 3))};
    Vp6TestFrame inter = codecInterFrame(maker, 2, 3, Vp6Mode::InterNear);
    // The key frame leaves this flag alone, so cutting both frames short exercises both ways of
    // reading coefficients.
    inter.huffman = true;
    frames.push_back(writer.write(inter));
    for (const std::vector<uint8_t>& frame : frames) {
        for (size_t length = 1; length <= frame.size(); length += 3) {
            // Each prefix in a buffer of its own size, so a read past it would leave the allocation.
            Decoded d;
            // The whole key frame goes first, so a cut inter frame has pictures to predict from
            // and gets past the start of decoding.
            ASSERT_EQ(d.feed(frames[0]), VideoCodecStatus::kOk);
            std::vector<uint8_t> prefix(frame.begin(), frame.begin() + ptrdiff_t(length));
            const VideoCodecStatus status = d.feed(prefix);
            // A prefix may be refused or decoded as far as it goes; either is accepted, but one
            // reported as decoded must also finish.
            if (status == VideoCodecStatus::kOk) {
                EXPECT_EQ(d.finish(48, 32), VideoCodecStatus::kOk);
            }
        }
    }
    // Flipped bits anywhere: never a crash.
    std::mt19937 random(9);
    for (int32_t round = 0; round < 200; ++round) {
        Decoded d;
        // Taken by value, so each round flips one bit in a fresh copy and damage does not pile up.
        for (std::vector<uint8_t> frame : frames) {
            frame[random() % frame.size()] ^= uint8_t(1 << (random() % 8));
            // A flip in the header can change the size, so the finish uses what the probe
            // reported. Its status is ignored, since the loop asks only that nothing crashes.
            if (d.feed(frame) == VideoCodecStatus::kOk) (void)d.finish(d.width, d.height);
        }
    }
}

}  // namespace
}  // namespace lumio
