// Runs the command given (a program printing contacts_oracle.ls's lines) and recomputes every pair
// with Box2D (b2CollideCircles, b2CollidePolygonAndCircle, b2CollidePolygons, polygon radius 0) and,
// for two circles, in closed form in double precision. Line: "SHAPE | SHAPE | X Y ANGLE | X Y ANGLE |
// TOUCH NX NY DEEPEST COUNT OVERLAP", a shape "c R X Y" or "p X0 Y0 ...". Checks the touch verdict
// and the overlap test's away from the boundary (more than 1e-4 of the size), the normal within
// 1e-5 rad (and Box2D's own rounding of the poses), the deepest separation within 0.2 % of the
// measured length plus 1e-5 of the size (the engine's lengths come from a fast inverse square root),
// and for two circles the exact normal and depth. Box2D's normal points from its first shape to its
// second; the engine's from the circle towards the polygon, so it is turned for that pair. Polygon
// pairs whose two best face separations lie within 1e-3 of the size may choose either face and are
// not compared by normal or depth.
#include "OracleLines.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Shape = OracleShape;

// The largest over the edges of a of the least separation of b's vertices, in world space, double.
double max_separation(const std::vector<b2Vec2>& a, const b2Transform& ta, const std::vector<b2Vec2>& b,
                      const b2Transform& tb) {
  double best = -1e300;
  for (size_t i = 0; i < a.size(); ++i) {
    b2Vec2 p = b2Mul(ta, a[i]), q = b2Mul(ta, a[(i + 1) % a.size()]);
    double ex = q.x - p.x, ey = q.y - p.y, len = std::hypot(ex, ey), nx = ey / len, ny = -ex / len;
    double least = 1e300;
    for (const b2Vec2& v : b) {
      b2Vec2 w = b2Mul(tb, v);
      least = std::fmin(least, nx * (w.x - p.x) + ny * (w.y - p.y));
    }
    best = std::fmax(best, least);
  }
  return best;
}

}  // namespace

