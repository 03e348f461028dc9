// Nodes showing the characters of the drawing fixture movie, drawn by the render walk and hit
// tested through MovieNodeContent; expected pixels and hits come from the fixture's geometry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/hit/HitEdges.h"
#include "display/list/ChildList.h"
#include "display/render/RenderWalk.h"
#include "display/render/UpdateWalk.h"
#include "player/movie/display/MovieNodeContent.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/Rasterizer.h"
#include "tests/display/list/TreeTestHost.h"
#include "tests/player/movie/MovieFixtures.h"
#include "tests/render/software/support/RasterTestSupport.h"

namespace lumio::testing {
namespace {

constexpr int32_t kNodeCanvas = 64;  // pixels, as the fixture's stage
// Samples per pixel along each axis: the render walk's canvas is 64 * 4 = 256 samples wide and
// high, while the image read back has 64 x 64 pixels.
constexpr int32_t kNodeFactor = 4;
constexpr uint32_t kNodeWhite = 0xffffffff;
// Shapes 5 and 6 of the fixture: squares 6..50 and 20..60 (pixels) in 0x802080, filled by the
// non-zero and the even-odd rule, so their overlap is filled in 5 and a hole in 6.
constexpr uint16_t kUnionSquares = 5;
constexpr uint16_t kEvenOddSquares = 6;
constexpr uint32_t kSquaresColor = 0xff802080;
constexpr uint16_t kMorph = 10;

// One movie, a display tree and the content that draws the tree's nodes. Tests add nodes with
// show(), adjust them, then call render(). The host is declared before the movie because the movie
// is constructed with it, and members are built in declaration order.
struct NodeContentScene {
    NodeContentScene() {
        pushInChunks(movie, readFileBytes(MOVIE_DRAWING), 4096);
        // Must run before show(), which looks its records up in the movie's dictionary.
        defineCharacters(movie);
        root = tree.node("root", false);
        root->set(SObjectFlag::Visible);
        // Maps twips to samples in 16.16 fixed point: 20 twips make a pixel and a pixel is 4
        // samples, so the scale is 4 / 20 = 0.2, stored as 13107 after integer division.
        base.matrix.setScale(0x10000 * kNodeFactor / 20, 0x10000 * kNodeFactor / 20);
    }

    // Adds a visible node for character id under the root at the given depth. The id must already
    // be in the dictionary, since the record is read right after the lookup. The same id may be
    // shown more than once; those nodes share one record.
    SObject* show(uint16_t id, int32_t depth) {
        const CharacterRecord* record = movie.dictionary().find(id);
        EXPECT_NE(record, nullptr);
        SObject* n = tree.node("c" + std::to_string(id), false);
        n->setCharacter(record, static_cast<int32_t>(record->kind));
        n->set(SObjectFlag::Visible);
        n->depth = depth;
        ChildList::insertByDepth(*root, *n);
        // The mark stays pending until render() runs the update walk, so a test can still change
        // the returned node's matrix or clip depth without marking it again.
        n->invalidate(bits(SObjectFlag::Dirty));
        return n;
    }

    // Draws the whole tree on a fresh white canvas and returns its pixels row by row. The update
    // walk goes first, and both walks start from the same base matrix so that they agree on
    // positions.
    std::vector<uint32_t> render() {
        // The reported rectangles are ignored because the full canvas is drawn anyway.
        UpdateWalk update(content, [](const SRECT&) {});
        update.updateTree(*root, base.matrix);
        test::WhiteCanvas whiteCanvas(kNodeCanvas, kNodeCanvas, kNodeFactor);
        auto& surface = whiteCanvas.surface;
        Rasterizer& raster = whiteCanvas.rasterizer;
        RenderWalk walk(content, raster, SRECT{0, kNodeCanvas * kNodeFactor, 0, kNodeCanvas * kNodeFactor});
        walk.renderNode(*root, base, nullptr);
        // Paints what the walk has handed to the rasteriser; the surface is read only after this.
        raster.paintAll();
        return test::surfaceArgb(*surface);
    }

