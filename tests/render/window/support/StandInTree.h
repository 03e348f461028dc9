#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "../../software/support/RasterTestSupport.h"
#include "base/geom/MATRIX.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"
#include "render/window/BitmapFilter.h"
#include "render/window/CacheNode.h"
#include "render/window/CacheTarget.h"
#include "render/window/DirtyRectList.h"
#include "render/window/DisplayList.h"
#include "render/window/StageTree.h"

namespace lumio::test {

// A double-precision affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine of(const MATRIX& m) {
        const MATRIX::FloatLinear l = m.linearAsFloat();
        return {l.a, l.b, l.c, l.d, static_cast<double>(m.tx), static_cast<double>(m.ty)};
    }
    // This map followed by `then`.
    [[nodiscard]] Affine followedBy(const Affine& then) const {
        return {a * then.a + b * then.c,         a * then.b + b * then.d,         c * then.a + d * then.c,
                c * then.b + d * then.d,         tx * then.a + ty * then.c + then.tx, tx * then.b + ty * then.d + then.ty};
    }
    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
};

// Fills and edges handed to rasterisers, kept until the next draw pass.
struct DrawStorage {
    std::vector<std::unique_ptr<RColor>> fills;
    std::vector<std::unique_ptr<REdgeList>> edges;
    uint32_t order = 1;
    void clear() {
        fills.clear();
        edges.clear();
        order = 1;
    }
};

SPOINT standInDeviceAt(const Affine& map, double x, double y);
void addStandInEdges(const ScenePath& path, const Affine& map, RColor* fill, REdgeList& edges);

// One node of the stand-in tree: shapes in its own pixels, placed by a float matrix in twips,
// optionally with cache reasons (and then a cache target).
struct StandInNode : CacheNode {
    std::vector<FilledPath> shapes;
    MATRIX matrix;
    bool visible = true;
    bool changed = true;
    bool moving = false;
    bool ownContentChanged = false;
    int32_t kind = -1;
    bool ownGraphics = true;
    SRECT deviceBounds;  // supersampled pixels at the last bounds pass
    std::vector<const BitmapFilter*> filterList;
    bool hasScriptCacheMatrix = false;
    MATRIX scriptCacheMatrix;
    std::unique_ptr<CacheTarget> cache;
    DrawStorage* storage = nullptr;

    StandInNode() { matrix.setScaleFloat(1.0f, 1.0f); }
    void moveTo(double xPixels, double yPixels) {
        matrix.tx = static_cast<int32_t>(std::lround(xPixels * 20));
        matrix.ty = static_cast<int32_t>(std::lround(yPixels * 20));
        changed = true;
    }
    // Node twips to the stage's supersampled pixels, in the matrix arithmetic.
    [[nodiscard]] MATRIX fullMatrix(const MATRIX& stage) const {
        MATRIX own = matrix, device = stage, out;
        MATRIX::concat(own, device, out);
        return out;
    }
    // Node pixels to supersampled device pixels under the stage matrix.
    [[nodiscard]] Affine toDevice(const MATRIX& stage) const { return pixelsThrough(fullMatrix(stage)); }
    [[nodiscard]] static Affine pixelsThrough(const MATRIX& m) {
        const Affine pixelsToTwips{20, 0, 0, 20, 0, 0};
        return pixelsToTwips.followedBy(Affine::of(m));
    }

