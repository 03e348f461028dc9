// The decoder on streams made by ffmpeg's encoder, against ffmpeg's own decode of the same stream.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>

#include "media/video/VideoCodecInstance.h"
#include "media/video/spark/SparkBitstream.h"
#include "media/video/spark/SparkCodeTables.h"
#include "media/video/spark/SparkDecoder.h"
#include "media/video/spark/SparkPictureHeader.h"
#include "media/video/spark/SparkQuantTables.h"
#include "tests/media/video/spark/SparkStreams.h"

namespace lumio {
namespace {

using media::testing::ScratchFolder;
using media::testing::SparkStream;

// How the decoded picture compares with the reference frame over the visible area.
struct FrameComparison {
    int32_t largestDifference = 0;
    double psnr = 0;
};

FrameComparison compareFrame(const VideoCodecInstance& instance, const SparkStream& stream, size_t frame) {
    const uint8_t* reference = stream.reference.data() + frame * stream.frameBytes();
    const int32_t chromaWidth = (stream.width + 1) / 2;
    const int32_t chromaHeight = (stream.height + 1) / 2;
    struct Plane {
        const uint8_t* ours;
        int32_t stride;
        int32_t width;
        int32_t height;
    } planes[3] = {{instance.planes[VideoCodecInstance::kY], instance.yStride, stream.width, stream.height},
                   {instance.planes[VideoCodecInstance::kU], instance.chromaStride, chromaWidth, chromaHeight},
                   {instance.planes[VideoCodecInstance::kV], instance.chromaStride, chromaWidth, chromaHeight}};
    FrameComparison result;
    double squares = 0;
    size_t samples = 0;
    for (const Plane& plane : planes) {
        for (int32_t y = 0; y < plane.height; ++y) {
            for (int32_t x = 0; x < plane.width; ++x) {
                const int32_t difference = std::abs(plane.ours[y * plane.stride + x] - reference[y * plane.width + x]);
                result.largestDifference = std::max(result.largestDifference, difference);
                squares += double(difference) * difference;
                ++samples;
            }
        }
        reference += size_t(plane.width) * plane.height;
    }
    result.psnr = squares == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * samples / squares);
    return result;
}

// ffmpeg's decoder shows pictures without the deblocking filter and inverts the DCT rows first with
// its own rounding, where ours goes columns first: intra pictures differ by at most 1, and predicted
// pictures drift by a little more until the next intra picture. So the decode is compared with the
// filter off, by largest difference and PSNR. Where the size is not a multiple of 16, ffmpeg
// predicts from the picture's visible edge where this decoder predicts from the whole coded
// macroblocks and their border; the streams below keep their vectors off that area, and the
// relabelling test shows that the rows below the visible picture decode alike.
constexpr int32_t kIntraLargestDifference = 1;
constexpr int32_t kPredictedLargestDifference = 3;
constexpr double kLeastPsnr = 55.0;

struct StreamCase {
    int32_t width;
    int32_t height;
    const char* options;
    const char* what;
};

const StreamCase kStreams[] = {
    {176, 144, "-g 6 -q:v 4", "fixed size code"},
    {100, 76, "-g 6 -q:v 6 -flags +mv4", "8-bit size, not a multiple of 16, four vectors"},
    {352, 200, "-g 12 -b:v 200k", "16-bit size, rate control"},
    {64, 48, "-g 50 -q:v 2 -flags +mv4", "one intra picture, fine quantiser"},
    {40, 24, "-g 4 -q:v 20", "coarse quantiser, two macroblock rows"},
};
constexpr int32_t kFrames = 10;

std::unique_ptr<VideoCodecInstance> unfilteredInstance(int32_t width, int32_t height) {
    std::unique_ptr<VideoCodecInstance> instance = VideoCodecInstance::createSpark(width, height);
    if (instance) {
        EXPECT_EQ(instance->setOption({VideoCodecOption::kPostFilterMode, 1}), VideoCodecStatus::kOk);
    }
    return instance;
}

VideoCodecStatus decode(VideoCodecInstance& instance, const std::vector<uint8_t>& payload) {
    return instance.decode(payload.data(), uint32_t(payload.size()), nullptr);
}

// The luma plane of the instance's picture, width x height, as one block of bytes.
std::vector<uint8_t> lumaOf(const VideoCodecInstance& instance) {
    std::vector<uint8_t> luma;
    for (int32_t y = 0; y < instance.height; ++y) {
        const uint8_t* row = instance.planes[VideoCodecInstance::kY] + y * instance.yStride;
        luma.insert(luma.end(), row, row + instance.width);
    }
    return luma;
}

// The bit where the picture type field starts in a payload, after the start code, version, temporal
// reference and size fields.
size_t pictureTypeBit(const std::vector<uint8_t>& payload) {
    const uint32_t sizeCode = ((uint32_t(payload[3]) << 8 | payload[4]) >> 7) & 7;
    return 33 + (sizeCode == 0 ? 16 : sizeCode == 1 ? 32 : 0);
}

void setBits(std::vector<uint8_t>& payload, size_t bit, int32_t count, uint32_t value) {
    for (int32_t i = 0; i < count; ++i, ++bit) {
        const uint8_t mask = uint8_t(0x80 >> (bit & 7));
        payload[bit >> 3] = ((value >> (count - 1 - i)) & 1) != 0 ? payload[bit >> 3] | mask : payload[bit >> 3] & ~mask;
    }
}

TEST(SparkDecoderTest, MatchesTheReferenceDecodeOfEncodedStreams) {
    for (const StreamCase& c : kStreams) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const SparkStream stream = media::testing::makeSparkStream(folder, c.width, c.height, kFrames, c.options);
        ASSERT_EQ(stream.messages.size(), size_t(kFrames)) << "ffmpeg failed";
        ASSERT_EQ(stream.reference.size(), kFrames * stream.frameBytes());
        std::unique_ptr<VideoCodecInstance> instance = unfilteredInstance(c.width, c.height);
        ASSERT_TRUE(instance);
        for (size_t frame = 0; frame < stream.messages.size(); ++frame) {
            SCOPED_TRACE(frame);
            ASSERT_EQ(decode(*instance, stream.messages[frame].payload), VideoCodecStatus::kOk);
            EXPECT_EQ(instance->yStride, ((c.width + 15) & ~15) + 32);
            EXPECT_EQ(instance->chromaStride, ((c.width + 15) & ~15) / 2 + 32);
            const FrameComparison comparison = compareFrame(*instance, stream, frame);
            const bool intra = stream.messages[frame].frameKind == 1;
            EXPECT_LE(comparison.largestDifference, intra ? kIntraLargestDifference : kPredictedLargestDifference);
            EXPECT_GE(comparison.psnr, kLeastPsnr);
        }
    }
}

