// Trees of figure-drawing nodes rendered by the update and render walks through the software
// rasteriser, against cairo drawing the same scene with its clips; and a dirty-region update
// against a full redraw; clip chains found to be one rectangle or refused, and content drawn under
// a rectangular clip as under its edges.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/drawing/NodeTextContent.h"
#include "base/geom/RectOps.h"
#include "base/geom/Scale9Mapping.h"
#include "display/list/ChildList.h"
#include "display/list/SObject.h"
#include "display/list/NodeRenderingState.h"
#include "display/render/EditTextDrawing.h"
#include "display/render/NodeBounds.h"
#include "display/render/RenderContentSource.h"
#include "display/render/RenderSpans.h"
#include "display/render/RenderWalk.h"
#include "display/render/SolidRectangles.h"
#include "display/render/UpdateWalk.h"
#include "render/gpu/GpuTextureView.h"
#include "render/window/BitmapFilter.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"
#include "tests/display/hit/HitTestScene.h"
#include "tests/display/list/TimelineDouble.h"
#include "tests/display/render/support/RecordedSpans.h"
#include "tests/render/software/support/CairoOracle.h"

namespace lumio::testing {
namespace {

constexpr int32_t kRenderFactor = 4;
constexpr int32_t kCanvasSize = 160;  // pixels
constexpr uint32_t kWhite = 0xffffff;

// Nodes drawing figures in one straight ARGB colour each.
class FigureContent : public RenderContentSource {
public:
    SRECT transformedBounds(SObject& node, const MATRIX& toDevice) override {
        if (const auto d = declaredBounds.find(&node); d != declaredBounds.end()) return toDevice.transformRect(d->second);
        std::vector<HitEdge> edges;
        figures_.buildHitEdges(node, toDevice, edges);
        SRECT bounds;
        for (const HitEdge& e : edges) bounds = rectUnion(bounds, controlBounds(e.curve));
        return bounds;
    }
    RColor* buildRenderCache(SObject& node, const ClipContext& context, Rasterizer& raster, REdgeList& edges) override {
        auto found = colors.find(&node);
        if (found == colors.end()) return nullptr;
        const SceneContent& figures = figures_.content[&node];
        // One fill for the node's figures, or one for each from figureFills, chained in its order.
        const auto own = figureFills.find(&node);
        const std::vector<FigureFill> wanted =
            own != figureFills.end() ? own->second : std::vector<FigureFill>{{found->second, 1}};
        std::vector<RColor*> made;
        for (const FigureFill& f : wanted) {
            fills_.push_back(std::make_unique<RColor>());
            RColor* fill = fills_.back().get();
            fill->setSolid(&context.colorTransform, static_cast<uint8_t>(f.argb >> 16),
                           static_cast<uint8_t>(f.argb >> 8), static_cast<uint8_t>(f.argb),
                           static_cast<uint8_t>(f.argb >> 24));
            fill->order = f.order;
            fill->prepare(&raster);
            if (!made.empty()) made.back()->chainNext = fill;
            made.push_back(fill);
        }
        addEdges(node, context.matrix, made, edges, figures.evenOdd ? EdgeRule::EvenOdd : EdgeRule::NonZero);
        return made.front();
    }
    void buildClipShapes(SObject& node, const MATRIX& toDevice, RColor* clipFill, REdgeList& edges) override {
        addEdges(node, toDevice, {clipFill}, edges, EdgeRule::NonZero);
    }

    SObject* add(SObject* node, SceneContent content, uint32_t argb) {
        figures_.content[node] = std::move(content);
        colors[node] = argb;
        return node;
    }
    const SceneContent& contentOf(SObject* node) { return figures_.content[node]; }

    std::map<SObject*, uint32_t> colors;
    // A fill of its own for each of a node's figures, in place of its colour's one fill.
    struct FigureFill {
        uint32_t argb;
        uint32_t order;
    };
    std::map<SObject*, std::vector<FigureFill>> figureFills;
    // Bounds a node reports in place of its figures' (as a file may declare them).
    std::map<SObject*, SRECT> declaredBounds;

private:
    // Each figure's segments are its edges, in order, in the figure's fill; figures past the last
    // fill take that one.
    void addEdges(SObject& node, const MATRIX& m, const std::vector<RColor*>& fills, REdgeList& edges, EdgeRule rule) {
        std::vector<HitEdge> hit;
        figures_.buildHitEdges(node, m, hit);
        const SceneContent& figures = figures_.content[&node];
        size_t next = 0;
        for (size_t k = 0; k < figures.figures.size(); ++k) {
            RColor* fill = fills[std::min(k, fills.size() - 1)];
            for (size_t i = 0; i < figures.figures[k].segments.size(); ++i) {
                edges.addCurve(hit[next++].curve, fill, nullptr, rule);
            }
        }
    }

    SceneHitHost figures_;
    std::vector<std::unique_ptr<RColor>> fills_;
};

// How a figure scene's frame is drawn: edit texts and solid rectangles straight into the surface or not, into a surface
// given (a new one by default), over an area of it (pixels; the whole canvas by default), with spans.
struct FigureFrame {
    bool directText = false;
    bool directRects = false;
    BitmapSurface* into = nullptr;
    const SRECT* areaPixels = nullptr;
    RenderSpans* spans = nullptr;
};

// A root and the nodes a test places under it, drawn by the update and render walks.
struct FigureScene {
    FigureScene() {
        root = node(nullptr, 0);
        base.matrix.setScale(0x10000 * kRenderFactor / 20, 0x10000 * kRenderFactor / 20);
    }
    SObject* node(SObject* parent, int32_t depth, std::vector<SceneFigure> figures = {}, uint32_t argb = 0xff000000) {
        SObject* n = tree.node("n", false);
        n->set(SObjectFlag::Visible);
        n->depth = depth;
        if (parent != nullptr) ChildList::insertByDepth(*parent, *n);
        n->invalidate(bits(SObjectFlag::Dirty));
        if (!figures.empty()) content.add(n, {std::move(figures), false}, argb);
        return n;
    }
    std::vector<uint32_t> render(const FigureFrame& frame = {}) {
        UpdateWalk update(content, [](const SRECT&) {});
        update.updateTree(*root, base.matrix);
        std::unique_ptr<BitmapSurface> made =
            frame.into != nullptr ? nullptr : MemoryBitmapSurface::create(kCanvasSize, kCanvasSize, 2);
        BitmapSurface& surface = frame.into != nullptr ? *frame.into : *made;
        Rasterizer raster;
        raster.setTarget(&surface, frame.areaPixels, kRenderFactor);
        raster.reset();
        const uint8_t white[3] = {255, 255, 255};
        raster.setBackground(white, false);
        RenderWalk walk(content, raster, raster.clip());
        walk.drawTextDirectly(frame.directText);
        walk.fillSolidRectanglesDirectly(frame.directRects);
        walk.recordSpans(frame.spans);
        walk.renderNode(*root, base, nullptr);
        raster.paintAll();
        passes = raster.passCount();
        return lumio::test::surfaceArgb(surface);
    }
    // How many paints the last frame took: one, or three with an edit text drawn straight in (what
    // lies below it, the text, what lies above it).
    int32_t passes = 0;

    TreeTestHost tree;
    FigureContent content;
    ClipContext base;
    SObject* root;
};

// Gives the node a scroll rectangle: it shows (x, y) to (x + width, y + height) of itself.
void setScrollRect(SObject& node, int32_t x, int32_t y, int32_t width, int32_t height) {
    NodeRenderingState& state = node.ensureRenderingState();
    state.hasCacheTarget = true;
    state.cacheReasons = kCacheReasonScrollRect;
    state.scrollX = x;
    state.scrollY = y;
    state.scrollWidth = width;
    state.scrollHeight = height;
}

// The scene: nested transforms and colour transforms, a clip layer with a nested bracket, a mask.
struct RenderScene {
    RenderScene() {
        root = node("root", nullptr, 0);
        sprite = node("sprite", root, 1);
        sprite->matrix.setScale(0x14000, 0x10000);  // 1.25 across
        sprite->matrix.tx = 200;
        sprite->matrix.ty = 100;
        ColorTransform reddish;
        reddish.channels.red = {256, 60};
        reddish.channels.alpha = {200, 0};
        reddish.flags = ColorTransform::kMultiplierBit | ColorTransform::kOffsetBit;
        sprite->setColorTransform(reddish);
        star = content.add(node("star", sprite, 1), {{starFigure(800, 800, 700)}, true}, 0xff2040c0);
        circle = content.add(node("circle", sprite, 2), {{circleFigure(1400, 700, 400)}, false}, 0xff20a020);
        circle->matrix = MATRIX{};
        circle->matrix.setRotationFloat(20.0f);
        // A clip layer at depth 2 covering depths 3 to 5, with a nested clip layer at 3 covering 4.
        // An even-odd star: as a clip it still covers its centre (the union of its shapes).
        clip = content.add(node("clip", root, 2), {{starFigure(1900, 1900, 1100)}, true}, 0xff000000);
        clip->setClipDepth(5);
        inner = content.add(node("inner", root, 3), {{rectangleFigure(1500, 1000, 3000, 2100)}, false}, 0xff000000);
        inner->setClipDepth(4);
        both = content.add(node("both", root, 4), {{rectangleFigure(800, 800, 3100, 3100)}, false}, 0xffe0a000);
        outerOnly = content.add(node("outerOnly", root, 5), {{rectangleFigure(900, 2200, 2800, 2900)}, false}, 0xff8000ff);
        free = content.add(node("free", root, 6), {{rectangleFigure(2300, 200, 3000, 700)}, false}, 0xff00c0c0);
        masked = content.add(node("masked", root, 7), {{rectangleFigure(100, 2300, 1500, 3100)}, false}, 0xffd02020);
        mask = content.add(node("mask", root, 8), {{circleFigure(800, 2700, 450)}, false}, 0xff000000);
        EXPECT_TRUE(masked->setMask(mask));
        base.matrix.setScale(0x10000 * kRenderFactor / 20, 0x10000 * kRenderFactor / 20);
    }

    SObject* node(const std::string& name, SObject* parent, int32_t depth) {
        SObject* n = tree.node(name, false);
        n->set(SObjectFlag::Visible);
        n->depth = depth;
        if (parent != nullptr) ChildList::insertByDepth(*parent, *n);
        n->invalidate(bits(SObjectFlag::Dirty));
        return n;
    }

    // The update walk, then the render walk of the area given (pixels; the whole canvas by default).
    void render(BitmapSurface& surface, const SRECT* areaPixels = nullptr, CachedNodeDrawer* caches = nullptr) {
        UpdateWalk update(content, [this](const SRECT& r) { dirty = rectUnion(dirty, r); }, caches);
        update.updateTree(*root, base.matrix);
        Rasterizer raster;
        raster.setTarget(&surface, areaPixels, kRenderFactor);
        raster.reset();
        const uint8_t bgr[3] = {0xff, 0xff, 0xff};
        raster.setBackground(bgr, false);
        const SRECT area = areaPixels != nullptr
                               ? SRECT{areaPixels->xmin * kRenderFactor, areaPixels->xmax * kRenderFactor,
                                       areaPixels->ymin * kRenderFactor, areaPixels->ymax * kRenderFactor}
                               : SRECT{0, kCanvasSize * kRenderFactor, 0, kCanvasSize * kRenderFactor};
        RenderWalk walk(content, raster, area, caches);
        walk.renderNode(*root, base, nullptr);
        raster.paintAll();
    }

