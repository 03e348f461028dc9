/*
 * Compares the pointer hit test's shape walk with cairo's own fill test over a grid of points.
 * HitSceneBuilder makes a node tree and gives the host the figures of its nodes; CairoFigures
 * tests those same figures under the nodes' device matrices. For each point the test works out the
 * expected node from a back-to-front list of candidates, skips points close to an outline, and
 * asks the walk for its answer. A node added to the scene must also go into that list, at its
 * drawing position, if the pointer can hit it.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "display/hit/PointerHitTest.h"
#include "display/hit/PointerTargetSearch.h"
#include "display/list/ChildList.h"
#include "tests/display/hit/HitTestScene.h"

namespace lumio::testing {
namespace {

// A scene of nodes drawing figures, built on the tree's own operations.
class HitSceneBuilder {
public:
    HitSceneBuilder() {
        root = node("root", -1, false);
        tree.stageRoot = root;
    }

    // A kind below 0 gives the node no character, and a clip kind gets a timeline allocated
    // through the tree's collector. depth is set before insertByDepth, which receives only the two
    // nodes and so has to take the position from the node itself. With a null parent the node
    // joins no child list.
    SObject* node(const std::string& name, int32_t kind, bool script, SObject* parent = nullptr, int32_t depth = 0) {
        SObject* n = tree.node(name, script);
        n->setCharacter(kind >= 0 ? sceneCharacter() : nullptr, kind);
        n->set(SObjectFlag::Visible);
        n->depth = depth;
        if (SObject::isClipKind(kind)) {
            auto* timeline = new (&tree.gc()) TimelineDouble();
            timeline->scriptMovie = script;
            n->setTimeline(timeline);
        }
        if (parent != nullptr) ChildList::insertByDepth(*parent, *n);
        return n;
    }
    SObject* shape(const std::string& name, SObject* parent, int32_t depth, SceneContent content, bool script = false) {
        SObject* n = node(name, 0, script, parent, depth);
        host.content[n] = std::move(content);
        return n;
    }

    TreeTestHost tree;
    SceneHitHost host;
    SObject* root = nullptr;
};

// cairo's answer for one node's figures, placed on the device by the matrix.
class CairoFigures {
public:
    // One pixel is enough, because cairo_in_fill ignores the size of the surface and looks only at
    // the path.
    CairoFigures() : surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)), cr_(cairo_create(surface_)) {}
    ~CairoFigures() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }

    bool inFill(const SceneContent& content, const MATRIX& m, double x, double y, bool forceWinding = false) {
        // The context keeps its path between calls, so without this the figures of earlier calls
        // would count too.
        cairo_new_path(cr_);
        for (const SceneFigure& f : content.figures) {
            SPOINT from = m.transformPoint(f.start);
            cairo_move_to(cr_, from.x, from.y);
            for (const auto& s : f.segments) {
                const SPOINT to = m.transformPoint(s.to);
                if (s.control) {
                    // The quadratic as the cubic that draws the same curve.
                    const SPOINT c = m.transformPoint(*s.control);
                    // Each cubic control point lies two thirds of the way from an end to the
                    // quadratic's control: for x values 0, 300 and 600 they fall at 200 and 400.
                    // Writing 2.0 keeps the division from giving 0.
                    cairo_curve_to(cr_, from.x + 2.0 / 3 * (c.x - from.x), from.y + 2.0 / 3 * (c.y - from.y),
                                   to.x + 2.0 / 3 * (c.x - to.x), to.y + 2.0 / 3 * (c.y - to.y), to.x, to.y);
                } else {
                    cairo_line_to(cr_, to.x, to.y);
                }
                from = to;
            }
            cairo_close_path(cr_);
        }
        // A star's centre is wound twice, so even-odd leaves it empty and winding fills it;
        // forceWinding gives the union that clips and masks use.
        cairo_set_fill_rule(cr_, content.evenOdd && !forceWinding ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        return cairo_in_fill(cr_, x, y) != 0;
    }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

MATRIX rotatedAndMoved(double degrees, int32_t tx, int32_t ty) {
    MATRIX m;
    m.setRotationFloat(static_cast<float>(degrees));
    m.tx = tx;
    m.ty = ty;
    return m;
}

// The shape walk at a grid of points over a scene of nested transforms, even-odd and non-zero
// figures, curves, a clip layer whose even-odd star clips by its union, a mask and an invisible
// node, against cairo_in_fill on the same figures with the same clip and mask rules.
TEST(PointerHitTestTest, ShapeWalkAgreesWithCairoInFill) {
    HitSceneBuilder scene;
    SObject* root = scene.root;
    root->matrix.setScale(0x18000, 0x18000);  // the stage at 1.5
    SObject* sprite = scene.node("sprite", SObject::kSpriteKind, false, root, 1);
    sprite->matrix = rotatedAndMoved(30, 3000, 3000);
    SObject* star = scene.shape("star", sprite, 1, {{starFigure(0, 0, 2000)}, true});
    SObject* circle = scene.shape("circle", sprite, 2, {{circleFigure(1500, 0, 1000)}, false});
    SObject* clip = scene.shape("clip", root, 2, {{starFigure(8000, 3000, 2500)}, true});
    // The layer at depth 2 clips depths 3 and 4, so clipped and clippedCircle are cut by the star
    // and free, at depth 5, is not.
    clip->setClipDepth(4);
    SObject* clipped = scene.shape("clipped", root, 3, {{rectangleFigure(5500, 500, 10500, 5500)}});
    SObject* clippedCircle = scene.shape("clippedCircle", root, 4, {{circleFigure(9000, 4000, 1500)}});
    SObject* free = scene.shape("free", root, 5, {{rectangleFigure(9500, 1000, 11000, 2000)}});
    SObject* masked = scene.shape("masked", root, 6, {{rectangleFigure(1000, 6000, 6000, 8000)}});
    SObject* mask = scene.shape("mask", root, 7, {{circleFigure(3500, 7000, 1200)}});
    ASSERT_TRUE(masked->setMask(mask));
    // Left out of the candidates below, so the test fails if the walk returns this node.
    SObject* hidden = scene.shape("hidden", root, 8, {{rectangleFigure(7000, 6000, 9000, 8000)}});
    hidden->clear(SObjectFlag::Visible);

    // Device matrices: the stage scale after each node's own.
    const auto deviceOf = [&](SObject* n) {
        MATRIX out = n->matrix;
        for (SObject* a = n->parent(); a != nullptr; a = a->parent()) {
            MATRIX outer = a->matrix;
            // Goes outward one parent at a time: free's corner (9500, 1000) meets only the root's
            // 1.5 and lands at (14250, 1500).
            MATRIX::concat(out, outer, out);
        }
        return out;
    };
    struct Candidate {
        SObject* node;
        SObject* clipOrMask;  // the point must lie in its figures (by their union) too
    };
    const std::vector<Candidate> order{{star, nullptr},    {circle, nullptr}, {clipped, clip},
                                       {clippedCircle, clip}, {free, nullptr}, {masked, mask}};
    CairoFigures cairo;
    ClipContext base;
    PointerHitTest walk(scene.host, *root, base);
    int compared = 0, hits = 0;
    for (int32_t y = -200; y < 13500; y += 131) {
        for (int32_t x = -200; x < 17500; x += 127) {
            // Skip points within 3 twips of an outline, where rounding may fairly differ.
            bool nearEdge = false;
            SObject* expected = nullptr;
            for (const Candidate& c : order) {
                const auto in = [&](SObject* n, double px, double py, bool winding) {
                    return cairo.inFill(scene.host.content[n], deviceOf(n), px, py, winding);
                };
                for (SObject* n : {c.node, c.clipOrMask}) {
                    if (n == nullptr) continue;
                    const bool here = in(n, x, y, n == c.clipOrMask);
                    for (const auto& d : {std::pair{3, 0}, std::pair{-3, 0}, std::pair{0, 3}, std::pair{0, -3}}) {
                        if (in(n, x + d.first, y + d.second, n == c.clipOrMask) != here) nearEdge = true;
                    }
                }
                // No break here: a later candidate is drawn on top, so the last match must win.
                if (in(c.node, x, y, false) && (c.clipOrMask == nullptr || in(c.clipOrMask, x, y, true))) expected = c.node;
            }
            if (nearEdge) continue;
            SObject* slot = nullptr;
            walk.hitTestShapes(*root, slot, base, {x, y}, nullptr, false, false);
            ++compared;
            hits += expected != nullptr;
            ASSERT_EQ(slot, expected) << "at " << x << ", " << y << ": got " << (slot ? slot->name : "none")
                                      << ", cairo " << (expected ? expected->name : "none");
        }
    }
    // The grid has 105 rows of 140 points, 14700 in all, so fewer than 2700 may be skipped; the
    // second bound makes sure the agreement isn't just both sides finding nothing.
    EXPECT_GT(compared, 12000);
    EXPECT_GT(hits, 2000);
}

}  // namespace
}  // namespace lumio::testing
