#pragma once

// Outlines from an SVG-like path text in pixels: M, L, H, V, Q, C, Z (absolute; lower case for
// relative). Points are rounded to twips once, so edges add up to exact positions; cubic curves
// are cut into quadratic ones within a twip of the cubic.

#include <cstdint>
#include <string_view>
#include <vector>

namespace lmvc {

struct Point {
  std::int64_t x = 0;  // twips
  std::int64_t y = 0;
  bool operator==(const Point&) const = default;
};

// A straight edge has no control point; every point is absolute.
struct PathEdge {
  bool curved = false;
  Point control;
  Point anchor;
};

struct Contour {
  Point start;
  std::vector<PathEdge> edges;
};

// Cuts the cubic curve of points `p` (twips, not yet rounded: start, two controls, end) into
// quadratic edges within a twip of it, appended to `out`.
void appendCubicAsQuadratics(const double (&p)[4][2], std::vector<PathEdge>& out);

// A ComposeError names the position in the text of a bad command or number.
[[nodiscard]] std::vector<Contour> parsePath(std::string_view text);

}  // namespace lmvc
