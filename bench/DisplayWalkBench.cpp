// The display tree's walks beside cairo over the same shapes: the pointer hit test of one touch on a
// 200-node scene against cairo_in_fill over every shape, and the update and render walk of a
// 1,000-node scene against cairo drawing it. Goals: each at most 1.0x cairo, a touch under 0.1 ms.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <random>
#include <vector>

#include "display/geom/RectOps.h"
#include "display/hit/PointerHitTest.h"
#include "display/list/ChildList.h"
#include "display/render/RenderContentSource.h"
#include "display/render/RenderWalk.h"
#include "display/render/UpdateWalk.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"
#include "tests/display/hit/HitTestScene.h"

namespace {

using namespace lumio;
using lumio::testing::SceneContent;

constexpr int32_t kBenchCanvas = 512;  // pixels
constexpr int32_t kBenchFactor = 4;

// A flat scene of sprites, each holding one shape (a star, a circle of curves or a rectangle) at a
// random place and rotation: the figures, the tree and both answers over them.
class WalkBenchScene final : public RenderContentSource {
public:
    explicit WalkBenchScene(int32_t shapes) {
        std::mt19937 random(7);
        std::uniform_int_distribution<int32_t> place(0, kBenchCanvas * 20), size(200, 1200), kind(0, 2);
        root = tree.node("root", false);
        root->set(SObjectFlag::Visible);
        for (int32_t i = 0; i < shapes / 2; ++i) {
            SObject* sprite = add(root, i + 1);
            sprite->matrix.setRotationFloat(static_cast<float>(i * 37 % 360));
            sprite->matrix.tx = place(random);
            sprite->matrix.ty = place(random);
            SObject* shape = add(sprite, 1);
            const int32_t r = size(random);
            const int32_t k = kind(random);
            hit.content[shape] = k == 0 ? SceneContent{{lumio::testing::starFigure(0, 0, r)}, true}
                                 : k == 1 ? SceneContent{{lumio::testing::circleFigure(0, 0, r)}, false}
                                          : SceneContent{{lumio::testing::rectangleFigure(-r, -r / 2, r, r / 2)}, false};
            colors[shape] = 0xff000000u | static_cast<uint32_t>(random() & 0xffffff);
            shapesInOrder.push_back(shape);
        }
        base.matrix.setScale(0x10000 * kBenchFactor / 20, 0x10000 * kBenchFactor / 20);
    }

    SObject* add(SObject* parent, int32_t depth) {
        SObject* n = tree.node("n", false);
        n->set(SObjectFlag::Visible);
        n->depth = depth;
        ChildList::insertByDepth(*parent, *n);
        n->invalidate(bits(SObjectFlag::Dirty));
        return n;
    }

    SRECT transformedBounds(SObject& node, const MATRIX& m) override { return hit.transformedBounds(node, m); }
    RColor* buildRenderCache(SObject& node, const ClipContext& context, Rasterizer& raster, REdgeList& edges) override {
        auto found = colors.find(&node);
        if (found == colors.end()) return nullptr;
        fills.push_back(std::make_unique<RColor>());
        RColor* fill = fills.back().get();
        const uint32_t c = found->second;
        fill->setSolid(&context.colorTransform, static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                       static_cast<uint8_t>(c), 255);
        fill->order = 1;
        fill->prepare(&raster);
        scratch.clear();
        hit.buildHitEdges(node, context.matrix, scratch);
        for (const HitEdge& e : scratch) edges.addCurve(e.curve, fill, nullptr, hit.content[&node].evenOdd ? EdgeRule::EvenOdd : EdgeRule::NonZero);
        return fill;
    }
    void buildClipShapes(SObject&, const MATRIX&, RColor*, REdgeList&) override {}

    // Device matrix of a node (twips to pixels for cairo: the stage scale left out).
    static MATRIX placementOf(SObject* n) {
        MATRIX out = n->matrix;
        for (SObject* a = n->parent(); a != nullptr; a = a->parent()) {
            MATRIX outer = a->matrix;
            MATRIX::concat(out, outer, out);
        }
        return out;
    }
    void cairoPath(cairo_t* cr, SObject* n) {
        const MATRIX m = placementOf(n);
        for (const auto& f : hit.content[n].figures) {
            SPOINT from = m.transformPoint(f.start);
            cairo_move_to(cr, from.x / 20.0, from.y / 20.0);
            for (const auto& s : f.segments) {
                const SPOINT to = m.transformPoint(s.to);
                if (s.control) {
                    const SPOINT c = m.transformPoint(*s.control);
                    cairo_curve_to(cr, (from.x + 2.0 / 3 * (c.x - from.x)) / 20, (from.y + 2.0 / 3 * (c.y - from.y)) / 20,
                                   (to.x + 2.0 / 3 * (c.x - to.x)) / 20, (to.y + 2.0 / 3 * (c.y - to.y)) / 20, to.x / 20.0,
                                   to.y / 20.0);
                } else {
                    cairo_line_to(cr, to.x / 20.0, to.y / 20.0);
                }
                from = to;
            }
            cairo_close_path(cr);
        }
    }

