// The VP6 decoder filter on streams of the test-only writer, against ffmpeg's decode of the same
// frames (plain and with alpha, cropped by the adjustment byte), and on packets it must refuse.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "media/video/filters/VideoDecoderFilters.h"
#include "media/video/filters/Vp6DecoderFilter.h"
#include "tests/media/video/filters/VideoFilterFixtures.h"
#include "tests/media/video/filters/Vp6FilterStreams.h"

namespace lumio {
namespace {

using media::testing::ScratchFolder;
using media::testing::TestDecodeContext;
using media::testing::Vp6Stream;
using media::testing::makeVp6Stream;
using media::testing::packedFrame;
using media::testing::referenceFrame;
using media::testing::vp6Sample;

// Runs the VP6 filter the way a stream does: a format is set, a tagged sample is pushed, and the
// picture is pulled and later released. One TestDecodeContext serves as both frame allocator and
// event sink, and it is declared before the filter in each test so that it outlives it. Pulled
// pictures are packed without stride padding and compared byte for byte with ffmpeg's output for
// the same frames. Refused or hidden packets show up as a pull that returns false.
constexpr int32_t kVp6SpacingMs = 40;

// Ends a filter with release() instead of delete. unique_ptr skips the deleter when it holds null,
// so an empty handle is harmless to destroy.
struct Vp6FilterRelease {
    void operator()(MediaFilter* filter) const { filter->release(); }
};
using Vp6FilterHandle = std::unique_ptr<MediaFilter, Vp6FilterRelease>;

// Leaves width and height unset, so the display size the tests check has to come from the packets.
MediaFormat vp6FilterFormat(TestDecodeContext& context, int32_t codec) {
    MediaFormat format;
    format.videoCodec = codec;
    format.kind = MediaFormat::kSoftwareDecoding;
    format.context = &context;
    format.sink = &context;
    return format;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void; the null test comes
// first so setFormats is not called on a missing filter.
Vp6FilterHandle openVp6Filter(TestDecodeContext& context, int32_t codec) {
    Vp6FilterHandle filter(createSoftwareVideoFilter(codec, nullptr));
    MediaFormat out;
    EXPECT_TRUE(filter != nullptr && filter->setFormats(vp6FilterFormat(context, codec), out));
    return filter;
}

// Pushes a sample and pulls its picture; false when none came.
bool decodeVp6(MediaFilter& filter, MediaSample* sample, VideoPicture& picture) {
    // The push must succeed even for a damaged packet; only the pull reports that no picture came
    // of it.
    EXPECT_TRUE(filter.pushSample(sample, true));
    return filter.pullPicture(0, picture, false);
}

// The high four bits of crop come off the width and the low four off the height. With the 80 x 48
// coded size used here, 0x23 gives 78 x 45 and 0x51 gives 75 x 47, whose odd sides round the
// chroma planes up to 38 x 24.
struct Vp6FilterCase {
    const char* name;
    bool withAlpha;
    uint8_t crop;
};

class Vp6FilterStreamTest : public ::testing::TestWithParam<Vp6FilterCase> {};

TEST_P(Vp6FilterStreamTest, EveryPictureIsFfmpegsDecode) {
    const Vp6FilterCase& c = GetParam();
    ScratchFolder folder;
    // Three by five macroblocks, seven frames, a key frame every four: frames 0 and 4 are key
    // frames, the rest inter frames.
    const Vp6Stream stream = makeVp6Stream(folder, 3, 5, 7, 4, c.crop, c.withAlpha);
    // referenceFrame slices by frame size without a bounds check, so a short ffmpeg result has to
    // stop the test here.
    ASSERT_EQ(stream.reference.size(), 7 * stream.frameBytes());
    TestDecodeContext context;
    Vp6FilterHandle filter = openVp6Filter(context, stream.codec());
    for (size_t i = 0; i < stream.packets.size(); ++i) {
        VideoPicture picture;
        ASSERT_TRUE(decodeVp6(*filter, vp6Sample(stream, i, int32_t(i) * kVp6SpacingMs), picture)) << "frame " << i;
        EXPECT_EQ(picture.displayWidth, stream.width);
        EXPECT_EQ(picture.displayHeight, stream.height);
        EXPECT_EQ(picture.timestamp, int32_t(i) * kVp6SpacingMs);
        ASSERT_NE(picture.frame, nullptr);
        // packedFrame skips a null plane, so a missing alpha plane makes the vector too short and
        // fails the comparison.
        EXPECT_EQ(packedFrame(*picture.frame, stream.width, stream.height, c.withAlpha), referenceFrame(stream, i))
            << "frame " << i;
        filter->releasePicture(picture);
    }
    // The filter is still open, so zero means that the releases gave back every frame it had
    // allocated.
    EXPECT_EQ(context.liveFrames, 0);
}

INSTANTIATE_TEST_SUITE_P(Streams, Vp6FilterStreamTest,
                         ::testing::Values(Vp6FilterCase{"Plain", false, 0}, Vp6FilterCase{"Cropped", false, 0x23},
                                           Vp6FilterCase{"WithAlpha", true, 0}, Vp6FilterCase{"WithAlphaCropped", true, 0x51}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Vp6DecoderFilterTest, DescribesItselfAndTakesBothVp6Codecs) {
    TestDecodeContext context;
    for (const int32_t codec : {MediaFormat::kVp6, MediaFormat::kVp6WithAlpha}) {
        Vp6FilterHandle filter = openVp6Filter(context, codec);
        std::string description;
        EXPECT_TRUE(filter->describe(description));
        EXPECT_EQ(description, "Software,VP6,On2,,");
    }
    // Created directly, so the refusal checked is the one setFormats makes for a codec that is not
    // VP6.
    Vp6FilterHandle filter(Vp6DecoderFilter::create());
    MediaFormat out;
    EXPECT_FALSE(filter->setFormats(vp6FilterFormat(context, MediaFormat::kSorensonSpark), out));
}

// Packets that give no picture, each to a fresh filter after (or without) a good key frame.
TEST(Vp6DecoderFilterTest, BadPacketsGiveNoPicture) {
    ScratchFolder folder;
    const Vp6Stream plain = makeVp6Stream(folder, 2, 2, 2, 4, 0, false);
    const Vp6Stream alpha = makeVp6Stream(folder, 2, 2, 2, 4, 0, true);
    // Swaps packet 1 in a copy of the stream and marks it as a key frame, so vp6Sample tags it as
    // one.
    auto withPacket = [](const Vp6Stream& stream, std::vector<uint8_t> packet) {
        Vp6Stream changed = stream;
        changed.packets[1] = std::move(packet);
        changed.keyFrames[1] = true;
        return changed;
    };
    std::vector<uint8_t> pastTheEnd = alpha.packets[0];
    // Bytes 1 to 3 hold the offset, high byte first, so 0x7F here means at least 8,323,072 bytes.
    pastTheEnd[1] = 0x7F;  // the alpha frame's offset far beyond the packet
    std::vector<uint8_t> noColour = alpha.packets[0];
    // A zero offset leaves the colour frame no bytes: the alpha frame would start right at byte 4.
    noColour[1] = noColour[2] = noColour[3] = 0;
    struct Case {
        const char* name;
        Vp6Stream stream;
        bool keyFirst;  // packet 0 is decoded first
    };
    const Case cases[] = {
        {"an inter frame before any key frame", plain, false},
        {"no frame data", withPacket(plain, {0x00}), true},
        {"an empty packet", withPacket(plain, {}), true},
        {"a key frame cut inside its header", withPacket(plain, {0x00, plain.packets[0][1]}), true},
        {"an alpha offset past the packet", withPacket(alpha, pastTheEnd), true},
        {"an alpha packet with an empty colour frame", withPacket(alpha, noColour), true},
        {"an alpha packet without its offset", withPacket(alpha, {0x00, 0x00}), true},
    };
    for (const Case& c : cases) {
        TestDecodeContext context;
        Vp6FilterHandle filter = openVp6Filter(context, c.stream.codec());
        VideoPicture picture;
        if (c.keyFirst) {
            // A good picture first shows that the filter works, so the later failure is due to
            // packet 1 alone.
            ASSERT_TRUE(decodeVp6(*filter, vp6Sample(c.stream, 0, 0), picture)) << c.name;
            filter->releasePicture(picture);
        }
        EXPECT_FALSE(decodeVp6(*filter, vp6Sample(c.stream, 1, kVp6SpacingMs), picture)) << c.name;
    }
}

TEST(Vp6DecoderFilterTest, PicturesBeforeTheResumeTimeDecodeButAreNotShown) {
    ScratchFolder folder;
    const Vp6Stream stream = makeVp6Stream(folder, 2, 3, 4, 4, 0, false);
    TestDecodeContext context;
    Vp6FilterHandle filter = openVp6Filter(context, stream.codec());
    // Resumes at 80 ms: frames 0 and 1 (0 and 40 ms) stay hidden, while frame 2, exactly at 80 ms,
    // is shown. Frame 0 is the only key frame, so the shown frames depend on the hidden ones
    // having been decoded.
    filter->flush(2 * kVp6SpacingMs);
    for (size_t i = 0; i < stream.packets.size(); ++i) {
        VideoPicture picture;
        const bool shown = decodeVp6(*filter, vp6Sample(stream, i, int32_t(i) * kVp6SpacingMs), picture);
        EXPECT_EQ(shown, i >= 2) << "frame " << i;
        if (!shown) continue;
        // The inter frames after the hidden ones still predict from them.
        EXPECT_EQ(packedFrame(*picture.frame, stream.width, stream.height, false), referenceFrame(stream, i));
        filter->releasePicture(picture);
    }
}

}  // namespace
}  // namespace lumio