// A stream of 208 x 120 whose vectors reach below the visible picture, relabelled as 208 x 128 (the
// same macroblocks), so that ffmpeg shows the rows under the visible picture too.
TEST(SparkDecoderTest, RowsBelowTheVisiblePictureDecodeAlike) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.run("ffmpeg -v error -y -f lavfi -i testsrc2=size=208x120:rate=10 -frames:v 20 -c:v flv1 -g 10 "
                           "-q:v 12 -flags +mv4 s.flv"));
    std::vector<uint8_t> file = folder.bytes("s.flv");
    // The height field of every picture header (size code 0: 8-bit fields after bit 33 + 8).
    size_t at = (size_t(file[5]) << 24 | size_t(file[6]) << 16 | size_t(file[7]) << 8 | file[8]) + 4;
    while (at + 11 <= file.size()) {
        const size_t size = size_t(file[at + 1]) << 16 | size_t(file[at + 2]) << 8 | file[at + 3];
        if (file[at] == 9) {
            std::vector<uint8_t> payload(file.begin() + at + 12, file.begin() + at + 12 + 8);
            ASSERT_EQ(pictureTypeBit(payload), 49u);
            setBits(payload, 41, 8, 128);
            std::copy(payload.begin(), payload.end(), file.begin() + at + 12);
        }
        at += 11 + size + 4;
    }
    {
        std::ofstream out(folder.path() / "t.flv", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    ASSERT_TRUE(folder.run("ffmpeg -v error -y -idct int -i t.flv -f rawvideo -pix_fmt yuv420p t.yuv"));
    SparkStream stream;
    stream.width = 208;
    stream.height = 128;
    stream.messages = media::testing::sparkMessagesOf(file);
    stream.reference = folder.bytes("t.yuv");
    ASSERT_EQ(stream.reference.size(), 20 * stream.frameBytes());
    std::unique_ptr<VideoCodecInstance> instance = unfilteredInstance(208, 128);
    for (size_t frame = 0; frame < stream.messages.size(); ++frame) {
        ASSERT_EQ(decode(*instance, stream.messages[frame].payload), VideoCodecStatus::kOk);
        EXPECT_LE(compareFrame(*instance, stream, frame).largestDifference, kPredictedLargestDifference) << frame;
    }
}

TEST(SparkDecoderTest, TheFilterSmoothsOnlyBlockEdgesAndNeverTheReference) {
    ScratchFolder folder;
    const SparkStream stream = media::testing::makeSparkStream(folder, 96, 64, 8, "-g 8 -q:v 12");
    ASSERT_EQ(stream.messages.size(), 8u) << "ffmpeg failed";
    std::unique_ptr<VideoCodecInstance> plain = unfilteredInstance(96, 64);
    std::unique_ptr<VideoCodecInstance> filtered = VideoCodecInstance::createSpark(96, 64);
    std::unique_ptr<VideoCodecInstance> asked = VideoCodecInstance::createSpark(96, 64);
    ASSERT_TRUE(plain && filtered && asked);
    ASSERT_EQ(filtered->setOption({VideoCodecOption::kPostFilterMode, 2}), VideoCodecStatus::kOk);
    for (const media::testing::SparkMessage& message : stream.messages) {
        ASSERT_EQ(decode(*plain, message.payload), VideoCodecStatus::kOk);
        ASSERT_EQ(decode(*filtered, message.payload), VideoCodecStatus::kOk);
        ASSERT_EQ(decode(*asked, message.payload), VideoCodecStatus::kOk);
        // The encoder sets the picture's deblocking flag, so the default mode filters too.
        EXPECT_EQ(lumaOf(*asked), lumaOf(*filtered));
        const std::vector<uint8_t> a = lumaOf(*plain);
        const std::vector<uint8_t> b = lumaOf(*filtered);
        int32_t changed = 0;
        for (int32_t y = 0; y < 64; ++y) {
            for (int32_t x = 0; x < 96; ++x) {
                if (a[y * 96 + x] == b[y * 96 + x]) continue;
                ++changed;
                // Only the two pixels on either side of an 8-pixel block edge move; a filtered
                // reference would spread differences into the blocks' insides.
                const bool nearEdge = (x % 8 == 0 || x % 8 == 1 || x % 8 == 6 || x % 8 == 7) ||
                                      (y % 8 == 0 || y % 8 == 1 || y % 8 == 6 || y % 8 == 7);
                EXPECT_TRUE(nearEdge) << x << "," << y;
            }
        }
        EXPECT_GT(changed, 0);
    }
}

TEST(SparkDecoderTest, DisposablePicturesLeaveTheReferenceAlone) {
    ScratchFolder folder;
    const SparkStream stream = media::testing::makeSparkStream(folder, 80, 48, 5, "-g 10 -q:v 5");
    ASSERT_EQ(stream.messages.size(), 5u) << "ffmpeg failed";
    std::vector<std::vector<uint8_t>> payloads;
    for (const media::testing::SparkMessage& message : stream.messages) payloads.push_back(message.payload);
    // Pictures 1 to 3 marked disposable.
    for (size_t i = 1; i <= 3; ++i) setBits(payloads[i], pictureTypeBit(payloads[i]), 2, 2);

    // Each disposable picture is what its predicted original gives right after picture 0.
    for (size_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<VideoCodecInstance> alone = unfilteredInstance(80, 48);
        std::unique_ptr<VideoCodecInstance> inRow = unfilteredInstance(80, 48);
        ASSERT_EQ(decode(*alone, payloads[0]), VideoCodecStatus::kOk);
        ASSERT_EQ(decode(*alone, stream.messages[i].payload), VideoCodecStatus::kOk);
        for (size_t j = 0; j <= i; ++j) ASSERT_EQ(decode(*inRow, payloads[j]), VideoCodecStatus::kOk);
        EXPECT_EQ(lumaOf(*inRow), lumaOf(*alone));
    }
}

TEST(SparkDecoderTest, ASkippedPictureReproducesTheReference) {
    ScratchFolder folder;
    // A still source: every predicted macroblock is skipped.
    ASSERT_TRUE(folder.run("ffmpeg -v error -y -f lavfi -i testsrc2=size=64x32:rate=10 -vf 'select=eq(n\\,0),loop=3:1:0' "
                           "-frames:v 4 -c:v flv1 -q:v 3 s.flv"));
    const std::vector<media::testing::SparkMessage> messages = media::testing::sparkMessagesOf(folder.bytes("s.flv"));
    ASSERT_EQ(messages.size(), 4u);
    std::unique_ptr<VideoCodecInstance> instance = unfilteredInstance(64, 32);
    ASSERT_EQ(decode(*instance, messages[0].payload), VideoCodecStatus::kOk);
    const std::vector<uint8_t> intra = lumaOf(*instance);
    for (size_t i = 1; i < messages.size(); ++i) {
        ASSERT_EQ(decode(*instance, messages[i].payload), VideoCodecStatus::kOk);
        EXPECT_EQ(lumaOf(*instance), intra);
    }
}

TEST(SparkDecoderTest, BadPicturesFailCleanly) {
    ScratchFolder folder;
    const SparkStream stream = media::testing::makeSparkStream(folder, 176, 144, 3, "-g 2 -q:v 4");
    ASSERT_EQ(stream.messages.size(), 3u) << "ffmpeg failed";
    const std::vector<uint8_t>& intra = stream.messages[0].payload;
    const std::vector<uint8_t>& predicted = stream.messages[1].payload;
    const size_t typeBit = pictureTypeBit(intra);

    struct BadCase {
        const char* what;
        std::vector<uint8_t> payload;
        VideoCodecStatus expected;
    };
    std::vector<BadCase> cases;
    cases.push_back({"empty", {}, VideoCodecStatus::kInvalidData});
    cases.push_back({"two bytes", {0, 0}, VideoCodecStatus::kInvalidData});
    BadCase badStart{"start code 2", intra, VideoCodecStatus::kInvalidData};
    setBits(badStart.payload, 0, 17, 2);
    cases.push_back(badStart);
    BadCase version{"version 2", intra, VideoCodecStatus::kInvalidData};
    setBits(version.payload, 17, 5, 2);
    cases.push_back(version);
    BadCase sizeSeven{"size code 7", intra, VideoCodecStatus::kInvalidData};
    setBits(sizeSeven.payload, 30, 3, 7);
    cases.push_back(sizeSeven);
    BadCase zeroWidth{"zero width", intra, VideoCodecStatus::kInvalidData};
    setBits(zeroWidth.payload, 30, 3 + 16, 0);
    cases.push_back(zeroWidth);
    BadCase otherSize{"another fixed size", intra, VideoCodecStatus::kSizeChanged};
    setBits(otherSize.payload, 30, 3, 6);
    cases.push_back(otherSize);
    BadCase typeThree{"picture type 3", intra, VideoCodecStatus::kInvalidData};
    setBits(typeThree.payload, typeBit, 2, 3);
    cases.push_back(typeThree);
    cases.push_back({"cut intra picture", std::vector<uint8_t>(intra.begin(), intra.begin() + intra.size() / 2),
                     VideoCodecStatus::kDataEnded});
    cases.push_back({"cut predicted picture",
                     std::vector<uint8_t>(predicted.begin(), predicted.begin() + predicted.size() / 2),
                     VideoCodecStatus::kDataEnded});
    BadCase noQuantiser{"predicted picture at quantiser 0", predicted, VideoCodecStatus::kBadQuantiser};
    setBits(noQuantiser.payload, typeBit + 3, 5, 0);
    cases.push_back(noQuantiser);

    cases.push_back({"predicted picture cut to three quarters",
                     std::vector<uint8_t>(predicted.begin(), predicted.begin() + predicted.size() * 3 / 4),
                     VideoCodecStatus::kDataEnded});
    // The predicted picture marked disposable: shown, but never predicted from.
    std::vector<uint8_t> disposable = predicted;
    setBits(disposable, typeBit, 2, 2);

    // Each failure after an intra picture, and after a disposable one, with the filter off and on.
    for (const int32_t filterMode : {1, 2}) {
        for (const bool afterDisposable : {false, true}) {
            SCOPED_TRACE(filterMode);
            SCOPED_TRACE(afterDisposable ? "after a disposable picture" : "after the intra picture");
            auto makeInstance = [&] {
                std::unique_ptr<VideoCodecInstance> instance = VideoCodecInstance::createSpark(176, 144);
                EXPECT_EQ(instance->setOption({VideoCodecOption::kPostFilterMode, filterMode}), VideoCodecStatus::kOk);
                return instance;
            };
            std::unique_ptr<VideoCodecInstance> good = makeInstance();
            ASSERT_EQ(decode(*good, intra), VideoCodecStatus::kOk);
            ASSERT_EQ(decode(*good, predicted), VideoCodecStatus::kOk);
            const std::vector<uint8_t> expected = lumaOf(*good);
            for (const BadCase& c : cases) {
                SCOPED_TRACE(c.what);
                std::unique_ptr<VideoCodecInstance> instance = makeInstance();
                ASSERT_EQ(decode(*instance, intra), VideoCodecStatus::kOk);
                if (afterDisposable) {
                    ASSERT_EQ(decode(*instance, disposable), VideoCodecStatus::kOk);
                }
                const std::vector<uint8_t> shown = lumaOf(*instance);
                EXPECT_EQ(decode(*instance, c.payload), c.expected);
                // The failed picture is not delivered: the planes still show the last good picture,
                // and the reference is intact.
                EXPECT_EQ(lumaOf(*instance), shown);
                ASSERT_EQ(decode(*instance, predicted), VideoCodecStatus::kOk);
                EXPECT_EQ(lumaOf(*instance), expected);
            }
        }
    }
}

// Decoders made and destroyed on two threads at once, each keeping its last decoder while it makes
// the next: every live decoder sees the one shared dequantiser table, and the last release frees it.
TEST(SparkDecoderTest, DecodersOnTwoThreadsShareTheTables) {
    constexpr int32_t kRounds = 20000;
    std::atomic<int32_t> faults{0};
    auto loop = [&] {
        std::unique_ptr<SparkDecoder> previous;
        for (int32_t i = 0; i < kRounds; ++i) {
            std::unique_ptr<SparkDecoder> decoder = SparkDecoder::create(16, 16);
            if (!decoder || currentDequantTable() == nullptr) ++faults;
            previous = std::move(decoder);
            if (i % 64 == 63) previous.reset();  // now and then the table is freed and made again
        }
    };
    std::thread other(loop);
    loop();
    other.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(currentDequantTable(), nullptr);
}

// Pictures of one macroblock written here with the bit writer: an intra picture whose six blocks
// carry only their INTRADC byte, then a predicted picture whose macroblock is stuffing and then
// skipped.
TEST(SparkDecoderTest, HandWrittenPictures) {
    std::vector<uint8_t> intra(32);
    SparkBitstream out;
    out.attach(intra.data(), uint32_t(intra.size()), 0, 0);
    SparkPictureHeader header;
    header.width = 16;
    header.height = 16;
    header.quantiser = 0;  // an intra picture decodes with quantiser 1 instead
    writePictureHeader(out, header);
    out.writeCode(sparkIntraMcbpcCodes(), kSparkIntraStuffing);
    out.writeCode(sparkIntraMcbpcCodes(), 0);  // intra, no chroma coefficients
    out.writeCode(sparkCbpyCodes(), 0);        // no luma coefficients
    const uint8_t dcBytes[6] = {255, 0, 16, 200, 100, 50};
    for (const uint8_t dc : dcBytes) out.writeBits(dc, 8);
    ASSERT_EQ(out.takeError(), VideoCodecStatus::kOk);
    intra.resize((out.position() + 7) / 8);

    std::vector<uint8_t> skipped(16);
    out.attach(skipped.data(), uint32_t(skipped.size()), 0, 0);
    header.type = 1;
    header.quantiser = 5;
    writePictureHeader(out, header);
    out.writeBits(0, 1);  // coded...
    out.writeCode(sparkInterMcbpcCodes(), kSparkInterStuffing);
    out.writeBits(1, 1);  // ...then not coded after all
    ASSERT_EQ(out.takeError(), VideoCodecStatus::kOk);
    skipped.resize((out.position() + 7) / 8);

    std::unique_ptr<VideoCodecInstance> instance = unfilteredInstance(16, 16);
    // The first picture is also given an image the conversion cannot write: the decode still succeeds.
    std::vector<uint8_t> rgb(16 * 16 * 3, 9);
    const VideoImage unconvertible{VideoImage::kBgr24, 16, 16, false, 16 * 3, rgb.data()};
    for (const std::vector<uint8_t>* picture : {&intra, &skipped}) {
        const VideoImage* image = picture == &intra ? &unconvertible : nullptr;
        ASSERT_EQ(instance->decode(picture->data(), uint32_t(picture->size()), image), VideoCodecStatus::kOk);
        EXPECT_EQ(rgb, std::vector<uint8_t>(16 * 16 * 3, 9));
        // INTRADC 255 stands for 128.
        const uint8_t lumaValues[4] = {128, 0, 16, 200};
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 16; ++x) {
                ASSERT_EQ(instance->planes[0][y * instance->yStride + x], lumaValues[(y / 8) * 2 + x / 8]) << x << "," << y;
            }
        }
        EXPECT_EQ(instance->planes[1][7 * instance->chromaStride + 7], 100);
        EXPECT_EQ(instance->planes[2][0], 50);
    }
}

