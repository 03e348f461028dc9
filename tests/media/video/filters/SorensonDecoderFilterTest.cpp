// The Sorenson Spark decoder filter on streams made by ffmpeg's encoder, against ffmpeg's own decode,
// and the filter contract around it: formats, the pending picture, flush, end of stream, GPU uploads.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "media/video/VideoCodecInstance.h"
#include "media/video/filters/SorensonDecoderFilter.h"
#include "media/video/filters/VideoDecoderFilters.h"
#include "tests/media/video/VideoPictureChecks.h"
#include "tests/media/video/filters/VideoFilterFixtures.h"

namespace lumio {
namespace {

using media::testing::RecordingUploadTarget;
using media::testing::ScratchFolder;
using media::testing::SparkStream;
using media::testing::TestDecodeContext;
using media::testing::headerOnlySparkPicture;
using media::testing::makeSparkStream;
using media::testing::sparkFormat;
using media::testing::sparkSample;

// Video flags whose deblocking bits turn the codec's filter off, as ffmpeg shows its pictures.
constexpr int32_t kFilterDeblockingOff = 2;
// Message i is stamped i * 100 ms, so a resume time of 300 is exactly message 3.
constexpr int32_t kFrameSpacingMs = 100;

// Gives up the handle's reference instead of deleting, as a filter may be held by others too.
struct FilterDeleter {
    void operator()(MediaFilter* filter) const { filter->release(); }
};
using FilterHandle = std::unique_ptr<SorensonDecoderFilter, FilterDeleter>;

// A refused format is recorded as a failure, but the handle is returned all the same. The format
// carries a pointer to the context, which therefore has to outlive the filter. A size of 0x0
// stands for a format that does not tell it.
FilterHandle openFilter(TestDecodeContext& context, int32_t width, int32_t height, int32_t deblocking) {
    FilterHandle filter(SorensonDecoderFilter::create(nullptr));
    MediaFormat out;
    EXPECT_TRUE(filter->setFormats(sparkFormat(context, width, height, deblocking), out));
    return filter;
}

// Pushes message i of the stream and pulls its picture; false when none came.
bool decodeMessage(SorensonDecoderFilter& filter, const SparkStream& stream, size_t i, VideoPicture& picture) {
    // The push must succeed even where the caller expects no picture, since a sample that fails to
    // decode is still taken. The previous picture must have been pulled before, or this push is
    // refused.
    EXPECT_TRUE(filter.pushSample(sparkSample(stream.messages[i], int32_t(i) * kFrameSpacingMs), true));
    return filter.pullPicture(0, picture, false);
}

// The largest difference of the frame's visible planes from reference frame n, and the PSNR.
struct Comparison {
    int32_t largest = 0;
    double psnr = 0;
};

// The reference holds its frames one after another as Y, U and V without padding, so its row step
// is the plane's width, while the frame's rows are a stride apart. The frame must be at least as
// large as the stream's picture, and n must be a decoded frame of the reference.
Comparison compareWithReference(const YuvFrame& frame, const SparkStream& stream, size_t n) {
    const uint8_t* reference = stream.reference.data() + n * stream.frameBytes();
    const int32_t chromaWidth = (stream.width + 1) / 2;
    const int32_t chromaHeight = (stream.height + 1) / 2;
    const int32_t widths[3] = {stream.width, chromaWidth, chromaWidth};
    const int32_t heights[3] = {stream.height, chromaHeight, chromaHeight};
    Comparison result;
    double squares = 0;
    size_t samples = 0;
    for (int32_t plane = 0; plane < 3; ++plane) {
        const uint8_t* ours = frame.planes().planes[plane];
        const int32_t stride = frame.planes().strides[plane];
        for (int32_t y = 0; y < heights[plane]; ++y) {
            for (int32_t x = 0; x < widths[plane]; ++x) {
                // The bytes are promoted to int before subtracting, so the difference may be
                // negative and abs() sees its true size.
                const int32_t difference = std::abs(ours[y * stride + x] - reference[y * widths[plane] + x]);
                result.largest = std::max(result.largest, difference);
                squares += double(difference) * difference;
                ++samples;
            }
        }
        reference += size_t(widths[plane]) * heights[plane];
    }
    // Pooled over the samples of all three planes. Identical pictures would divide by zero and get
    // 99 instead. If every sample were off by 1, the result would be 48.1 dB, so the 55 dB asked
    // for below allows a mean square of about 0.2, or one sample in five off by 1.
    result.psnr = squares == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * samples / squares);
    return result;
}

// The decoded luma rows of a frame, width x height.
std::vector<uint8_t> lumaOf(const YuvFrame& frame) {
    std::vector<uint8_t> luma;
    for (int32_t y = 0; y < frame.height(); ++y) {
        const uint8_t* row = frame.planes().planes[0] + y * frame.planes().strides[0];
        // Takes the visible width and leaves out the rest of the stride, whose bytes are not part
        // of the picture and could make equal pictures compare unequal.
        luma.insert(luma.end(), row, row + frame.width());
    }
    return luma;
}

// ffmpeg's decode shows the filter off; its inverse transform rounds apart from ours by 1 in intra
// pictures and drifts by a little more in predicted ones (as the codec's own tests find).
TEST(SorensonDecoderFilterTest, FfmpegStreamsDecodeThroughTheFilterAsFfmpegDecodesThem) {
    struct Case {
        int32_t width;
        int32_t height;
        int32_t formatWidth;
        int32_t formatHeight;
        const char* options;
        const char* what;
    };
    // The format's size is only a first guess: absent, right or wrong, the pictures must come out
    // in the size that the stream's own headers give.
    const Case cases[] = {
        {176, 144, 0, 0, "-g 6 -q:v 4", "no size in the format: a 320x240 instance re-made at the first picture"},
        {100, 76, 100, 76, "-g 6 -q:v 6 -flags +mv4", "the format's size, not a multiple of 16"},
        {64, 48, 320, 240, "-g 50 -q:v 2", "a wrong size in the format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const SparkStream stream = makeSparkStream(folder, c.width, c.height, 8, c.options);
        ASSERT_EQ(stream.messages.size(), 8u);
        TestDecodeContext context;
        // The codec's deblocking is off because the reference was decoded without it. With it on,
        // the limits below would measure the filter and not the decoding.
        FilterHandle filter = openFilter(context, c.formatWidth, c.formatHeight, kFilterDeblockingOff);
        for (size_t i = 0; i < stream.messages.size(); ++i) {
            VideoPicture picture;
            ASSERT_TRUE(decodeMessage(*filter, stream, i, picture)) << "message " << i;
            ASSERT_NE(picture.frame, nullptr);
            EXPECT_EQ(picture.timestamp, int32_t(i) * kFrameSpacingMs);
            EXPECT_EQ(picture.displayWidth, c.width);
            EXPECT_EQ(picture.displayHeight, c.height);
            EXPECT_EQ(picture.frame->width(), c.width);
            EXPECT_EQ(picture.frame->height(), c.height);
            EXPECT_EQ(picture.frame->format(), YuvFrame::kYuv420);
            const Comparison comparison = compareWithReference(*picture.frame, stream, i);
            // An intra picture stands alone and may differ by the rounding of one transform.
            // Predicted pictures build on earlier ones and add their differences up, hence the
            // wider limit for them.
            const bool intra = stream.messages[i].frameKind == 1;
            EXPECT_LE(comparison.largest, intra ? 1 : 3) << "message " << i;
            EXPECT_GE(comparison.psnr, 55.0) << "message " << i;
            filter->releasePicture(picture);
        }
        EXPECT_EQ(filter->decodedFrames(), 8);
        // Every frame taken from the context has gone back to it, although the filter is still
        // open.
        EXPECT_EQ(context.liveFrames, 0);
    }
}

TEST(SorensonDecoderFilterTest, FormatsOtherThanSoftwareSparkWithoutAudioAreRefusedAndLeaveNoCodec) {
    struct Case {
        int32_t videoCodec;
        int32_t audioFormat;
        int32_t kind;
        bool opens;
    };
    const Case cases[] = {
        {MediaFormat::kSorensonSpark, MediaFormat::kNone, MediaFormat::kSoftwareDecoding, true},
        {MediaFormat::kSorensonSpark, 32, MediaFormat::kSoftwareDecoding, false},
        {MediaFormat::kSorensonSpark, MediaFormat::kNone, MediaFormat::kPlatformDecoding, false},
        {MediaFormat::kSorensonSpark, MediaFormat::kNone, MediaFormat::kSoftwareAfterRefusedProbe, false},
        {MediaFormat::kVp6, MediaFormat::kNone, MediaFormat::kSoftwareDecoding, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.videoCodec << " " << c.audioFormat << " " << c.kind);
        TestDecodeContext context;
        FilterHandle filter(SorensonDecoderFilter::create(nullptr));
        // Starts from a format that opens and changes the three tested fields, so a refusal can be
        // put down to the one that differs.
        MediaFormat in = sparkFormat(context, 0, 0, 0);
        in.videoCodec = c.videoCodec;
        in.audioFormat = c.audioFormat;
        in.kind = c.kind;
        MediaFormat out;
        // An arbitrary mark: it has to be unchanged after success and refusal alike.
        out.width = 77;
        EXPECT_EQ(filter->setFormats(in, out), c.opens);
        // A refused format must leave no instance behind, and an accepted one has its instance
        // before the first sample arrives.
        EXPECT_EQ(filter->instance() != nullptr, c.opens);
        EXPECT_EQ(out.width, 77);  // the output format is not written
    }
}

TEST(SorensonDecoderFilterTest, APendingPictureHoldsBackSamplesButNotFormatChanges) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 48, 32, 3, "-g 6 -q:v 4");
    ASSERT_EQ(stream.messages.size(), 3u);
    TestDecodeContext context;
    FilterHandle filter = openFilter(context, 48, 32, 0);

