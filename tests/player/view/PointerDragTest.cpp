// The mouse drag: bounds from whole pixels in any corner order, moves through the parent's scale,
// the pointer anchor following a node stopped at a bound, the end of a drag whose node left, and the
// drop target under a dragged node with the target paths it names.
#include "player/view/PointerDrag.h"

#include <gtest/gtest.h>

#include "display/list/ChildList.h"
#include "player/view/DropTarget.h"
#include "tests/display/list/TreeTestHost.h"
#include "tests/player/view/PointerTestStage.h"

namespace lumio::testing {
namespace {

MATRIX dragMatrix(double scale) {
    MATRIX m;
    m.form = MATRIX::kFloatForm;
    m.setValues(0, 0, scale, 0, 0, scale);
    return m;
}

class PointerDragTest : public ::testing::Test {
protected:
    PointerDragTest() {
        root = tree.node("stage");
        parent = tree.node("P");
        node = tree.node("N");
        ChildList::addChildAt(*parent, *root, 0, false);
        ChildList::addChildAt(*node, *parent, 0, false);
        parent->matrix = dragMatrix(1);
        node->matrix = dragMatrix(1);
    }
    // Moves the pointer to (x, y) pixels and answers the pointer as the drag left it.
    SPOINT moveTo(int32_t x, int32_t y) {
        SPOINT pointer{x, y};
        drag.update(pointer, root, device, true);
        return pointer;
    }

    TreeTestHost tree;
    SObject* root = nullptr;
    SObject* parent = nullptr;
    SObject* node = nullptr;
    // Device pixels are stage twips / 20.
    const MATRIX device = dragMatrix(0.05);
    PointerDrag drag;
};

TEST_F(PointerDragTest, BoundsAreWholePixelsInAnyCornerOrder) {
    // The script side truncates x 10.7, width -5 to the corners 10 and 5.
    drag.start(tree.gc(), node, false, true, 10, 0, 5, 0, SPOINT{0, 0});
    EXPECT_EQ(drag.bounds(), (SRECT{100, 200, 0, 0}));
    EXPECT_TRUE(node->has(SObjectFlag::ScriptControlled));
    EXPECT_FALSE(node->has(SObjectFlag::DragLockCenter));
    drag.start(tree.gc(), node, true, false, 0, 0, 0, 0, SPOINT{0, 0});
    EXPECT_TRUE(drag.bounds().isEmpty());
    EXPECT_TRUE(node->has(SObjectFlag::DragLockCenter));
}

TEST_F(PointerDragTest, MovesFollowThePointerThroughTheParentsScale) {
    struct Case {
        double parentScale;
        bool lockCenter;
        SPOINT to;
        SPOINT expected;
    };
    const Case cases[] = {
        {1, false, {3, 4}, {60, 80}},
        // A parent scaled by 2 halves the move in its own space.
        {2, false, {3, 4}, {30, 40}},
        // A locked centre puts the node under the pointer.
        {2, true, {3, 4}, {30, 40}},
        {1, true, {-7, 1}, {-140, 20}},
    };
    for (const Case& c : cases) {
        parent->matrix = dragMatrix(c.parentScale);
        node->matrix = dragMatrix(1);
        node->matrix.tx = c.lockCenter ? 999 : 0;
        drag.start(tree.gc(), node, c.lockCenter, false, 0, 0, 0, 0, SPOINT{0, 0});
        moveTo(c.to.x, c.to.y);
        EXPECT_EQ((SPOINT{node->matrix.tx, node->matrix.ty}), c.expected);
        EXPECT_EQ(drag.anchor(), c.to);
    }
}

TEST_F(PointerDragTest, ANodeStoppedAtABoundTakesThePointerAnchorAlong) {
    drag.start(tree.gc(), node, false, true, 0, 0, 5, 5, SPOINT{0, 0});
    // 9 pixels would be 180 twips; the bound stops the node at 100 and the pointer at 5.
    EXPECT_EQ(moveTo(9, 2), (SPOINT{5, 2}));
    EXPECT_EQ((SPOINT{node->matrix.tx, node->matrix.ty}), (SPOINT{100, 40}));
    // Moving back moves the node at once.
    moveTo(4, 2);
    EXPECT_EQ(node->matrix.tx, 80);
}

TEST_F(PointerDragTest, ANodeOffTheDisplayListEndsTheDrag) {
    drag.start(tree.gc(), node, false, false, 0, 0, 0, 0, SPOINT{0, 0});
    SPOINT pointer{5, 5};
    drag.update(pointer, root, device, false);
    EXPECT_EQ(drag.node(), nullptr);
    EXPECT_EQ(node->matrix.tx, 0);
}

TEST(DropTargetTest, SlashPathsNameTheLevelAndTheClipsBelowItsRoot) {
    struct Case {
        int32_t level;
        int32_t nesting;  // 0: the level's root clip, 1: a inside it, 2: b inside a
        const char* expected;
    };
    const Case cases[] = {
        {0, 2, "/a/b"}, {2, 2, "_level2/a/b"}, {0, 0, "/"}, {2, 0, "_level2"}, {0, 1, "/a"},
    };
    for (const Case& c : cases) {
        TreeTestHost tree;
        tree.stageRoot = tree.node("stage");
        SObject* levelRoot = tree.node("root1");
        ChildList::addChildAt(*levelRoot, *tree.stageRoot, 0, false);
        // A level's root clip is placed at the level's depth.
        levelRoot->depth = c.level;
        SObject* at = levelRoot;
        for (int32_t i = 0; i < c.nesting; ++i) {
            SObject* child = tree.node(i == 0 ? "a" : "b");
            ChildList::addChildAt(*child, *at, 0, false);
            at = child;
        }
        EXPECT_EQ(slashTargetPath(*at, tree.stageRoot), c.expected) << c.level << "/" << c.nesting;
    }
}

// The stage double's hit test ignores the visible flag: this one records whether the dragged node
// carried it while the test ran.
class DropTargetTestStage : public PointerTestStage {
public:
    SObject* hitTest(int32_t x, int32_t y) override {
        draggedVisibleDuringTest = dragged != nullptr && dragged->has(SObjectFlag::Visible);
        return PointerTestStage::hitTest(x, y);
    }
    SObject* dragged = nullptr;
    bool draggedVisibleDuringTest = true;
};

TEST(DropTargetTest, TheDraggedNodeIsLeftOutAndAPausedPlayerKeepsTheLastTarget) {
    DropTargetTestStage stage;
    stage.dragged = stage.add("box", nullptr, SRECT{40, 60, 40, 60});
    SObject* pad = stage.add("pad", nullptr, SRECT{0, 10, 0, 10});
    SObject& box = *stage.dragged;
    box.set(SObjectFlag::Visible);
    updateDropTarget(stage, box, SPOINT{5, 5});
    EXPECT_FALSE(stage.draggedVisibleDuringTest);
    EXPECT_TRUE(box.has(SObjectFlag::Visible));
    EXPECT_EQ(box.auxiliary().dropTarget.get(), pad->scriptObject());
    // No timeline drives the pad: no legacy name.
    EXPECT_EQ(box.auxiliary().dropTargetName, "");
    stage.isPaused = true;
    updateDropTarget(stage, box, SPOINT{20, 20});
    EXPECT_EQ(box.auxiliary().dropTarget.get(), pad->scriptObject());
    stage.isPaused = false;
    updateDropTarget(stage, box, SPOINT{20, 20});
    EXPECT_EQ(box.auxiliary().dropTarget.get(), nullptr);
}

}  // namespace
}  // namespace lumio::testing