TEST(SparkDecoderTest, SizesFromTheHeaderAndHugeSizesRefused) {
    // Size code 1: 16-bit fields, here 65535 x 65535.
    std::vector<uint8_t> huge(16, 0);
    setBits(huge, 0, 17, 1);
    setBits(huge, 30, 3, 1);
    setBits(huge, 33, 32, 0xFFFFFFFF);
    std::unique_ptr<VideoCodecInstance> small = VideoCodecInstance::createSpark(16, 16);
    ASSERT_TRUE(small);
    int32_t type = -1;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(small->probeHeader(huge.data(), uint32_t(huge.size()), type, width, height), VideoCodecStatus::kOk);
    EXPECT_EQ(width, 65535);
    EXPECT_EQ(height, 65535);
    EXPECT_EQ(decode(*small, huge), VideoCodecStatus::kSizeChanged);
    // The caller's new instance for that size has no decoder and says so.
    std::unique_ptr<VideoCodecInstance> big = VideoCodecInstance::createSpark(width, height);
    ASSERT_TRUE(big);
    EXPECT_EQ(decode(*big, huge), VideoCodecStatus::kNoDecoder);
    EXPECT_EQ(big->probeHeader(huge.data(), uint32_t(huge.size()), type, width, height), VideoCodecStatus::kNoDecoder);
    EXPECT_FALSE(SparkDecoder::create(0, 16));
    EXPECT_TRUE(SparkDecoder::create(kMaxVideoPictureSide, 16));
    EXPECT_FALSE(SparkDecoder::create(16, kMaxVideoPictureSide + 1));
    EXPECT_EQ(small->setOption({7, 0}), VideoCodecStatus::kUnknownOption);
}

}  // namespace
}  // namespace lumio
