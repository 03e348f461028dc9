// Quarter-turn rotations of offsets and edges, and the turns "auto" gives each atom.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/engine/TextAnalysis.h"
#include "text/engine/TextRotation.h"

namespace lumio::text {
namespace {

TEST(TextRotation, OffsetsAndEdgesTurnByQuarters) {
    struct Case {
        int rotation;
        RotatedPoint expected;
    } cases[] = {{0, {13, 27}}, {1, {3, 23}}, {2, {7, 13}}, {3, {17, 17}}, {6, {7, 13}}};
    for (const Case& c : cases) {
        RotatedPoint p = rotateOffset(10, 20, c.rotation, 3, 7);
        EXPECT_EQ(p.x, c.expected.x) << c.rotation;
        EXPECT_EQ(p.y, c.expected.y) << c.rotation;
    }
    // Turning the lowest offset (a pen held at its limit) holds the result at the other limit.
    for (const Case& c :
         {Case{1, {INT32_MAX, INT32_MIN}}, Case{2, {INT32_MAX, INT32_MAX}}, Case{3, {INT32_MIN, INT32_MAX}}}) {
        RotatedPoint p = rotateOffset(0, 0, c.rotation, INT32_MIN, INT32_MIN);
        EXPECT_EQ(p.x, c.expected.x) << c.rotation;
        EXPECT_EQ(p.y, c.expected.y) << c.rotation;
    }
    int32_t e1 = 1, e2 = 2, e3 = 3, e4 = 4;
    EXPECT_EQ(rotateEdges(1, e1, e2, e3, e4), 1);
    EXPECT_EQ(e1, -3);
    EXPECT_EQ(e2, -4);
    EXPECT_EQ(e3, 2);
    EXPECT_EQ(e4, 1);
    // A half turn twice restores the edges; a quarter turn four times too.
    e1 = 1, e2 = 2, e3 = 3, e4 = 4;
    rotateEdges(2, e1, e2, e3, e4);
    rotateEdges(2, e1, e2, e3, e4);
    EXPECT_EQ(e1 * 1000 + e2 * 100 + e3 * 10 + e4, 1234);
    for (int i = 0; i < 4; ++i) rotateEdges(3, e1, e2, e3, e4);
    EXPECT_EQ(e1 * 1000 + e2 * 100 + e3 * 10 + e4, 1234);
    EXPECT_EQ(combineRotation(3, 2), 1);
    EXPECT_TRUE(isQuarterTurnOdd(3));
    EXPECT_FALSE(isQuarterTurnOdd(2));
}

// "auto" stands an atom upright (the wide rotation) when its first character is East Asian wide or
// full width, marks and all; other atoms, and characters with a rotation of their own, keep theirs.
TEST(TextRotation, AutoTurnsTheAtomsOfWideCharacters) {
    struct Case {
        std::u32string text;
        std::vector<uint8_t> rotations;  // per character, kAutoTextRotation for "auto"
        std::string expected;            // the turns after assignAutoRotation
    } cases[] = {
        {U"a\u3042\uFF21b", {4, 4, 4, 4}, "0110"},
        {U"\u3042\u3099x", {4, 4, 4}, "110"},  // a voiced mark goes with its kana
        {U"\u00E9\u4E00\u2460", {4, 4, 4}, "010"},  // ambiguous width stays along the line
        {U"\u3042\u3042\u3042", {3, 4, 0}, "310"},
    };
    for (const Case& c : cases) {
        const auto count = static_cast<int32_t>(c.text.size());
        std::vector<int32_t> codePoints(c.text.begin(), c.text.end());
        std::vector<uint8_t> atomStart(c.text.size() + 1);
        markAtoms(codePoints.data(), count, atomStart.data());
        std::vector<GlyphFeatures> features(c.text.size());
        for (std::size_t i = 0; i < features.size(); ++i) {
            features[i].textRotation = c.rotations[i];
            features[i].wideRotation = 1;
        }
        assignAutoRotation(codePoints.data(), count, atomStart.data(), features.data());
        std::string turns;
        for (const GlyphFeatures& f : features) turns += std::to_string(f.textRotation);
        EXPECT_EQ(turns, c.expected) << turns;
    }
}

}  // namespace
}  // namespace lumio::text
