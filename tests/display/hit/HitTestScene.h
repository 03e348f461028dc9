#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "base/geom/QuadCurve.h"
#include "display/hit/PointerHitTest.h"
#include "display/list/SObject.h"
#include "tests/display/list/TimelineDouble.h"
#include "tests/display/list/TreeTestHost.h"

namespace lumio::testing {

// One closed figure of a node's content in local twips: straight segments, or quadratic curves
// where a control point is given.
struct SceneFigure {
    struct Segment {
        SPOINT to;
        std::optional<SPOINT> control;
    };
    SPOINT start;
    std::vector<Segment> segments;
};

// A node's shapes: its figures and the fill rule they are filled by.
struct SceneContent {
    std::vector<SceneFigure> figures;
    bool evenOdd = false;
};

// The display code only tells characters apart by kind and never reads them: one stand-in record
// serves every node of a scene.
inline const CharacterRecord* sceneCharacter() {
    alignas(16) static const unsigned char standIn[16] = {};
    return reinterpret_cast<const CharacterRecord*>(standIn);
}

inline SceneFigure rectangleFigure(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return {{x0, y0}, {{{x1, y0}, {}}, {{x1, y1}, {}}, {{x0, y1}, {}}, {{x0, y0}, {}}}};
}

// A five-pointed star drawn in one stroke, so that its centre is covered twice.
inline SceneFigure starFigure(int32_t cx, int32_t cy, int32_t r) {
    SceneFigure f;
    const auto corner = [&](int k) {
        const double a = -M_PI / 2 + k * 4 * M_PI / 5;
        return SPOINT{cx + static_cast<int32_t>(std::lround(r * std::cos(a))), cy + static_cast<int32_t>(std::lround(r * std::sin(a)))};
    };
    f.start = corner(0);
    for (int k = 1; k <= 5; ++k) f.segments.push_back({corner(k % 5), {}});
    return f;
}

// A circle from eight quadratic curves.
inline SceneFigure circleFigure(int32_t cx, int32_t cy, int32_t r) {
    SceneFigure f;
    const double controlRadius = r / std::cos(M_PI / 8);
    const auto at = [&](double radius, double a) {
        return SPOINT{cx + static_cast<int32_t>(std::lround(radius * std::cos(a))),
                      cy + static_cast<int32_t>(std::lround(radius * std::sin(a)))};
    };
    f.start = at(r, 0);
    for (int k = 1; k <= 8; ++k) f.segments.push_back({at(r, k * M_PI / 4), at(controlRadius, (k - 0.5) * M_PI / 4)});
    return f;
}

// A tree whose nodes draw the figures given to them; it answers the hit test as drawing data would,
// and counts per node the edge builds (plain and through a scale-9 mapping) and bounds queries
// asked of it.
class SceneHitHost : public HitTestHost {
public:
    void buildHitEdges(SObject& node, const MATRIX& toDevice, std::vector<HitEdge>& out) override {
        ++edgeBuilds[&node];
        appendEdges(node, [&](const SPOINT& p) { return toDevice.transformPoint(p); }, out);
    }
    void buildScale9HitEdges(SObject& node, const MATRIX& /*toDevice*/, const Scale9Mapping& scale9,
                             std::vector<HitEdge>& out) override {
        ++scale9EdgeBuilds[&node];
        appendEdges(node, [&](const SPOINT& p) { return scale9.mapPoint(p); }, out);
    }
    SRECT transformedBounds(SObject& node, const MATRIX& toDevice) override {
        ++boundsQueries[&node];
        SRECT bounds;
        std::vector<HitEdge> edges;
        appendEdges(node, [&](const SPOINT& p) { return toDevice.transformPoint(p); }, edges);
        for (const HitEdge& e : edges) {
            const SRECT b = controlBounds(e.curve);
            if (bounds.isEmpty()) {
                bounds = b;
            } else {
                bounds = {std::min(bounds.xmin, b.xmin), std::max(bounds.xmax, b.xmax), std::min(bounds.ymin, b.ymin),
                          std::max(bounds.ymax, b.ymax)};
            }
        }
        return bounds;
    }
    SRECT textBounds(SObject& node) override {
        auto found = text.find(&node);
        return found != text.end() ? found->second : SRECT{};
    }
    std::optional<uint32_t> interactiveFlags(SObject& node) override {
        auto found = flags.find(&node);
        if (found != flags.end()) return found->second;
        if (node.scriptObject() != nullptr) return kMouseEnabled | kMouseChildren;
        return std::nullopt;
    }
    bool fromScriptMovie(SObject& node) override { return node.scriptObject() != nullptr; }
    SObject* hitArea(SObject& node) override {
        auto found = hitAreas.find(&node);
        return found != hitAreas.end() ? found->second : nullptr;
    }
    SObject* buttonHitState(SObject& node) override {
        auto found = hitStates.find(&node);
        return found != hitStates.end() ? found->second : nullptr;
    }

    std::map<SObject*, SceneContent> content;
    std::map<SObject*, SRECT> text;
    std::map<SObject*, uint32_t> flags;
    std::map<SObject*, SObject*> hitAreas;
    std::map<SObject*, SObject*> hitStates;
    std::map<SObject*, int32_t> edgeBuilds;
    std::map<SObject*, int32_t> scale9EdgeBuilds;
    std::map<SObject*, int32_t> boundsQueries;

private:
    // The node's figures, each point taken to the device by toDevice.
    template <typename ToDevice>
    void appendEdges(SObject& node, const ToDevice& toDevice, std::vector<HitEdge>& out) {
        auto found = content.find(&node);
        if (found == content.end()) return;
        const HitEdgeRule rule = found->second.evenOdd ? HitEdgeRule::EvenOdd : HitEdgeRule::NonZero;
        for (const SceneFigure& figure : found->second.figures) {
            SPOINT from = toDevice(figure.start);
            for (const auto& segment : figure.segments) {
                const SPOINT to = toDevice(segment.to);
                const QuadCurve curve = segment.control ? makeCurve(from, toDevice(*segment.control), to)
                                                        : curveFromLine(from, to);
                out.push_back({curve, 0, 1, rule});
                from = to;
            }
        }
    }
};

}  // namespace lumio::testing
