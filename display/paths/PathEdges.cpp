/*
 * Turns a recorded path range into fill edges and stroke curves, for a main transform and
 * optionally a second one in the same walk. walkPath feeds each step to PathEdgeWalk, which maps
 * the points once per lane and passes the resulting curves to that lane's targets. The lanes share
 * one flag for the open fill figure, but each has its own pen, figure start and stroke. Segments
 * open figures and strokes, and moves close them. The pens go back to the caller only in finish,
 * which must come last.
 */
#include "display/paths/PathEdges.h"

#include <vector>

#include "base/geom/QuadCurve.h"
#include "display/paths/CubicCurve.h"
#include "display/paths/PathBounds.h"
#include "display/paths/PathWalker.h"

namespace lumio {

namespace {

FloatPoint toPoint(const float p[2]) { return {p[0], p[1]}; }

// The float inverse of a matrix's float form; a singular matrix inverts to the identity.
class FloatInverse {
public:
    explicit FloatInverse(const MATRIX& m) {
        const MATRIX::FloatLinear l = m.linearAsFloat();
        const float det = l.a * l.d - l.b * l.c;
        tx_ = static_cast<float>(m.tx);
        ty_ = static_cast<float>(m.ty);
        // The second test catches a NaN determinant, which is unequal even to itself.
        if (det == 0 || det != det) {
            a_ = d_ = 1;
            // The translation is dropped as well, so map returns its point unchanged.
            b_ = c_ = tx_ = ty_ = 0;
            return;
        }
        a_ = l.d / det;
        b_ = -l.b / det;
        c_ = -l.c / det;
        d_ = l.a / det;
    }
    [[nodiscard]] FloatPoint map(const FloatPoint& p) const {
        // The translation comes off before the linear part is undone. With a = 2, d = 4, tx = 100
        // and the rest 0, the point (120, 40) becomes (20, 40) and then (10, 10).
        const float x = p.x - tx_, y = p.y - ty_;
        return {a_ * x + c_ * y, b_ * x + d_ * y};
    }

private:
    float a_, b_, c_, d_, tx_, ty_;
};

// One transform's side of the walk: its targets, its pen and figure start in device units, and
// whether its stroke is open.
struct Lane {
    // Null marks an unused lane. Otherwise this points at the caller's own object, which must
    // outlive the walk.
    const EdgeTargets* targets = nullptr;
    // A lane uses either matrix or grid: the main lane has only the matrix, the second only the
    // grid, and map tries the grid first.
    const MATRIX* matrix = nullptr;
    const Scale9Transform* grid = nullptr;
    FloatPoint pen;
    FloatPoint start;
    bool strokeOpen = false;

    [[nodiscard]] bool active() const { return targets != nullptr; }
    [[nodiscard]] FloatPoint map(const float p[2]) const {
        float out[2];
        if (grid != nullptr) {
            grid->mapPoint(p, out);
        } else {
            transformPointAsFloat(*matrix, p, out);
        }
        return toPoint(out);
    }
    [[nodiscard]] FloatPoint map(const FloatPoint& p) const {
        const float in[2] = {p.x, p.y};
        return map(in);
    }
    void add(const QuadCurve& curve, bool figureOpen) const {
        if (figureOpen && targets->fill != nullptr) targets->fill->add(curve);
        // strokeOpen is set only after step has found a stroke target, so the pointer needs no
        // test here.
        if (strokeOpen) targets->stroke->addCurve(curve);
    }
};

class PathEdgeWalk {
public:
    PathEdgeWalk(const PathEdgeSource& source, const EdgeTargets& main, const EdgeTargets& second)
        : source_(source), inverse_(source.matrix) {
        // The main lane is always active, which lets step read its targets without a check.
        lanes_[0] = laneFor(main, &source.matrix, nullptr);
        if (source.second != nullptr) lanes_[1] = laneFor(second, nullptr, source.second);
    }

    void step(const PathStep& step) {
        if (isMovePathCommand(static_cast<int32_t>(step.command))) {
            moveTo(step.point());
            return;
        }
        // A figure opens only for a subpath of at least two segments.
        if (!figureOpen_ && lanes_[0].targets->fill != nullptr && step.nextDraws) {
            // Move, line, move opens no figure, so that line reaches only the stroke. In move,
            // line, line the first line opens it, and the start is taken before that line advances
            // the pen.
            figureOpen_ = true;
            for (Lane& lane : lanes_) lane.start = lane.pen;
        }
        // Strokes begin at the first segment after a move, so a run of moves begins none. A single
        // segment is enough, unlike for a fill.
        for (Lane& lane : lanes_) {
            if (!lane.active() || lane.targets->stroke == nullptr || lane.strokeOpen) continue;
            lane.targets->stroke->beginStroke(lane.targets->lineWidth);
            lane.strokeOpen = true;
        }
        switch (step.command) {
        case PathCommand::CurveTo: addCurveTo(step.pairs, step.pairs + 2); break;
        case PathCommand::CubicCurveTo: addCubic(step.pairs); break;
        default: addLineTo(step.point()); break;
        }
    }

