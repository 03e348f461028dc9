// A stage window drawing a movie's display tree: frames after moves, repainting only their dirty
// rectangles, end equal to one full repaint of the final tree; pixels match the fixture's shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/geom/Matrix3DMath.h"
#include "display/list/ChildList.h"
#include "display/projection/Display3DRecord.h"
#include "player/movie/display/MovieNodeContent.h"
#include "player/movie/display/MovieStageTree.h"
#include "render/window/DisplayList.h"
#include "render/window/StageScaling.h"
#include "tests/display/list/TreeTestHost.h"
#include "tests/player/movie/MovieFixtures.h"
#include "tests/render/software/support/RasterTestSupport.h"
#include "tests/render/window/support/WindowFakes.h"

namespace lumio::testing {
namespace {

constexpr int32_t kStageTreeSize = 64;  // pixels, as the fixture's stage
constexpr uint32_t kStageTreeBackground = 0xffffff;

// The window over a tree of three nodes of the drawing fixture: the solid quad (1), the
// non-zero squares (5) and the stroked zigzag (8).
struct MovieStage {
    explicit MovieStage(int32_t shift) : context(kStageTreeSize, kStageTreeSize), window(&player) {
        pushInChunks(movie, readFileBytes(MOVIE_DRAWING), 4096);
        defineCharacters(movie);
        root->set(SObjectFlag::Visible);
        for (const uint16_t id : {uint16_t{1}, uint16_t{5}, uint16_t{8}}) nodes.push_back(show(id));
        window.setTree(&stageTree);
        window.setView(&view);
        window.setDisplayContext(&context);
        window.bindRootPlayer();
        window.setBackgroundColor(kStageTreeBackground, -1);
        window.setStageMatrix({0, kStageTreeSize * 20, 0, kStageTreeSize * 20}, view.viewRect(), shift,
                              kScaleModeShowAll);
    }

    SObject* show(uint16_t id, SObject* parent = nullptr) {
        const CharacterRecord* record = movie.dictionary().find(id);
        EXPECT_NE(record, nullptr);
        SObject* n = tree.node("c" + std::to_string(id), false);
        n->setCharacter(record, static_cast<int32_t>(record->kind));
        n->set(SObjectFlag::Visible);
        n->depth = static_cast<int32_t>(nodes.size()) + 1;
        ChildList::insertByDepth(parent != nullptr ? *parent : *root, *n);
        n->invalidate(bits(SObjectFlag::Dirty));
        return n;
    }
    // Moves a node by whole twips and marks it changed.
    void moveTo(size_t index, int32_t xTwips, int32_t yTwips) {
        nodes[index]->matrix.tx = xTwips;
        nodes[index]->matrix.ty = yTwips;
        nodes[index]->invalidate(bits(SObjectFlag::Dirty));
    }
    void frame() {
        window.requestCalc();
        window.render();
    }
    [[nodiscard]] std::vector<uint32_t> pixels() { return test::surfaceArgb(context.surface()); }

    RecordingMovieHost host;
    ScriptPlayer movie{host, "drawing.lmv"};
    TreeTestHost tree;
    MovieNodeContent content;
    SObject* root = tree.node("root", false);
    std::vector<SObject*> nodes;
    MovieStageTree stageTree{*root, content};
    test::FakePlayer player;
    test::FakeView view{{0, kStageTreeSize, 0, kStageTreeSize}};
    test::FakeContext context;
    DisplayList window;
};

struct StageMove {
    size_t node;
    int32_t x, y;  // twips
};
const StageMove kStageMoves[] = {{0, 100, 60}, {1, -200, 140}, {2, 300, -80}, {0, -60, 220}, {1, 40, 40}};

TEST(MovieStageTreeTest, IncrementalFramesEqualAFullRepaint) {
    for (const int32_t shift : {0, 2}) {
        SCOPED_TRACE("shift " + std::to_string(shift));
        MovieStage incremental(shift);
        incremental.frame();
        for (const StageMove& m : kStageMoves) {
            incremental.moveTo(m.node, m.x, m.y);
            incremental.frame();
        }
        MovieStage full(shift);
        for (const StageMove& m : kStageMoves) full.moveTo(m.node, m.x, m.y);
        full.frame();
        EXPECT_EQ(incremental.pixels(), full.pixels());
    }
}

// A container drawn through a projected cache, turned about y and pushed right in 3D, holding the
// squares of shape 5: what the window shows after each change of the state.
struct ProjectedStage : MovieStage {
    ProjectedStage() : MovieStage(2) {
        holder->set(SObjectFlag::Visible);
        holder->depth = 10;
        ChildList::insertByDepth(*root, *holder);
        inner = show(5, holder);
        holder->enable3DCache();
        player.noteCachedContent();
        Display3DRecord& record = *holder->display3D();
        matrix3DPrependRotation(record.matrix, kAxisY, 0.7);
        record.matrix[12] = 300.0f;
        holder->invalidate(bits(SObjectFlag::Dirty));
    }
    // A change inside the container: the squares move.
    void moveInner(int32_t xTwips) {
        inner->matrix.tx = xTwips;
        inner->invalidate(bits(SObjectFlag::Dirty));
    }
    // A turn of the container in 3D, which leaves its flat content as it is.
    void turn(double radians) {
        matrix3DPrependRotation(holder->display3D()->matrix, kAxisY, radians);
        holder->invalidate(bits(SObjectFlag::Moved));
    }

