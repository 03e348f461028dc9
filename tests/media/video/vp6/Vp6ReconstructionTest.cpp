// The inverse transform, the prediction filters, the Huffman codes and the frame store of the VP6
// decoder.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "media/video/vp6/Vp6FrameBuffer.h"
#include "media/video/vp6/Vp6HuffmanTree.h"
#include "media/video/vp6/Vp6InverseTransform.h"
#include "media/video/vp6/Vp6MotionCompensation.h"

namespace lumio {
namespace {

std::array<int16_t, 64> flatFactors(int16_t dc, int16_t ac) {
    std::array<int16_t, 64> factors;
    factors.fill(ac);
    factors[0] = dc;
    return factors;
}

TEST(Vp6InverseTransform, DcVariantRoundsOnItsOwnTerms) {
    struct Case {
        int16_t dc;
        int16_t expected;
    } cases[] = {{100, 587}, {-1, -6}};
    const auto factors = flatFactors(188, 376);
    for (const Case& c : cases) {
        int16_t coefficients[64] = {c.dc};
        int16_t output[64];
        vp6InverseTransform(coefficients, factors.data(), output, 0);
        EXPECT_TRUE(std::all_of(output, output + 64, [&](int16_t v) { return v == c.expected; })) << c.dc;
        EXPECT_EQ(coefficients[0], 0);
    }
}

TEST(Vp6InverseTransform, ReducedVariantsMatchTheFullOneAndClearOnlyWhatTheyRead) {
    const auto factors = flatFactors(188, 376);
    int16_t reduced[64] = {0, 10};
    int16_t full[64] = {0, 10};
    int16_t reducedOut[64];
    int16_t fullOut[64];
    vp6InverseTransform(reduced, factors.data(), reducedOut, 2);
    vp6InverseTransform(full, factors.data(), fullOut, 64);
    EXPECT_TRUE(std::equal(reducedOut, reducedOut + 64, fullOut));
    EXPECT_NE(fullOut[0], fullOut[7]);

    // Selector 1 (a version 6 block with coefficients at zigzag 0 and 1) runs the DC variant: the
    // second coefficient is not used and stays for the next block of the slot.
    struct Case {
        int32_t selector;
        int32_t beyond;  // the first zigzag index the variant does not read
    } cases[] = {{1, 1}, {3, 3}, {10, 10}};
    for (const Case& c : cases) {
        int16_t coefficients[64] = {};
        coefficients[0] = 4;
        coefficients[c.beyond] = 7;
        coefficients[c.beyond - 1] = 5;
        int16_t output[64];
        vp6InverseTransform(coefficients, factors.data(), output, c.selector);
        EXPECT_EQ(coefficients[c.beyond], 7) << c.selector;
        EXPECT_EQ(coefficients[c.beyond - 1], 0) << c.selector;
        EXPECT_EQ(coefficients[0], 0);
    }
}

TEST(Vp6MotionCompensation, EdgeCorrectionByLimit) {
    struct Case {
        int32_t v;
        int32_t expected;
    } cases[] = {{5, 5}, {10, 6}, {15, 1}, {16, 0}, {40, 0}, {-10, -6}, {-3, -3}};
    for (const Case& c : cases) EXPECT_EQ(vp6EdgeCorrection(c.v, 8), c.expected) << c.v;

    // A step of 16 between 100 and 116 over lines of a, b | d, e gives v = (a - e + 3 (d - b) + 4) >> 3.
    uint8_t line[4] = {100, 100, 116, 116};
    vp6EdgeFilter(line + 2, 1, 4, 1, 8);
    EXPECT_EQ(line[1], 104);  // v = (100 - 116 + 48 + 4) >> 3 = 4
    EXPECT_EQ(line[2], 112);
}

TEST(Vp6MotionCompensation, FiltersOfWholeAndHalfPositions) {
    // A horizontal ramp: the half-sample bilinear prediction is the mean of neighbours, rounded.
    uint8_t picture[12 * 16];
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 16; ++x) picture[16 * y + x] = uint8_t(10 * x + y);
    }
    uint8_t out[64];
    vp6BilinearPrediction(picture + 16 + 1, 16, 4, 0, out);
    EXPECT_EQ(out[0], (11 + 21 + 1) / 2);
    // The four-tap set 0 at a half sample of a straight ramp gives the ramp's midpoint.
    vp6FourTapPrediction(picture + 16 + 1, 16, 4, 0, 0, out);
    EXPECT_EQ(out[0], 16);
    // A flat block has no variance; a checkerboard of 0 and 255 at even samples does.
    uint8_t flat[64];
    std::fill(std::begin(flat), std::end(flat), 90);
    EXPECT_EQ(vp6BlockVariance(flat, 8), 0u);
    for (int32_t i = 0; i < 64; ++i) flat[i] = uint8_t(((i / 16) & 1) ? 255 : 0);
    EXPECT_EQ(vp6BlockVariance(flat, 8), (16u * 8 * 255 * 255 - 8u * 255 * 8 * 255) >> 8);
}

