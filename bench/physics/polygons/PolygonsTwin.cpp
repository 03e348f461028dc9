// The references of the physics polygon benchmark on the same rings and as many times as
// polygons_bench.ls: GEOS's constrained Delaunay triangulation of the 1,000-vertex star and CGAL's
// approximate convex partition of it (20 times each), and GEOS's repair of the self-crossing
// 300-vertex ring into valid polygons (5 times). Each
// line: kernel, milliseconds, pieces made.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Partition_traits_2.h>
#include <CGAL/partition_2.h>
#include <geos_c.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <list>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Traits = CGAL::Partition_traits_2<Kernel>;
using Point = Traits::Point_2;
using Polygon = Traits::Polygon_2;


std::vector<Point> star() {
  std::vector<Point> ring;
  for (int i = 0; i < 1000; i++) {
    double r = i % 2 == 0 ? 100 : 60;
    double a = 2 * M_PI * i / 1000;
    ring.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return ring;
}

// The minimal standard generator of polygons_bench.ls, in the same doubles.
std::vector<Point> crossing() {
  double seed = 1;
  auto random = [&seed](int bound) {
    seed = std::fmod(seed * 16807, 2147483647);
    return static_cast<int>(std::fmod(seed, bound));
  };
  std::vector<Point> ring;
  for (int i = 0; i < 300; i++) {
    double x = random(100000) / 1000.0;
    double y = random(100000) / 1000.0;
    ring.emplace_back(x, y);
  }
  return ring;
}

GEOSGeometry* geosPolygon(GEOSContextHandle_t h, const std::vector<Point>& ring) {
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(ring.size() + 1), 2);
  for (size_t i = 0; i <= ring.size(); i++) {
    const Point& p = ring[i % ring.size()];
    GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), p.x(), p.y());
  }
  return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
}

template <typename Kernel>
void timed(const char* name, int times, Kernel&& kernel) {
  auto start = std::chrono::steady_clock::now();
  long made = 0;
  for (int i = 0; i < times; i++) made += kernel();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s %lld %ld\n", name, static_cast<long long>(ms), made);
}

}  // namespace

int main() {
  GEOSContextHandle_t h = GEOS_init_r();
  std::vector<Point> starRing = star();
  std::vector<Point> crossingRing = crossing();
  GEOSGeometry* starGeos = geosPolygon(h, starRing);
  GEOSGeometry* crossingGeos = geosPolygon(h, crossingRing);
  timed("triangles", 20, [&] {
    GEOSGeometry* triangles = GEOSConstrainedDelaunayTriangulation_r(h, starGeos);
    long n = GEOSGetNumGeometries_r(h, triangles);
    GEOSGeom_destroy_r(h, triangles);
    return n;
  });
  timed("convex", 20, [&] {
    Polygon polygon(starRing.begin(), starRing.end());
    if (polygon.is_clockwise_oriented()) polygon.reverse_orientation();
    std::list<Polygon> pieces;
    CGAL::approx_convex_partition_2(polygon.vertices_begin(), polygon.vertices_end(), std::back_inserter(pieces));
    return static_cast<long>(pieces.size());
  });
  timed("simple", 5, [&] {
    GEOSGeometry* valid = GEOSMakeValid_r(h, crossingGeos);
    long n = GEOSGetNumGeometries_r(h, valid);
    GEOSGeom_destroy_r(h, valid);
    return n;
  });
  GEOSGeom_destroy_r(h, starGeos);
  GEOSGeom_destroy_r(h, crossingGeos);
  GEOS_finish_r(h);
  return 0;
}