    TreeTestHost tree;
    FigureContent content;
    ClipContext base;
    SRECT dirty;
    SObject *root, *sprite, *star, *circle, *clip, *inner, *both, *outerOnly, *free, *masked, *mask;
};

// A node's matrix to the root's space (twips, under the base scale).
MATRIX matrixToRoot(const SObject* n) {
    MATRIX out = n->matrix;
    for (const SObject* a = n->parent(); a != nullptr; a = a->parent()) {
        MATRIX outer = a->matrix;
        MATRIX::concat(out, outer, out);
    }
    return out;
}

// Adds a node's figures, in pixels, to cairo's path.
void addCairoFigures(cairo_t* cr, const SObject* n, const SceneContent& content) {
    const MATRIX m = matrixToRoot(n);
    for (const SceneFigure& f : content.figures) {
        const auto px = [&](const SPOINT& p) {
            const SPOINT d = m.transformPoint(p);
            return std::pair<double, double>{d.x / 20.0, d.y / 20.0};
        };
        auto [x0, y0] = px(f.start);
        cairo_move_to(cr, x0, y0);
        for (const auto& seg : f.segments) {
            const auto [x, y] = px(seg.to);
            if (seg.control) {
                const auto [cx, cy] = px(*seg.control);
                cairo_curve_to(cr, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x),
                               y + 2.0 / 3 * (cy - y), x, y);
            } else {
                cairo_line_to(cr, x, y);
            }
            x0 = x, y0 = y;
        }
        cairo_close_path(cr);
    }
}

// cairo's picture of the scene: each figure in pixels under its node's matrices, clipped by the
// union of its clip layers' and mask's figures.
class CairoScene {
public:
    explicit CairoScene(RenderScene& s) : scene_(s), canvas_(kCanvasSize, kCanvasSize, kWhite) {}

    std::vector<uint32_t> draw() {
        cairo_t* cr = canvas_.context();
        fill(scene_.star, {}, 200.0 / 255);
        fill(scene_.circle, {}, 200.0 / 255);
        fill(scene_.both, {scene_.clip, scene_.inner});
        fill(scene_.outerOnly, {scene_.clip});
        fill(scene_.free, {});
        fill(scene_.masked, {scene_.mask});
        (void)cr;
        return canvas_.pixels();
    }

private:
    void path(SObject* n) { addCairoFigures(canvas_.context(), n, scene_.content.contentOf(n)); }
    void fill(SObject* n, std::vector<SObject*> clips, double alpha = 1.0) {
        cairo_t* cr = canvas_.context();
        cairo_save(cr);
        for (SObject* c : clips) {
            cairo_new_path(cr);
            path(c);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_clip(cr);
        }
        cairo_new_path(cr);
        path(n);
        uint32_t c = scene_.content.colors[n];
        if (n->parent() == scene_.sprite) {
            // The sprite's colour transform: red offset 60.
            const uint32_t red = std::min<uint32_t>(255, ((c >> 16) & 0xff) + 60);
            c = (c & 0xff00ffff) | (red << 16);
        }
        cairo_set_source_rgba(cr, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0, (c & 0xff) / 255.0, alpha);
        cairo_set_fill_rule(cr, scene_.content.contentOf(n).evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        cairo_restore(cr);
    }

    RenderScene& scene_;
    lumio::test::CairoCanvas canvas_;
};

TEST(RenderWalkTest, NestedTransformsClipBracketsAndMasksMatchCairo) {
    RenderScene scene;
    auto surface = MemoryBitmapSurface::create(kCanvasSize, kCanvasSize, 2);
    scene.render(*surface);
    const std::vector<uint32_t> ours = lumio::test::surfaceArgb(*surface);
    CairoScene cairo(scene);
    const std::vector<uint32_t> reference = cairo.draw();
    const lumio::test::ImageComparison c = lumio::test::compareImages(ours, reference, kCanvasSize, kCanvasSize);
    EXPECT_LE(c.maxInteriorDiff, 3);
    EXPECT_GE(c.psnr, 30.0);
    // Every drawn node is marked drawn; the mask and the clip layers draw only as clips.
    for (SObject* n : {scene.star, scene.circle, scene.both, scene.outerOnly, scene.free, scene.masked}) {
        EXPECT_TRUE(n->has(SObjectFlag::Drawn)) << n->name;
    }
}

// Caches that draw nothing themselves: they note the nodes the walk offers them.
class OfferedCaches final : public CachedNodeDrawer {
public:
    bool drawThroughCache(SObject& node, const ClipContext& /*own*/, Rasterizer& /*raster*/) override {
        offered.push_back(&node);
        return false;
    }
    [[nodiscard]] std::optional<SPOINT> scrollOffset(const SObject& /*node*/) const override { return std::nullopt; }
    std::vector<SObject*> offered;
};

// A masked node is drawn under its mask's clip and never through a cache, so a mask that does not
// overlap it leaves nothing of it; the nodes beside it are still offered to the caches.
TEST(RenderWalkTest, AMaskOutsideItsNodeLeavesNothingOfItAndBypassesCaches) {
    RenderScene scene;
    scene.mask->matrix.tx = -2000;
    scene.mask->invalidate(bits(SObjectFlag::Dirty));
    OfferedCaches caches;
    auto surface = MemoryBitmapSurface::create(kCanvasSize, kCanvasSize, 2);
    scene.render(*surface, nullptr, &caches);
    EXPECT_EQ(std::count(caches.offered.begin(), caches.offered.end(), scene.masked), 0);
    EXPECT_EQ(std::count(caches.offered.begin(), caches.offered.end(), scene.free), 1);
    const std::vector<uint32_t> ours = lumio::test::surfaceArgb(*surface);
    // The masked rectangle covers twips (100, 2300) to (1500, 3100), pixels 5 to 75 across and 115 to
    // 155 down; left of pixel 38 nothing else is drawn, and the mask's old place was there.
    for (int32_t y = 115; y < 155; ++y) {
        for (int32_t x = 5; x < 38; ++x) ASSERT_EQ(ours[y * kCanvasSize + x] & 0xffffffu, kWhite) << x << ", " << y;
    }
    CairoScene cairo(scene);
    const lumio::test::ImageComparison c = lumio::test::compareImages(ours, cairo.draw(), kCanvasSize, kCanvasSize);
    EXPECT_LE(c.maxInteriorDiff, 3);
    EXPECT_GE(c.psnr, 30.0);
}

// The filter list of a node whose filtered picture the caches below hold: they never run it.
class HeldFilters final : public NodeFilterList {
public:
    [[nodiscard]] const std::vector<const BitmapFilter*>& filters() const override { return list_; }

private:
    struct Unrun final : BitmapFilter {
        bool filterRect(const SRECT& in, SRECT& out, int32_t, double) const override {
            out = in;
            return true;
        }
        void apply(BitmapSurface&, const SRECT&, BitmapSurface&, const SRECT&) const override {}
        const char* name() const override { return "held"; }
    } filter_;
    std::vector<const BitmapFilter*> list_{&filter_};
};

// Caches holding one node's filtered picture: they note the clips and layers it is offered under and
// draw nothing themselves.
class FilteredCaches final : public CachedNodeDrawer {
public:
    bool drawThroughCache(SObject& /*node*/, const ClipContext& /*own*/, Rasterizer& /*raster*/) override {
        return false;
    }
    bool drawFilteredInside(SObject& node, const ClipContext& /*own*/, Rasterizer& /*raster*/, RColor* clip,
                            BlendStack* /*layers*/) override {
        if (&node != filtered) return false;
        clips.push_back(clip);
        return true;
    }
    [[nodiscard]] std::optional<SPOINT> scrollOffset(const SObject& /*node*/) const override { return std::nullopt; }
    const SObject* filtered = nullptr;
    std::vector<RColor*> clips;
};

// Below a mask a node whose filters run on its own cache is placed by that cache, gated by the
// mask's clip: the walk draws nothing of it itself.
TEST(RenderWalkTest, AFilteredNodeBelowAMaskIsPlacedByItsCacheUnderTheMasksClip) {
    RenderScene scene;
    FilteredCaches caches;
    caches.filtered = scene.masked;
    scene.masked->ensureRenderingState().filters = std::make_shared<HeldFilters>();
    auto surface = MemoryBitmapSurface::create(kCanvasSize, kCanvasSize, 2);
    scene.render(*surface, nullptr, &caches);
    ASSERT_EQ(caches.clips.size(), 1u);
    EXPECT_NE(caches.clips[0], nullptr);
    EXPECT_TRUE(scene.masked->has(SObjectFlag::Drawn));
    // The masked rectangle's pixels (5 to 75 across, 115 to 155 down) are left to the cache.
    const std::vector<uint32_t> ours = lumio::test::surfaceArgb(*surface);
    for (int32_t y = 115; y < 155; ++y) {
        for (int32_t x = 5; x < 38; ++x) ASSERT_EQ(ours[y * kCanvasSize + x] & 0xffffffu, kWhite) << x << ", " << y;
    }
}

// A drawer that draws nothing itself but gives one node a scroll offset, as a cache the walk cannot
// draw through there would.
class ScrolledCaches final : public CachedNodeDrawer {
public:
    bool drawThroughCache(SObject& /*node*/, const ClipContext& /*own*/, Rasterizer& /*raster*/) override {
        return false;
    }
    [[nodiscard]] std::optional<SPOINT> scrollOffset(const SObject& node) const override {
        if (&node != scrolled) return std::nullopt;
        return offset;
    }
    const SObject* scrolled = nullptr;
    SPOINT offset;
};

// Under a clip layer's shapes a node draws without its cache, yet its scroll offset moves it: it
// draws, and the update walk bounds it, where the same move of its matrix would put it.
TEST(RenderWalkTest, AScrollOffsetUnderAClipLayerMovesTheNodeLikeItsMatrix) {
    RenderScene moved;
    MATRIX local = moved.outerOnly->matrix;
    MATRIX outer = moved.base.matrix;
    MATRIX plainDevice;
    MATRIX::concat(local, outer, plainDevice);
    moved.outerOnly->matrix.tx -= 300;
    moved.outerOnly->matrix.ty -= 200;
    local = moved.outerOnly->matrix;
    MATRIX movedDevice;
    MATRIX::concat(local, outer, movedDevice);
    auto expected = MemoryBitmapSurface::create(kCanvasSize, kCanvasSize, 2);
    moved.render(*expected);

    RenderScene scrolled;
    ScrolledCaches caches;
    caches.scrolled = scrolled.outerOnly;
    caches.offset = {plainDevice.tx - movedDevice.tx, plainDevice.ty - movedDevice.ty};
    auto ours = MemoryBitmapSurface::create(kCanvasSize, kCanvasSize, 2);
    scrolled.render(*ours, nullptr, &caches);
    EXPECT_EQ(scrolled.outerOnly->drawnBounds, moved.outerOnly->drawnBounds);
    EXPECT_EQ(lumio::test::surfaceArgb(*ours), lumio::test::surfaceArgb(*expected));

    RenderScene plain;
    auto unmoved = MemoryBitmapSurface::create(kCanvasSize, kCanvasSize, 2);
    plain.render(*unmoved);
    EXPECT_NE(lumio::test::surfaceArgb(*unmoved), lumio::test::surfaceArgb(*expected)) << "the move shows";
}

TEST(RenderWalkTest, ADirtyRegionUpdateGivesTheSamePictureAsAFullRedraw) {
    RenderScene scene;
    auto updated = MemoryBitmapSurface::create(kCanvasSize, kCanvasSize, 2);
    scene.render(*updated);
    // Move one shape inside the bracket: only its old and new areas repaint.
    scene.outerOnly->matrix.tx = 300;
    scene.outerOnly->invalidate(bits(SObjectFlag::Dirty));
    scene.dirty.setEmpty();
    UpdateWalk update(scene.content, [&](const SRECT& r) { scene.dirty = rectUnion(scene.dirty, r); });
    update.updateTree(*scene.root, scene.base.matrix);
    ASSERT_FALSE(scene.dirty.isEmpty());
    const SRECT area{scene.dirty.xmin / kRenderFactor - 1, scene.dirty.xmax / kRenderFactor + 2,
                     scene.dirty.ymin / kRenderFactor - 1, scene.dirty.ymax / kRenderFactor + 2};
    EXPECT_LT((area.xmax - area.xmin) * (area.ymax - area.ymin), kCanvasSize * kCanvasSize / 2)
        << "the update is smaller than the frame";
    scene.render(*updated, &area);
    // The same scene drawn whole.
    auto full = MemoryBitmapSurface::create(kCanvasSize, kCanvasSize, 2);
    for (SObject* n = scene.root->firstChild(); n != nullptr; n = n->nextSibling()) n->invalidate(bits(SObjectFlag::Dirty));
    scene.render(*full);
    EXPECT_EQ(lumio::test::surfaceArgb(*updated), lumio::test::surfaceArgb(*full));
}

// Caches that project one node onto a fixed device area, as a 3D node's projected cache does.
class ProjectingCaches final : public CachedNodeDrawer {
public:
    bool drawThroughCache(SObject& /*node*/, const ClipContext& /*own*/, Rasterizer& /*raster*/) override { return false; }
    [[nodiscard]] std::optional<SPOINT> scrollOffset(const SObject& /*node*/) const override { return std::nullopt; }
    [[nodiscard]] std::optional<SRECT> projectedBounds(const SObject& node) const override {
        return &node == projected ? std::optional<SRECT>(area) : std::nullopt;
    }
    const SObject* projected = nullptr;
    SRECT area{40, 200, 60, 180};
};

// A change inside a projected node repaints the node's projected area, old and new, and nothing of
// the changed child's flat place.
TEST(RenderWalkTest, AChangeInsideAProjectedNodeRepaintsItsProjectedArea) {
    RenderScene scene;
    ProjectingCaches caches;
    caches.projected = scene.sprite;
    std::vector<SRECT> rects;
    UpdateWalk update(scene.content, [&](const SRECT& r) { rects.push_back(r); }, &caches);
    update.updateTree(*scene.root, scene.base.matrix);
    EXPECT_EQ(scene.sprite->drawnBounds, caches.area);
    scene.sprite->set(SObjectFlag::Drawn);
    const SRECT before = caches.area;
    caches.area = SRECT{50, 210, 60, 180};
    rects.clear();
    scene.star->matrix.tx = 300;
    scene.star->invalidate(bits(SObjectFlag::Dirty));
    update.updateTree(*scene.root, scene.base.matrix);
    EXPECT_EQ(rects, (std::vector<SRECT>{before, caches.area}));
    EXPECT_EQ(scene.sprite->drawnBounds, caches.area);
}

// Each node the walk updates (shown, not a mask, nor a clip layer, which only clips) is one span,
// nested in its parent's and closed on every way out; a childless clip layer's bracket is one span
// about the siblings it covers.
TEST(RenderWalkTest, EachUpdatedNodeIsOneSpanNestedInItsParents) {
    RenderScene scene;
    UpdateWalk update(scene.content, [](const SRECT&) {});
    update.updateTree(*scene.root, scene.base.matrix);
    auto surface = MemoryBitmapSurface::create(kCanvasSize, kCanvasSize, 2);
    Rasterizer raster;
    raster.setTarget(surface.get(), nullptr, kRenderFactor);
    raster.reset();
    test::RecordedSpans spans;
    RenderWalk walk(scene.content, raster, SRECT{0, kCanvasSize * kRenderFactor, 0, kCanvasSize * kRenderFactor});
    walk.recordSpans(&spans);
    walk.renderNode(*scene.root, scene.base, nullptr);
    const auto opened = [&](const char* label) {
        return std::count(spans.marks.begin(), spans.marks.end(), std::string("+") + label);
    };
    // root, sprite, star, circle, both, outerOnly, free and masked; the brackets of clip and inner.
    EXPECT_EQ(opened(kUpdateObjectSpan), 8);
    EXPECT_EQ(opened(kUpdateClipBracketSpan), 2);
    EXPECT_EQ(spans.marks.size(), 20u);
    // Each close ends the innermost span open, of its label.
    std::vector<std::string> open;
    size_t deepest = 0;
    for (const std::string& mark : spans.marks) {
        if (mark[0] == '+') {
            open.push_back(mark.substr(1));
            deepest = std::max(deepest, open.size());
            continue;
        }
        ASSERT_FALSE(open.empty());
        EXPECT_EQ(mark.substr(1), open.back());
        open.pop_back();
    }
    EXPECT_TRUE(open.empty());
    EXPECT_EQ(deepest, 4u) << "root, the brackets of clip and inner, and both";
}

// A node under a scaling grid's mapping is a scale-9 update only when its mapped bounds meet the
// area its plain bounds miss.
TEST(RenderWalkTest, AScale9UpdateIsANodeMetOnlyThroughItsMapping) {
    RenderScene scene;
    const SRECT area{0, 400, 0, 400};
    const SRECT inside{100, 200, 100, 200}, outside{500, 600, 500, 600};
    const Scale9Mapping mapping;
    struct Case {
        const char* name;
        bool mapped;
        SRECT drawn;
        SRECT plainUnder;  // the plain bounds the matrix gives, moved to lie here
        const char* label;
    };
    const Case cases[] = {
        {"no mapping, met", false, inside, outside, kUpdateObjectSpan},
        {"mapped, met plainly too", true, inside, inside, kUpdateObjectSpan},
        {"mapped, met only mapped", true, inside, outside, kUpdateScale9ObjectSpan},
        {"mapped, not met", true, outside, outside, kUpdateObjectSpan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipContext own;
        own.scale9 = c.mapped ? &mapping : nullptr;
        // The figure's plain bounds under the identity, moved onto the case's.
        const SRECT figure = scene.content.transformedBounds(*scene.free, MATRIX{});
        own.matrix.tx = c.plainUnder.xmin - figure.xmin;
        own.matrix.ty = c.plainUnder.ymin - figure.ymin;
        scene.free->drawnBounds = c.drawn;
        EXPECT_STREQ(updateSpanLabel(*scene.free, own, area, scene.content), c.label);
    }
}

// A composed text line's update has a label of its own, with or without a scaling grid's mapping.
TEST(RenderWalkTest, ATextLineUpdateIsLabelledAsText) {
    RenderScene scene;
    const SRECT area{0, 400, 0, 400};
    const Scale9Mapping mapping;
    scene.free->setCharacter(sceneCharacter(), SObject::kTextLineKind);
    scene.free->drawnBounds = SRECT{100, 200, 100, 200};
    for (const bool mapped : {false, true}) {
        ClipContext own;
        own.scale9 = mapped ? &mapping : nullptr;
        own.matrix.tx = 1000;
        EXPECT_STREQ(updateSpanLabel(*scene.free, own, area, scene.content), kUpdateTextLineSpan) << mapped;
    }
}

TEST(RenderWalkTest, TheUpdateWalkInvalidatesOldAndNewBoundsAndSkipsInvisibleSubtrees) {
    RenderScene scene;
    auto surface = MemoryBitmapSurface::create(kCanvasSize, kCanvasSize, 2);
    scene.render(*surface);
    std::vector<SRECT> rects;
    UpdateWalk update(scene.content, [&](const SRECT& r) { rects.push_back(r); });
    update.updateTree(*scene.root, scene.base.matrix);
    EXPECT_TRUE(rects.empty()) << "nothing changed";
    const SRECT before = scene.free->drawnBounds;
    scene.free->matrix.tx = 100;
    scene.free->invalidate(bits(SObjectFlag::Dirty));
    update.updateTree(*scene.root, scene.base.matrix);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], before);
    EXPECT_EQ(rects[1], scene.free->drawnBounds);
    EXPECT_EQ(rects[1].xmin, before.xmin + 100 * kRenderFactor / 20);
    // An invisible node's bounds still follow it, without dirty rectangles.
    rects.clear();
    scene.free->clear(SObjectFlag::Visible);
    scene.free->clear(SObjectFlag::Drawn);
    scene.free->matrix.tx = 0;
    scene.free->invalidate(bits(SObjectFlag::Dirty));
    update.updateTree(*scene.root, scene.base.matrix);
    EXPECT_TRUE(rects.empty());
    EXPECT_EQ(scene.free->drawnBounds, before);
}

}  // namespace
}  // namespace lumio::testing

