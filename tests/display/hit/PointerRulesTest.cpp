#include <gtest/gtest.h>

#include <string>

#include "display/hit/PointerHitTest.h"
#include "display/hit/PointerTargetSearch.h"
#include "display/list/ChildList.h"
#include "display/walk/Scale9Context.h"
#include "tests/display/hit/HitTestScene.h"

namespace lumio::testing {
namespace {

// A script-movie stage: a sprite with graphics of its own (a 0..4000 square) and a child shape in
// its middle (1500..2500), both drawn as figures.
struct PointerRulesStage {
    PointerRulesStage() {
        root = node("root", 98, true, nullptr, 0);
        tree.stageRoot = root;
        sprite = node("sprite", SObject::kSpriteKind, true, root, 1);
        host.content[sprite] = {{rectangleFigure(0, 0, 4000, 4000)}};
        child = node("child", 0, true, sprite, 1);
        host.content[child] = {{rectangleFigure(1500, 1500, 2500, 2500)}};
    }

    SObject* node(const std::string& name, int32_t kind, bool script, SObject* parent, int32_t depth) {
        SObject* n = tree.node(name, script);
        n->setCharacter(kind >= 0 ? sceneCharacter() : nullptr, kind);
        n->set(SObjectFlag::Visible);
        n->depth = depth;
        if (SObject::isClipKind(kind)) {
            auto* timeline = new (&tree.gc()) TimelineDouble();
            timeline->scriptMovie = true;
            n->setTimeline(timeline);
        }
        if (parent != nullptr) ChildList::insertByDepth(*parent, *n);
        return n;
    }

    // The device bounds the update walk leaves on every node, which the pointer walk reads: through
    // the scale-9 mapping the node's content lies under, where one applies.
    void refreshBounds(SObject* node, const ClipContext& parent) {
        ClipContext own = ClipContext::fromParent(parent, *node);
        Scale9Storage storage;
        own.scale9 = scale9MappingIn(
            *node, parent.matrix, parent.scale9,
            [this](SObject& n, const MATRIX& m) { return host.transformedBounds(n, m); }, storage);
        node->drawnBounds = own.scale9 != nullptr
                                ? scale9MappedBounds(*own.scale9, host.transformedBounds(*node, MATRIX{}))
                                : host.transformedBounds(*node, own.matrix);
        for (SObject* c = node->firstChild(); c != nullptr; c = c->nextSibling()) refreshBounds(c, own);
    }

    std::string target(int32_t x, int32_t y, TouchProximity* proximity = nullptr) {
        ClipContext base;
        refreshBounds(root, base);
        host.edgeBuilds.clear();
        host.scale9EdgeBuilds.clear();
        host.boundsQueries.clear();
        PointerHitTest walk(host, *root, base);
        SObject* slot = nullptr;
        walk.hitTest(*root, slot, base, {x, y}, proximity, false);
        return slot != nullptr ? slot->name : "none";
    }