    ASSERT_TRUE(filter->pushSample(sparkSample(stream.messages[0], 0), true));
    // The sample is decoded within pushSample(), so the picture waits as soon as the call returns.
    EXPECT_TRUE(filter->hasPendingPicture());
    // Refused while the picture waits: the sample stays the caller's.
    MediaSample* second = sparkSample(stream.messages[1], 100);
    EXPECT_FALSE(filter->pushSample(second, true));
    // One reference, the caller's own: the refusal neither kept nor released the sample, and the
    // same object is pushed again further down.
    EXPECT_EQ(second->referenceCount(), 1);
    // A format change is taken (and released) even now.
    MediaSample* change = MediaSample::create(MediaSample::kVideoFormatChange, 100, MediaSample::kOther, {2, 0, 0, 0}, 0);
    // The filter releases a sample it takes, which would destroy this one. The extra reference
    // keeps it alive so that its count can be read afterwards, and is given up two lines later.
    change->addRef();
    EXPECT_TRUE(filter->pushSample(change, true));
    EXPECT_EQ(change->referenceCount(), 1);
    change->release();

    VideoPicture first;
    EXPECT_TRUE(filter->pullPicture(0, first, false));
    VideoPicture none;
    // A picture can be pulled once. The second pull fails and leaves the caller's picture empty.
    EXPECT_FALSE(filter->pullPicture(0, none, false));
    EXPECT_FALSE(none.hasContent());
    // Pulling is enough to let the next sample in. The first picture has not been released yet, so
    // the host may hold several at a time.
    EXPECT_TRUE(filter->pushSample(second, true));
    VideoPicture next;
    EXPECT_TRUE(filter->pullPicture(0, next, false));
    EXPECT_EQ(next.timestamp, 100);
    filter->releasePicture(first);
    filter->releasePicture(next);
    EXPECT_EQ(context.liveFrames, 0);
}

