#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "display/hit/GlyphSearch.h"
#include "display/list/TextSelection.h"

namespace lumio {
namespace {

StaticTextGlyph glyphAt(int32_t tx, int32_t ty, int32_t index, int32_t scale = 0x10000) {
    StaticTextGlyph g;
    g.matrix.setScale(scale, scale);
    g.matrix.tx = tx;
    g.matrix.ty = ty;
    g.box = {0, 200, -300, 100};  // advance 200, ascent 300, descent 100
    g.runningIndex = index;
    return g;
}

TEST(GlyphSearchTest, TheFirstBoxHoldingThePointWins) {
    const std::vector<StaticTextGlyph> glyphs{glyphAt(0, 0, 0), glyphAt(200, 0, 1), glyphAt(100, 0, 2),
                                              glyphAt(400, 0, 3, 0x20000)};
    struct Case {
        int32_t x, y, expected;
    };
    for (const Case& c : {Case{50, 0, 10}, Case{250, -50, 11}, Case{150, 50, 10}, Case{700, -500, 13},
                          Case{50, 150, -1}, Case{-1, 0, -1}}) {
        EXPECT_EQ(findGlyphAtPoint(glyphs, c.x, c.y, 10, nullptr, nullptr), c.expected) << c.x << ", " << c.y;
    }
}

// Squared distances are 64-bit: glyphs thousands of pixels away compare by their true distance
// (a 32-bit square overflows beyond 2317 pixels).
TEST(GlyphSearchTest, NearestGlyphsFarAwayCompareInSixtyFourBits) {
    // Box centres at (100, -100) from each origin.
    const std::vector<StaticTextGlyph> glyphs{glyphAt(60000 - 100, 100, 0),   // 3000 pixels to the right
                                              glyphAt(-100, 50000 + 100, 1),  // 2500 pixels below
                                              glyphAt(700000, 100, 2)};       // beyond 32766 pixels: not measured
    int32_t nearest = -1;
    int64_t distance = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(findGlyphAtPoint(glyphs, 0, 0, 0, &nearest, &distance), -1);
    EXPECT_EQ(nearest, 1);
    EXPECT_EQ(distance, int64_t{50000} * 50000);
    // A distance held from another text, itself beyond 32 bits, is kept when nothing is nearer.
    int32_t kept = 7;
    int64_t held = int64_t{40000} * 40000;
    (void)findGlyphAtPoint(glyphs, 0, 0, 0, &kept, &held);
    EXPECT_EQ(kept, 7);
}

}  // namespace
}  // namespace lumio

namespace lumio {
namespace {

TEST(GlyphSearchTest, SelectionRangesChangeOnlyValidRangesAndReportChanges) {
    TextSelection selection;
    ASSERT_TRUE(selection.ensure(5));
    EXPECT_EQ(selection.color, TextSelection::kDefaultColor);
    struct Step {
        int32_t first, last;
        bool select;
        bool changed;
        int32_t count;
    };
    const Step steps[] = {
        {1, 3, true, true, 3},
        {1, 3, true, false, 3},   // the same selection again: no redraw
        {2, 1, true, false, 3},   // reversed range
        {4, 5, true, false, 3},   // beyond the glyph count
        {-1, 0, true, false, 3},  // before the first glyph
        {3, 4, false, true, 2},
        {0, 4, false, true, 0},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(selection.setSelected(s.first, s.last, s.select), s.changed) << s.first << ".." << s.last;
        EXPECT_EQ(selection.selectedCount(), s.count) << s.first << ".." << s.last;
    }
    selection.setSelected(2, 2, true);
    EXPECT_TRUE(selection.isSelected(0, 4));
    EXPECT_FALSE(selection.isSelected(3, 4));
    EXPECT_FALSE(selection.isSelected(3, 2));
    // Another glyph count starts over and keeps the colour.
    selection.color = 0x112233;
    ASSERT_TRUE(selection.ensure(8));
    EXPECT_EQ(selection.selectedCount(), 0);
    EXPECT_FALSE(selection.glyphSelected(2));
    EXPECT_EQ(selection.color, 0x112233);
    EXPECT_FALSE(selection.ensure(-1));
}

}  // namespace
}  // namespace lumio