    RecordingMovieHost host;
    ScriptPlayer movie{host, "drawing.lmv"};
    TreeTestHost tree;
    MovieNodeContent content;
    ClipContext base;
    SObject* root = nullptr;
};

struct PixelCase {
    const char* where;
    int32_t x, y;  // pixels
    uint32_t expected;
};

// The image is row-major, 64 pixels a row: (12, 12) is entry 12 * 64 + 12 = 780. Both coordinates
// must lie in 0..63.
uint32_t nodePixel(const std::vector<uint32_t>& image, const PixelCase& c) { return image[c.y * kNodeCanvas + c.x]; }

TEST(MovieNodeContentTest, ShapesAreDrawnByTheirOwnFillRule) {
    const struct {
        uint16_t id;
        PixelCase pixel;
    } cases[] = {
        {kUnionSquares, {"first square", 12, 12, kSquaresColor}},
        {kUnionSquares, {"overlap", 35, 35, kSquaresColor}},
        {kUnionSquares, {"second square", 55, 55, kSquaresColor}},
        {kUnionSquares, {"outside", 56, 10, kNodeWhite}},
        {kEvenOddSquares, {"first square", 12, 12, kSquaresColor}},
        {kEvenOddSquares, {"overlap", 35, 35, kNodeWhite}},
        {kEvenOddSquares, {"second square", 55, 55, kSquaresColor}},
    };
    for (const auto& c : cases) {
        // A new scene for each case, so that only the shape under test is on the canvas.
        NodeContentScene scene;
        (void)scene.show(c.id, 1);
        const auto image = scene.render();
        EXPECT_EQ(nodePixel(image, c.pixel), c.pixel.expected) << "shape " << c.id << ", " << c.pixel.where;
    }
}

TEST(MovieNodeContentTest, AClipLayerTakesTheUnionOfItsShapes) {
    // The even-odd squares clip the union squares moved 4 pixels right: the clip's overlap still
    // lets content through, and what lies outside both squares of the clip is cut away.
    NodeContentScene scene;
    SObject* clip = scene.show(kEvenOddSquares, 1);
    // The clip sits at depth 1 and reaches through depth 2, which is where the content goes.
    clip->setClipDepth(2);
    SObject* clipped = scene.show(kUnionSquares, 2);
    // The content's squares now cover 10..54 and 24..64. So (52, 12) is in the content but past
    // the clip's edge at 50, and (7, 30) is in the clip but left of the content; its white also
    // shows that the clip paints no colour itself.
    clipped->matrix.tx = 4 * 20;
    const auto image = scene.render();
    const PixelCase cases[] = {
        {"inside the clip's first square", 14, 14, kSquaresColor},
        {"inside the clip's overlap", 35, 35, kSquaresColor},
        {"content outside the clip", 52, 12, kNodeWhite},
        {"clip without content", 7, 30, kNodeWhite},
    };
    for (const PixelCase& c : cases) EXPECT_EQ(nodePixel(image, c), c.expected) << c.where;
}

TEST(MovieNodeContentTest, HitEdgesFollowTheFillRuleAndClipsTakeTheUnion) {
    NodeContentScene scene;
    SObject* unionSquares = scene.show(kUnionSquares, 1);
    SObject* evenOdd = scene.show(kEvenOddSquares, 2);
    std::vector<HitEdge> unionEdges, evenOddEdges;
    // No stage scale is applied here, so the edges stay in twips and the points below are pixels
    // times 20.
    scene.content.buildHitEdges(*unionSquares, MATRIX{}, unionEdges);
    scene.content.buildHitEdges(*evenOdd, MATRIX{}, evenOddEdges);
    // Without edges the cases that expect no hit would prove nothing, so the test stops here.
    ASSERT_FALSE(unionEdges.empty());
    const struct {
        const char* where;
        SPOINT twips;
        bool inUnion, inEvenOdd;
    } cases[] = {
        {"first square", {12 * 20, 12 * 20}, true, true},
        {"overlap", {35 * 20, 35 * 20}, true, false},
        {"second square", {55 * 20, 55 * 20}, true, true},
        {"outside", {56 * 20, 10 * 20}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pointInFills(unionEdges, c.twips), c.inUnion) << c.where;
        EXPECT_EQ(pointInFills(evenOddEdges, c.twips), c.inEvenOdd) << c.where;
        // As a clip every shape counts, whatever its rule.
        EXPECT_EQ(clipWinding(evenOddEdges, c.twips) != 0, c.inUnion) << c.where;
    }
}

TEST(MovieNodeContentTest, BoundsFollowTheMorphRatioAndCachesAreFreed) {
    NodeContentScene scene;
    SObject* morph = scene.show(kMorph, 1);
    const CharacterRecord* record = scene.movie.dictionary().find(kMorph);
    ASSERT_NE(record, nullptr);
    MATRIX doubled;
    // Scales by 2 in 16.16 fixed point, which shows that the matrix is applied to the bounds.
    doubled.setScale(0x20000, 0x20000);
    // At ratio 0 the bounds are exactly the record's start bounds; at 0xffff they come to the end
    // shape's bounds, compared with a tolerance.
    morph->setRatio(0);
    EXPECT_EQ(scene.content.transformedBounds(*morph, doubled), doubled.transformRect(record->bounds));
    morph->setRatio(0xffff);
    const SRECT end = scene.content.transformedBounds(*morph, doubled);
    const SRECT expectedEnd = doubled.transformRect(record->shape.endBounds);
    // Two twips after doubling are about one twip in the shape's own space.
    EXPECT_NEAR(end.xmax, expectedEnd.xmax, 2);
    EXPECT_NEAR(end.ymax, expectedEnd.ymax, 2);

    // Each drawn node keeps one render cache until it is freed.
    (void)scene.show(kUnionSquares, 2);
    (void)scene.render();
    // The morph and the squares count; the root, which has no character, adds none.
    EXPECT_EQ(scene.content.cachedNodeCount(), 2u);
    scene.content.freeRenderCache(*morph);
    EXPECT_EQ(scene.content.cachedNodeCount(), 1u);
    scene.content.freeRenderCaches();
    EXPECT_EQ(scene.content.cachedNodeCount(), 0u);
}

TEST(MovieNodeContentTest, AVideoNodeShowsItsOwnPictureElseItsCharacters) {
    // A 20 x 20 pixel video whose character holds a red picture; the second node, 30 pixels right,
    // has a green picture of its own (an embedded video's decoded frame).
    constexpr uint16_t kVideo = 200;
    constexpr uint32_t kRed = 0xffff0000;
    constexpr uint32_t kGreen = 0xff00ff00;
    const auto picture = [](uint32_t colour) {
        // The picture is only 4 x 4 pixels, so finding its colour at (10, 10) also shows that it
        // is stretched over the video's bounds.
        return std::make_shared<BitmapRef>(std::make_shared<NativeBitmapData>(10, 4, 4, false, colour), nullptr);
    };
    NodeContentScene scene;
    CharacterRecord* video = scene.movie.dictionary().create(kVideo);
    ASSERT_NE(video, nullptr);
    // The record is filled in before show(), which copies its kind into the node.
    video->kind = CharacterKind::Video;
    video->bounds = SRECT{0, 20 * 20, 0, 20 * 20};
    video->edgeBounds = video->bounds;
    video->bitmap = picture(kRed);
    (void)scene.show(kVideo, 1);
    SObject* own = scene.show(kVideo, 2);
    // The nodes cover x 0..20 and 30..50, which leaves pixel 25 between them white.
    own->matrix.tx = 30 * 20;
    // Set on the node and not on the shared record, so the first node keeps the red picture.
    own->ensureOwnAuxiliaryData().videoPicture = picture(kGreen);
    const auto image = scene.render();
    const PixelCase cases[] = {
        {"the character's picture", 10, 10, kRed},
        {"the node's own picture", 40, 10, kGreen},
        {"between them", 25, 10, kNodeWhite},
    };
    for (const PixelCase& c : cases) EXPECT_EQ(nodePixel(image, c), c.expected) << c.where;
}

}  // namespace
}  // namespace lumio::testing