TEST(SorensonDecoderFilterTest, AfterAFlushEarlierSamplesDecodeAsReferencesButShowNothing) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 64, 48, 6, "-g 6 -q:v 4");
    ASSERT_EQ(stream.messages.size(), 6u);
    TestDecodeContext context;
    FilterHandle filter = openFilter(context, 64, 48, kFilterDeblockingOff);
    // Leaves a picture pending on purpose, so that the flush has something to give back.
    ASSERT_TRUE(filter->pushSample(sparkSample(stream.messages[0], 0), true));

    // The pending picture goes back to the stream.
    filter->flush(300);
    EXPECT_FALSE(filter->hasPendingPicture());
    // The flush itself returned the frame through the context, without a releasePicture() by the
    // host.
    EXPECT_EQ(context.releases, 1);
    EXPECT_EQ(context.liveFrames, 0);
    EXPECT_EQ(filter->resumeTime(), 300);
    VideoPicture picture;
    // Messages 1 and 2 are stamped 100 and 200, before the resume time of 300. They are taken and
    // decoded, but no picture comes of them.
    for (size_t i = 1; i < 3; ++i) {
        ASSERT_TRUE(filter->pushSample(sparkSample(stream.messages[i], int32_t(i) * kFrameSpacingMs), true));
        EXPECT_FALSE(filter->pullPicture(0, picture, false)) << "message " << i;
    }
    // The first sample at the resume time shows, decoded from the references before it.
    ASSERT_TRUE(decodeMessage(*filter, stream, 3, picture));
    ASSERT_NE(picture.frame, nullptr);
    // Message 3 is predicted from the hidden ones. Had they been skipped, it would build on
    // message 0 and miss their changes, so the usual limit for predicted pictures also proves the
    // references.
    EXPECT_LE(compareWithReference(*picture.frame, stream, 3).largest, 3);
    filter->releasePicture(picture);
}

