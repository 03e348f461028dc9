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
    // (6 px + 450, 2 py + 4) with the node scrolled from (-60, 15). Mid's cache moves its content by
    // (60, 40), its origin's (80, 40) cut to whole pixels: 20 further right; the node's cache by
    // (-360, 20) in place of (-360, 30): 10 further down.
    static MATRIX handPlacedContent(bool nodeScrolled, bool cached) {
        MATRIX m;
        m.setScale(0x60000, 0x20000);
        m.tx = (nodeScrolled ? 450 : 90) + (cached ? 20 : 0);
        m.ty = (nodeScrolled ? 4 : 34) + (cached && nodeScrolled ? 10 : 0);
        return m;
    }

    // The offsets of the stage's caches: mid's and the node's when cached, none else.
    CacheScrollOffsetOf cacheOffsets(bool cached) const {
        return [this, cached](const SObject& n) -> std::optional<SPOINT> {
            if (!cached || (&n != mid && &n != node) || scrollRectStateOf(n) == nullptr) return std::nullopt;
            return &n == mid ? SPOINT{60, 40} : SPOINT{-360, 20};
        };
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
        bool cached;  // the scrolled nodes drawn through stage caches
        int32_t scale;  // 16.16, both axes of the drawing's matrix
        int32_t tx, ty;
    };
    const Row rows[] = {
        {"identity drawing", false, false, 0x10000, 0, 0},
        {"moved and scaled drawing", false, false, 0x30000, -700, 250},
        {"mid's cache moving by whole pixels", false, true, 0x10000, 0, 0},
        // The node stays scrolled from here on.
        {"scrolled node", true, false, 0x10000, 12, -8},
        {"scrolled node, scaled drawing", true, false, 0x8000, 40, 40},
        {"both caches moving by whole pixels, scaled drawing", true, true, 0x8000, 40, 40},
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
        const MATRIX stage = stageContextUnder(*node, drawing, MATRIX{}, cacheOffsets(row.cached)).matrix;
        const MATRIX placed = handPlacedContent(row.nodeScrolled, row.cached);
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
    EXPECT_EQ(stageContextUnder(*node, drawing, MATRIX{}, cacheOffsets(false)).matrix.transformPoint({70, 90}), (SPOINT{70, 90}));
}

}  // namespace
}  // namespace lumio::testing