// check_contacts POSES PROGRAM [ARGUMENTS]: runs the program, which prints POSES pairs of each kind.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: check_contacts POSES PROGRAM [ARGUMENTS]\n");
    return 2;
  }
  const long poses = std::atol(argv[1]);
  std::string command;
  for (int i = 2; i < argc; ++i) command += std::string(i > 2 ? " '" : "'") + argv[i] + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return 2;
  long counts[3] = {0, 0, 0}, touching[3] = {0, 0, 0}, failures = 0;
  char buffer[4096];
  auto fail = [&](const std::string& line, const char* what, double got, double want) {
    if (++failures <= 30) std::printf("%s: got %.17g want %.17g in %s", what, got, want, line.c_str());
  };
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    std::string line = buffer;
    std::vector<std::string> parts = split_fields(line);
    if (parts.size() != 5) {
      fail(line, "unexpected line", 0, 0);
      continue;
    }
    Shape a = parse_shape(parts[0]), b = parse_shape(parts[1]);
    double pose[2][3];
    std::istringstream(parts[2]) >> pose[0][0] >> pose[0][1] >> pose[0][2];
    std::istringstream(parts[3]) >> pose[1][0] >> pose[1][1] >> pose[1][2];
    int touch = 0, count = 0, overlap = 0;
    double nx = 0, ny = 0, deepest = 0;
    std::istringstream(parts[4]) >> touch >> nx >> ny >> deepest >> count >> overlap;
    b2Transform ta{b2Vec2(float(pose[0][0]), float(pose[0][1])), b2Rot(float(pose[0][2]))};
    b2Transform tb{b2Vec2(float(pose[1][0]), float(pose[1][1])), b2Rot(float(pose[1][2]))};
    double size = std::fmax(a.size(), b.size());
    b2Manifold manifold;
    b2WorldManifold world;
    int kind = a.circle ? (b.circle ? 0 : 1) : 2;
    bool flip = false;
    if (kind == 0) {
      b2CircleShape ca, cb;
      ca.m_radius = float(a.radius);
      ca.m_p.Set(float(a.x), float(a.y));
      cb.m_radius = float(b.radius);
      cb.m_p.Set(float(b.x), float(b.y));
      b2CollideCircles(&manifold, &ca, ta, &cb, tb);
      world.Initialize(&manifold, ta, ca.m_radius, tb, cb.m_radius);
      // The closed form, in double precision.
      double s0 = std::sin(pose[0][2]), c0 = std::cos(pose[0][2]), s1 = std::sin(pose[1][2]), c1 = std::cos(pose[1][2]);
      double ax = pose[0][0] + c0 * a.x - s0 * a.y, ay = pose[0][1] + s0 * a.x + c0 * a.y;
      double bx = pose[1][0] + c1 * b.x - s1 * b.y, by = pose[1][1] + s1 * b.x + c1 * b.y;
      double d = std::hypot(bx - ax, by - ay), depth = d - a.radius - b.radius;
      if (std::fabs(depth) > 1e-9 * size && touch != (depth <= 0)) fail(line, "exact verdict", touch, depth <= 0);
      if (touch && depth <= 0 && d > 1e-9) {
        double angle = std::fabs(std::atan2(nx * (by - ay) - ny * (bx - ax), nx * (bx - ax) + ny * (by - ay)));
        if (angle > 1e-12) fail(line, "exact normal angle", angle, 0);
        if (std::fabs(deepest - depth) > 0.002 * d + 1e-12 * size) fail(line, "exact depth", deepest, depth);
      }
    } else if (kind == 1) {
      b2CircleShape circle;
      circle.m_radius = float(a.radius);
      circle.m_p.Set(float(a.x), float(a.y));
      b2PolygonShape polygon;
      polygon.Set(b.points.data(), int32(b.points.size()));
      polygon.m_radius = 0;
      b2CollidePolygonAndCircle(&manifold, &polygon, tb, &circle, ta);
      world.Initialize(&manifold, tb, polygon.m_radius, ta, circle.m_radius);
      flip = true;
    } else {
      b2PolygonShape pa, pb;
      pa.Set(a.points.data(), int32(a.points.size()));
      pa.m_radius = 0;
      pb.Set(b.points.data(), int32(b.points.size()));
      pb.m_radius = 0;
      b2CollidePolygons(&manifold, &pa, ta, &pb, tb);
      world.Initialize(&manifold, ta, 0, tb, 0);
    }
    ++counts[kind];
    bool box_touch = manifold.pointCount > 0;
    double box_deepest = 1e300;
    for (int i = 0; i < manifold.pointCount; ++i) box_deepest = std::fmin(box_deepest, double(world.separations[i]));
    // Near the boundary either verdict is right: the separation is within 1e-4 of the size.
    b2DistanceInput input;
    b2CircleShape ca, cb;
    b2PolygonShape pa, pb;
    if (a.circle) { ca.m_radius = 0; ca.m_p.Set(float(a.x), float(a.y)); } else pa.Set(a.points.data(), int32(a.points.size()));
    if (b.circle) { cb.m_radius = 0; cb.m_p.Set(float(b.x), float(b.y)); } else pb.Set(b.points.data(), int32(b.points.size()));
    input.proxyA.Set(a.circle ? static_cast<b2Shape*>(&ca) : &pa, 0);
    input.proxyB.Set(b.circle ? static_cast<b2Shape*>(&cb) : &pb, 0);
    input.proxyA.m_radius = a.circle ? float(a.radius) : 0;
    input.proxyB.m_radius = b.circle ? float(b.radius) : 0;
    input.transformA = ta;
    input.transformB = tb;
    input.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput gap;
    b2Distance(&gap, &cache, &input);
    bool boundary = (box_touch ? -box_deepest : gap.distance) <= 1e-4 * size;
    if (!boundary && touch != int(box_touch)) fail(line, "verdict against Box2D", touch, box_touch);
    if (!boundary && overlap != int(box_touch)) fail(line, "overlap test against Box2D", overlap, box_touch);
    if (!touch || !box_touch || boundary) continue;
    ++touching[kind];
    double bx = world.normal.x, by = world.normal.y;
    if (flip) bx = -bx, by = -by;
    bool tie = false;
    if (kind == 2) {
      double sa = max_separation(a.points, ta, b.points, tb), sb = max_separation(b.points, tb, a.points, ta);
      tie = std::fabs(sa - sb) <= 1e-3 * size;
    }
    if (tie) continue;
    // The engine measures centre-to-point lengths with the fast inverse square root: 0.2 % of the
    // length, which is the depth plus the radii involved.
    double radii = (a.circle ? a.radius : 0) + (b.circle ? b.radius : 0);
    // Box2D rounds the poses to single precision, which turns a normal taken between a circle's
    // centre and a point close to it by up to that rounding over their distance.
    double reach = std::max({std::fabs(pose[0][0]), std::fabs(pose[0][1]), std::fabs(pose[1][0]), std::fabs(pose[1][1])}) + 2 * size;
    double lever = box_deepest + radii;
    double turn = radii > 0 ? 4 * FLT_EPSILON * reach / std::fmax(lever, 1e-9) : 0;
    double angle = std::fabs(std::atan2(nx * by - ny * bx, nx * bx + ny * by));
    if (angle > 1e-5 + turn) fail(line, "normal angle against Box2D", angle, 0);
    if (std::fabs(deepest - box_deepest) > 0.002 * (std::fabs(box_deepest) + radii) + 1e-5 * size)
      fail(line, "deepest separation against Box2D", deepest, box_deepest);
  }
  int status = pclose(pipe);
  std::printf("checked %ld circle pairs, %ld circle-polygon pairs, %ld polygon pairs (%ld, %ld, %ld touching)\n",
              counts[0], counts[1], counts[2], touching[0], touching[1], touching[2]);
  if (status != 0) std::printf("the program ended with status %d\n", status);
  if (failures) std::printf("%ld failures\n", failures);
  bool enough = counts[0] == poses && counts[1] == poses && counts[2] == poses && touching[0] > poses / 10 &&
                touching[1] > poses / 10 && touching[2] > poses / 10;
  if (!enough) std::printf("too few pairs\n");
  return failures == 0 && status == 0 && enough ? 0 : 1;
}