TEST(SorensonDecoderFilterTest, TheDeblockingBitsOfTheVideoFlagsChooseTheCodecsFilter) {
    ScratchFolder folder;
    // Coarse quantization leaves visible steps at block edges, which gives the deblocking
    // something to change. At a fine setting the two results might be alike.
    const SparkStream stream = makeSparkStream(folder, 64, 48, 1, "-q:v 20");
    ASSERT_EQ(stream.messages.size(), 1u);
    // The flags' bits 1-3: 0 leaves it to the picture (ffmpeg's pictures ask for it), 1 turns it off,
    // any other level turns it on; bit 0 (smoothing) does not count.
    const auto lumaWith = [&](int32_t flags) {
        // A new context and filter for each set of flags, so no reference picture or setting
        // carries over from one to the next.
        TestDecodeContext context;
        FilterHandle filter = openFilter(context, 64, 48, flags);
        VideoPicture picture;
        EXPECT_TRUE(decodeMessage(*filter, stream, 0, picture));
        // Without a frame the result is empty. The check below that unfiltered is not empty keeps
        // failed decodes from passing as equal pictures.
        std::vector<uint8_t> luma = picture.frame != nullptr ? lumaOf(*picture.frame) : std::vector<uint8_t>{};
        filter->releasePicture(picture);
        return luma;
    };
    const std::vector<uint8_t> unfiltered = lumaWith(2);
    const std::vector<uint8_t> filtered = lumaWith(4);
    ASSERT_FALSE(unfiltered.empty());
    EXPECT_NE(unfiltered, filtered);
    struct Case {
        int32_t flags;
        bool filters;
    };
    // The level is (flags >> 1) & 7. Flags 3 give level 1, off, just like 2; flags 5, 6 and 14
    // give 2, 3 and 7, all on. Flags 0 and 1 both give level 0, where the picture decides, and
    // these pictures ask for the filter.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{3, false}, Case{6, true}, Case{14, true}, Case{5, true}}) {
        EXPECT_EQ(lumaWith(c.flags), c.filters ? filtered : unfiltered) << "flags " << c.flags;
    }
}

