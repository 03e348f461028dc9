// The bit sources, the frame header and the probability model of the VP6 decoder.

#include <gtest/gtest.h>

#include <random>

#include "media/video/vp6/Vp6BitReader.h"
#include "media/video/vp6/Vp6BoolDecoder.h"
#include "media/video/vp6/Vp6DecoderState.h"
#include "tests/media/video/vp6/Vp6StreamWriter.h"

namespace lumio {
namespace {

using namespace media::testing;

// The range reaches 256 here, one more than eight bits can hold, so whatever stores it must be
// wider than a byte. The two decisions share one decoder because the second starts from the range
// the first leaves.
TEST(Vp6BoolDecoder, HalfDecisionFromFullRangeLeavesRange256) {
    const uint8_t zeros[4] = {};
    Vp6BoolDecoder d;
    d.init(zeros, zeros + 4);
    EXPECT_EQ(d.decodeBit(), 0u);
    EXPECT_EQ(d.range(), 256u);
    // The next decision splits 256 at 1 + ((255 * 255) >> 8) = 255.
    EXPECT_EQ(d.decodeBool(255), 0u);
    // Taking the zero side makes the split the new range, so 256 split at 255 leaves 255.
    EXPECT_EQ(d.range(), 255u);
}

// This is a round trip: the decoder must repeat the encoder's calls in the same order and of the
// same kinds, since each decision depends on the state the previous ones left. The fixed seed
// makes a failure repeatable.
TEST(Vp6BoolDecoder, DecodesWhatTheEncoderWroteAndReadsZerosPastTheEnd) {
    std::mt19937 random(11);
    struct Decision {
        int32_t kind;  // 0 at a probability, 1 at one half, 2 a 7-bit literal
        uint32_t probability;
        uint32_t value;
    };
    std::vector<Decision> decisions;
    Vp6BoolEncoder encoder;
    for (int32_t i = 0; i < 5000; ++i) {
        // Probabilities run from 1 to 255, so zero is never coded, and values stay below 128 to
        // fit the 7-bit literal. The braces fix the order of the three draws.
        const Decision d{int32_t(random() % 3), 1 + uint32_t(random() % 255), uint32_t(random() % 128)};
        // A zero is drawn with a chance of probability / 256, because the probability describes
        // the zero outcome. Literals keep the value drawn above.
        const Decision coded{d.kind, d.probability, d.kind == 2 ? d.value : uint32_t(random() % 256 < d.probability ? 0 : 1)};
        decisions.push_back(coded);
        if (coded.kind == 0) encoder.encodeBool(coded.value, coded.probability);
        if (coded.kind == 1) encoder.encodeBit(coded.value);
        if (coded.kind == 2) encoder.encodeLiteral(coded.value, 7);
    }
    const std::vector<uint8_t> bytes = encoder.finish();
    Vp6BoolDecoder d;
    d.init(bytes.data(), bytes.data() + bytes.size());
    for (const Decision& expected : decisions) {
        const uint32_t got = expected.kind == 0 ? d.decodeBool(expected.probability)
                             : expected.kind == 1 ? d.decodeBit()
                                                  : d.decodeLiteral(7);
        ASSERT_EQ(got, expected.value);
    }
    // A decoder over nothing reads zeros.
    Vp6BoolDecoder empty;
    // Begin and end are the same pointer, so the range is empty even though it points at real
    // bytes.
    empty.init(bytes.data(), bytes.data());
    EXPECT_EQ(empty.decodeLiteral(16), 0u);
}

TEST(Vp6BitReader, ReadsAcrossWordsAndPastTheEnd) {
    const uint8_t data[5] = {0xA5, 0x0F, 0xF0, 0x3C, 0x81};
    Vp6BitReader reader;
    reader.init(data, 5);
    EXPECT_EQ(reader.read(4), 0xAu);
    // The first read left the low half of 0xA5; these 16 bits are that 5, then 0x0F, then the high
    // F of 0xF0.
    EXPECT_EQ(reader.read(16), 0x50FFu);
    // This read ends exactly at bit 32, so the next one has to start cleanly on the fifth byte.
    EXPECT_EQ(reader.read(12), 0x03Cu);
    EXPECT_EQ(reader.read(9), 0x102u);   // the fifth byte, then zeros
    EXPECT_EQ(reader.read(16), 0u);
}

// Inter frames are built from this too, by clearing `key`. The macroblock list must hold rows x
// cols entries, because tests set modes in it by index.
Vp6TestFrame emptyKeyFrame(int32_t rows, int32_t cols) {
    Vp6TestFrame frame;
    frame.rows = rows;
    frame.cols = cols;
    frame.macroblocks.resize(size_t(rows * cols));
    return frame;
}

// The order of the checks matters: one decoder goes from having no key frame and no size to
// holding a 48 x 32 picture, and the same empty input gets a different answer in each state.
TEST(Vp6FrameHeader, RejectsWhatCannotBeDecoded) {
    std::unique_ptr<Vp6DecoderState> fresh = Vp6DecoderState::create();
    // The top bit marks an inter frame and the quantiser, 10, sits above the lowest bit, giving
    // 0x94. With a length of 0 these bytes don't count.
    const uint8_t inter[8] = {0x80 | 10 << 1};
    EXPECT_EQ(fresh->decodeFrame(inter, sizeof inter), -1);  // no key frame yet
    // An empty frame reads as zeros: a key frame of no macroblocks, accepted by a decoder of no size.
    EXPECT_EQ(fresh->decodeFrame(inter, 0), 0);

    Vp6StreamWriter writer;
    // Two rows of three macroblocks, each 16 pixels square, give a width of 48 and a height of 32.
    const std::vector<uint8_t> key = writer.write(emptyKeyFrame(2, 3));
    ASSERT_EQ(fresh->decodeFrame(key.data(), uint32_t(key.size())), 0);
    EXPECT_EQ(fresh->width(), 48);
    EXPECT_EQ(fresh->height(), 32);
    // Now the empty frame would change the size to nothing: refused, and the size stays.
    EXPECT_EQ(fresh->decodeFrame(inter, 0), -1);
    EXPECT_EQ(fresh->width(), 48);

    struct Case {
        const char* name;
        uint8_t byte1;
    } cases[] = {{"version 9", 9 << 3}, {"interlaced", 6 << 3 | 1}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = key;
        // The version sits above the low three bits and the interlace flag in bit 0. Only this
        // byte differs from a key frame that was just accepted, so the refusal comes from it.
        bad[1] = c.byte1;
        EXPECT_EQ(fresh->decodeFrame(bad.data(), uint32_t(bad.size())), -1) << c.name;
    }
}

// Version 7 stores the sent threshold scaled by 32, so 3 becomes 96, and ends up with selection 16
// whatever the test frame asks for. Version 8 keeps both values as sent, 3 and 9.
TEST(Vp6FrameHeader, FilterFieldsByVersion) {
    struct Case {
        int32_t version;
        int32_t storedThreshold;
        int32_t selection;
    } cases[] = {{7, 96, 16}, {8, 3, 9}};
    for (const Case& c : cases) {
        Vp6StreamWriter writer;
        Vp6TestFrame key = emptyKeyFrame(1, 1);
        key.version = c.version;
        key.profile = 1;
        key.filterMode = 2;
        key.varianceThreshold = 3;
        key.maxVectorExponent = 5;
        key.filterSelection = 9;
        std::unique_ptr<Vp6DecoderState> d = Vp6DecoderState::create();
        const std::vector<uint8_t> bytes = writer.write(key);
        ASSERT_EQ(d->decodeFrame(bytes.data(), uint32_t(bytes.size())), 0);
        EXPECT_EQ(d->header().filterMode, 2);
        EXPECT_EQ(d->header().varianceThreshold, c.storedThreshold) << "version " << c.version;
        EXPECT_EQ(d->header().maxVectorExponent, 5);
        EXPECT_EQ(d->header().filterSelection, c.selection);

        // An inter frame without filter information keeps what the key frame set.
        Vp6TestFrame inter = emptyKeyFrame(1, 1);
        inter.key = false;
        inter.version = c.version;
        inter.sendFilterInfo = false;
        // The loop filter is not part of the filter information left out above, so it still
        // changes on this frame.
        inter.loopFilter = 3;
        inter.macroblocks[0].mode = Vp6Mode::InterNoVector;
        const std::vector<uint8_t> interBytes = writer.write(inter);
        ASSERT_EQ(d->decodeFrame(interBytes.data(), uint32_t(interBytes.size())), 0);
        EXPECT_EQ(d->header().varianceThreshold, c.storedThreshold);
        EXPECT_EQ(d->header().filterSelection, c.selection);
        EXPECT_EQ(d->header().loopFilter, 3);
    }
}

TEST(Vp6ProbabilityModel, KeyFrameUpdatesCarryOverInCodingOrder) {
    struct Case {
        // A zero here means that no update is sent, which leaves the starting 128. It is not a
        // sent zero, which would be stored as 1.
        int32_t update;  // the 7-bit value sent for luma DC node 0, 0 for none
        uint8_t expected;
    } cases[] = {{0, 128}, {10, 20}};
    for (const Case& c : cases) {
        Vp6StreamWriter writer;
        Vp6TestFrame key = emptyKeyFrame(1, 1);
        // A sent value is doubled when stored, so 10 becomes 20.
        key.dcUpdate = c.update;
        const std::vector<uint8_t> bytes = writer.write(key);
        std::unique_ptr<Vp6DecoderState> d = Vp6DecoderState::create();
        ASSERT_EQ(d->decodeFrame(bytes.data(), uint32_t(bytes.size())), 0);
        const Vp6DecoderState::Model& m = d->model();
        EXPECT_EQ(m.dcProb[0][0], c.expected);
        // Nodes not updated afterwards take the value last sent for their node.
        EXPECT_EQ(m.dcProb[1][0], c.expected);
        // The value sent for a luma DC node even reaches a chroma AC set, but only at the same
        // node number.
        EXPECT_EQ(m.acProb[1][2][5][0], c.expected);
        // Nothing was sent for node 3, so it keeps 128 in both cases.
        EXPECT_EQ(m.dcProb[0][3], 128);
        EXPECT_EQ(m.acProb[0][0][0][7], 128);
    }
}

TEST(Vp6ProbabilityModel, SentProbabilityZeroIsStoredAsOne) {
    Vp6BoolEncoder encoder;
    encoder.encodeLiteral(0, 7);
    encoder.encodeLiteral(100, 7);
    const std::vector<uint8_t> bytes = encoder.finish();
    Vp6BoolDecoder d;
    d.init(bytes.data(), bytes.data() + bytes.size());
    EXPECT_EQ(d.decodeProbability(), 1);
    EXPECT_EQ(d.decodeProbability(), 200);
}

// Without saturation a byte would wrap: 250 + 24 = 274 would become 18, and 3 - 8 = -5 would
// become 251.
TEST(Vp6ProbabilityModel, ModeStatisticChangesSaturate) {
    struct Case {
        uint8_t start;
        int32_t delta;  // +24 or -8
        uint8_t expected;
    } cases[] = {{250, 24, 255}, {3, -8, 0}};
    for (const Case& c : cases) {
        std::unique_ptr<Vp6DecoderState> d = Vp6DecoderState::create();
        // The start value must be in place before `readModeModel`, because the stream carries a
        // change relative to it.
        d->model().sameStat[0][0] = c.start;
        Vp6BoolEncoder e;
        // The zero at 174 says that no whole new set follows for this context; the one at 254 says
        // that single changes do.
        e.encodeBool(0, 174);
        e.encodeBool(1, 254);
        for (int32_t i = 0; i < 20; ++i) {
            // Each of the twenty statistics has a changed flag at 205, and only the first is set.
            // The others must still send theirs, or the decoder would lose its place.
            e.encodeBool(i == 0, 205);
            if (i != 0) continue;
            // The sign goes before the magnitude, and a one means negative.
            e.encodeBit(c.delta < 0);
            if (c.delta == -8) {
                e.encodeBool(0, 171);
                e.encodeBool(0, 83);
            } else {
                // A one at 171 leaves the short branch that holds 8; the zeros after it then lead
                // to 24.
                e.encodeBool(1, 171);
                e.encodeBool(0, 199);
                e.encodeBool(0, 140);
                e.encodeBool(0, 125);
                e.encodeBool(0, 104);
            }
        }
        // The other two contexts must also be coded, each with neither a new set nor changes.
        for (int32_t ctx = 1; ctx < 3; ++ctx) {
            e.encodeBool(0, 174);
            e.encodeBool(0, 254);
        }
        const std::vector<uint8_t> bytes = e.finish();
        // Feeding the first decoder directly skips the frame header, so these bytes hold nothing
        // but the mode model.
        d->firstDecoder().init(bytes.data(), bytes.data() + bytes.size());
        d->readModeModel();
        EXPECT_EQ(d->model().sameStat[0][0], c.expected);
    }
}

TEST(Vp6ProbabilityModel, ScanOrderAndTransformSelectors) {
    std::unique_ptr<Vp6DecoderState> d = Vp6DecoderState::create();
    d->resetModelForKeyFrame();
    // This reference follows the live model, so the checks after the rebuild see the new order.
    const Vp6DecoderState::Model& m = d->model();
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(m.scanOrder[i], i);
    EXPECT_EQ(m.transformSelector[1], 1);  // a new decoder is of version 0

    // Positions 1 and 2 move from the front into band 15, where 58 to 63 already are. Bands are
    // laid out in ascending order and positions ascend within a band, so 1 and 2 land at indices
    // 56 and 57, just before 58.
    d->model().band[1] = 15;
    d->model().band[2] = 15;
    d->rebuildScanOrder();
    std::vector<int32_t> expected{0};
    for (int32_t k = 3; k <= 57; ++k) expected.push_back(k);
    expected.insert(expected.end(), {1, 2});
    for (int32_t k = 58; k <= 63; ++k) expected.push_back(k);
    EXPECT_EQ(std::vector<int32_t>(m.scanOrder, m.scanOrder + 64), expected);
}

// The version has to arrive through a decoded key frame, as a new decoder starts at version 0 and
// counts like version 6.
TEST(Vp6ProbabilityModel, SelectorCountsOneMoreAfterVersionSix) {
    for (int32_t version : {6, 7}) {
        Vp6StreamWriter writer;
        Vp6TestFrame key = emptyKeyFrame(1, 1);
        key.version = version;
        const std::vector<uint8_t> bytes = writer.write(key);
        std::unique_ptr<Vp6DecoderState> d = Vp6DecoderState::create();
        ASSERT_EQ(d->decodeFrame(bytes.data(), uint32_t(bytes.size())), 0);
        EXPECT_EQ(d->model().transformSelector[1], version == 6 ? 1 : 2);
    }
}

// Entry 0 is the DC factor and the others share the AC factor, twice as large here. Checking
// entries 1 and 63 covers both ends of the AC range.
TEST(Vp6Dequantizer, QuantiserZeroFactors) {
    Vp6Dequantizer q;
    q.setQuantizer(0);
    EXPECT_EQ(q.luma[0], 188);
    EXPECT_EQ(q.chroma[0], 188);
    EXPECT_EQ(q.luma[1], 376);
    EXPECT_EQ(q.chroma[63], 376);
}

}  // namespace
}  // namespace lumio