    TreeTestHost tree;
    SceneHitHost host;
    SObject* root = nullptr;
    SObject* sprite = nullptr;
    SObject* child = nullptr;
};

TEST(PointerRulesTest, MouseFlagsChooseBetweenASpriteAndItsChildren) {
    struct Case {
        const char* what;
        uint32_t spriteFlags;
        int32_t x, y;
        const char* expected;
    };
    const Case cases[] = {
        {"children enabled: the child under the point", kMouseEnabled | kMouseChildren, 2000, 2000, "child"},
        {"children enabled: the sprite's own graphics", kMouseEnabled | kMouseChildren, 500, 500, "sprite"},
        {"sprite disabled: its own graphics give nothing", kMouseChildren, 500, 500, "none"},
        {"sprite disabled: its children still take the pointer", kMouseChildren, 2000, 2000, "child"},
        {"children off: the sprite even over a child", kMouseEnabled, 2000, 2000, "sprite"},
        {"outside everything", kMouseEnabled | kMouseChildren, 4500, 500, "none"},
    };
    for (const Case& c : cases) {
        PointerRulesStage stage;
        stage.host.flags[stage.sprite] = c.spriteFlags;
        EXPECT_EQ(stage.target(c.x, c.y), c.expected) << c.what;
    }
}

TEST(PointerRulesTest, HiddenMaskedAndLoadedRootsAreNotTargets) {
    {
        PointerRulesStage stage;
        stage.sprite->clear(SObjectFlag::Visible);
        EXPECT_EQ(stage.target(2000, 2000), "none") << "an invisible sprite and its subtree";
    }
    {
        PointerRulesStage stage;
        stage.root->setCharacter(sceneCharacter(), 98);
        stage.sprite->setCharacter(sceneCharacter(), SObject::kLoadedMovieRootKind);
        EXPECT_EQ(stage.target(500, 500), "none") << "a loaded movie's own graphics";
        EXPECT_EQ(stage.target(2000, 2000), "child") << "but its children";
    }
    {
        PointerRulesStage stage;
        SObject* mask = stage.node("mask", 0, true, stage.root, 2);
        stage.host.content[mask] = {{rectangleFigure(0, 0, 1000, 1000)}};
        ASSERT_TRUE(stage.sprite->setMask(mask));
        EXPECT_EQ(stage.target(500, 500), "sprite") << "inside the mask";
        EXPECT_EQ(stage.target(2000, 2000), "none") << "outside the mask, on the child";
    }
    {
        // A script button: its hit-test state decides, though it is not on the list.
        PointerRulesStage stage;
        SObject* button = stage.node("button", SObject::kButtonKind, true, stage.root, 3);
        SObject* hitState = stage.node("hitState", 0, true, nullptr, 0);
        hitState->clear(SObjectFlag::Visible);
        stage.host.content[hitState] = {{rectangleFigure(6000, 0, 7000, 1000)}};
        stage.host.hitStates[button] = hitState;
        EXPECT_EQ(stage.target(6500, 500), "button");
        EXPECT_EQ(stage.target(7500, 500), "none");
    }
}

TEST(PointerRulesTest, ClipLayersTakeThePointerOnlyThroughButtons) {
    PointerRulesStage stage;
    SObject* clip = stage.node("clip", SObject::kSpriteKind, true, stage.root, 5);
    clip->setClipDepth(6);
    stage.host.content[clip] = {{rectangleFigure(5000, 0, 9000, 4000)}};
    SObject* covered = stage.node("covered", SObject::kSpriteKind, true, stage.root, 6);
    stage.host.content[covered] = {{rectangleFigure(7000, 0, 11000, 4000)}};
    EXPECT_EQ(stage.target(8000, 2000), "covered") << "inside the clip";
    EXPECT_EQ(stage.target(10000, 2000), "none") << "covered, outside the clip";
    EXPECT_EQ(stage.target(6000, 2000), "none") << "the clip layer itself";
    // A sprite in button mode inside the clip layer takes the pointer by the clip's shape.
    SObject* inside = stage.node("inside", SObject::kSpriteKind, true, clip, 1);
    stage.host.content[inside] = {{rectangleFigure(5000, 0, 6000, 1000)}};
    stage.host.flags[inside] = kMouseEnabled | kMouseChildren | kButtonMode;
    EXPECT_EQ(stage.target(5500, 500), "inside");
    EXPECT_EQ(stage.target(8000, 2000), "covered") << "the bracket is unchanged";
}

// A legacy movie's button (kind 2, no script object) at (10000, 0) scaled by 2 takes the pointer by
// its kept hit-test state, whose records lie by their matrices under the button, not by the children
// it shows; a record that is a sprite is hit by its children's shapes; a clip layer covering the
// button lets it through inside the clip's shape.
TEST(PointerRulesTest, LegacyButtonsTakeThePointerByTheirHitRecords) {
    PointerRulesStage stage;
    SObject* clip = stage.node("clip", 0, false, stage.root, 5);
    clip->setClipDepth(6);
    stage.host.content[clip] = {{rectangleFigure(0, 0, 20000, 20000)}};
    SObject* button = stage.node("button", SObject::kButtonKind, false, stage.root, 6);
    button->matrix.setScale(0x20000, 0x20000);
    button->matrix.tx = 10000;
    SObject* shown = stage.node("shown", 0, false, button, 7);
    stage.host.content[shown] = {{rectangleFigure(0, 0, 2000, 1000)}};
    SObject* hitState = stage.node("hit state", SObject::kNoCharacter, false, nullptr, 0);
    SObject* record = stage.node("record", 0, false, hitState, 8);
    stage.host.content[record] = {{rectangleFigure(0, 0, 1000, 1000)}};
    record->matrix.ty = 500;
    SObject* sprite = stage.node("sprite record", SObject::kSpriteKind, false, hitState, 9);
    sprite->matrix.tx = 3000;
    SObject* inSprite = stage.node("in sprite", 0, false, sprite, 1);
    stage.host.content[inSprite] = {{rectangleFigure(0, 0, 1000, 1000)}};
    stage.host.hitStates[button] = hitState;
    struct Case {
        int32_t x, y;
        const char* target;
    };
    const Case cases[] = {
        {11000, 2000, "button"},  // inside the record: (500, 1000) of the button, (500, 500) of the record
        {11000, 500, "none"},     // on the shown child, above the record
        {13000, 1500, "none"},    // on the shown child, right of the record
        {10500, 3500, "none"},    // below both
        {17000, 1000, "button"},  // inside the sprite record's child: (3500, 500) of the button
        {19000, 1000, "none"},    // right of the sprite record's child
    };
    for (const Case& c : cases) EXPECT_EQ(stage.target(c.x, c.y), c.target) << c.x << ", " << c.y;
    // Without a hit state of its own the button is left to its children's content.
    stage.host.hitStates.erase(button);
    clip->setClipDepth(0);
    EXPECT_EQ(stage.target(11000, 500), "shown");
}

TEST(PointerRulesTest, ANearMissLeavesTheNearestSpriteAsProximityTarget) {
    PointerRulesStage stage;
    stage.host.flags[stage.sprite] = kMouseEnabled;
    TouchProximity proximity;
    proximity.init({4030, 4025}, 40, 40, SRECT{-100000, 100000, -100000, 100000});
    EXPECT_EQ(stage.target(4030, 4025, &proximity), "none");
    EXPECT_EQ(proximity.proximityTarget, stage.sprite);
    EXPECT_EQ(proximity.bestNode, stage.sprite);
    EXPECT_EQ(proximity.bestPoint, (SPOINT{4000, 4000}));
    EXPECT_EQ(proximity.bestDistance, 39);
    // Beyond the radius nothing is offered.
    TouchProximity far;
    far.init({4100, 4100}, 40, 40, SRECT{-100000, 100000, -100000, 100000});
    EXPECT_EQ(stage.target(4100, 4100, &far), "none");
    EXPECT_EQ(far.proximityTarget, nullptr);
}

// A plain shape beside the sprite is decided by its own content: hit inside its fill, offered as
// the nearest candidate when the touch misses its bounds by less than the search radius, passed
// over beyond it. Its drawn bounds decide without asking for its bounds again, and its edges are
// built once where they reach the touch, never beyond.
TEST(PointerRulesTest, APlainShapeIsHitOrOfferedByItsBoundsAndTheSearchRadius) {
    PointerRulesStage stage;
    SObject* plain = stage.node("plain", 0, false, stage.root, 2);
    stage.host.content[plain] = {{rectangleFigure(6000, 6000, 7000, 7000)}};
    const struct {
        SPOINT point;
        const char* target;
        SObject* bestNode;
        SPOINT bestPoint;
        int32_t bestDistance;
        int32_t edgeBuilds;
    } cases[] = {
        {{6500, 6500}, "plain", nullptr, {6500, 6500}, 40, 1},
        {{7030, 7025}, "none", plain, {7000, 7000}, 39, 1},
        {{5970, 6000}, "none", plain, {6000, 6000}, 30, 1},
        {{7100, 7100}, "none", nullptr, {7100, 7100}, 40, 0},
    };
    for (const auto& c : cases) {
        TouchProximity proximity;
        proximity.init(c.point, 40, 40, SRECT{-100000, 100000, -100000, 100000});
        EXPECT_EQ(stage.target(c.point.x, c.point.y, &proximity), c.target) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(proximity.bestNode, c.bestNode) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(proximity.bestPoint, c.bestPoint) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(proximity.bestDistance, c.bestDistance) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(stage.host.edgeBuilds[plain], c.edgeBuilds) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(stage.host.boundsQueries[plain], 0) << c.point.x << ", " << c.point.y;
    }
}

// Scaling grids: the corners keep their size and the centre takes the rest of the stretch.
// "Stretched": the sprite scaled by 2 with the grid 1000..3000 of its 0..4000 content, its child
// shape 500..2500 lying under the sprite's mapping at 500..5500 (1000..5000 scaled plainly).
// "Nested": an unscaled sprite with a grid holds a sprite "inner" at (1000, 1000) scaled by 2 with
// content 0..400 and the grid 100..300 of its own, and inner's shape 150..250 takes inner's grid:
// 1250..1550 (1300..1500 scaled plainly). The shape and the gridded sprites are built and hit
// only through their mappings.
TEST(PointerRulesTest, ContentUnderAScalingGridIsHitWhereTheGridStretchesIt) {
    enum class Scene { Stretched, Nested };
    const struct {
        Scene scene;
        SPOINT point;
        const char* target;
        int32_t shapeBuilds;
    } cases[] = {
        {Scene::Stretched, {700, 700}, "child", 1},        // in the kept corner, left of the plain shape
        {Scene::Stretched, {5300, 5300}, "child", 1},      // in the stretched centre, past the plain shape
        {Scene::Stretched, {5700, 3000}, "sprite", 0},     // right of the stretched shape
        {Scene::Stretched, {400, 3000}, "sprite", 0},      // left of it
        {Scene::Stretched, {8100, 100}, "none", 0},        // outside the sprite
        {Scene::Nested, {1260, 1260}, "inner shape", 1},   // inside inner's corner, outside the plain shape
        {Scene::Nested, {1540, 1540}, "inner shape", 1},
        {Scene::Nested, {1600, 1400}, "inner", 0},         // right of the stretched shape
        {Scene::Nested, {1900, 1900}, "sprite", 0},        // outside inner
    };
    for (const auto& c : cases) {
        PointerRulesStage stage;
        stage.sprite->setScale9Grid({1000, 3000, 1000, 3000});
        SObject* shape = stage.child;
        std::vector<SObject*> gridded = {stage.sprite};
        if (c.scene == Scene::Stretched) {
            stage.sprite->matrix.setScale(0x20000, 0x20000);
            stage.host.content[stage.child] = {{rectangleFigure(500, 500, 2500, 2500)}};
        } else {
            stage.host.content.erase(stage.child);
            SObject* inner = stage.node("inner", SObject::kSpriteKind, true, stage.sprite, 2);
            inner->matrix.setScale(0x20000, 0x20000);
            inner->matrix.tx = 1000;
            inner->matrix.ty = 1000;
            inner->setScale9Grid({100, 300, 100, 300});
            stage.host.content[inner] = {{rectangleFigure(0, 0, 400, 400)}};
            shape = stage.node("inner shape", 0, true, inner, 1);
            stage.host.content[shape] = {{rectangleFigure(150, 150, 250, 250)}};
            gridded.push_back(inner);
        }
        gridded.push_back(shape);
        EXPECT_EQ(stage.target(c.point.x, c.point.y), c.target) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(stage.host.scale9EdgeBuilds[shape], c.shapeBuilds) << c.point.x << ", " << c.point.y;
        for (SObject* node : gridded) EXPECT_EQ(stage.host.edgeBuilds[node], 0) << node->name;
    }
}

TEST(PointerRulesTest, TouchCandidatesAndProximityOffers) {
    TouchCandidate candidate({0, 0}, 40);
    candidate.offerPoint({30, 30});  // length 42: too far though each offset is below 40
    EXPECT_FALSE(candidate.found());
    candidate.offerPoint({20, -10});
    EXPECT_EQ(candidate.distance, 22);
    candidate.offerPoint({-15, 5});
    EXPECT_EQ(candidate.candidate, (SPOINT{-15, 5}));
    candidate.offerPoint({-30, 0});  // an offset beyond the distance
    EXPECT_EQ(candidate.candidate, (SPOINT{-15, 5}));

    TouchProximity proximity;
    proximity.init({0, 0}, 40, 20, SRECT{-10, 10, -10, 10});
    EXPECT_EQ(proximity.searchRadius, 40);
    TouchCandidate outside({0, 0}, 40);
    outside.offerPoint({15, 0});
    proximity.offer(nullptr, outside);
    EXPECT_EQ(proximity.bestDistance, 40) << "outside the limits";
    TouchCandidate inside({0, 0}, 40);
    inside.offerPoint({5, 5});
    proximity.offer(nullptr, inside);
    EXPECT_EQ(proximity.bestDistance, 7);
    TouchProximity off;
    off.init({0, 0}, 0, 0, SRECT{-10, 10, -10, 10});
    off.offer(nullptr, inside);
    EXPECT_EQ(off.bestPoint, (SPOINT{0, 0})) << "a radius of 0 turns the search off";
    EXPECT_TRUE(proximity.isNearRect({30, 50, -5, 5}));
    EXPECT_FALSE(proximity.isNearRect({41, 50, -5, 5}));
    EXPECT_FALSE(proximity.isNearRect(SRECT{}));
}

TEST(PointerRulesTest, TargetSearchCachesUntilInvalidated) {
    PointerRulesStage stage;
    PointerTargetSearch search(stage.host);
    PointerTargetSearch::Stage view;
    view.root = stage.root;
    view.renderScale = 2;
    view.base.matrix.setScale(0x20000, 0x20000);
    stage.refreshBounds(stage.root, view.base);
    view.targetBounds = {0, 40000, 0, 40000};
    // Stage twips are doubled into device twips: (2000, 2000) lands on the child's figure.
    EXPECT_EQ(search.find(view, {2000, 2000}, 0), stage.child);
    stage.host.content.erase(stage.child);
    EXPECT_EQ(search.find(view, {2000, 2000}, 0), stage.child) << "cached";
    EXPECT_EQ(search.find(view, {2000, 2000}, 1), stage.sprite) << "another mode walks again";
    search.invalidate();
    EXPECT_EQ(search.find(view, {2000, 2000}, 0), stage.sprite);
    EXPECT_EQ(search.find(view, {30000, 1000}, 0), nullptr) << "outside the render target";
}

TEST(PointerRulesTest, TheSearchRadiusIsTwoPixelsWhateverThePointUnits) {
    // Points in twips with device twips, and points in pixels with supersampled pixels (the view's
    // stage), 4 samples a pixel: the sprite's corner is at (200, 200) pixels.
    struct Case {
        const char* what;
        int32_t pointTwips;
        SPOINT touch;
        const char* expected;
    };
    const Case cases[] = {
        {"twips, a pixel off the corner on each axis", 1, {4020, 4020}, "sprite"},
        {"twips, 3 pixels off on each axis", 1, {4060, 4060}, "none"},
        {"pixels, a pixel off the corner on each axis", 20, {201, 201}, "sprite"},
        {"pixels, 3 pixels off on each axis", 20, {203, 203}, "none"},
    };
    for (const Case& c : cases) {
        PointerRulesStage stage;
        stage.host.content.erase(stage.child);
        stage.host.flags[stage.sprite] = kMouseEnabled;
        PointerTargetSearch search(stage.host);
        PointerTargetSearch::Stage view;
        view.root = stage.root;
        view.renderScale = 4;
        view.pointTwips = c.pointTwips;
        // Twips to the device units: 4 per twip, or 4 per pixel.
        const int32_t scale = 4 * 0x10000 / c.pointTwips;
        view.base.matrix.setScale(scale, scale);
        stage.refreshBounds(stage.root, view.base);
        view.targetBounds = {0, 40000, 0, 40000};
        SObject* found = search.find(view, c.touch, 0);
        EXPECT_EQ(found != nullptr ? found->name : "none", c.expected) << c.what;
    }
}

TEST(PointerRulesTest, ANearSmallTargetWinsOverALargeHitOnlyByTheRule) {
    // A large backdrop sprite under the pointer and a small sprite after it, just beside the pointer.
    struct Case {
        const char* what;
        SRECT small;
        SPOINT touch;
        const char* expected;
        SRECT backdrop = {0, 20000, 0, 20000};
    };
    constexpr int32_t kFar = 2000000000;
    const Case cases[] = {
        {"near, small and inside the backdrop: the small one", {10000, 10200, 10000, 10200}, {10210, 10205}, "small"},
        {"near within the search radius but 20 or more away", {10000, 10200, 10000, 10200}, {10225, 10215}, "backdrop"},
        {"not small enough", {5000, 10200, 5000, 10200}, {10210, 10205}, "backdrop"},
        {"outside the backdrop's bounds", {19950, 20200, 10000, 10200}, {19940, 10205}, "backdrop"},
        // Its area is past 64 bits.
        {"a backdrop over most of the coordinate range", {10000, 10200, 10000, 10200}, {10210, 10205}, "small",
         {-kFar, kFar, -kFar, kFar}},
    };
    for (const Case& c : cases) {
        PointerRulesStage stage;
        stage.host.content.erase(stage.sprite);
        stage.host.content.erase(stage.child);
        SObject* backdrop = stage.node("backdrop", SObject::kSpriteKind, true, stage.root, 2);
        stage.host.content[backdrop] = {
            {rectangleFigure(c.backdrop.xmin, c.backdrop.ymin, c.backdrop.xmax, c.backdrop.ymax)}};
        backdrop->drawnBounds = c.backdrop;
        SObject* small = stage.node("small", SObject::kSpriteKind, true, stage.root, 3);
        stage.host.content[small] = {{rectangleFigure(c.small.xmin, c.small.ymin, c.small.xmax, c.small.ymax)}};
        small->drawnBounds = c.small;
        stage.refreshBounds(stage.root, ClipContext{});
        PointerTargetSearch search(stage.host);
        PointerTargetSearch::Stage view;
        view.root = stage.root;
        view.targetBounds = {0, 40000, 0, 40000};
        SObject* found = search.find(view, c.touch, 0);
        ASSERT_NE(found, nullptr) << c.what;
        EXPECT_EQ(found->name, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace lumio::testing