namespace lumio::testing {
namespace {

// A sprite in a blend mode composites its children apart, then blends the group onto what lies
// below; cairo does the same with a group and the blend operator.
TEST(RenderWalkTest, BlendModesCompositeTheirGroupLikeCairo) {
    struct Case {
        uint8_t mode;
        cairo_operator_t op;
    };
    for (const Case& c : {Case{3, CAIRO_OPERATOR_MULTIPLY}, Case{4, CAIRO_OPERATOR_SCREEN},
                          Case{7, CAIRO_OPERATOR_DIFFERENCE}}) {
        FigureScene scene;
        SObject* below = scene.node(scene.root, 1, {rectangleFigure(200, 1200, 2800, 2400)}, 0xff20c040);
        SObject* group = scene.node(scene.root, 2);
        group->setBlendMode(c.mode);
        SObject* red = scene.node(group, 1, {rectangleFigure(400, 400, 2000, 2000)}, 0xffe02010);
        SObject* blue = scene.node(group, 2, {circleFigure(2000, 1800, 900)}, 0xc0102090);
        const std::vector<uint32_t> ours = scene.render();
        lumio::test::CairoCanvas canvas(kCanvasSize, kCanvasSize, kWhite);
        cairo_t* cr = canvas.context();
        const auto fillFigure = [&](SObject* n) {
            const SceneFigure& f = scene.content.contentOf(n).figures[0];
            cairo_new_path(cr);
            SPOINT from = f.start;
            cairo_move_to(cr, from.x / 20.0, from.y / 20.0);
            for (const auto& s : f.segments) {
                if (s.control) {
                    const SPOINT k = *s.control;
                    cairo_curve_to(cr, (from.x + 2.0 / 3 * (k.x - from.x)) / 20, (from.y + 2.0 / 3 * (k.y - from.y)) / 20,
                                   (s.to.x + 2.0 / 3 * (k.x - s.to.x)) / 20, (s.to.y + 2.0 / 3 * (k.y - s.to.y)) / 20,
                                   s.to.x / 20.0, s.to.y / 20.0);
                } else {
                    cairo_line_to(cr, s.to.x / 20.0, s.to.y / 20.0);
                }
                from = s.to;
            }
            cairo_close_path(cr);
            const uint32_t argb = scene.content.colors[n];
            cairo_set_source_rgba(cr, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0,
                                  (argb >> 24) / 255.0);
            cairo_fill(cr);
        };
        fillFigure(below);
        cairo_push_group(cr);
        fillFigure(red);
        fillFigure(blue);
        cairo_pop_group_to_source(cr);
        cairo_set_operator(cr, c.op);
        cairo_paint(cr);
        const lumio::test::ImageComparison diff = lumio::test::compareImages(ours, canvas.pixels(), kCanvasSize, kCanvasSize);
        EXPECT_LE(diff.maxInteriorDiff, 3) << int(c.mode);
        EXPECT_GE(diff.psnr, 35.0) << int(c.mode);
    }
}

}  // namespace
}  // namespace lumio::testing