TEST(SorensonDecoderFilterTest, APictureAnnouncingASideAbove32766FailsAndLeavesNoInstance) {
    struct Case {
        uint32_t width;
        uint32_t height;
    };
    // 32767 is the first width that is refused. The last case has the height out of range, so both
    // sides are checked.
    for (const Case c : {Case{32767, 100}, Case{40000, 100}, Case{100, 65535}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        TestDecodeContext context;
        FilterHandle filter = openFilter(context, 0, 0, 0);
        std::vector<uint8_t> payload = headerOnlySparkPicture(c.width, c.height);
        // The byte in front of the picture data: frame type 1, a key frame, in the high four bits
        // and codec 2, Sorenson Spark, in the low four.
        payload.insert(payload.begin(), 0x12);
        EXPECT_TRUE(filter->pushSample(MediaSample::create(MediaSample::kVideo, 0, MediaSample::kKeyFrame,
                                                           std::move(payload), 1),
                                       true));
        EXPECT_FALSE(filter->hasPendingPicture());
        // The instance made when the format was set is gone as well: the failed size change does
        // not fall back to the old one.
        EXPECT_EQ(filter->instance(), nullptr);
    }
}

TEST(SorensonDecoderFilterTest, BadSamplesGiveNoPictureAndTheNextGoodOneDecodes) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 48, 32, 2, "-g 6 -q:v 4");
    ASSERT_EQ(stream.messages.size(), 2u);
    TestDecodeContext context;
    FilterHandle filter = openFilter(context, 48, 32, kFilterDeblockingOff);
    // Codec 2 with frame type 0, ahead of picture data that decodes at the end of this test. The
    // first byte alone makes the sample bad.
    std::vector<uint8_t> frameTypeZero = {0x02};
    frameTypeZero.insert(frameTypeZero.end(), stream.messages[0].payload.begin(), stream.messages[0].payload.end());
    // A valid first byte, then 16 bits of picture data, which is less than the 17 bits of a Spark
    // start code.
    std::vector<uint8_t> truncated = {0x12, 0x00, 0x00};
    const std::vector<uint8_t> bad[] = {frameTypeZero, truncated, {}};
    for (const std::vector<uint8_t>& payload : bad) {
        // Bad samples are taken like good ones, so the filter releases them and the caller has
        // nothing to clean up.
        EXPECT_TRUE(filter->pushSample(MediaSample::create(MediaSample::kVideo, 0, MediaSample::kKeyFrame, payload, 1), true));
        EXPECT_FALSE(filter->hasPendingPicture());
    }
    VideoPicture picture;
    EXPECT_TRUE(decodeMessage(*filter, stream, 0, picture));
    filter->releasePicture(picture);
    // None of the three bad samples counts as decoded, and none stopped the filter from taking the
    // good one.
    EXPECT_EQ(filter->decodedFrames(), 1);
}