namespace lumio {
namespace {

// The search answers 1 for no candidate, 2 for a nearest only and 0 for both a nearest and a near.
// Positions are row then column and include a margin of three, so (3, 3) is the picture's first
// macroblock.
TEST(Vp6Candidates, NeighbourSearchSkipsZeroAndRepeatedVectors) {
    std::unique_ptr<Vp6DecoderState> d = Vp6DecoderState::create();
    ASSERT_TRUE(d->resize(64, 48));
    d->resetModelForKeyFrame();
    // The first macroblock sees only the margin: no candidates.
    EXPECT_EQ(d->findCandidates(3, 3, kVp6Previous), 1);
    // Twelve is one past the last neighbour index, so it means that none was found.
    EXPECT_EQ(d->candidates(kVp6Previous).nearestIndex, 12);

    // Around (4, 4): above has a zero vector, left repeats above-left's vector, above-right differs.
    d->storeMacroblock(3, 4, Vp6Mode::InterDelta, {0, 0});
    d->storeMacroblock(3, 3, Vp6Mode::InterNearest, {4, -2});
    d->storeMacroblock(4, 3, Vp6Mode::InterNear, {4, -2});
    d->storeMacroblock(3, 5, Vp6Mode::GoldenDelta, {8, 8});
    // Above-right uses the golden frame, so it doesn't count for the previous frame and there is
    // no near.
    EXPECT_EQ(d->findCandidates(4, 4, kVp6Previous), 2);  // only a nearest
    EXPECT_EQ(d->candidates(kVp6Previous).nearestIndex, 1);
    EXPECT_EQ(d->candidates(kVp6Previous).nearest, (Vp6Vector{4, -2}));
    EXPECT_EQ(d->candidates(kVp6Previous).near, (Vp6Vector{}));
    EXPECT_EQ(d->findCandidates(4, 4, kVp6Golden), 2);
    // Index 3 is above-right, as the search goes above, left, above-left, above-right.
    EXPECT_EQ(d->candidates(kVp6Golden).nearestIndex, 3);

    // With a mode that predicts from the previous frame, the same vector now counts as the second
    // distinct one and becomes the near.
    d->storeMacroblock(3, 5, Vp6Mode::InterFourVectors, {8, 8});
    EXPECT_EQ(d->findCandidates(4, 4, kVp6Previous), 0);
    EXPECT_EQ(d->candidates(kVp6Previous).near, (Vp6Vector{8, 8}));
}

}  // namespace
}  // namespace lumio
