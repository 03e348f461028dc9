#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/geom/QuadCurve.h"

namespace lumio::testing {

// Pixel coverage of a set of closed outlines under the non-zero rule, by point sampling: each
// pixel is an n×n grid of sample points, each inside when the outlines wind around it. The curves
// are flattened finely first. An oracle for outline geometry that shares nothing with the
// rasteriser; slow, for small scenes.
class CoverageSampler {
public:
    CoverageSampler(const std::vector<QuadCurve>& curves, double unitsPerPixel) {
        constexpr int kPieces = 32;
        for (const QuadCurve& c : curves) {
            auto at = [&](double t) {
                const double u = 1 - t;
                return std::pair{(u * u * c.anchor1.x + 2 * u * t * c.control.x + t * t * c.anchor2.x) / unitsPerPixel,
                                 (u * u * c.anchor1.y + 2 * u * t * c.control.y + t * t * c.anchor2.y) / unitsPerPixel};
            };
            const int pieces = c.isLine ? 1 : kPieces;
            auto previous = at(0);
            for (int i = 1; i <= pieces; ++i) {
                const auto next = at(static_cast<double>(i) / pieces);
                segments_.push_back({previous.first, previous.second, next.first, next.second});
                previous = next;
            }
        }
    }

    // Coverage 0..1 per pixel, rows top to bottom.
    [[nodiscard]] std::vector<double> coverage(int width, int height, int samples) const {
        std::vector<double> out(static_cast<size_t>(width) * height, 0.0);
        std::vector<std::pair<double, int>> crossings;
        for (int row = 0; row < height * samples; ++row) {
            const double y = (row + 0.5) / samples;
            crossings.clear();
            for (const Segment& s : segments_) {
                const bool down = s.y0 <= y && s.y1 > y;
                const bool up = s.y1 <= y && s.y0 > y;
                if (!down && !up) continue;
                crossings.emplace_back(s.x0 + (y - s.y0) / (s.y1 - s.y0) * (s.x1 - s.x0), down ? 1 : -1);
            }
            std::sort(crossings.begin(), crossings.end());
            size_t next = 0;
            int winding = 0;
            for (int column = 0; column < width * samples; ++column) {
                const double x = (column + 0.5) / samples;
                while (next < crossings.size() && crossings[next].first <= x) winding += crossings[next++].second;
                if (winding != 0) out[static_cast<size_t>(row / samples) * width + column / samples] += 1.0 / (samples * samples);
            }
        }
        return out;
    }

private:
    struct Segment {
        double x0, y0, x1, y1;
    };
    std::vector<Segment> segments_;
};

}  // namespace lumio::testing
