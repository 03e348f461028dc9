#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "display/paths/EdgeSink.h"

namespace lumio::testing {

// Keeps every edge handed to it, with its style.
struct OutlineRecorder : EdgeSink {
    struct Edge {
        QuadCurve curve;
        EdgeStyle style;
    };
    std::vector<Edge> edges;

    void addEdge(const QuadCurve& curve, const EdgeStyle& style) override { edges.push_back({curve, style}); }

    // The winding number of the outline around (x, y): each curve flattened finely, each crossing
    // of the ray toward +x counted with the direction of the piece it crosses. Independent of the
    // rasteriser, for checking which points a stroke's outline covers.
    [[nodiscard]] int windingAt(double x, double y) const {
        constexpr int kPieces = 64;
        int winding = 0;
        for (const Edge& edge : edges) {
            const QuadCurve& c = edge.curve;
            auto at = [&](double t) {
                const double u = 1 - t;
                return std::pair{u * u * c.anchor1.x + 2 * u * t * c.control.x + t * t * c.anchor2.x,
                                 u * u * c.anchor1.y + 2 * u * t * c.control.y + t * t * c.anchor2.y};
            };
            auto previous = at(0);
            for (int i = 1; i <= kPieces; ++i) {
                const auto next = at(static_cast<double>(i) / kPieces);
                const bool down = previous.second <= y && next.second > y;
                const bool up = next.second <= y && previous.second > y;
                if (down || up) {
                    const double t = (y - previous.second) / (next.second - previous.second);
                    const double crossX = previous.first + t * (next.first - previous.first);
                    if (crossX > x) winding += down ? 1 : -1;
                }
                previous = next;
            }
        }
        return winding;
    }

    // Every point where an edge ends is where as many edges start: the outline is made of loops.
    [[nodiscard]] bool isClosed() const {
        std::vector<std::pair<int32_t, int32_t>> starts, ends;
        for (const Edge& edge : edges) {
            starts.emplace_back(edge.curve.anchor1.x, edge.curve.anchor1.y);
            ends.emplace_back(edge.curve.anchor2.x, edge.curve.anchor2.y);
        }
        std::sort(starts.begin(), starts.end());
        std::sort(ends.begin(), ends.end());
        return starts == ends;
    }
};

}  // namespace lumio::testing