TEST(SorensonDecoderFilterTest, AnOfferedGpuTargetGetsThePlanesInPlaceOfAFrame) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 40, 24, 1, "-q:v 4");
    ASSERT_EQ(stream.messages.size(), 1u);
    for (const bool accepts : {true, false}) {
        SCOPED_TRACE(accepts ? "accepting" : "refusing");
        TestDecodeContext context;
        RecordingUploadTarget target;
        target.accepts = accepts;
        // The context offers the target when the filter asks for one, so it is set before the
        // first sample is pushed.
        context.target = &target;
        FilterHandle filter = openFilter(context, 40, 24, 0);
        VideoPicture picture;
        ASSERT_TRUE(decodeMessage(*filter, stream, 0, picture));
        // The target travels with the picture even when it refused the planes, and the pull
        // succeeds in both cases.
        EXPECT_EQ(picture.uploadTarget, &target);
        EXPECT_EQ(picture.frame, nullptr);
        // No frame is requested, not even after a refusal: an offered target rules the frame out.
        EXPECT_TRUE(context.requests.empty());
        ASSERT_EQ(target.uploads.size(), accepts ? 1u : 0u);
        EXPECT_EQ(target.ends, accepts ? 1 : 0);
        if (accepts) {
            const VideoCodecInstance& instance = *filter->instance();
            EXPECT_EQ(target.firstRows[0], 0);
            // The 24 rows arrive in one upload that starts at row 0, followed by a single end.
            EXPECT_EQ(target.uploads[0].rows, 24);
            // The target sees the instance's own plane memory, not a copy, so it has to read the
            // rows before the next picture is decoded. Spark pictures have no alpha, hence the
            // null fourth plane and its stride of 0.
            EXPECT_EQ(target.uploads[0].planes[0], instance.planes[VideoCodecInstance::kY]);
            EXPECT_EQ(target.uploads[0].planes[3], nullptr);
            EXPECT_EQ(target.uploads[0].yStride, instance.yStride);
            EXPECT_EQ(target.uploads[0].chromaStride, instance.chromaStride);
            EXPECT_EQ(target.uploads[0].alphaStride, 0);
        }
        filter->releasePicture(picture);
    }
}

TEST(SorensonDecoderFilterTest, WithoutAFrameFromTheStreamAPictureHasNoContent) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 40, 24, 1, "-q:v 4");
    ASSERT_EQ(stream.messages.size(), 1u);
    TestDecodeContext context;
    context.refuseFrames = true;
    FilterHandle filter = openFilter(context, 40, 24, 0);
    VideoPicture picture;
    // The push inside still returns true. With neither a frame nor a target there is nothing to
    // hand out, so the pull is what fails.
    EXPECT_FALSE(decodeMessage(*filter, stream, 0, picture));
    // The filter asked once, for the visible size, and did not try again after the refusal.
    ASSERT_EQ(context.requests.size(), 1u);
    EXPECT_EQ(context.requests[0].width, 40);
    EXPECT_EQ(context.requests[0].height, 24);
    EXPECT_EQ(context.requests[0].kind, DecodeContext::kDecodedFrame);
}

TEST(SorensonDecoderFilterTest, TheRestOfTheContract) {
    TestDecodeContext context;
    // Held as a bare pointer because the test counts and releases the references by hand at its
    // end.
    MediaFilter* filter = createSoftwareVideoFilter(MediaFormat::kSorensonSpark, nullptr);
    ASSERT_NE(filter, nullptr);
    int32_t codecs[4] = {-1, -1, -1, -1};
    FormatLists lists;
    // Room for four codecs with none filled in. The call succeeds but adds none, so both the count
    // and the array's marks stay as they were, while the two kinds are written.
    lists.videoCodecs = {codecs, 4, 0};
    EXPECT_TRUE(filter->getFormats(lists));
    EXPECT_EQ(lists.videoCodecs.count, 0);
    EXPECT_EQ(codecs[0], -1);
    EXPECT_EQ(lists.inputKind, MediaFormat::kSoftwareDecoding);
    EXPECT_EQ(lists.outputKind, MediaFormat::kSoftwareDecoding);
    std::string description;
    EXPECT_TRUE(filter->describe(description));
    EXPECT_EQ(description, "Software,Sorenson,Sorenson,,");
    MediaFormat out;
    ASSERT_TRUE(filter->setFormats(sparkFormat(context, 0, 0, 0), out));
    EXPECT_TRUE(filter->setDeblocking(4));
    // The new setting is kept in the filter's format, where it can be read back.
    EXPECT_EQ(static_cast<VideoDecoderFilter*>(filter)->format().deblocking, 4);
    EXPECT_FALSE(filter->changeFormat(out, out));
    EXPECT_FALSE(filter->stop(true));
    EXPECT_TRUE(filter->resume(true));
    PcmPull pull;
    EXPECT_FALSE(filter->pullAudio(pull));
    int32_t width = 7;
    int32_t height = 9;
    // The call leaves both values alone, so a caller must set them beforehand and cannot take them
    // for a size.
    filter->getDisplaySize(width, height);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 9);
    filter->endOfStream();
    // Reaches the context at once, as no picture is pending and no sample was pushed.
    EXPECT_EQ(context.ended, std::vector<int32_t>{DecodeEventSink::kVideoEnded});
    // The host's reference for a pulled picture, then its own: the last release deletes.
    filter->addRef();
    EXPECT_EQ(filter->referenceCount(), 2);
    filter->release();
    // The count falls from 2 to 1 and then to 0, and the filter must not be touched after this
    // line.
    filter->release();
    for (const int32_t codec : {MediaFormat::kH264, MediaFormat::kNone}) {
        EXPECT_EQ(createSoftwareVideoFilter(codec, nullptr), nullptr) << codec;
    }
}