    // The cache side.
    [[nodiscard]] CacheTarget* cacheTarget() override { return cache.get(); }
    void attachCacheTarget(std::unique_ptr<CacheTarget> target) override { cache = std::move(target); }
    [[nodiscard]] SRECT contentBounds(const MATRIX& m) override {
        const Affine map = pixelsThrough(m);
        SRECT r;
        for (const FilledPath& shape : shapes) {
            for (const PathCommand& c : shape.path.commands) {
                const SPOINT end = standInDeviceAt(map, c.x, c.y);
                r = unionOf(r, SRECT{end.x - 1, end.x + 2, end.y - 1, end.y + 2});
                if (c.kind == PathCommand::Quad) {
                    const SPOINT control = standInDeviceAt(map, c.cx, c.cy);
                    r = unionOf(r, SRECT{control.x - 1, control.x + 2, control.y - 1, control.y + 2});
                }
            }
        }
        return r;
    }
    [[nodiscard]] uint32_t takeFillOrder() override { return storage->order++; }
    void drawContent(Rasterizer& raster, const MATRIX& m, const ColorTransform& cx, RColor* clip) override {
        const Affine map = pixelsThrough(m);
        for (const FilledPath& shape : shapes) {
            const uint32_t color = cx.applyToColor(shape.color);
            auto fill = std::make_unique<RColor>();
            fill->setSolid(nullptr, static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                           static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 24));
            fill->order = storage->order++;
            fill->prepare(&raster);
            auto edges = std::make_unique<REdgeList>();
            addStandInEdges(shape.path, map, fill.get(), *edges);
            raster.addShapeEdges(edges->head(), fill.get(), clip);
            storage->fills.push_back(std::move(fill));
            storage->edges.push_back(std::move(edges));
        }
    }
    [[nodiscard]] bool isMoving() const override { return moving; }
    [[nodiscard]] bool contentChanged() const override { return ownContentChanged; }
    void clearContentChanged() override { ownContentChanged = false; }
    [[nodiscard]] int32_t characterKind() const override { return kind; }
    [[nodiscard]] bool hasOwnGraphics() const override { return ownGraphics; }
    [[nodiscard]] const std::vector<const BitmapFilter*>& filters() const override { return filterList; }
    [[nodiscard]] const MATRIX* cacheAsBitmapMatrix() const override {
        return hasScriptCacheMatrix ? &scriptCacheMatrix : nullptr;
    }
    // Places the node by scale, rotation (degrees) and a position in pixels.
    void place(double scale, double degrees, double xPixels, double yPixels) {
        const double r = degrees * 3.141592653589793 / 180;
        matrix.real = {static_cast<float>(scale * std::cos(r)), static_cast<float>(scale * std::sin(r)),
                       static_cast<float>(-scale * std::sin(r)), static_cast<float>(scale * std::cos(r))};
        matrix.form = MATRIX::kFloatForm;
        moveTo(xPixels, yPixels);
    }
};

// The map's translation is a whole number of subpixels (the matrix's is in whole units): the
// linear part is rounded and the translation added after, as the player's matrices place points.
inline SPOINT standInDeviceAt(const Affine& map, double x, double y) {
    return SPOINT{static_cast<int32_t>(std::lround(map.a * x + map.c * y)) + static_cast<int32_t>(map.tx),
                  static_cast<int32_t>(std::lround(map.b * x + map.d * y)) + static_cast<int32_t>(map.ty)};
}

inline void addStandInEdges(const ScenePath& path, const Affine& map, RColor* fill, REdgeList& edges) {
    const EdgeRule rule = path.nonZero ? EdgeRule::NonZero : EdgeRule::EvenOdd;
    SPOINT start{}, pen{};
    const auto close = [&] {
        if (!(pen == start)) edges.addLine(pen, start, fill, nullptr, rule);
    };
    for (const PathCommand& c : path.commands) {
        const SPOINT to = standInDeviceAt(map, c.x, c.y);
        if (c.kind == PathCommand::Move) {
            close();
            start = to;
        } else if (c.kind == PathCommand::Line) {
            edges.addLine(pen, to, fill, nullptr, rule);
        } else {
            edges.addCurve(makeCurve(pen, standInDeviceAt(map, c.cx, c.cy), to), fill, nullptr, rule);
        }
        pen = to;
    }
    close();
}