namespace lumio::testing {
namespace {

TEST(NodeBoundsTest, BoundsUnderPlaceScrolledChildrenByTheirOriginAndConcatenatedColour) {
    RenderScene scene;
    // The sprite's children: a star of radius 700 at (800, 800) and a circle of radius 400 at (1400, 700)
    // rotated 20 degrees, under the sprite's 1.25 x scale and its move by (200, 100).
    const SRECT inSprite = rectUnion(scene.content.transformedBounds(*scene.star, scene.star->matrix),
                                     scene.content.transformedBounds(*scene.circle, scene.circle->matrix));
    const SRECT inParent = boundsUnder(scene.content, *scene.sprite, scene.sprite->matrix);
    EXPECT_NEAR(inParent.xmin, inSprite.xmin * 1.25 + 200, 1);
    EXPECT_EQ(inParent.ymax, inSprite.ymax + 100);
    // holder (scaled 2, at (100, 50)) > view (at (300, 0), scrolled from (40, 20), 400 x 400, holding
    // a dot far outside): view measures as its rectangle, moved back by its origin into holder,
    // (300, 0) to (700, 400), then under holder's matrix.
    SObject* holder = scene.node("holder", scene.root, 40);
    holder->matrix.setScale(0x20000, 0x20000);
    holder->matrix.tx = 100;
    holder->matrix.ty = 50;
    SObject* view = scene.node("view", holder, 1);
    view->matrix.tx = 300;
    setScrollRect(*view, 40, 20, 400, 400);
    scene.content.add(scene.node("dot", view, 1), {{rectangleFigure(5000, 5000, 5100, 5100)}, false}, 0xff000000);
    EXPECT_EQ(boundsUnder(scene.content, *holder, holder->matrix), (SRECT{700, 1500, 50, 850}));
    // A childless node without content has empty bounds.
    EXPECT_TRUE(boundsUnder(scene.content, *scene.tree.node("empty", false), MATRIX{}).isEmpty());
    // Alpha 200/256 from the sprite, and the red offset of 60, reach the star.
    const ColorTransform star = concatenatedColorTransform(*scene.star);
    EXPECT_EQ(star.channels.alpha.multiply, 200);
    EXPECT_EQ(star.channels.red.add, 60);
    EXPECT_EQ(concatenatedColorTransform(*scene.free).flags, 0);
}

}  // namespace
}  // namespace lumio::testing

namespace lumio::testing {
namespace {

TEST(RenderWalkTest, TransparentNodesDrawNothingAndCulledNodesAreSkipped) {
    struct Case {
        const char* what;
        bool transparent;
        bool leftHalfOnly;
        bool freeDrawn, childDrawn, starDrawn;
    };
    const Case cases[] = {
        {"everything in view", false, false, true, true, true},
        {"a fully transparent node and the child that inherits its alpha", true, false, false, false, true},
        {"nodes outside the updated area", false, true, false, false, true},
    };
    for (const Case& c : cases) {
        RenderScene scene;
        SObject* child = scene.node("child", scene.free, 1);
        scene.content.add(child, {{rectangleFigure(2400, 300, 2900, 600)}, false}, 0xff000000);
        if (c.transparent) {
            ColorTransform invisible;
            invisible.channels.alpha = {0, 0};
            invisible.flags = ColorTransform::kMultiplierBit;
            scene.free->setColorTransform(invisible);
        }
        auto surface = MemoryBitmapSurface::create(kCanvasSize, kCanvasSize, 2);
        const SRECT leftHalf{0, kCanvasSize / 2, 0, kCanvasSize};
        scene.render(*surface, c.leftHalfOnly ? &leftHalf : nullptr);
        EXPECT_EQ(scene.free->has(SObjectFlag::Drawn), c.freeDrawn) << c.what;
        EXPECT_EQ(child->has(SObjectFlag::Drawn), c.childDrawn) << c.what;
        EXPECT_EQ(scene.star->has(SObjectFlag::Drawn), c.starDrawn) << c.what;
    }
}

}  // namespace
}  // namespace lumio::testing


