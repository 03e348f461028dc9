#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "../../software/support/RasterTestSupport.h"
#include "display/geom/MATRIX.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"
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

// One node of the stand-in tree: shapes in its own pixels, placed by a float matrix in twips.
struct StandInNode {
    std::vector<FilledPath> shapes;
    MATRIX matrix;
    bool visible = true;
    bool changed = true;
    SRECT deviceBounds;  // supersampled pixels at the last bounds pass

    StandInNode() { matrix.setScaleFloat(1.0f, 1.0f); }
    void moveTo(double xPixels, double yPixels) {
        matrix.tx = static_cast<int32_t>(std::lround(xPixels * 20));
        matrix.ty = static_cast<int32_t>(std::lround(yPixels * 20));
        changed = true;
    }
    // Node pixels to supersampled device pixels under the stage matrix.
    [[nodiscard]] Affine toDevice(const MATRIX& stage) const {
        const Affine pixelsToTwips{20, 0, 0, 20, 0, 0};
        return pixelsToTwips.followedBy(Affine::of(matrix)).followedBy(Affine::of(stage));
    }
};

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
// invalidates the old and new device bounds of every changed node, its draw pass adds every shape.
class StandInTree : public StageTree {
public:
    StandInNode& add() {
        nodes_.push_back(std::make_unique<StandInNode>());
        return *nodes_.back();
    }
    [[nodiscard]] StandInNode& node(size_t index) { return *nodes_[index]; }
    [[nodiscard]] std::vector<const StandInNode*> nodes() const {
        std::vector<const StandInNode*> out;
        for (const auto& n : nodes_) out.push_back(n.get());
        return out;
    }

    void boundsPass(DisplayList& window, const MATRIX& stage) override {
        ++boundsPasses;
        for (auto& node : nodes_) {
            if (!node->changed) continue;
            window.invalidateRect(node->deviceBounds);
            node->deviceBounds = node->visible ? boundsOf(*node, stage, window.antialiasScale()) : SRECT{};
            window.invalidateRect(node->deviceBounds);
            node->changed = false;
        }
    }

    void drawPass(DisplayList& /*window*/, Rasterizer& raster, const MATRIX& stage, const SRECT* /*clip*/,
                  bool /*gpuVector*/) override {
        ++drawPasses;
        fills_.clear();
        edges_.clear();
        uint32_t order = 1;
        for (const auto& node : nodes_) {
            if (!node->visible) continue;
            const Affine map = node->toDevice(stage);
            for (const FilledPath& shape : node->shapes) {
                auto fill = std::make_unique<RColor>();
                fill->setSolid(nullptr, static_cast<uint8_t>(shape.color >> 16), static_cast<uint8_t>(shape.color >> 8),
                               static_cast<uint8_t>(shape.color), static_cast<uint8_t>(shape.color >> 24));
                fill->order = order++;
                fill->prepare(&raster);
                auto edges = std::make_unique<REdgeList>();
                addMappedEdges(shape.path, map, fill.get(), *edges);
                raster.addShapeEdges(edges->head(), fill.get());
                fills_.push_back(std::move(fill));
                edges_.push_back(std::move(edges));
            }
        }
    }

    void invalidateRoot() override {
        for (auto& node : nodes_) node->changed = true;
    }

    int32_t boundsPasses = 0, drawPasses = 0;

private:
    static SPOINT deviceAt(const Affine& map, double x, double y) {
        double ox, oy;
        map.apply(x, y, ox, oy);
        return SPOINT{static_cast<int32_t>(std::lround(ox)), static_cast<int32_t>(std::lround(oy))};
    }

    static void addMappedEdges(const ScenePath& path, const Affine& map, RColor* fill, REdgeList& edges) {
        const EdgeRule rule = path.nonZero ? EdgeRule::NonZero : EdgeRule::EvenOdd;
        SPOINT start{}, pen{};
        const auto close = [&] {
            if (!(pen == start)) edges.addLine(pen, start, fill, nullptr, rule);
        };
        for (const PathCommand& c : path.commands) {
            const SPOINT to = deviceAt(map, c.x, c.y);
            if (c.kind == PathCommand::Move) {
                close();
                start = to;
            } else if (c.kind == PathCommand::Line) {
                edges.addLine(pen, to, fill, nullptr, rule);
            } else {
                edges.addCurve(makeCurve(pen, deviceAt(map, c.cx, c.cy), to), fill, nullptr, rule);
            }
            pen = to;
        }
        close();
    }

    static SRECT boundsOf(const StandInNode& node, const MATRIX& stage, int32_t factor) {
        const Affine map = node.toDevice(stage);
        SRECT r;
        for (const FilledPath& shape : node.shapes) {
            for (const PathCommand& c : shape.path.commands) {
                const SPOINT end = deviceAt(map, c.x, c.y);
                r = unionOf(r, SRECT{end.x, end.x + 1, end.y, end.y + 1});
                if (c.kind == PathCommand::Quad) {
                    const SPOINT control = deviceAt(map, c.cx, c.cy);
                    r = unionOf(r, SRECT{control.x, control.x + 1, control.y, control.y + 1});
                }
            }
        }
        if (r.isEmpty()) return r;
        // Outward to whole device pixels.
        const auto down = [factor](int32_t v) { return static_cast<int32_t>(std::floor(static_cast<double>(v) / factor)) * factor; };
        const auto up = [factor](int32_t v) { return static_cast<int32_t>(std::ceil(static_cast<double>(v) / factor)) * factor; };
        return SRECT{down(r.xmin), up(r.xmax), down(r.ymin), up(r.ymax)};
    }

    std::vector<std::unique_ptr<StandInNode>> nodes_;
    std::vector<std::unique_ptr<RColor>> fills_;
    std::vector<std::unique_ptr<REdgeList>> edges_;
};

}  // namespace lumio::test