    // Ends a refused walk as if a move to the object's origin had followed: open figures and
    // strokes are closed and each pen lands on the mapped origin. Edges already sent to the
    // targets stay there.
    void refuse() {
        const float origin[2] = {0, 0};
        moveTo(origin);
    }

    // Closes nothing itself. Figures and strokes must already have ended in moveTo, through the
    // final move that appendPath adds to a range or through refuse.
    void finish() {
        for (Lane& lane : lanes_) {
            if (lane.active() && lane.targets->pen != nullptr) *lane.targets->pen = roundedPoint(lane.pen);
        }
    }

private:
    static Lane laneFor(const EdgeTargets& targets, const MATRIX* matrix, const Scale9Transform* grid) {
        Lane lane;
        lane.targets = &targets;
        lane.matrix = matrix;
        lane.grid = grid;
        if (targets.pen != nullptr) {
            // The caller's pen is already in device units, so it is not mapped.
            lane.pen = {static_cast<float>(targets.pen->x), static_cast<float>(targets.pen->y)};
        }
        return lane;
    }

    void addLineTo(const float point[2]) {
        for (Lane& lane : lanes_) {
            if (!lane.active()) continue;
            const FloatPoint to = lane.map(point);
            lane.add(curveFromFloatLine(lane.pen, to), figureOpen_);
            lane.pen = to;
        }
    }

    void addCurveTo(const float control[2], const float anchor[2]) {
        for (Lane& lane : lanes_) {
            if (!lane.active()) continue;
            const FloatPoint c = lane.map(control), a = lane.map(anchor);
            lane.add(makeCurveFromFloats(lane.pen, c, a), figureOpen_);
            lane.pen = a;
        }
    }

    // The cubic is approximated in the object's own space, from the main pen mapped back there.
    void addCubic(const float* pairs) {
        pieces_.clear();
        // The step's points are still in object space while the pen is in device units, hence the
        // inverse for the first point only.
        const CubicCurve cubic{inverse_.map(lanes_[0].pen), toPoint(pairs), toPoint(pairs + 2), toPoint(pairs + 4)};
        approximateCubic(cubic, source_.factor, pieces_);
        for (const QuadPiece& piece : pieces_) {
            const float control[2] = {piece.control.x, piece.control.y};
            const float anchor[2] = {piece.anchor.x, piece.anchor.y};
            // Both lanes receive the same pieces, each mapping them with its own transform.
            addCurveTo(control, anchor);
        }
    }

    void moveTo(const float point[2]) {
        for (Lane& lane : lanes_) {
            if (!lane.active()) continue;
            // The closing edge goes to the fill only.
            if (figureOpen_ && lane.targets->fill != nullptr && roundedPoint(lane.pen) != roundedPoint(lane.start)) {
                // The ends are compared after rounding, so a pen at 100.2 and a start at 100.4 on
                // the same row count as closed and add no edge.
                lane.targets->fill->add(curveFromFloatLine(lane.pen, lane.start));
            }
            if (lane.strokeOpen) lane.targets->stroke->endStroke();
            lane.strokeOpen = false;
            // The pen moves only now, because the closing edge above needs its old position.
            lane.pen = lane.map(point);
        }
        // Cleared after the loop, since every lane's closing edge depends on it.
        figureOpen_ = false;
    }

    const PathEdgeSource& source_;
    FloatInverse inverse_;
    Lane lanes_[2];
    bool figureOpen_ = false;
    std::vector<QuadPiece> pieces_;
};

}  // namespace

void buildPathEdges(const PathEdgeSource& source, const PathRange& range, const EdgeTargets& main,
                    const EdgeTargets& second) {
    PathEdgeWalk walk(source, main, second);
    // The same version test as in pathBounds, so edges and bounds agree on whether cubics are
    // drawn.
    const PathWalkOptions options{.cubicsAsNoOp = source.contentVersion < kCubicCommandVersion};
    if (walkPath(source.store, range, options, [&](const PathStep& step) { walk.step(step); }) == PathWalkEnd::Refused) {
        walk.refuse();
    }
    // Has to follow refuse, which still changes the pens written back here.
    walk.finish();
}

}  // namespace lumio