    SObject* holder = tree.node("holder", false);
    SObject* inner = nullptr;
};

TEST(MovieStageTreeTest, ChangesInsideAndOfAProjectedNodeRepaintAsAFullRepaintDoes) {
    ProjectedStage incremental;
    incremental.frame();
    const std::vector<uint32_t> first = incremental.pixels();
    incremental.moveInner(-300);
    incremental.frame();
    EXPECT_NE(incremental.pixels(), first) << "the move inside shows";
    ProjectedStage moved;
    moved.moveInner(-300);
    moved.frame();
    EXPECT_EQ(incremental.pixels(), moved.pixels());
    incremental.turn(-0.4);
    incremental.frame();
    moved.turn(-0.4);
    moved.frame();
    EXPECT_EQ(incremental.pixels(), moved.pixels());
}

// A turn in 3D alone keeps the flat drawing: a child added without marking anything changed stays
// unseen.
TEST(MovieStageTreeTest, ATurnInThreeDimensionsKeepsTheFlatDrawing) {
    ProjectedStage turned;
    turned.frame();
    SObject* unmarked = turned.show(8, turned.holder);
    unmarked->clear(SObjectFlag::Dirty);
    turned.holder->clear(SObjectFlag::ChildChanged);
    turned.root->clear(SObjectFlag::ChildChanged);
    turned.turn(-0.4);
    turned.frame();
    ProjectedStage reference;
    reference.turn(-0.4);
    reference.frame();
    EXPECT_EQ(turned.pixels(), reference.pixels());
}

TEST(MovieStageTreeTest, TheWindowShowsTheTreesShapes) {
    MovieStage stage(2);
    stage.frame();
    const auto image = stage.pixels();
    const auto at = [&](int32_t x, int32_t y) { return image[static_cast<size_t>(y) * kStageTreeSize + x] & 0xffffff; };
    // The squares of shape 5 are drawn over the quad of shape 1; the corner is background.
    EXPECT_EQ(at(35, 35), 0x802080u);
    EXPECT_EQ(at(56, 10), kStageTreeBackground);
    // The quad shows where the squares do not cover it (left of them, near its top edge).
    EXPECT_EQ(at(52, 13), 0xc02040u);
}

// The stage's walk fills a solid rectangle of whole pixels straight into the window: what is
// pending below it is painted first, then it is filled, and what lies above it takes the last
// paint, one paint more than the rasteriser drawing it with the rest.
TEST(MovieStageTreeTest, TheStageFillsSolidRectanglesStraightIn) {
    MovieStage stage(2);
    stage.nodes.push_back(stage.show(34));
    (void)stage.show(8);
    const int32_t before = stage.window.raster().passCount();
    stage.frame();
    EXPECT_EQ(stage.window.raster().passCount() - before, 2);
    const auto image = stage.pixels();
    const auto at = [&](int32_t x, int32_t y) { return image[static_cast<size_t>(y) * kStageTreeSize + x] & 0xffffff; };
    EXPECT_EQ(at(25, 40), 0x20a040u);
    EXPECT_EQ(at(43, 43), 0x20a040u);
    EXPECT_EQ(at(44, 44), 0x802080u) << "the squares below show past it";
}

}  // namespace
}  // namespace lumio::testing