TEST(SorensonDecoderFilterTest, WhenTheHeapAbortsTheNextSampleGivesTheInstanceBack) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 40, 24, 3, "-q:v 4");
    ASSERT_EQ(stream.messages.size(), 3u);
    TestDecodeContext context;
    FilterHandle filter = openFilter(context, 40, 24, 0);
    // The filter is itself the listener for the heap's status, so the test can send the notices
    // directly without exhausting a heap.
    pelgc::OOMListener& listener = *filter;
    // A soft limit changes nothing.
    listener.memoryStatusChanged(pelgc::MemoryStatus::normal, pelgc::MemoryStatus::softLimitExceeded);
    VideoPicture picture;
    ASSERT_TRUE(decodeMessage(*filter, stream, 0, picture));
    filter->releasePicture(picture);
    // The heap may tell from another thread: the instance goes with the decoding thread's next sample.
    listener.memoryStatusChanged(pelgc::MemoryStatus::softLimitExceeded, pelgc::MemoryStatus::abort);
    // The notice by itself must not free anything, since the decoding thread could be using the
    // instance at that moment.
    EXPECT_NE(filter->instance(), nullptr);
    // The sample is taken but not decoded: this push is where the instance is given up.
    EXPECT_FALSE(decodeMessage(*filter, stream, 1, picture));
    EXPECT_EQ(filter->instance(), nullptr);
    // Later samples are still taken and give no picture either, so the abort is final for this
    // filter as long as its formats are not set again.
    EXPECT_FALSE(decodeMessage(*filter, stream, 2, picture));
}

TEST(SorensonDecoderFilterTest, APendingPictureGoesBackToTheStreamWhenTheFilterGoesOrIsSetUpAgain) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 40, 24, 1, "-q:v 4");
    ASSERT_EQ(stream.messages.size(), 1u);
    // Two ways to lose a picture that was never pulled: the filter is destroyed, or setFormats()
    // starts it over.
    for (const bool setUpAgain : {false, true}) {
        SCOPED_TRACE(setUpAgain ? "formats set again" : "the filter goes");
        TestDecodeContext context;
        FilterHandle filter = openFilter(context, 40, 24, 0);
        ASSERT_TRUE(filter->pushSample(sparkSample(stream.messages[0], 0), true));
        EXPECT_EQ(context.liveFrames, 1);
        if (setUpAgain) {
            MediaFormat out;
            EXPECT_TRUE(filter->setFormats(sparkFormat(context, 40, 24, 0), out));
            EXPECT_FALSE(filter->hasPendingPicture());
        }
        // Reset by hand, not at the end of the scope, so that the context's counts can be read
        // after the filter is gone.
        filter.reset();
        EXPECT_EQ(context.liveFrames, 0);
        // Exactly one return in both rounds: a picture given back by setFormats() must not be
        // given back again on destruction.
        EXPECT_EQ(context.releases, 1);
    }
}

}  // namespace
}  // namespace lumio
