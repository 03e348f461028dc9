#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "display/list/ChildList.h"
#include "display/list/NodeRenderingState.h"
#include "display/walk/ScrollRectClip.h"
#include "tests/display/list/TreeTestHost.h"

namespace lumio::testing {
namespace {

// root (scaled 2, at 100, 40) > mid (at 30, 10, scrolled from (40, 20)) > node (scaled 3 in x, at 5, 7,
// scrolled from (-60, 15) in some rows).
class StageContextTest : public ::testing::Test {
protected:
    StageContextTest() {
        root = add("root", nullptr, 100, 40, 0x20000, 0x20000);
        mid = add("mid", root, 30, 10, 0x10000, 0x10000);
        scroll(*mid, 40, 20);
        node = add("node", mid, 5, 7, 0x30000, 0x10000);
    }

    // A node at (x, y) twips scaled by sx and sy (16.16).
    SObject* add(const char* name, SObject* parent, int32_t x, int32_t y, int32_t sx, int32_t sy) {
        SObject* n = tree.node(name);
        n->matrix.setScale(sx, sy);
        n->matrix.tx = x;
        n->matrix.ty = y;
        n->depth = ++depth;
        if (parent != nullptr) ChildList::insertByDepth(*parent, *n);
        return n;
    }

    static void scroll(SObject& n, int32_t x, int32_t y) {
        NodeRenderingState& state = n.ensureRenderingState();
        state.hasCacheTarget = true;
        state.cacheReasons = kCacheReasonScrollRect;
        state.scrollX = x;
        state.scrollY = y;
        state.scrollWidth = 400;
        state.scrollHeight = 400;
    }

    // The node's content placed by hand through the fixture's chain: a content point p lies at
    // root(mid(node(p - node's origin) - (40, 20))), that is (6 px + 90, 2 py + 34) on the stage, and
    // (6 px + 450, 2 py + 4) with the node scrolled from (-60, 15).
    static MATRIX handPlacedContent(bool nodeScrolled) {
        MATRIX m;
        m.setScale(0x60000, 0x20000);
        m.tx = nodeScrolled ? 450 : 90;
        m.ty = nodeScrolled ? 4 : 34;
        return m;
    }

    TreeTestHost tree;
    SObject* root = nullptr;
    SObject* mid = nullptr;
    SObject* node = nullptr;
    int32_t depth = 0;
};

TEST_F(StageContextTest, TheStageUnderACachesDrawingPlacesItsNodeWhereTheDrawingDoes) {
    struct Row {
        const char* name;
        bool nodeScrolled;
        int32_t scale;  // 16.16, both axes of the drawing's matrix
        int32_t tx, ty;
    };
    const Row rows[] = {
        {"identity drawing", false, 0x10000, 0, 0},
        {"moved and scaled drawing", false, 0x30000, -700, 250},
        {"scrolled node", true, 0x10000, 12, -8},
        {"scrolled node, scaled drawing", true, 0x8000, 40, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.nodeScrolled) scroll(*node, -60, 15);
        MATRIX drawing;
        drawing.setScale(row.scale, row.scale);
        drawing.tx = row.tx;
        drawing.ty = row.ty;
        // A walk from the stage context places the content at the stage context's matrix times the
        // content's place on the stage.
        const MATRIX stage = stageContextUnder(*node, drawing).matrix;
        const MATRIX placed = handPlacedContent(row.nodeScrolled);
        for (const SPOINT p : {SPOINT{0, 0}, SPOINT{300, -200}, SPOINT{-1000, 800}}) {
            const SPOINT want = drawing.transformPoint(p);
            const SPOINT got = stage.transformPoint(placed.transformPoint(p));
            EXPECT_LE(std::abs(got.x - want.x), 2) << p.x << "," << p.y;
            EXPECT_LE(std::abs(got.y - want.y), 2) << p.x << "," << p.y;
        }
    }
}

TEST_F(StageContextTest, ANodeWithoutAnInverseGivesTheIdentityStage) {
    node->matrix.setScale(0, 0);
    MATRIX drawing;
    drawing.tx = 500;
    EXPECT_EQ(stageContextUnder(*node, drawing).matrix.transformPoint({70, 90}), (SPOINT{70, 90}));
}

}  // namespace
}  // namespace lumio::testing