// Shapes of the nodes in device pixels, for the reference renderers.
inline std::vector<FilledPath> devicePaths(const std::vector<const StandInNode*>& nodes, const MATRIX& stage,
                                           int32_t factor) {
    std::vector<FilledPath> out;
    for (const StandInNode* node : nodes) {
        if (!node->visible) continue;
        const Affine map = node->toDevice(stage);
        for (const FilledPath& shape : node->shapes) {
            FilledPath mapped = shape;
            for (PathCommand& c : mapped.path.commands) {
                map.apply(c.x, c.y, c.x, c.y);
                map.apply(c.cx, c.cy, c.cx, c.cy);
                c.x /= factor;
                c.y /= factor;
                c.cx /= factor;
                c.cy /= factor;
            }
            out.push_back(std::move(mapped));
        }
    }
    return out;
}

// A flat tree of nodes drawn in order, standing in for the display list: its bounds pass
// invalidates the old and new device bounds of every changed uncached node, its cache pass runs
// the cache targets' bounds and calc steps, its draw pass adds every shape or composites caches.
class StandInTree : public StageTree {
public:
    StandInNode& add() {
        nodes_.push_back(std::make_unique<StandInNode>());
        nodes_.back()->storage = &storage_;
        return *nodes_.back();
    }
    [[nodiscard]] StandInNode& node(size_t index) { return *nodes_[index]; }
    [[nodiscard]] std::vector<const StandInNode*> nodes() const {
        std::vector<const StandInNode*> out;
        for (const auto& n : nodes_) out.push_back(n.get());
        return out;
    }
    // Gives a node cache reasons (creating its cache target) or takes them away.
    void setCacheReasons(StandInNode& node, DisplayList& window, const CacheReasons& reasons) {
        if (reasons.reasons == 0) {
            node.cache.reset();
        } else {
            if (!node.cache) node.cache = std::make_unique<CacheTarget>(&window, window.player(), nullptr);
            node.cache->cacheReasons = reasons;
        }
        node.changed = true;
    }

    void cacheBoundsPass(DisplayList& window, const MATRIX& stage) override {
        for (auto& node : nodes_) {
            if (!node->cache) continue;
            CacheDrawRecord record;
            record.matrix = node->fullMatrix(stage);
            node->cache->boundsPass(*node, record, window.mainTarget());
        }
    }

    void boundsPass(DisplayList& window, const MATRIX& stage) override {
        ++boundsPasses;
        for (auto& node : nodes_) {
            if (!node->changed) continue;
            const SRECT bounds = node->visible ? node->contentBounds(node->fullMatrix(stage)) : SRECT{};
            // An active cache invalidates its parent itself; any other node is invalidated here.
            if (!node->cache || !node->cache->active) {
                window.invalidateRect(node->deviceBounds);
                window.invalidateRect(bounds);
            }
            node->deviceBounds = bounds;
            node->changed = false;
        }
    }

    void drawPass(DisplayList& /*window*/, Rasterizer& raster, const MATRIX& stage, const SRECT* /*clip*/,
                  bool /*gpuVector*/) override {
        ++drawPasses;
        storage_.clear();
        for (const auto& node : nodes_) {
            if (!node->visible) continue;
            CacheDrawRecord record;
            record.matrix = node->fullMatrix(stage);
            if (node->cache) {
                node->cache->drawCached(*node, raster, record);
            } else if (rectsMeet(node->deviceBounds, raster.clip())) {
                // Like the display list, nodes wholly outside the area being painted are skipped.
                node->drawContent(raster, record.matrix, record.colorTransform, nullptr);
            }
        }
    }

    void invalidateRoot() override {
        for (auto& node : nodes_) node->changed = true;
    }
    // The focus node is a child of node focusInside (none below 0): it is drawn into that node's
    // cache while the cache is active.
    [[nodiscard]] CacheTarget* focusTarget(SPOINT& originSum) override {
        originSum = {0, 0};
        if (focusInside < 0) return nullptr;
        CacheTarget* target = nodes_[static_cast<size_t>(focusInside)]->cache.get();
        if (target == nullptr || !target->active) return nullptr;
        originSum = {target->originX, target->originY};
        return target;
    }

    int32_t boundsPasses = 0, drawPasses = 0;
    int32_t focusInside = -1;

private:
    std::vector<std::unique_ptr<StandInNode>> nodes_;
    DrawStorage storage_;
};

}  // namespace lumio::test
