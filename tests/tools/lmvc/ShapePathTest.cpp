// Paths in pixels to outlines in twips: commands, relative forms, closing, and cubic curves cut
// into quadratic ones that stay within a twip of the cubic.

#include <gtest/gtest.h>

#include <cmath>

#include "tools/lmvc/compose/ShapePath.h"
#include "tools/lmvc/format/ComposeError.h"

namespace lmvc {
namespace {

TEST(ShapePath, CommandsAndRelativeForms) {
  const std::vector<Contour> absolute = parsePath("M1,2 L3 4 H5 V6 Q7 8 9 10 Z");
  const std::vector<Contour> relative = parsePath("m1 2 l2 2 h2 v2 q2 2 4 4 z");
  ASSERT_EQ(absolute.size(), 1u);
  EXPECT_EQ(absolute[0].start, (Point{20, 40}));
  const std::vector<PathEdge> expected = {
      {false, {}, {60, 80}},         {false, {}, {100, 80}},  {false, {}, {100, 120}},
      {true, {140, 160}, {180, 200}}, {false, {}, {20, 40}},  // Z closes to the start
  };
  ASSERT_EQ(absolute[0].edges.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(absolute[0].edges[i].curved, expected[i].curved) << i;
    EXPECT_EQ(absolute[0].edges[i].anchor, expected[i].anchor) << i;
    EXPECT_EQ(relative[0].edges[i].anchor, expected[i].anchor) << i;
    if (expected[i].curved) {
      EXPECT_EQ(absolute[0].edges[i].control, expected[i].control);
    }
  }
  // Pairs after M are lines; a closed contour already at its start adds no edge.
  EXPECT_EQ(parsePath("M0 0 10 0 10 10 0 0 Z")[0].edges.size(), 3u);
}

TEST(ShapePath, CubicsBecomeQuadraticsWithinATwip) {
  const double p[4][2] = {{0, 0}, {100, -80}, {-20, 150}, {120, 60}};
  const std::vector<Contour> contours = parsePath("M0 0 C100 -80 -20 150 120 60");
  ASSERT_EQ(contours.size(), 1u);
  const std::vector<PathEdge>& edges = contours[0].edges;
  ASSERT_GT(edges.size(), 4u);
  EXPECT_EQ(edges.back().anchor, (Point{2400, 1200}));
  // Every point of every quadratic piece lies within a twip (and the rounding of its points) of the cubic.
  const auto cubic = [&](double t) {
    const double u = 1 - t;
    double x = u * u * u * p[0][0] + 3 * u * u * t * p[1][0] + 3 * u * t * t * p[2][0] + t * t * t * p[3][0];
    double y = u * u * u * p[0][1] + 3 * u * u * t * p[1][1] + 3 * u * t * t * p[2][1] + t * t * t * p[3][1];
    return std::pair{x * 20, y * 20};
  };
  Point from = contours[0].start;
  for (const PathEdge& edge : edges) {
    ASSERT_TRUE(edge.curved);
    for (int step = 0; step <= 10; ++step) {
      const double t = step / 10.0, u = 1 - t;
      const double x = u * u * from.x + 2 * u * t * edge.control.x + t * t * edge.anchor.x;
      const double y = u * u * from.y + 2 * u * t * edge.control.y + t * t * edge.anchor.y;
      double nearest = 1e9;
      for (int k = 0; k <= 4000; ++k) {
        const auto [cx, cy] = cubic(k / 4000.0);
        nearest = std::min(nearest, std::hypot(cx - x, cy - y));
      }
      EXPECT_LE(nearest, 1.5) << "piece ending at " << edge.anchor.x << "," << edge.anchor.y << " t=" << t;
    }
    from = edge.anchor;
  }
}

TEST(ShapePath, BadTextNamesThePosition) {
  struct Case {
    const char* path;
    const char* message;
  };
  const Case cases[] = {
      {"L1 1", "path position 4: a path starts with M"},
      {"M0 0 X1", "path position 6: unknown command 'X'"},
      {"M0 0 L1", "path position 7: expected a number"},
      {"5 5", "path position 0: expected a command"},
      {"M1e12 0", "coordinate"},
  };
  for (const Case& c : cases) {
    try {
      static_cast<void>(parsePath(c.path));
      ADD_FAILURE() << c.path;
    } catch (const ComposeError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << c.path << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace lmvc
