/*
 * Checks the arithmetic that puts a native editor over a field: twips to points, the field's frame
 * on screen, the editor's place within it, the resting margins of multi-line text and the way back
 * from an editor's scroll to the field's lines. The functions are called directly with plain
 * values, so no field, editor or player is needed.
 */
#include "shell/ios/TextEditGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace ios {
namespace {

void expectFrame(const EditorFrame& got, const EditorFrame& want) {
    EXPECT_DOUBLE_EQ(got.x, want.x);
    EXPECT_DOUBLE_EQ(got.y, want.y);
    EXPECT_DOUBLE_EQ(got.width, want.width);
    EXPECT_DOUBLE_EQ(got.height, want.height);
}

TEST(TextEditGeometryTest, TwipsBecomePointsEdgeByEdgeTruncatingTowardZero) {
    // -35 twips is -1 whole pixel, not -2.
    expectFrame(twipsToPoints(lumio::SRECT{-35, 2019, 41, 419}, 1.5, 2), {-1.5, 4, 151.5, 36});
}

TEST(TextEditGeometryTest, FieldFramesFollowTheScreenFullScreenAndContentVersion) {
    struct Case {
        const char* name;
        lumio::SRECT stage;
        FieldFrameScale scale;
        EditorFrame frame;
    };
    // In the first case the top of 100 over 2 is 50 twips, or 2 whole points. A full-screen factor
    // takes the place of the screen scale: 200 * 2 / 20 is 20. In the last case 2000000000 * 2
    // exceeds 32 bits and stops at 2147483647.
    const std::vector<Case> cases{
        {"divided by the screen scale, then points", {200, 2200, 100, 900}, {2, std::nullopt, 1, 1, 8}, {5, 2, 50, 20}},
        {"content below 8 takes the edges as points", {200, 2200, 100, 900}, {2, std::nullopt, 1, 1, 7}, {100, 50, 1000, 400}},
        {"the whole part of the full-screen factor", {200, 2200, 100, 900}, {2, 2.7, 1, 1, 8}, {20, 10, 200, 80}},
        {"edges saturate instead of overflowing", {0, 2000000000, 0, 20}, {1, 2.0, 1, 1, 7}, {0, 0, 2147483647.0, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectFrame(fieldFrame(c.stage, c.scale), c.frame);
    }
}

TEST(TextEditGeometryTest, EditorsSitOverTheFieldsText) {
    struct Case {
        const char* name;
        EditorPlacementInput input;
        EditorFrame frame;
    };
    const EditorFrame r{10, 20, 100, 30};
    // A line editor keeps the right and bottom edges of the field's frame while its left and top
    // move: 12 + 98 is 110 and 19.8 + 30.2 is 50. A multi-line editor takes the frame unchanged,
    // as its margins go into the content offset.
    const std::vector<Case> cases{
        {"a line", {r, false, 0, 2, 2, 1, 1}, {12, 21, 98, 29}},
        {"a narrow line", {{10, 20, 77, 30}, false, 0, 2, 2, 1, 1}, {12, 21, 75, 29}},
        {"a scaled, indented line on a dense screen", {r, false, 40, 4, 2, 2, 1}, {13, 19.8, 97, 30.2}},
        {"lines of text on a dense screen", {r, true, 40, 4, 2, 2, 1}, r},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectFrame(placeEditor(c.input), c.frame);
    }
}

TEST(TextEditGeometryTest, MultiLineContentRestsAtTheFieldsMargins) {
    struct Case {
        const char* name;
        EditorPlacementInput input;
        EditorMargins margins;
    };
    using Alignment = host::HostTextEditor::Alignment;
    const EditorFrame r{10, 20, 100, 30};
    const std::vector<Case> cases{
        {"left, unscaled", {r, true, 0, 2, 2, 1, 1, Alignment::kLeft}, {-1, 7}},
        {"right, taller gutter", {r, true, 0, 2, 4, 1, 1, Alignment::kRight}, {7, 5}},
        {"centred, scaled and indented on a dense screen", {r, true, 40, 4, 2, 2, 1, Alignment::kCenter}, {-12, 8.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EditorMargins margins = multiLineMargins(c.input);
        EXPECT_DOUBLE_EQ(margins.left, c.margins.left);
        EXPECT_DOUBLE_EQ(margins.top, c.margins.top);
    }
}

TEST(TextEditGeometryTest, TheFieldTakesTheEditorsScrollInWholeLines) {
    struct Case {
        const char* name;
        double scrolled, lineHeight;
        int32_t maxScroll;
        std::optional<int32_t> line;
    };
    const std::vector<Case> cases{
        {"at rest", 0, 14.7, 10, 0},
        {"two lines down", 2 * 14.7, 14.7, 10, 2},
        {"half a line rounds away from zero", 21, 14, 10, 2},
        {"above the resting offset", -7, 14, 10, 0},
        {"past the field's last scroll", 14 * 20, 14, 10, 10},
        {"fractional lines come back as handed in", 13.6 * 25, 13.6, 30, 25},
        {"a serif face's lines", 10.91 * 6, 10.91, 30, 6},
        {"a field that cannot scroll", 100, 14, 0, 0},
        {"lines under a point", 50, 0.9, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fieldScrollFor(c.scrolled, c.lineHeight, c.maxScroll), c.line);
    }
}

}  // namespace
}  // namespace ios
