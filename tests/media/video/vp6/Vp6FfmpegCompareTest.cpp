// Streams from the test writer decoded by our decoder and by ffmpeg, compared picture by picture.

#include <gtest/gtest.h>

#include <set>

#include "tests/media/video/vp6/Vp6Streams.h"

namespace lumio {
namespace {

using namespace media::testing;

// Where the two decodes of a stream first differ.
struct Difference {
    // Cleared at the first mismatch; the position and sample values below mean something only once
    // it is false.
    bool same = true;
    size_t frame = 0;
    size_t offset = 0;
    int32_t ours = 0;
    int32_t theirs = 0;
    // Counts all mismatches, not just the first, which tells a single stray sample from a picture
    // that drifted.
    size_t differing = 0;
};

// Looks no further than the shorter input, so callers check that the sizes match first. The index
// splits into frame and offset: with 5760 bytes a frame, byte 6000 is offset 240 of frame 1.
// frameBytes must not be zero.
Difference compareDecodes(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& theirs, size_t frameBytes) {
    Difference d;
    for (size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i) {
        if (ours[i] == theirs[i]) continue;
        if (d.same) {
            d.same = false;
            d.frame = i / frameBytes;
            d.offset = i % frameBytes;
            d.ours = ours[i];
            d.theirs = theirs[i];
        }
        ++d.differing;
    }
    return d;
}

// Both decodes of the frames, delivered at width x height (the coded size less the crop).
void expectSameAsFfmpeg(const std::vector<std::vector<uint8_t>>& frames, int32_t width, int32_t height,
                        uint8_t crop = 0) {
    ScratchFolder folder;
    const std::vector<uint8_t> theirs = ffmpegDecode(folder, frames, {}, crop);
    const std::vector<uint8_t> ours = decodeAll(frames, crop);
    // Chroma sizes round up for odd pictures: 77 x 43 gives 3311 luma bytes and two planes of 39 x
    // 22, 5027 in all.
    const size_t frameBytes = size_t(width) * height + 2 * size_t((width + 1) / 2) * ((height + 1) / 2);
    // Checked before the comparison, which would otherwise overlook frames missing at the end of
    // either decode.
    ASSERT_EQ(theirs.size(), frames.size() * frameBytes);
    ASSERT_EQ(ours.size(), theirs.size());
    // The pictures are not flat: the tokens reached the pixels.
    std::set<uint8_t> values(ours.begin(), ours.end());
    // Two decoders that both put out a blank picture would agree, so a minimum of distinct sample
    // values is asked for.
    EXPECT_GT(values.size(), 20u);
    const Difference d = compareDecodes(ours, theirs, frameBytes);
    EXPECT_TRUE(d.same) << "frame " << d.frame << " offset " << d.offset << " ours " << d.ours << " theirs "
                        << d.theirs << " (" << d.differing << " samples differ)";
}

// Sets the size and the macroblocks alone; version, profile, quantiser and filter fields keep the
// frame's defaults until the caller changes them.
Vp6TestFrame keyFrame(Vp6ContentMaker& maker, int32_t rows, int32_t cols, int32_t density, int32_t largest = 40) {
    Vp6TestFrame frame;
    frame.rows = rows;
    frame.cols = cols;
    for (int32_t i = 0; i < rows * cols; ++i) frame.macroblocks.push_back(maker.macroblock(Vp6Mode::Intra, density, largest));
    return frame;
}

// One stream configuration: the key frame's fields and how its inter frames are made.
struct Vp6StreamCase {
    // Becomes part of the test name, so it must be unique in its suite and made of letters and
    // digits. The cases below fill the fields by position, so a new field belongs at the end, with
    // a default.
    const char* name;
    int32_t version;
    int32_t profile;
    bool separated;
    bool huffman;
    int32_t density;        // chance in percent of a coefficient at the low positions
    // Read by the stream test's loop and not by interFrame, which makes one frame however this is
    // set.
    int32_t interFrames;
    int32_t filterMode;
    int32_t loopFilter;
    int32_t filterSelection;
    int32_t threshold = 0;  // filter mode 2: variance threshold and vector length exponent as coded
    int32_t exponent = 0;
    bool modelUpdates = false;  // a DC probability and a band on the key frame, mode presets after
};

// An inter frame of every mode, vectors kept small, from a fixed seed.
Vp6TestFrame interFrame(Vp6ContentMaker& maker, const Vp6StreamCase& c, int32_t rows, int32_t cols, int32_t index) {
    Vp6TestFrame frame;
    frame.key = false;
    // The remainder binds before the sum, so indexes 0 to 3 give 10, 17, 24 and 31, and for any
    // index from 0 up the value stays between 10 and 59.
    frame.quantizer = 10 + 7 * index % 50;
    frame.separated = c.separated;
    frame.huffman = c.huffman;
    // True for indexes 1, 4 and so on, so that in a stream of four inter frames the golden
    // predictions of later frames depend on the second one.
    frame.golden = index % 3 == 1;
    frame.loopFilter = c.loopFilter;
    frame.filterMode = c.filterMode;
    frame.filterSelection = c.filterSelection;
    frame.version = c.version;
    // Even frames send the filter fields and odd ones do not, so a stream covers both header
    // forms. The fields are filled in either way, with the same values throughout a stream.
    frame.sendFilterInfo = index % 2 == 0;
    frame.varianceThreshold = c.threshold;
    frame.maxVectorExponent = c.exponent;
    if (c.modelUpdates) frame.modePreset = 3 + index;
    // The order matters: the block modes below are picked by their index in this table.
    static constexpr Vp6Mode kModes[] = {Vp6Mode::InterNoVector, Vp6Mode::Intra,       Vp6Mode::InterDelta,
                                         Vp6Mode::InterNearest,  Vp6Mode::InterNear,   Vp6Mode::GoldenNoVector,
                                         Vp6Mode::GoldenDelta,   Vp6Mode::InterFourVectors, Vp6Mode::GoldenNearest,
                                         Vp6Mode::GoldenNear};
    for (int32_t i = 0; i < rows * cols; ++i) {
        Vp6TestMacroblock mb = maker.macroblock(kModes[maker.pick(0, 9)], c.density / 2, 30);
        // Set whatever the mode turned out to be, which keeps the number of draws from the maker
        // the same for each macroblock. At four units a pixel, 20 is five pixels.
        mb.delta = {int16_t(maker.pick(-20, 20)), int16_t(maker.pick(-20, 20))};
        for (int32_t b = 0; b < 4; ++b) {
            // Indexes 0, 2, 3 and 4 are the modes without a vector, with a delta, nearest and
            // near; the intra, golden and four-vector entries are left out for single blocks.
            mb.subModes[size_t(b)] = kModes[std::array{0, 2, 3, 4}[size_t(maker.pick(0, 3))]];
            mb.subDeltas[size_t(b)] = {int16_t(maker.pick(-9, 9)), int16_t(maker.pick(-9, 9))};
        }
        frame.macroblocks.push_back(mb);
    }
    return frame;
}

class Vp6StreamCompare : public ::testing::TestWithParam<Vp6StreamCase> {};

// Each case starts from the same seed and a new writer, so it can be run alone and gives the same
// stream. The configured loop filter goes to the inter frames only.
TEST_P(Vp6StreamCompare, SameAsFfmpeg) {
    const Vp6StreamCase& c = GetParam();
    constexpr int32_t kRows = 3;
    constexpr int32_t kCols = 5;
    Vp6ContentMaker maker(7);
    Vp6StreamWriter writer;
    Vp6TestFrame key = keyFrame(maker, kRows, kCols, c.density);
    key.version = c.version;
    key.profile = c.profile;
    key.separated = c.separated;
    key.huffman = c.huffman;
    key.filterMode = c.filterMode;
    key.filterSelection = c.filterSelection;
    key.varianceThreshold = c.threshold;
    key.maxVectorExponent = c.exponent;
    if (c.modelUpdates) {
        key.dcUpdate = 40;
        key.bandOfFirstAc = 9;
    }
    std::vector<std::vector<uint8_t>> frames{writer.write(key)};
    // Frames are made and written one after another, because maker and writer are both shared by
    // the whole stream.
    for (int32_t i = 0; i < c.interFrames; ++i) frames.push_back(writer.write(interFrame(maker, c, kRows, kCols, i)));
    expectSameAsFfmpeg(frames, 16 * kCols, 16 * kRows);
}

// Cases named Key have no inter frames, so a failure there points at intra decoding, while one
// seen only in the Inter cases points at prediction or filtering. The model update cases spell out
// two zeros to reach the last flag.
INSTANTIATE_TEST_SUITE_P(
    Streams, Vp6StreamCompare,
    ::testing::Values(Vp6StreamCase{"KeyProfileZero", 6, 0, false, false, 30, 0, 0, 0, 0},
                      Vp6StreamCase{"KeySparse", 6, 0, false, false, 3, 0, 0, 0, 0},
                      Vp6StreamCase{"KeyVersionSeven", 7, 0, false, false, 10, 0, 0, 0, 0},
                      Vp6StreamCase{"KeyHuffman", 6, 0, false, true, 20, 0, 0, 0, 0},
                      Vp6StreamCase{"KeyProfileOneInterleaved", 8, 1, false, false, 20, 0, 0, 0, 0},
                      Vp6StreamCase{"InterProfileZero", 6, 0, false, false, 20, 4, 0, 0, 0},
                      Vp6StreamCase{"InterHuffman", 7, 0, false, true, 20, 4, 0, 0, 0},
                      Vp6StreamCase{"InterBilinear", 8, 1, false, false, 20, 4, 0, 0, 0},
                      Vp6StreamCase{"InterFourTap", 8, 3, true, false, 20, 4, 1, 0, 5},
                      Vp6StreamCase{"InterLoopFilter", 8, 1, false, false, 20, 4, 1, 2, 16},
                      Vp6StreamCase{"InterVersionSixFourTap", 6, 1, true, true, 20, 4, 1, 3, 0},
                      Vp6StreamCase{"InterAdaptiveFilter", 8, 1, false, false, 20, 4, 2, 0, 11, 2, 2},
                      Vp6StreamCase{"InterAdaptiveFilterVersionSeven", 7, 2, true, false, 20, 4, 2, 2, 0, 1, 3},
                      Vp6StreamCase{"ModelUpdates", 7, 0, false, false, 20, 4, 0, 0, 0, 0, 0, true},
                      Vp6StreamCase{"ModelUpdatesHuffman", 8, 0, false, true, 20, 4, 0, 0, 0, 0, 0, true}),
    [](const ::testing::TestParamInfo<Vp6StreamCase>& info) { return std::string(info.param.name); });

// Vectors of the first macroblock reaching as far past the picture edges as the limits allow.
struct Vp6BorderCase {
    const char* name;
    int32_t rows;
    int32_t cols;
    int32_t loopFilter;
    // When fourVectors is false only the first entry is coded, and the shorter initialisers below
    // leave the other three at zero.
    std::array<Vp6Vector, 4> vectors;  // one for the whole macroblock, or one per luma block
    bool fourVectors;
};

class Vp6BorderCompare : public ::testing::TestWithParam<Vp6BorderCase> {};

TEST_P(Vp6BorderCompare, SameAsFfmpeg) {
    const Vp6BorderCase& c = GetParam();
    Vp6ContentMaker maker(11);
    Vp6StreamWriter writer;
    // The finest quantiser and no residual on the first macroblock: its prediction is seen unsaturated.
    Vp6TestFrame key = keyFrame(maker, c.rows, c.cols, 30);
    key.quantizer = 63;
    key.version = 8;
    key.profile = 1;
    // Version and profile must agree with the key frame set up above.
    const Vp6StreamCase stream{"", 8, 1, false, false, 30, 1, 0, c.loopFilter, 0};
    Vp6TestFrame inter = interFrame(maker, stream, c.rows, c.cols, 0);
    // Replaces the mixed modes, so that the first macroblock is the only one with a vector. This
    // has to run before its mode is set below, since the loop covers it as well.
    for (Vp6TestMacroblock& mb : inter.macroblocks) mb.mode = Vp6Mode::InterNoVector;
    Vp6TestMacroblock& first = inter.macroblocks[0];
    first.mode = c.fourVectors ? Vp6Mode::InterFourVectors : Vp6Mode::InterDelta;
    // The whole vector and the four block vectors are both filled in; the mode decides which of
    // them counts.
    first.delta = c.vectors[0];
    first.subModes.fill(Vp6Mode::InterDelta);
    first.subDeltas = c.vectors;
    first.blocks = {};
    expectSameAsFfmpeg({writer.write(key), writer.write(inter)}, 16 * c.cols, 16 * c.rows);
}

// Blocks lie 8 pixels apart, which is 32 units, so the right and lower ones take 32 less to reach
// the same place: 53.75 pixels from block 0, and 8 plus 45.75 from block 1.
constexpr std::array<Vp6Vector, 4> kFourVectorsPastBottomRight{{{215, 215}, {183, 215}, {215, 183}, {183, 183}}};
// The mirror image: block 0 goes to -46 pixels, and block 1, starting at 8, needs -54 to get there
// too.
constexpr std::array<Vp6Vector, 4> kFourVectorsPastTopLeft{{{-184, -184}, {-216, -184}, {-184, -216}, {-216, -216}}};

// Each reach is run with the loop filter at 0 and at 2, so a failure in just one of the pair
// separates filtering from plain edge handling.
INSTANTIATE_TEST_SUITE_P(
    Borders, Vp6BorderCompare,
    ::testing::Values(Vp6BorderCase{"WholeBottomRight", 1, 1, 0, {{{183, 183}}}, false},
                      Vp6BorderCase{"WholeBottomRightLoopFilter", 1, 1, 2, {{{183, 183}}}, false},
                      Vp6BorderCase{"WholeTopLeft", 1, 1, 0, {{{-184, -184}}}, false},
                      Vp6BorderCase{"WholeTopLeftLoopFilter", 1, 1, 2, {{{-184, -184}}}, false},
                      Vp6BorderCase{"FourBottomRight", 1, 1, 0, kFourVectorsPastBottomRight, true},
                      Vp6BorderCase{"FourBottomRightLoopFilter", 1, 1, 2, kFourVectorsPastBottomRight, true},
                      Vp6BorderCase{"FourTopLeft", 2, 2, 0, kFourVectorsPastTopLeft, true},
                      Vp6BorderCase{"FourTopLeftLoopFilter", 2, 2, 2, kFourVectorsPastTopLeft, true}),
    [](const ::testing::TestParamInfo<Vp6BorderCase>& info) { return std::string(info.param.name); });

TEST(Vp6FfmpegCompare, OddDisplaySizeAndHeaderScalingFields) {
    // Coded 80 x 48, shown as 77 x 43; the header's display size and scaling mode say otherwise and
    // are not used. The key frame's size change halfway resizes both decoders.
    Vp6ContentMaker maker(3);
    Vp6StreamWriter writer;
    Vp6TestFrame first = keyFrame(maker, 3, 5, 20);
    // Differs on purpose from the coded 3 x 5 macroblocks, so a decoder that used these fields
    // would deliver another size and fail the byte count.
    first.displayRows = 2;
    first.displayCols = 4;
    first.scaling = 2;
    Vp6StreamCase inter{"", 6, 0, false, false, 20, 0, 0, 0, 0};
    std::vector<std::vector<uint8_t>> frames{writer.write(first), writer.write(interFrame(maker, inter, 3, 5, 0))};
    frames.push_back(writer.write(interFrame(maker, inter, 3, 5, 1)));
    // The high digit of the crop takes 3 columns from 80 and the low digit 5 rows from 48.
    expectSameAsFfmpeg(frames, 77, 43, 0x35);
}

TEST(Vp6FfmpegCompare, LargestTokensAtTheFinestQuantiser) {
    // Values up to the last category at quantiser 63, where the dequantised values still fit 16 bits.
    Vp6ContentMaker maker(12);
    Vp6StreamWriter writer;
    // The last argument raises the largest value from the default of 40; the low density keeps
    // such values sparse.
    Vp6TestFrame key = keyFrame(maker, 2, 3, 10, 2114);
    key.quantizer = 63;
    expectSameAsFfmpeg({writer.write(key)}, 48, 32);
}

TEST(Vp6FfmpegCompare, AlphaStreamBecomesTheAlphaPlane) {
    Vp6ContentMaker maker(5);
    Vp6StreamWriter colour;
    Vp6StreamWriter alpha;
    // Must match the version, profile and separated flag given to the colour key frame below.
    Vp6StreamCase inter{"", 8, 1, true, false, 20, 0, 1, 0, 3};
    Vp6TestFrame key = keyFrame(maker, 2, 3, 20);
    key.version = 8;
    key.profile = 1;
    key.separated = true;
    std::vector<std::vector<uint8_t>> frames{colour.write(key)};
    // The alpha stream has its own writer and its own content, so swapped or shared planes would
    // show up as differences.
    std::vector<std::vector<uint8_t>> alphaFrames{alpha.write(keyFrame(maker, 2, 3, 25))};
    for (int32_t i = 0; i < 3; ++i) {
        frames.push_back(colour.write(interFrame(maker, inter, 2, 3, i)));
        // The alpha stream stays on another version and profile than the colour stream, so the two
        // instances must not share any of their settings.
        Vp6TestFrame alphaInter = interFrame(maker, Vp6StreamCase{"", 6, 0, false, false, 20, 0, 0, 0, 0}, 2, 3, i);
        alphaFrames.push_back(alpha.write(alphaInter));
    }
    ScratchFolder folder;
    const std::vector<uint8_t> theirs = ffmpegDecode(folder, frames, alphaFrames);

    // The alpha instance is decoded and finished first, then attached to the colour instance.
    std::unique_ptr<VideoCodecInstance> picture = Vp6Codec::create();
    std::unique_ptr<VideoCodecInstance> mask = Vp6Codec::create();
    std::vector<uint8_t> ours;
    int32_t width = 0;
    int32_t height = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        // The mask comes first in the list, so that its picture for this frame is finished before
        // the colour instance attaches it. Both streams have the same size, which lets them share
        // width and height; inter frames reuse the values from the key frames.
        for (auto [instance, frame] : {std::pair{mask.get(), &alphaFrames[i]}, std::pair{picture.get(), &frames[i]}}) {
            if (((*frame)[0] & 0x80) == 0) {
                ASSERT_EQ(Vp6Codec::probeHeader(*instance, frame->data(), uint32_t(frame->size()), width, height),
                          VideoCodecStatus::kOk);
            }
            ASSERT_EQ(Vp6Codec::decode(*instance, frame->data(), uint32_t(frame->size())), VideoCodecStatus::kOk);
            if (instance == picture.get()) {
                ASSERT_EQ(Vp6Codec::setAlphaSource(*picture, mask.get()), VideoCodecStatus::kOk);
            }
            ASSERT_EQ(Vp6Codec::finishFrame(*instance, nullptr, width, height, nullptr, nullptr), VideoCodecStatus::kOk);
        }
        // The alpha plane is attached once the colour picture is finished.
        ASSERT_EQ(Vp6Codec::setAlphaSource(*picture, mask.get()), VideoCodecStatus::kOk);
        const std::vector<uint8_t> packed = packedPicture(*picture, true);
        ours.insert(ours.end(), packed.begin(), packed.end());
    }
    ASSERT_EQ(theirs.size(), ours.size());
    // The alpha plane makes these frames larger than the formula in expectSameAsFfmpeg gives, so
    // the frame size is taken from the output itself; all frames are equally large, and the
    // division is exact.
    const Difference d = compareDecodes(ours, theirs, ours.size() / frames.size());
    EXPECT_TRUE(d.same) << "frame " << d.frame << " offset " << d.offset << " (" << d.differing << " differ)";
}

}  // namespace
}  // namespace lumio