TEST(Vp6HuffmanTree, FrequenciesOfFlatAndCertainModels) {
    uint8_t half[11];
    std::fill(std::begin(half), std::end(half), 128);
    uint32_t f[12];
    Vp6HuffmanTree::tokenFrequencies(half, f);
    // ZERO, ONE, TWO, THREE, FOUR, CAT1..CAT6, EOB.
    const uint32_t expected[12] = {63, 63, 15, 7, 7, 7, 7, 3, 3, 3, 3, 64};
    EXPECT_TRUE(std::equal(f, f + 12, expected));

    uint8_t certain[11];
    std::fill(std::begin(certain), std::end(certain), 255);
    Vp6HuffmanTree::tokenFrequencies(certain, f);
    EXPECT_EQ(f[Vp6HuffmanTree::kEobSymbol], 254u);
    EXPECT_EQ(std::accumulate(f, f + 11, 0u), 0u);
    // The zeros count as one: every symbol still gets a code.
    Vp6HuffmanTree tree;
    tree.build(f, 12);
    std::vector<bool> seen(12);
    for (int32_t i = 0; i < 22; ++i) {
        if (tree.entry(i) & 1) seen[tree.entry(i) >> 1] = true;
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }));
}

TEST(Vp6HuffmanTree, OfEqualFrequenciesTheLaterLeafTakesBitZero) {
    const uint32_t frequencies[3] = {5, 5, 100};
    Vp6HuffmanTree tree;
    tree.build(frequencies, 3);
    // Pair 1 joins the two rare leaves, leaf 1 first; the root pairs leaf 2 with it.
    EXPECT_EQ(tree.entry(2), 2 * 1 + 1);
    EXPECT_EQ(tree.entry(3), 2 * 0 + 1);
    EXPECT_EQ(tree.entry(0), 2);
    EXPECT_EQ(tree.entry(1), 2 * 2 + 1);
    // Reading follows the pairs: bits 0, 0 lead to leaf 1.
    const uint8_t bits[1] = {0x00};
    Vp6HuffmanReader reader;
    reader.init(bits, bits + 1);
    EXPECT_EQ(tree.readSymbol(reader), 1);
}

TEST(Vp6FrameBuffer, LayoutBordersAndCopies) {
    Vp6FrameBuffer picture;
    ASSERT_EQ(picture.allocate(176, 144, Vp6FrameBuffer::kBorder, false), 0);
    EXPECT_EQ(picture.yStride, 272);
    EXPECT_EQ(picture.chromaStride, 144);
    EXPECT_EQ(picture.allocationSize(), size_t(272 * 240 + 2 * 144 * 120 + 272));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(picture.y - 48 * 272 - 48) % 32, 0u);

    for (int32_t y = 0; y < 144; ++y) {
        for (int32_t x = 0; x < 176; ++x) picture.y[y * 272 + x] = uint8_t(x + y);
    }
    for (int32_t y = 0; y < 72; ++y) {
        for (int32_t x = 0; x < 88; ++x) picture.u[y * 144 + x] = picture.v[y * 144 + x] = uint8_t(x * y);
    }
    Vp6FrameBuffer golden;
    ASSERT_EQ(golden.allocate(176, 144, Vp6FrameBuffer::kBorder, false), 0);
    std::fill(golden.y - 48 * 272 - 48, golden.y + 191 * 272, uint8_t(7));
    picture.copyPicture(golden, false);
    // The borders are rebuilt from the copied edges: corners from corners, sides from their rows.
    EXPECT_EQ(golden.y[-48 * 272 - 48], picture.y[0]);
    EXPECT_EQ(golden.y[(143 + 48) * 272 + 175 + 48], picture.y[143 * 272 + 175]);
    EXPECT_EQ(golden.y[10 * 272 - 1], picture.y[10 * 272]);
    EXPECT_EQ(golden.y[10 * 272 + 176 + 30], picture.y[10 * 272 + 175]);
    EXPECT_EQ(golden.u[-24 * 144 - 24], picture.u[0]);
    EXPECT_EQ(golden.v[(71 + 24) * 144 + 87 + 24], picture.v[71 * 144 + 87]);

    Vp6FrameBuffer alpha;
    ASSERT_EQ(alpha.allocate(176, 144, Vp6FrameBuffer::kBorder, true), 0);
    EXPECT_EQ(alpha.u, nullptr);
    EXPECT_EQ(alpha.allocationSize(), size_t(272 * 240 + 272));
}

}  // namespace
}  // namespace lumio