namespace lumio::testing {
namespace {

// Clip chains as the walk builds them: whether they are one rectangle (in pixels) and how many
// edges they hand to the rasteriser.
TEST(RectangularClipTest, ClipChainsAreOneRectangleOrRefused) {
    const SceneFigure outer = rectangleFigure(400, 400, 2000, 1600);  // pixels (20, 20)-(100, 80)
    struct Case {
        const char* what;
        ClipSourceKind kind;
        std::vector<SceneFigure> source;
        std::vector<SceneFigure> child;      // a child of the source; none when empty
        float rotation;                      // the source's, degrees
        std::optional<SceneFigure> nested;   // a clip layer in the bracket, clipping inside it
        std::optional<SRECT> rectangle;
        size_t edges;
    };
    const Case cases[] = {
        {"a rectangle mask", ClipSourceKind::Mask, {outer}, {}, 0, {}, SRECT{20, 100, 20, 80}, 2},
        {"a rotated rectangle mask", ClipSourceKind::Mask, {outer}, {}, 45, {}, {}, 4},
        {"a mask of two rectangles in one shape", ClipSourceKind::Mask,
         {outer, rectangleFigure(2400, 400, 2800, 800)}, {}, 0, {}, {}, 4},
        {"a mask of nested rectangles", ClipSourceKind::Mask, {outer}, {rectangleFigure(800, 800, 1200, 1200)}, 0, {},
         SRECT{20, 100, 20, 80}, 4},
        {"a mask of overlapping rectangles", ClipSourceKind::Mask, {outer}, {rectangleFigure(1200, 800, 2400, 1200)}, 0,
         {}, {}, 4},
        {"a clip layer", ClipSourceKind::ClipLayer, {outer}, {}, 0, {}, SRECT{20, 100, 20, 80}, 2},
        {"a clip layer off the pixel grid", ClipSourceKind::ClipLayer, {rectangleFigure(-410, 410, 2010, 1610)}, {}, 0,
         {}, SRECT{-21, 101, 20, 81}, 2},
        {"nested clip layers", ClipSourceKind::ClipLayer, {outer}, {}, 0, rectangleFigure(1000, 200, 3000, 1000),
         SRECT{50, 100, 20, 50}, 4},
        {"nested clip layers that do not meet", ClipSourceKind::ClipLayer, {outer}, {}, 0,
         rectangleFigure(2400, 200, 3000, 1000), {}, 4},
        // Both lines run down: everything right of the first is filled.
        {"a clip layer of two open lines running the same way", ClipSourceKind::ClipLayer,
         {SceneFigure{{400, 400}, {{{400, 2400}, {}}}}, SceneFigure{{2400, 400}, {{{2400, 2400}, {}}}}}, {}, 0, {}, {},
         2},
        {"a mask of a rectangle with a hole wound the other way", ClipSourceKind::Mask, {outer},
         {SceneFigure{{800, 800}, {{{800, 1200}, {}}, {{1200, 1200}, {}}, {{1200, 800}, {}}, {{800, 800}, {}}}}}, 0, {},
         {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FigureScene scene;
        SObject* source = scene.node(scene.root, 1, c.source);
        if (c.rotation != 0) source->matrix.setRotationFloat(c.rotation);
        if (!c.child.empty()) (void)scene.node(source, 1, c.child);
        SObject* nested = c.nested ? scene.node(scene.root, 2, {*c.nested}) : nullptr;
        SObject* target = scene.node(scene.root, 3, {rectangleFigure(0, 0, 100, 100)});
        auto surface = MemoryBitmapSurface::create(kCanvasSize, kCanvasSize, 2);
        Rasterizer raster;
        raster.setTarget(surface.get(), nullptr, kRenderFactor);
        raster.reset();
        RenderWalk walk(scene.content, raster, SRECT{0, kCanvasSize * kRenderFactor, 0, kCanvasSize * kRenderFactor});
        if (c.kind == ClipSourceKind::Mask) {
            ASSERT_TRUE(target->setMask(source));
        } else {
            source->setClipDepth(3);
        }
        const RenderWalk::PendingClip clip = walk.buildClipFromSubtree(*source, scene.base, c.kind, nullptr);
        ASSERT_NE(clip.record, nullptr);
        size_t handed = addClipEdges(*clip.record, raster);
        const RColor* chain = clip.fill;
        if (nested != nullptr) {
            nested->setClipDepth(3);
            const RenderWalk::PendingClip inner =
                walk.buildClipFromSubtree(*nested, scene.base, ClipSourceKind::ClipLayer, clip.fill);
            handed += addClipEdges(*inner.record, raster);
            chain = inner.fill;
        }
        SRECT rect;
        EXPECT_EQ(getRectangularClip(*target, chain, &rect, true, kRenderFactor, walk.clips()), c.rectangle.has_value());
        if (c.rectangle) {
            EXPECT_EQ(rect, *c.rectangle);
        }
        EXPECT_EQ(handed, c.edges);
        // Clip layers are found only when asked for.
        if (c.kind == ClipSourceKind::ClipLayer) {
            EXPECT_FALSE(getRectangularClip(*target, chain, nullptr, false, kRenderFactor, walk.clips()));
        }
    }
}

// Content in a clip chain that is one rectangle draws as it does under the same area clipped by
// edges (the area drawn as two overlapping rectangles): wholly inside without the chain, wholly
// outside not at all, across it under the chain. The chains: a clip layer, and a node's scroll
// rectangle inside its mask (their overlap).
TEST(RectangularClipTest, ContentUnderARectangularClipDrawsAsUnderItsEdges) {
    const auto area = [](bool oneRectangle, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        const int32_t middle = (x0 + x1) / 2;
        return oneRectangle ? std::vector<SceneFigure>{rectangleFigure(x0, y0, x1, y1)}
                            : std::vector<SceneFigure>{rectangleFigure(x0, y0, middle + 200, y1),
                                                       rectangleFigure(middle - 200, y0, x1, y1)};
    };
    struct Drawn {
        std::vector<uint32_t> pixels;
        bool outsideDrawn;
    };
    // Under parent, in its space: content inside the clip, across its edge and outside it.
    const auto draw = [](FigureScene& scene, SObject* parent, int32_t depth, const SPOINT& inside, const SPOINT& across,
                         const SRECT& outside) {
        (void)scene.node(parent, depth, {starFigure(inside.x, inside.y, 500)}, 0xffc02040);
        (void)scene.node(parent, depth + 1, {circleFigure(across.x, across.y, 400)}, 0xff20a020);
        SObject* out = scene.node(parent, depth + 2, {rectangleFigure(outside.xmin, outside.ymin, outside.xmax, outside.ymax)},
                                  0xff2040c0);
        Drawn drawn{scene.render(), false};
        drawn.outsideDrawn = out->has(SObjectFlag::Drawn);
        return drawn;
    };
    const auto inClipLayer = [&](bool oneRectangle) {
        FigureScene scene;
        scene.node(scene.root, 1, area(oneRectangle, 400, 400, 2400, 2400))->setClipDepth(4);
        return draw(scene, scene.root, 2, {1200, 1300}, {2400, 1400}, SRECT{2700, 3100, 2700, 3100});
    };
    // The holder at (400, 400) shows (0, 0)-(1600, 2000) of itself, masked by (800, 400)-(2800, 2800):
    // (400, 0)-(1600, 2000) of it shows.
    const auto inScrolledMaskedNode = [&](bool oneRectangle) {
        FigureScene scene;
        SObject* holder = scene.node(scene.root, 1);
        holder->matrix.tx = 400;
        holder->matrix.ty = 400;
        setScrollRect(*holder, 0, 0, 1600, 2000);
        EXPECT_TRUE(holder->setMask(scene.node(scene.root, 2, area(oneRectangle, 800, 400, 2800, 2800))));
        return draw(scene, holder, 1, {1000, 1000}, {1600, 1000}, SRECT{100, 300, 100, 300});
    };
    for (const auto& scene : {std::function<Drawn(bool)>(inClipLayer), std::function<Drawn(bool)>(inScrolledMaskedNode)}) {
        const Drawn rectangular = scene(true);
        const Drawn edges = scene(false);
        EXPECT_EQ(rectangular.pixels, edges.pixels);
        EXPECT_FALSE(rectangular.outsideDrawn) << "left out by the rectangle";
        EXPECT_TRUE(edges.outsideDrawn) << "clipped out by the edges";
    }
}

// Content whose edges reach past the bounds it declares is placed by its edges: a square over the
// whole canvas declaring a small box inside the clip layer, and one declaring a box outside it.
TEST(RectangularClipTest, ContentIsPlacedByTheEdgesItDraws) {
    for (const SRECT& declared : {SRECT{1000, 1200, 1000, 1200}, SRECT{2700, 3000, 2700, 3000}}) {
        FigureScene scene;
        scene.node(scene.root, 1, {rectangleFigure(400, 400, 2400, 2400)})->setClipDepth(2);
        SObject* square = scene.node(scene.root, 2, {rectangleFigure(0, 0, 3000, 3000)}, 0xffff0000);
        scene.content.declaredBounds[square] = declared;
        const std::vector<uint32_t> pixels = scene.render();
        const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kCanvasSize + x] & 0xffffff; };
        EXPECT_EQ(at(5, 5), kWhite);
        EXPECT_EQ(at(130, 130), kWhite);
        EXPECT_EQ(at(60, 60), 0xff0000u);
    }
}

// A text node's content as the walk meets it, in device fonts unless told otherwise.
class StubText final : public NodeTextContent {
public:
    SRECT localBounds() override { return {}; }
    bool buildTextEdges(const TextContentRequest&, DrawingData&) override { return false; }
    bool usesDeviceFonts() const override { return deviceFonts; }
    bool deviceFonts = true;
};

// An edit-text field of the content version in the colour, at the depth in parent, its content
// text: its frame, a two-pixel border (even-odd) and a glyph, (20, 20)-(100, 60) in pixels.
SObject* addTextField(FigureScene& scene, SObject* parent, int32_t depth, int32_t version, uint32_t argb,
                      NodeTextContent& text) {
    SObject* f = scene.node(parent, depth);
    scene.content.add(
        f,
        {{rectangleFigure(400, 400, 2000, 1200), rectangleFigure(440, 440, 1960, 1160), starFigure(1200, 800, 300)},
         true},
        argb);
    f->setCharacter(sceneCharacter(), SObject::kEditTextKind);
    f->setTextContent(&text);
    f->setTimeline(new (&scene.tree.gc()) TimelineDouble(version));
    return f;
}

// A 32-bit surface counting the locks it gives back: one for each paint and one for each node whose
// solid rectangles are filled straight in.
class CountingSurface final : public BitmapSurface {
public:
    CountingSurface()
        : BitmapSurface(nullptr, kCanvasSize, kCanvasSize, 2, kSurfaceFlagCpuMemory),
          storage_(kCanvasSize * kCanvasSize) {
        auto* bytes = reinterpret_cast<uint8_t*>(storage_.data());
        setBacking(bytes, kCanvasSize * 4, bytes + storage_.size() * 4);
    }
    [[nodiscard]] bool isValid() const override { return true; }
    int32_t commits = 0;

private:
    void commit(uint32_t /*flags*/) override { ++commits; }
    std::vector<uint32_t> storage_;
};

// Solid rectangles filled straight into the surface show as the rasteriser draws them: opaque and
// translucent, under what lies above, beside content still pending, over it (painted first, unless
// an opaque rectangle hides all of it), a node's rectangles lowest order first, across a clip layer
// of whole pixels, inside any clip layer, cut to the area being updated. The rest goes through the
// rasteriser (the same pixels): rectangles off the pixel grid, across a clip that is not one
// rectangle of whole pixels, sharing a fill, of one order overlapping, turned, in 3D across a clip.
TEST(RectangularClipTest, SolidRectanglesFilledStraightInShowAsTheRasteriserDrawsThem) {
    const SRECT partialArea{40, 120, 30, 110};
    struct Case {
        const char* what;
        std::function<void(FigureScene&)> build;
        const SRECT* area;
        int32_t filled;   // nodes whose rectangles are filled straight in
        int32_t flushes;  // paints of what was pending below them
    };
    // A node of two rectangles in fills of their own, the first of the given order, the second of
    // order 1; overlapping or side by side.
    const auto twoFills = [](uint32_t firstOrder, bool overlapping) {
        return [firstOrder, overlapping](FigureScene& s) {
            const int32_t second = overlapping ? 800 : 1600;
            SObject* n = s.node(
                s.root, 1, {rectangleFigure(200, 200, 1400, 1400), rectangleFigure(second, 600, second + 1000, 2000)});
            s.content.figureFills[n] = {{0x80ff0000, firstOrder}, {0x8000a0ff, 1}};
        };
    };
    const Case cases[] = {
        {"opaque and translucent rectangles under other content",
         [](FigureScene& s) {
             (void)s.node(s.root, 1, {rectangleFigure(200, 200, 1400, 1000)}, 0xff20a020);
             (void)s.node(s.root, 2, {rectangleFigure(800, 600, 2000, 1600)}, 0x80ff0000);
             (void)s.node(s.root, 3, {circleFigure(1800, 1500, 500)}, 0xc0e0a000);
         },
         nullptr, 2, 0},
        {"over content still pending",
         [](FigureScene& s) {
             (void)s.node(s.root, 1, {starFigure(1600, 1600, 1200)}, 0xff2040c0);
             (void)s.node(s.root, 2, {rectangleFigure(400, 400, 2000, 2800)}, 0x9020a020);
         },
         nullptr, 1, 1},
        {"opaque over the whole canvas, over content still pending",
         [](FigureScene& s) {
             (void)s.node(s.root, 1, {starFigure(1600, 1600, 1200)}, 0xff2040c0);
             (void)s.node(s.root, 2, {rectangleFigure(0, 0, kCanvasSize * 20, kCanvasSize * 20)}, 0xff20a020);
         },
         nullptr, 1, 0},
        {"a node's rectangles in fills of their own, the upper listed first", twoFills(2, true), nullptr, 1, 0},
        {"a node's rectangles of one order side by side", twoFills(1, false), nullptr, 1, 0},
        {"a node's rectangles of one order overlapping", twoFills(1, true), nullptr, 0, 0},
        {"cut to the area being updated",
         [](FigureScene& s) { (void)s.node(s.root, 1, {rectangleFigure(400, 400, 2000, 2800)}, 0x9020a020); },
         &partialArea, 1, 0},
        {"across a clip layer of whole pixels",
         [](FigureScene& s) {
             s.node(s.root, 1, {rectangleFigure(400, 400, 2400, 2400)})->setClipDepth(3);
             (void)s.node(s.root, 2, {rectangleFigure(1800, 1800, 3000, 3000)}, 0xc02040c0);
         },
         nullptr, 1, 0},
        {"inside a clip layer off the pixel grid",
         [](FigureScene& s) {
             s.node(s.root, 1, {rectangleFigure(410, 410, 2410, 2410)})->setClipDepth(3);
             (void)s.node(s.root, 2, {rectangleFigure(800, 800, 2000, 2000)}, 0xc020a020);
         },
         nullptr, 1, 0},
        // The rectangle in 3D is left to the rasteriser, though the one before it found the clip's
        // rectangle; the one after it, beside it, is filled while it is still pending.
        {"in 3D across a clip layer, after a rectangle filled straight in",
         [](FigureScene& s) {
             s.node(s.root, 1, {rectangleFigure(400, 400, 2400, 2400)})->setClipDepth(4);
             (void)s.node(s.root, 2, {rectangleFigure(1800, 200, 3000, 1000)}, 0xc02040c0);
             s.node(s.root, 3, {rectangleFigure(1800, 1200, 3000, 2000)}, 0xc0c04020)->enable3DCache();
             (void)s.node(s.root, 4, {rectangleFigure(1800, 2000, 3000, 3000)}, 0xc020a020);
         },
         nullptr, 2, 0},
        {"across a clip layer off the pixel grid",
         [](FigureScene& s) {
             s.node(s.root, 1, {rectangleFigure(410, 410, 2410, 2410)})->setClipDepth(3);
             (void)s.node(s.root, 2, {rectangleFigure(1800, 1800, 3000, 3000)}, 0xc02040c0);
         },
         nullptr, 0, 0},
        {"under a round mask",
         [](FigureScene& s) {
             SObject* masked = s.node(s.root, 1, {rectangleFigure(400, 400, 2400, 2400)}, 0xff20a020);
             EXPECT_TRUE(masked->setMask(s.node(s.root, 2, {circleFigure(1400, 1400, 800)})));
         },
         nullptr, 0, 0},
        {"off the pixel grid", [](FigureScene& s) { (void)s.node(s.root, 1, {rectangleFigure(210, 200, 1400, 1000)}); },
         nullptr, 0, 0},
        {"two rectangles of one fill",
         [](FigureScene& s) {
             (void)s.node(s.root, 1, {rectangleFigure(200, 200, 1000, 1000), rectangleFigure(1400, 200, 2000, 1000)});
         },
         nullptr, 0, 0},
        {"turned",
         [](FigureScene& s) {
             s.node(s.root, 1, {rectangleFigure(400, 400, 2000, 2000)})->matrix.setRotationFloat(30);
         },
         nullptr, 0, 0},
    };
    // Each scene over a shape painted first and a field in device fonts drawn straight in, under a
    // circle that the last paint draws.
    const auto draw = [](const Case& c, bool directRects, int32_t& commits, int32_t& paints) {
        FigureScene scene;
        StubText text;
        (void)scene.node(scene.root, -2, {starFigure(1600, 1000, 1400)}, 0xff2040c0);
        (void)addTextField(scene, scene.root, -1, 10, 0xff203080, text);
        c.build(scene);
        (void)scene.node(scene.root, 100, {circleFigure(1600, 1400, 300)}, 0x80e0a000);
        CountingSurface surface;
        const std::vector<uint32_t> pixels =
            scene.render({.directText = true, .directRects = directRects, .into = &surface, .areaPixels = c.area});
        commits = surface.commits;
        paints = scene.passes;
        return pixels;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t rasterisedCommits = 0, filledCommits = 0, rasterisedPaints = 0, filledPaints = 0;
        const std::vector<uint32_t> expected = draw(c, false, rasterisedCommits, rasterisedPaints);
        const std::vector<uint32_t> got = draw(c, true, filledCommits, filledPaints);
        // Each paint and each node's filling commits the surface once.
        EXPECT_EQ(filledPaints - rasterisedPaints, c.flushes);
        EXPECT_EQ(filledCommits - rasterisedCommits - c.flushes, c.filled);
        if (c.filled == 0) {
            EXPECT_EQ(got, expected);
            continue;
        }
        // Where an edge of a rectangle filled straight in meets an edge painted below or over it in one
        // pixel, the pixel is rounded to 8 bits once per paint: only such pixels may differ, by a level.
        const lumio::test::ImageComparison diff = lumio::test::compareImages(got, expected, kCanvasSize, kCanvasSize);
        EXPECT_EQ(diff.maxInteriorDiff, 0);
        EXPECT_LE(diff.maxEdgeDiff, 1);
        EXPECT_GE(diff.psnr, 60.0);
    }
}

// A node's edges are solid rectangles only as pairs of vertical edges over the same rows, each pair
// bounding a solid fill of its own on one side, running opposite ways by the non-zero rule, at most
// sixteen of them.
TEST(RectangularClipTest, SolidRectanglesArePairsOfVerticalEdgesWithFillsOfTheirOwn) {
    struct Pair {
        int32_t x0, x1, y1 = 40;  // rows 0 to y1 of the second edge (the first's are 0 to 40)
        bool sameWay = false;     // non-zero edges both drawn down
        bool secondFill = false;  // the second edge also bounds a fill on its other side
        bool sharedFill = false;  // the fill of the pair before
        bool gradient = false;
        bool toggleBoth = false;  // the fill on the edges' second side, by the rule toggling both
    };
    struct Case {
        const char* what;
        std::vector<Pair> pairs;
        size_t rectangles;  // 0: not solid rectangles
    };
    std::vector<Pair> sixteen, seventeen;
    for (int32_t i = 0; i < 17; ++i) (i < 16 ? sixteen : seventeen).push_back({8 * i, 8 * i + 4});
    seventeen.insert(seventeen.begin(), sixteen.begin(), sixteen.end());
    const Case cases[] = {
        {"two rectangles", {{0, 20}, {30, 50}}, 2},
        {"sixteen", sixteen, 16},
        {"seventeen", seventeen, 0},
        {"edges over different rows", {{0, 20, 30}}, 0},
        {"non-zero edges running the same way", {{0, 20, 40, true}}, 0},
        {"a second fill", {{0, 20, 40, false, true}}, 0},
        {"a fill shared with the pair before", {{0, 20}, {30, 50, 40, false, false, true}}, 0},
        {"a gradient", {{0, 20, 40, false, false, false, true}}, 0},
        {"no width", {{20, 20}}, 0},
        {"by the rule toggling both, a fill on the second side", {{0, 20, 40, false, false, false, false, true}}, 1},
        {"by that rule, a fill on each side", {{0, 20, 40, false, true, false, false, true}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<RColor>> fills;
        RColor elsewhere;  // a fill of no pair
        REdgeList edges;
        for (const Pair& p : c.pairs) {
            if (!p.sharedFill || fills.empty()) fills.push_back(std::make_unique<RColor>());
            RColor* fill = fills.back().get();
            if (p.gradient) fill->setFillKind(FillKind::Gradient);
            // Both edges bound the fill; the second one, or by the rule toggling both each one, also `other`.
            RColor* other = p.secondFill ? &elsewhere : nullptr;
            const EdgeRule rule = p.toggleBoth ? EdgeRule::ToggleBoth : EdgeRule::NonZero;
            RColor* first = p.toggleBoth ? other : fill;
            edges.addLine({p.x0, 0}, {p.x0, 40}, first, p.toggleBoth ? fill : nullptr, rule);
            const SPOINT top{p.x1, 0}, bottom{p.x1, p.y1};
            edges.addLine(p.sameWay ? top : bottom, p.sameWay ? bottom : top, first, p.toggleBoth ? fill : other, rule);
        }
        const std::optional<std::vector<SolidRectangle>> found = solidRectanglesOf(edges.head());
        EXPECT_EQ(found ? found->size() : 0, c.rectangles);
        if (found && c.rectangles > 0) {
            EXPECT_EQ(found->front().rect, (SRECT{c.pairs.front().x0, c.pairs.front().x1, 0, 40}));
        }
    }
}

// The ways an edit text is drawn: through the rasteriser on 16-bit pixels; from LMV 10 on, also
// under an alpha change or a clip chain that is not rectangles; at any version inside blend layers;
// straight in otherwise.
TEST(EditTextDrawingTest, TheRasteriserDrawsTextOnlyWhereTheTextNeedsIt) {
    struct Case {
        const char* what;
        EditTextPathInputs in;
        EditTextPath path;
    };
    const auto with = [](auto change) {
        EditTextPathInputs in;
        in.lmvVersion = 10;
        change(in);
        return in;
    };
    using P = EditTextPath;
    const Case cases[] = {
        {"plain", with([](auto&) {}), P::Direct},
        {"16-bit pixels", with([](auto& in) { in.twoBytePixels = true; }), P::Rasterizer},
        {"alpha change", with([](auto& in) { in.changesAlpha = true; }), P::Rasterizer},
        {"alpha change, LMV 9", with([](auto& in) { in.changesAlpha = true, in.lmvVersion = 9; }), P::Direct},
        {"rectangular clip", with([](auto& in) { in.clipped = true; }), P::Direct},
        {"turned clip", with([](auto& in) { in.clipped = true, in.clipRectangular = false; }), P::Rasterizer},
        {"turned clip, LMV 9",
         with([](auto& in) { in.clipped = true, in.clipRectangular = false, in.lmvVersion = 9; }), P::Direct},
        {"blend layers, LMV 9", with([](auto& in) { in.blendLayersOpen = true, in.lmvVersion = 9; }), P::Rasterizer},
    };
    for (const Case& c : cases) EXPECT_EQ(chooseEditTextPath(c.in), c.path) << c.what;
    ColorTransform tint;
    tint.flags = ColorTransform::kOffsetBit;
    tint.channels.red.add = 40;
    EXPECT_FALSE(changesAlpha(tint)) << "a colour offset";
    tint.channels.alpha.add = -1;
    EXPECT_TRUE(changesAlpha(tint));
    tint.flags = 0;
    EXPECT_FALSE(changesAlpha(tint)) << "an inactive transform";
}

TEST(EditTextDrawingTest, SelfOrAncestor) {
    FigureScene scene;
    SObject* a = scene.node(scene.root, 1);
    SObject* b = scene.node(a, 1);
    SObject* sibling = scene.node(scene.root, 2);
    SObject* detached = scene.node(nullptr, 0);
    const struct {
        SObject *node, *other;
        bool expected;
    } cases[] = {{b, b, true},          {b, a, true},          {b, scene.root, true}, {a, b, false},
                 {b, sibling, false},   {sibling, a, false},   {detached, scene.root, false},
                 {scene.root, scene.root, true}};
    for (const auto& c : cases) EXPECT_EQ(isSelfOrAncestor(*c.other, *c.node), c.expected);
}

// Edge bounds take every edge's control points (the area a curve can touch), unite into what the
// rectangle held, and span a clip's whole source; device pixels round outward either side of 0.
TEST(EditTextDrawingTest, EdgeBoundsCoverEveryEdgeWithItsControlPoints) {
    RColor fill;
    const struct {
        const char* what;
        std::vector<QuadCurve> curves;
        SRECT before, expected;
    } cases[] = {
        {"no edges", {}, SRECT{1, 2, 3, 4}, SRECT{1, 2, 3, 4}},
        {"a line", {curveFromLine({10, 40}, {30, 20})}, SRECT{}, SRECT{10, 30, 20, 40}},
        {"a curve bulging past its anchors", {QuadCurve{{0, 0}, {60, 50}, {0, 100}}}, SRECT{}, SRECT{0, 60, 0, 100}},
        {"two lines, into a rectangle", {curveFromLine({0, 0}, {0, 10}), curveFromLine({-5, 60}, {-5, 70})},
         SRECT{20, 30, 20, 30}, SRECT{-5, 30, 0, 70}},
    };
    for (const auto& c : cases) {
        REdgeList edges;
        for (const QuadCurve& curve : c.curves) edges.addCurve(curve, &fill, nullptr, EdgeRule::NonZero);
        SRECT rect = c.before;
        addEdgeBounds(edges.head(), rect);
        EXPECT_EQ(rect, c.expected) << c.what;
    }
    // A mask with a child: its clip's bounds are both shapes'.
    FigureScene scene;
    SObject* mask = scene.node(scene.root, 1, {rectangleFigure(400, 400, 800, 800)});
    (void)scene.node(mask, 1, {circleFigure(2000, 600, 200)});
    SObject* masked = scene.node(scene.root, 2, {rectangleFigure(0, 0, 100, 100)});
    ASSERT_TRUE(masked->setMask(mask));
    Rasterizer raster;
    RenderWalk walk(scene.content, raster, SRECT{0, kCanvasSize * kRenderFactor, 0, kCanvasSize * kRenderFactor});
    const RenderWalk::PendingClip clip = walk.buildClipFromSubtree(*mask, scene.base, ClipSourceKind::Mask, nullptr);
    ASSERT_NE(clip.record, nullptr);
    SRECT bounds;
    addEdgeBounds(*clip.record, bounds);
    EXPECT_EQ(devicePixelsTouched(bounds, kRenderFactor), (SRECT{20, 110, 20, 40}));
    EXPECT_EQ(devicePixelsTouched(SRECT{-5, 5, -8, 8}, 4), (SRECT{-2, 2, -2, 2}));
}

// A field drawn between a shape below it and one above it, inside a holder that masks, scrolls,
// tints or blends it: its frame, a two-pixel border (even-odd) and a glyph, (20, 20)-(100, 60) in
// pixels.
struct FieldScene : FigureScene {
    explicit FieldScene(int32_t version) {
        below = node(root, 1, {rectangleFigure(200, 200, 1400, 1000)}, 0xffe0a000);
        holder = node(root, 5);
        field = addField(holder, 1, version, 0xff203080);
        above = node(root, 7, {circleFigure(1800, 1100, 300)}, 0xff20a020);
    }
    // An edit-text field of the content version in the colour, at the depth in parent.
    SObject* addField(SObject* parent, int32_t depth, int32_t version, uint32_t argb) {
        return addTextField(*this, parent, depth, version, argb, text);
    }
    // A mask of (x0, y0)-(x1, y1) over the holder, turned about its centre by degrees.
    SObject* mask(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float degrees) {
        SObject* m = node(root, 8, {rectangleFigure((x0 - x1) / 2, (y0 - y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2)});
        m->matrix.setRotationFloat(degrees);
        m->matrix.tx = (x0 + x1) / 2;
        m->matrix.ty = (y0 + y1) / 2;
        EXPECT_TRUE(holder->setMask(m));
        return m;
    }

    StubText text;
    SObject *below, *holder, *field, *above;
};

// Drawn straight in, a field shows as the rasteriser draws it with everything else: below the shape
// drawn after it, over the one before it, under the clips that are one rectangle; where the
// rasteriser must gate it the walk leaves it to the rasteriser.
TEST(EditTextDrawingTest, AFieldDrawnStraightInShowsAsTheRasteriserDrawsIt) {
    struct Case {
        const char* what;
        int32_t version;
        std::function<void(FieldScene&)> arrange;
        bool direct;
    };
    const auto halfAlpha = [](FieldScene& s) {
        ColorTransform half;
        half.flags = ColorTransform::kMultiplierBit;
        half.channels.alpha.multiply = 128;
        s.holder->setColorTransform(half);
    };
    const Case cases[] = {
        {"a plain field", 10, [](FieldScene&) {}, true},
        {"a turned field", 10, [](FieldScene& s) { s.field->matrix.setRotationFloat(20), s.field->matrix.tx = 600; }, true},
        {"under a rectangular mask", 10, [](FieldScene& s) { s.mask(600, 500, 1600, 1100, 0); }, true},
        {"inside a scroll rectangle", 10, [](FieldScene& s) { setScrollRect(*s.holder, 0, 0, 1400, 1000); }, true},
        {"a scroll rectangle inside a rectangular mask", 10,
         [](FieldScene& s) { setScrollRect(*s.holder, 0, 0, 1400, 1000), s.mask(600, 500, 1600, 1100, 0); }, true},
        {"under a turned mask", 10, [](FieldScene& s) { s.mask(600, 500, 1600, 1100, 30); }, false},
        {"half transparent", 10, halfAlpha, false},
        {"half transparent, LMV 9", 9, halfAlpha, true},
        {"under a clip layer", 9,
         [](FieldScene& s) { s.node(s.root, 2, {rectangleFigure(600, 500, 1600, 1100)})->setClipDepth(5); }, false},
        {"in a blend layer", 9, [](FieldScene& s) { s.holder->setBlendMode(2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldScene scene(c.version);
        c.arrange(scene);
        const std::vector<uint32_t> rasterised = scene.render();
        ASSERT_EQ(scene.passes, 1);
        test::RecordedSpans spans;
        const std::vector<uint32_t> drawn = scene.render({.directText = true, .spans = &spans});
        EXPECT_EQ(scene.passes, c.direct ? 3 : 1) << "drawn straight in";
        EXPECT_EQ(std::count(spans.marks.begin(), spans.marks.end(), std::string("+") + kRenderTextSpan), 1);
        // Where a turned edge of the text crosses an edge of what lies below it, in one pixel, the two
        // paints resolve each edge's coverage apart: such pixels may differ a little.
        const lumio::test::ImageComparison diff = lumio::test::compareImages(drawn, rasterised, kCanvasSize, kCanvasSize);
        EXPECT_LE(diff.maxInteriorDiff, 1);
        EXPECT_LE(diff.maxEdgeDiff, 32);
        EXPECT_GE(diff.psnr, 45.0);
        EXPECT_TRUE(scene.field->has(SObjectFlag::Drawn));
    }
    // A field that draws nothing, and one wholly outside its mask, paint nothing apart.
    FieldScene empty(10);
    empty.content.colors.erase(empty.field);
    FieldScene outside(10);
    outside.mask(2400, 2400, 3000, 3000, 0);
    for (FieldScene* scene : {&empty, &outside}) {
        const std::vector<uint32_t> rasterised = scene->render();
        EXPECT_EQ(scene->render({.directText = true}), rasterised);
        EXPECT_EQ(scene->passes, 1);
        EXPECT_FALSE(scene->field->has(SObjectFlag::Drawn));
    }
}

// Fields drawn straight in among other content keep the rasteriser's order and clips: shapes before
// and after a field inside its masked holder, two fields under one mask, masks nested with content
// after the field at both levels, and content after the field inside a scroll rectangle.
TEST(EditTextDrawingTest, FieldsDrawnStraightInAmongOtherContentShowAsTheRasteriserDrawsThem) {
    const auto shape = [](FieldScene& s, SObject* parent, int32_t depth, uint32_t argb) {
        (void)s.node(parent, depth, {circleFigure(1100, 900, 350)}, argb);
    };
    const struct {
        const char* what;
        int32_t fields;
        std::function<void(FieldScene&)> arrange;
    } cases[] = {
        {"a shape after the field in its masked holder", 1,
         [&](FieldScene& s) { shape(s, s.holder, 2, 0xffc02060), s.mask(600, 500, 1600, 1100, 0); }},
        {"a shape before the field in its masked holder", 1,
         [&](FieldScene& s) { shape(s, s.holder, 0, 0xffc02060), s.mask(600, 500, 1600, 1100, 0); }},
        {"two fields under one mask", 2,
         [](FieldScene& s) {
             SObject* second = s.addField(s.holder, 2, 10, 0xff802030);
             second->matrix.tx = 500, second->matrix.ty = 300;
             s.mask(600, 500, 1800, 1300, 0);
         }},
        {"nested masks with content after the field at both levels", 1,
         [&](FieldScene& s) {
             SObject* inner = s.node(s.holder, 2);
             ASSERT_TRUE(ChildList::unlink(*s.field));
             ChildList::insertByDepth(*inner, *s.field);
             shape(s, inner, 3, 0xffc02060);
             shape(s, s.holder, 3, 0xff60c020);
             SObject* innerMask = s.node(s.holder, 4, {rectangleFigure(800, 300, 1500, 1000)});
             EXPECT_TRUE(inner->setMask(innerMask));
             s.mask(600, 500, 1600, 1100, 0);
         }},
        {"content after the field inside a scroll rectangle", 1,
         [&](FieldScene& s) { shape(s, s.holder, 2, 0xffc02060), setScrollRect(*s.holder, 0, 0, 1400, 1000); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FieldScene scene(10);
        c.arrange(scene);
        const std::vector<uint32_t> rasterised = scene.render();
        const std::vector<uint32_t> drawn = scene.render({.directText = true});
        EXPECT_EQ(scene.passes, 1 + 2 * c.fields) << "drawn straight in";
        const lumio::test::ImageComparison diff = lumio::test::compareImages(drawn, rasterised, kCanvasSize, kCanvasSize);
        EXPECT_LE(diff.maxInteriorDiff, 1);
        EXPECT_LE(diff.maxEdgeDiff, 32);
        EXPECT_GE(diff.psnr, 45.0);
    }
}

// A mask whose sides end a quarter of a pixel into a pixel (30.75 to 60.25 pixels across): the text
// is cut at the nearest pixel boundaries, so that along the mask's sides it differs from the
// rasteriser's coverage by at most a quarter pixel's worth of the starkest contrast there (the
// field's 0x20 red over white, 223), never by the three quarters that rounding outward lets through.
TEST(EditTextDrawingTest, AMaskEndingMidPixelCutsTheTextAtTheNearestPixelBoundary) {
    FieldScene scene(10);
    (void)scene.mask(615, 515, 1205, 1105, 0);
    const std::vector<uint32_t> rasterised = scene.render();
    const std::vector<uint32_t> drawn = scene.render({.directText = true});
    ASSERT_EQ(scene.passes, 3);
    const lumio::test::ImageComparison diff = lumio::test::compareImages(drawn, rasterised, kCanvasSize, kCanvasSize);
    EXPECT_LE(diff.maxInteriorDiff, 1);
    EXPECT_LE(diff.maxEdgeDiff, 223 / 4 + 8);
}

// Whether a field lies outside its clip is judged by the edges it draws, not by the bounds it
// declares: a field declaring bounds outside its mask while drawing inside it still shows.
TEST(EditTextDrawingTest, AFieldDeclaringBoundsOutsideItsMaskStillDrawsWhatItsEdgesShow) {
    FieldScene scene(10);
    (void)scene.mask(600, 500, 1600, 1100, 0);
    scene.content.declaredBounds[scene.field] = SRECT{2400, 2800, 2400, 2800};
    const std::vector<uint32_t> rasterised = scene.render();
    const std::vector<uint32_t> drawn = scene.render({.directText = true});
    EXPECT_EQ(scene.passes, 3);
    const lumio::test::ImageComparison diff = lumio::test::compareImages(drawn, rasterised, kCanvasSize, kCanvasSize);
    EXPECT_LE(diff.maxInteriorDiff, 1);
    EXPECT_LE(diff.maxEdgeDiff, 32);
    EXPECT_TRUE(scene.field->has(SObjectFlag::Drawn));
}

// LMV 9 content draws its text straight in even under a turned mask, cut to the mask's edge bounds
// (the box of its corners, to the nearest device pixels) instead of its shape: as cairo draws the
// field clipped to that box.
TEST(EditTextDrawingTest, UnderATurnedMaskOldContentCutsTheTextToTheMasksEdgeBounds) {
    FieldScene scene(9);
    SObject* mask = scene.mask(600, 500, 1600, 1100, 30);
    const std::vector<uint32_t> drawn = scene.render({.directText = true});
    ASSERT_EQ(scene.passes, 3);
    EXPECT_NE(drawn, scene.render()) << "the rasteriser cuts it to the mask's shape";
    // The box of the mask's corners.
    SRECT box;
    const MATRIX m = matrixToRoot(mask);
    for (const SPOINT& corner : {SPOINT{-500, -300}, SPOINT{500, -300}, SPOINT{500, 300}, SPOINT{-500, 300}}) {
        const SPOINT p = m.transformPoint(corner);
        box = rectUnion(box, SRECT{p.x, p.x, p.y, p.y});
    }
    lumio::test::CairoCanvas canvas(kCanvasSize, kCanvasSize, kWhite);
    cairo_t* cr = canvas.context();
    const auto fill = [&](SObject* n, bool boxed) {
        cairo_save(cr);
        if (boxed) {
            const double x0 = std::round(box.xmin / 20.0), y0 = std::round(box.ymin / 20.0);
            cairo_rectangle(cr, x0, y0, std::round(box.xmax / 20.0) - x0, std::round(box.ymax / 20.0) - y0);
            cairo_clip(cr);
        }
        cairo_new_path(cr);
        addCairoFigures(cr, n, scene.content.contentOf(n));
        const uint32_t c = scene.content.colors[n];
        cairo_set_source_rgb(cr, (c >> 16 & 0xff) / 255.0, (c >> 8 & 0xff) / 255.0, (c & 0xff) / 255.0);
        cairo_set_fill_rule(cr, scene.content.contentOf(n).evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        cairo_restore(cr);
    };
    fill(scene.below, false);
    fill(scene.field, true);
    fill(scene.above, false);
    const lumio::test::ImageComparison c = lumio::test::compareImages(drawn, canvas.pixels(), kCanvasSize, kCanvasSize);
    EXPECT_LE(c.maxInteriorDiff, 3);
    EXPECT_GE(c.psnr, 30.0);
}

// Only edit-text fields in device fonts are drawn straight in: a field that embeds its fonts, and a
// text line, under a turned mask in LMV 9 content go through the rasteriser, cut to the mask's shape.
TEST(EditTextDrawingTest, OnlyDeviceFontFieldsAreDrawnStraightIn) {
    const struct {
        const char* what;
        std::function<void(FieldScene&)> arrange;
    } cases[] = {
        {"a field that embeds its fonts", [](FieldScene& s) { s.text.deviceFonts = false; }},
        {"a text line", [](FieldScene& s) { s.field->setCharacter(sceneCharacter(), SObject::kTextLineKind); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FieldScene scene(9);
        (void)scene.mask(600, 500, 1600, 1100, 30);
        c.arrange(scene);
        const std::vector<uint32_t> rasterised = scene.render();
        EXPECT_EQ(scene.render({.directText = true}), rasterised);
        EXPECT_EQ(scene.passes, 1);
        EXPECT_TRUE(scene.field->has(SObjectFlag::Drawn));
    }
}

// A field drawn straight in paints only inside the area being updated, as the rest of the frame:
// outside it the surface keeps what it held, inside it shows what a whole frame shows.
TEST(EditTextDrawingTest, AFieldDrawnStraightInPaintsOnlyTheAreaBeingUpdated) {
    FieldScene scene(10);
    const std::vector<uint32_t> whole = scene.render({.directText = true});
    auto surface = MemoryBitmapSurface::create(kCanvasSize, kCanvasSize, 2);
    constexpr uint32_t kHeld = 0xffff00ff;
    ASSERT_TRUE(surface->lock());
    for (int32_t y = 0; y < kCanvasSize; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(surface->lockedBits() + static_cast<ptrdiff_t>(y) * surface->rowBytes());
        std::fill(row, row + kCanvasSize, kHeld);
    }
    surface->unlock();
    const SRECT area{40, 70, 10, 50};  // across the field's top left, below shape and glyph
    const std::vector<uint32_t> updated = scene.render({.directText = true, .into = surface.get(), .areaPixels = &area});
    ASSERT_EQ(scene.passes, 3);
    for (int32_t y = 0; y < kCanvasSize; ++y) {
        for (int32_t x = 0; x < kCanvasSize; ++x) {
            const size_t i = static_cast<size_t>(y * kCanvasSize + x);
            const bool inside = x >= area.xmin && x < area.xmax && y >= area.ymin && y < area.ymax;
            ASSERT_EQ(updated[i], inside ? whole[i] : kHeld) << x << ", " << y;
        }
    }
}

// A surface painted over a GPU texture (32-bit unless told), filled with one colour, recording the
// rectangles the texture is told were painted; it may refuse to be locked.
class TextureBackedSurface final : public BitmapSurface, public GpuTextureView {
public:
    explicit TextureBackedSurface(SurfaceFormat format = SurfaceFormat::Argb32)
        : BitmapSurface(nullptr, kCanvasSize, kCanvasSize, static_cast<uint32_t>(format), kSurfaceFlagCpuMemory),
          storage_(static_cast<size_t>(kCanvasSize) * kCanvasSize, kHeld) {
        auto* bytes = reinterpret_cast<uint8_t*>(storage_.data());
        setBacking(bytes, kCanvasSize * bitsPerPixel(static_cast<uint32_t>(format)) / 8, bytes + storage_.size() * 4);
    }
    static constexpr uint32_t kHeld = 0xff123456;
    [[nodiscard]] bool isValid() const override { return true; }
    [[nodiscard]] GpuTextureView* gpuTextureView() override { return this; }
    void markPainted(const SRECT& pixels, uint64_t /*dirtyArgument*/) override { painted.push_back(pixels); }
    std::vector<SRECT> painted;
    bool refusesLocks = false;

protected:
    [[nodiscard]] bool lockBits() override { return !refusesLocks && BitmapSurface::lockBits(); }

private:
    std::vector<uint32_t> storage_;
};

constexpr uint32_t kTextureFieldColour = 0xff203080;

// Over a GPU texture the rasteriser draws no shapes, but a field in device fonts is painted into its
// drawn bounds, cut to the surface and to the area being updated, from transparent pixels (the
// texture shows through what the text leaves uncovered); the rest of the surface keeps what it held,
// and the texture is told of that rectangle alone.
TEST(EditTextDrawingTest, AFieldOverAGpuTextureIsPaintedIntoItsBoundsCutToTheSurface) {
    constexpr uint32_t kHeld = TextureBackedSurface::kHeld;
    const SRECT area{40, 70, 10, 50};  // across the field's top left, clear of its glyph
    const struct {
        const char* what;
        int32_t shift;            // pixels to the right
        const SRECT* areaPixels;  // the area being updated, the whole surface without one
        SRECT painted;            // pixels
    } rows[] = {{"inside the surface", 0, nullptr, {20, 100, 20, 60}},
                {"past its right edge", 100, nullptr, {120, kCanvasSize, 20, 60}},
                {"across the area being updated", 0, &area, {40, 70, 20, 50}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FigureScene scene;
        StubText text;
        SObject* field = addTextField(scene, scene.root, 1, 10, kTextureFieldColour, text);
        field->matrix.tx = row.shift * 20;
        (void)scene.node(scene.root, 2, {rectangleFigure(2400, 2400, 3000, 3000)}, 0xffff0000);
        TextureBackedSurface surface;
        const std::vector<uint32_t> pixels =
            scene.render({.directText = true, .into = &surface, .areaPixels = row.areaPixels});
        ASSERT_EQ(surface.painted.size(), 1u);
        EXPECT_EQ(surface.painted[0], row.painted);
        EXPECT_TRUE(field->has(SObjectFlag::Drawn));
        const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * kCanvasSize + x]; };
        EXPECT_EQ(at(row.shift + 50, 21), kTextureFieldColour) << "the field's border";
        EXPECT_EQ(at(row.shift + 45, 30), 0u) << "inside the border";
        EXPECT_EQ(at(10, 10), kHeld) << "outside the field";
        EXPECT_EQ(at(140, 140), kHeld) << "a shape, which the texture draws";
        if (row.areaPixels != nullptr) {
            EXPECT_EQ(at(30, 30), kHeld) << "in the field, outside the area";
        }
    }
}

// Each frame paints the field afresh: when its glyph moves, the frame shows what a first frame of
// the moved glyph shows, with no pixel of the glyph drawn before.
TEST(EditTextDrawingTest, AFieldOverAGpuTextureKeepsNoGlyphOfTheFrameBefore) {
    // The field's glyph moves from (60, 40) to (40, 40) pixels.
    const auto moveGlyph = [](FigureScene& scene, SObject* field) {
        scene.content.add(
            field,
            {{rectangleFigure(400, 400, 2000, 1200), rectangleFigure(440, 440, 1960, 1160), starFigure(800, 800, 300)},
             true},
            kTextureFieldColour);
        field->invalidate(bits(SObjectFlag::Dirty));
    };
    FigureScene scene;
    StubText text;
    SObject* field = addTextField(scene, scene.root, 1, 10, kTextureFieldColour, text);
    TextureBackedSurface surface;
    const std::vector<uint32_t> first = scene.render({.directText = true, .into = &surface});
    moveGlyph(scene, field);
    const std::vector<uint32_t> second = scene.render({.directText = true, .into = &surface});
    FigureScene moved;
    StubText movedText;
    moveGlyph(moved, addTextField(moved, moved.root, 1, 10, kTextureFieldColour, movedText));
    TextureBackedSurface fresh;
    EXPECT_NE(second, first);
    EXPECT_EQ(second, moved.render({.directText = true, .into = &fresh}));
    EXPECT_EQ(surface.painted.size(), 2u);
}

// A field over a GPU texture is painted whatever it lies in: inside a blend layer, under a clip
// layer's shapes (cut to their bounds), with its alpha changed; and a field painted after another it
// overlaps keeps the other's pixels.
TEST(EditTextDrawingTest, AFieldOverAGpuTextureIsPaintedWhereverItLies) {
    constexpr uint32_t kHeld = TextureBackedSurface::kHeld;
    constexpr uint32_t kOverColour = 0xff802030;
    const struct {
        const char* what;
        std::function<void(FigureScene&, SObject* holder, NodeTextContent& text)> arrange;
        SRECT painted;  // the rectangle the field is painted into
        std::function<bool(uint32_t)> border;  // what its top border at (50, 21) shows
    } rows[] = {
        {"inside a blend layer", [](FigureScene&, SObject* holder, NodeTextContent&) { holder->setBlendMode(2); },
         {20, 100, 20, 60}, [](uint32_t argb) { return argb == kTextureFieldColour; }},
        {"under a clip layer",
         [](FigureScene& s, SObject*, NodeTextContent&) {
             s.node(s.root, 1, {rectangleFigure(600, 500, 1600, 1100)})->setClipDepth(3);
         },
         {30, 80, 25, 55}, [](uint32_t argb) { return argb == kHeld; }},
        {"half transparent",
         [](FigureScene&, SObject* holder, NodeTextContent&) {
             ColorTransform half;
             half.flags = ColorTransform::kMultiplierBit;
             half.channels.alpha.multiply = 128;
             holder->setColorTransform(half);
         },
         {20, 100, 20, 60}, [](uint32_t argb) { return (argb >> 24) >= 120 && (argb >> 24) <= 136; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FigureScene scene;
        StubText text;
        SObject* holder = scene.node(scene.root, 2);
        SObject* field = addTextField(scene, holder, 1, 10, kTextureFieldColour, text);
        row.arrange(scene, holder, text);
        TextureBackedSurface surface;
        const std::vector<uint32_t> pixels = scene.render({.directText = true, .into = &surface});
        ASSERT_EQ(surface.painted.size(), 1u);
        EXPECT_EQ(surface.painted[0], row.painted);
        EXPECT_TRUE(field->has(SObjectFlag::Drawn));
        const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * kCanvasSize + x]; };
        EXPECT_TRUE(row.border(at(50, 21))) << std::hex << at(50, 21);
        EXPECT_EQ(at(45, 30), 0u) << "inside the border";
        EXPECT_EQ(at(10, 10), kHeld) << "outside the field";
    }
    // The second field lies 30 pixels right of the first and 10 below it, over its bottom and its
    // right border.
    FigureScene scene;
    StubText text;
    StubText overText;
    (void)addTextField(scene, scene.root, 1, 10, kTextureFieldColour, text);
    SObject* over = addTextField(scene, scene.root, 2, 10, kOverColour, overText);
    over->matrix.tx = 600;
    over->matrix.ty = 200;
    TextureBackedSurface surface;
    const std::vector<uint32_t> pixels = scene.render({.directText = true, .into = &surface});
    const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * kCanvasSize + x]; };
    EXPECT_EQ(surface.painted.size(), 2u);
    EXPECT_EQ(at(70, 59), kTextureFieldColour) << "the first field's bottom border";
    EXPECT_EQ(at(99, 40), kTextureFieldColour) << "the first field's right border";
    EXPECT_EQ(at(129, 50), kOverColour) << "the second field's right border";
    EXPECT_EQ(at(110, 40), 0u) << "inside both borders";
}

// A field the texture path cannot paint (16-bit pixels, a surface that refuses its lock) is left to
// the rasteriser, which draws nothing over a texture: the surface keeps its pixels, the texture is
// told of nothing, and the field's text is timed once.
TEST(EditTextDrawingTest, AFieldOverAGpuTextureThatCannotBePaintedLeavesTheSurface) {
    const struct {
        const char* what;
        SurfaceFormat format;
        bool refusesLocks;
    } rows[] = {{"16-bit pixels", SurfaceFormat::Rgb565, false}, {"a refused lock", SurfaceFormat::Argb32, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FigureScene scene;
        StubText text;
        (void)addTextField(scene, scene.root, 1, 10, kTextureFieldColour, text);
        TextureBackedSurface surface(row.format);
        const std::vector<uint32_t> before = lumio::test::surfaceArgb(surface);
        surface.refusesLocks = row.refusesLocks;
        test::RecordedSpans spans;
        (void)scene.render({.directText = true, .into = &surface, .spans = &spans});
        surface.refusesLocks = false;
        EXPECT_TRUE(surface.painted.empty());
        EXPECT_EQ(lumio::test::surfaceArgb(surface), before);
        EXPECT_EQ(std::count(spans.marks.begin(), spans.marks.end(), std::string("+") + kRenderTextSpan), 1);
    }
}

}  // namespace
}  // namespace lumio::testing