    lumio::testing::TreeTestHost tree;
    lumio::testing::SceneHitHost hit;
    SObject* root = nullptr;
    ClipContext base;
    std::map<SObject*, uint32_t> colors;
    std::vector<SObject*> shapesInOrder;
    std::vector<std::unique_ptr<RColor>> fills;
    std::vector<HitEdge> scratch;
};

std::vector<SPOINT> touchPoints() {
    std::mt19937 random(3);
    std::uniform_int_distribution<int32_t> at(0, kBenchCanvas * 20);
    std::vector<SPOINT> points(64);
    for (SPOINT& p : points) p = {at(random), at(random)};
    return points;
}

void BM_PointerHitTestPerTouch(benchmark::State& state) {
    WalkBenchScene scene(200);
    ClipContext stage;  // hit tests in stage twips
    UpdateWalk update(scene, [](const SRECT&) {});
    update.updateTree(*scene.root, stage.matrix);
    PointerHitTest walk(scene.hit, *scene.root, stage);
    const std::vector<SPOINT> points = touchPoints();
    size_t i = 0;
    for (auto _ : state) {
        SObject* slot = nullptr;
        TouchProximity proximity;
        const SPOINT& p = points[i++ % points.size()];
        proximity.init(p, 40, 40, SRECT{0, kBenchCanvas * 20, 0, kBenchCanvas * 20});
        walk.hitTest(*scene.root, slot, stage, p, &proximity, false);
        benchmark::DoNotOptimize(slot);
    }
}
BENCHMARK(BM_PointerHitTestPerTouch);

void BM_CairoInFillPerTouch(benchmark::State& state) {
    WalkBenchScene scene(200);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    const std::vector<SPOINT> points = touchPoints();
    size_t i = 0;
    for (auto _ : state) {
        const SPOINT& p = points[i++ % points.size()];
        SObject* topmost = nullptr;
        for (SObject* shape : scene.shapesInOrder) {
            cairo_new_path(cr);
            scene.cairoPath(cr, shape);
            cairo_set_fill_rule(cr, scene.hit.content[shape].evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            if (cairo_in_fill(cr, p.x / 20.0, p.y / 20.0)) topmost = shape;
        }
        benchmark::DoNotOptimize(topmost);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoInFillPerTouch);

void BM_UpdateAndRenderWalk1000(benchmark::State& state) {
    WalkBenchScene scene(1000);
    auto surface = MemoryBitmapSurface::create(kBenchCanvas, kBenchCanvas, 2);
    for (auto _ : state) {
        // Every node changed: bounds and a full repaint.
        for (SObject* n = scene.root->firstChild(); n != nullptr; n = n->nextSibling()) n->invalidate(bits(SObjectFlag::Dirty));
        UpdateWalk update(scene, [](const SRECT&) {});
        update.updateTree(*scene.root, scene.base.matrix);
        Rasterizer raster;
        raster.setTarget(surface.get(), nullptr, kBenchFactor);
        raster.reset();
        const uint8_t white[3] = {255, 255, 255};
        raster.setBackground(white, false);
        RenderWalk walk(scene, raster, SRECT{0, kBenchCanvas * kBenchFactor, 0, kBenchCanvas * kBenchFactor});
        walk.renderNode(*scene.root, scene.base, nullptr);
        raster.paintAll();
        scene.fills.clear();
    }
}
BENCHMARK(BM_UpdateAndRenderWalk1000)->Unit(benchmark::kMillisecond);

void BM_CairoDraw1000(benchmark::State& state) {
    WalkBenchScene scene(1000);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBenchCanvas, kBenchCanvas);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (SObject* shape : scene.shapesInOrder) {
            const uint32_t c = scene.colors[shape];
            cairo_new_path(cr);
            scene.cairoPath(cr, shape);
            cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
            cairo_set_fill_rule(cr, scene.hit.content[shape].evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_fill(cr);
        }
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoDraw1000)->Unit(benchmark::kMillisecond);

}  // namespace
