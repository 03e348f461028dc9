// Runs the command given (a program printing queries_oracle.ls's lines) and judges every answer:
// - the tree phase and the sweep-and-prune phase print the same answers, line for line;
// - box, circle and point queries equal a brute-force test of every shape in double precision
//   (separating axes for a polygon against a box, nearest points for circles), where a shape that
//   lies within 1e-7 of the region's boundary may go either way; and, for shapes farther than 0.05
//   from the boundary, the candidates of Box2D's b2DynamicTree::Query refined by b2TestOverlap and
//   b2Shape::TestPoint;
// - the nearest ray hit equals a brute-force cast against every shape (1e-9 of the distance) and the
//   closest hit of b2World::RayCast within 1e-5 of the ray's length (Box2D computes in single
//   precision); rays grazing a vertex or a circle may go either way;
// - a convex cast's time puts the shapes within the sweeps' threshold of 0.05 (by b2Distance), and
//   follows b2ShapeCast's earliest contact with any shape by no more than the approach along that
//   contact's normal takes to close 0.05 (and 0.5 % of the radii of circles taking part); a cast
//   that starts within 0.1 of a shape is not judged.
#include "OracleLines.h"

#include <box2d/b2_distance.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kEdge = 1e-7;     // brute-force verdicts this close to the boundary go either way
constexpr double kBox2DEdge = 0.05;  // Box2D's verdicts (single precision, skins) are judged beyond this
constexpr double kThreshold = 0.05;  // the engine sweeps' continuous threshold
// The engine's sweeps measure lengths from a circle's centre with its fast inverse square root, and
// with circles of radius 2 to 12 they come within the threshold up to 0.5 % of the radius late
// (measured: 0.47 %); Box2D's circles are exact.
constexpr double kFastRoot = 0.005;

int failures = 0;

void fail(const std::string& what, const std::string& line) {
  if (++failures <= 20) std::fprintf(stderr, "%s: %s\n", what.c_str(), line.c_str());
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::vector<double> numbers(const std::string& s) {
  std::vector<double> out;
  std::istringstream in(s);
  double v;
  while (in >> v) out.push_back(v);
  return out;
}

std::set<int> indices(const std::string& s) {
  std::set<int> out;
  for (double v : numbers(s)) out.insert(int(v));
  return out;
}

// Signed distance from the point to the shape's boundary, negative inside.
double pointDistance(const OracleShape& s, double x, double y) {
  if (s.circle) return std::hypot(x - s.x, y - s.y) - s.radius;
  size_t n = s.px.size();
  double outside = -1e300, nearest = 1e300;
  for (size_t i = 0; i < n; ++i) {
    double ax = s.px[i], ay = s.py[i], bx = s.px[(i + 1) % n], by = s.py[(i + 1) % n];
    double ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
    outside = std::max(outside, ((x - ax) * ey - (y - ay) * ex) / len);
    double t = std::clamp(((x - ax) * ex + (y - ay) * ey) / (len * len), 0.0, 1.0);
    nearest = std::min(nearest, std::hypot(ax + t * ex - x, ay + t * ey - y));
  }
  return outside <= 0 ? -nearest : nearest;
}

// The shape's own box: minx, miny, maxx, maxy.
std::array<double, 4> shapeBox(const OracleShape& s) {
  if (s.circle) return {s.x - s.radius, s.y - s.radius, s.x + s.radius, s.y + s.radius};
  return {*std::min_element(s.px.begin(), s.px.end()), *std::min_element(s.py.begin(), s.py.end()),
          *std::max_element(s.px.begin(), s.px.end()), *std::max_element(s.py.begin(), s.py.end())};
}

// How far the shape's box lies inside the box: positive inside, negative sticking out.
double boxInside(const OracleShape& s, const double b[4]) {
  auto a = shapeBox(s);
  return std::min({a[0] - b[0], b[2] - a[2], a[1] - b[1], b[3] - a[3]});
}

// How far apart the shape's box and the box are: positive apart, negative overlapping.
double boxesMeet(const OracleShape& s, const double b[4]) {
  auto a = shapeBox(s);
  return std::max({b[0] - a[2], a[0] - b[2], b[1] - a[3], a[1] - b[3]});
}

// The separation of the shape from the box: positive apart, negative overlapping (a lower bound on
// the depth), by separating axes for a polygon and the nearest point for a circle.
double boxSeparation(const OracleShape& s, const double b[4]) {
  if (s.circle) {
    double cx = std::clamp(s.x, b[0], b[2]), cy = std::clamp(s.y, b[1], b[3]);
    if (cx == s.x && cy == s.y) return -std::min({s.x - b[0], b[2] - s.x, s.y - b[1], b[3] - s.y}) - s.radius;
    return std::hypot(cx - s.x, cy - s.y) - s.radius;
  }
  double sep = boxesMeet(s, b);
  size_t n = s.px.size();
  double corners[4][2] = {{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}};
  for (size_t i = 0; i < n; ++i) {
    double ex = s.px[(i + 1) % n] - s.px[i], ey = s.py[(i + 1) % n] - s.py[i], len = std::hypot(ex, ey);
    double nx = ey / len, ny = -ex / len, least = 1e300;
    for (auto& c : corners) least = std::min(least, (c[0] - s.px[i]) * nx + (c[1] - s.py[i]) * ny);
    sep = std::max(sep, least);
  }
  return sep;
}

// How far the shape lies inside the circle of radius r about (x, y): positive inside.
double circleHolds(const OracleShape& s, double x, double y, double r) {
  if (s.circle) return r - std::hypot(s.x - x, s.y - y) - s.radius;
  double worst = 1e300;
  for (size_t i = 0; i < s.px.size(); ++i) worst = std::min(worst, r - std::hypot(s.px[i] - x, s.py[i] - y));
  return worst;
}

// The nearest hit at a distance in (0, maxdist] from outside, or -1; `grazing` when the ray passes
// within 1e-7 of a vertex or touches a circle.
double rayHit(const OracleShape& s, double ox, double oy, double dx, double dy, double maxdist, bool& grazing) {
  double best = -1;
  if (s.circle) {
    double fx = ox - s.x, fy = oy - s.y, b = fx * dx + fy * dy, c = fx * fx + fy * fy - s.radius * s.radius;
    double disc = b * b - c;
    if (std::fabs(disc) < 1e-7 * s.radius * s.radius) grazing = true;
    if (disc < 0 || c < 0) return -1;
    double t = -b - std::sqrt(disc);
    return t > 0 && t <= maxdist ? t : -1;
  }
  size_t n = s.px.size();
  for (size_t i = 0; i < n; ++i) {
    double ax = s.px[i], ay = s.py[i], ex = s.px[(i + 1) % n] - ax, ey = s.py[(i + 1) % n] - ay;
    double den = dx * ey - dy * ex;
    if (std::fabs((ax - ox) * dy - (ay - oy) * dx) < 1e-7 * std::hypot(ex, ey)) grazing = true;
    if (den == 0) continue;
    double t = ((ax - ox) * ey - (ay - oy) * ex) / den;
    double u = ((ax - ox) * dy - (ay - oy) * dx) / den;
    // Only edges the ray enters through (their outward normal against the ray).
    if (ey * dx - ex * dy >= 0) continue;
    if (u < 0 || u > 1 || t <= 0 || t > maxdist) continue;
    if (u < 1e-9 || u > 1 - 1e-9) grazing = true;
    if (best < 0 || t < best) best = t;
  }
  return best;
}

b2DistanceProxy proxyOf(const OracleShape& s, std::vector<b2Vec2>& storage) {
  b2DistanceProxy p;
  if (s.circle) {
    storage.assign(1, b2Vec2(float(s.x), float(s.y)));
    p.Set(storage.data(), 1, float(s.radius));
  } else {
    storage = s.points;
    p.Set(storage.data(), int32(storage.size()), 0);
  }
  return p;
}

std::unique_ptr<b2Shape> box2dShape(const OracleShape& s) {
  if (s.circle) {
    auto c = std::make_unique<b2CircleShape>();
    c->m_p.Set(float(s.x), float(s.y));
    c->m_radius = float(s.radius);
    return c;
  }
  auto p = std::make_unique<b2PolygonShape>();
  p->Set(s.points.data(), int32(s.points.size()));
  return p;
}

struct Candidates {
  const b2DynamicTree* tree;
  std::vector<int> found;
  bool QueryCallback(int32 id) {
    found.push_back(int(reinterpret_cast<intptr_t>(tree->GetUserData(id))));
    return true;
  }
};

struct Closest : b2RayCastCallback {
  float fraction = -1;
  float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float f) override {
    fraction = f;
    return f;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string command;
  for (int i = 1; i < argc; ++i) command += std::string(i > 1 ? " " : "") + argv[i];
  FILE* in = popen(command.c_str(), "r");
  if (!in) return 2;
  std::vector<OracleShape> shapes;
  std::map<std::string, std::string> tree, sweep;
  std::vector<std::string> order;
  char buffer[1 << 16];
  while (std::fgets(buffer, sizeof buffer, in)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    auto f = split_fields(line);
    for (auto& p : f) p = trim(p);
    if (f.size() < 3) continue;
    if (f[0] == "shape") {
      shapes.push_back(parse_shape(f[2]));
      continue;
    }
    std::string key = f[0];
    for (size_t i = 2; i + 1 < f.size(); ++i) key += " | " + f[i];
    (f[1] == "tree" ? tree : sweep)[key] = f.back();
    if (f[1] == "tree") order.push_back(key);
  }
  if (pclose(in) != 0 || shapes.size() != 2000 || order.empty()) {
    std::fprintf(stderr, "the program failed or printed %zu shapes\n", shapes.size());
    return 1;
  }

  // Box2D's view of the world: a tree of the shapes' boxes and a world of static fixtures.
  b2DynamicTree b2tree;
  b2World world(b2Vec2(0, 0));
  b2BodyDef def;
  b2Body* ground = world.CreateBody(&def);
  std::vector<std::unique_ptr<b2Shape>> b2shapes;
  b2Transform identity;
  identity.SetIdentity();
  for (size_t i = 0; i < shapes.size(); ++i) {
    b2shapes.push_back(box2dShape(shapes[i]));
    b2AABB box;
    b2shapes.back()->ComputeAABB(&box, identity, 0);
    b2tree.CreateProxy(box, reinterpret_cast<void*>(intptr_t(i)));
    ground->CreateFixture(b2shapes.back().get(), 0);
  }
  auto treeQuery = [&](double minx, double miny, double maxx, double maxy) {
    Candidates c{&b2tree, {}};
    b2AABB box;
    box.lowerBound.Set(float(minx), float(miny));
    box.upperBound.Set(float(maxx), float(maxy));
    b2tree.Query(&c, box);
    return c.found;
  };

  int judged[5] = {0, 0, 0, 0, 0};
  for (const std::string& key : order) {
    const std::string& ours = tree[key];
    if (sweep[key] != ours) fail("the phases differ (tree " + ours + ", sweep " + sweep[key] + ")", key);
    auto f = split_fields(key);
    for (auto& p : f) p = trim(p);
    std::set<int> got = indices(ours);
    if (f[0] == "box" || f[0] == "circle" || f[0] == "point") {
      auto q = numbers(f[1]);
      std::string mode = f[0] == "point" ? "point" : f[2];
      // margin(shape): positive in the answer, negative out of it, by the brute-force test.
      auto margin = [&](const OracleShape& s) -> double {
        if (f[0] == "point") return -pointDistance(s, q[0], q[1]);
        if (f[0] == "circle") return mode == "contained" ? circleHolds(s, q[0], q[1], q[2]) : q[2] - pointDistance(s, q[0], q[1]);
        double b[4] = {q[0], q[1], q[2], q[3]};
        if (mode == "contained") return boxInside(s, b);
        if (mode == "loose") return -boxesMeet(s, b);
        return -boxSeparation(s, b);
      };
      for (size_t i = 0; i < shapes.size(); ++i) {
        double m = margin(shapes[i]);
        if (std::fabs(m) < kEdge) continue;
        if ((m > 0) != (got.count(int(i)) > 0)) fail("brute force disagrees on shape " + std::to_string(i), key + " | " + ours);
      }
      ++judged[0];
      // Box2D: the tree's candidates refined by its own tests, for the touching queries.
      if (mode == "strict" || mode == "touching" || mode == "point") {
        double minx = q[0], miny = q[1], maxx = f[0] == "box" ? q[2] : q[0], maxy = f[0] == "box" ? q[3] : q[1];
        if (f[0] == "circle") minx -= q[2], miny -= q[2], maxx += q[2], maxy += q[2];
        b2PolygonShape region;
        b2CircleShape round;
        if (f[0] == "box") {
          region.SetAsBox(float((maxx - minx) / 2), float((maxy - miny) / 2),
                          b2Vec2(float((minx + maxx) / 2), float((miny + maxy) / 2)), 0);
        } else {
          round.m_p.Set(float(q[0]), float(q[1]));
          round.m_radius = float(f[0] == "circle" ? q[2] : 0);
        }
        std::set<int> theirs;
        for (int i : treeQuery(minx, miny, maxx, maxy)) {
          bool in = f[0] == "point" ? b2shapes[i]->TestPoint(identity, b2Vec2(float(q[0]), float(q[1])))
                                    : b2TestOverlap(f[0] == "box" ? static_cast<b2Shape*>(&region) : &round, 0,
                                                    b2shapes[i].get(), 0, identity, identity);
          if (in) theirs.insert(i);
        }
        for (size_t i = 0; i < shapes.size(); ++i) {
          if (std::fabs(margin(shapes[i])) < kBox2DEdge) continue;
          if ((theirs.count(int(i)) > 0) != (got.count(int(i)) > 0)) fail("Box2D disagrees on shape " + std::to_string(i), key);
        }
        ++judged[1];
      }
    } else if (f[0] == "ray") {
      auto r = numbers(f[1]);
      double maxdist = r[4] > 0 ? r[4] : 1.79e308;
      double length = r[4] > 0 ? r[4] : 3000;
      double best = -1;
      int bestShape = -1;
      bool grazing = false;
      for (size_t i = 0; i < shapes.size(); ++i) {
        double t = rayHit(shapes[i], r[0], r[1], r[2], r[3], maxdist, grazing);
        if (t > 0 && (best < 0 || t < best)) best = t, bestShape = int(i);
      }
      auto hit = numbers(ours);
      double mine = hit.empty() ? -1 : hit[1];
      if (!grazing) {
        if ((mine < 0) != (best < 0) || (mine >= 0 && std::fabs(mine - best) > 1e-9 * std::max(1.0, best))) {
          fail("brute force finds " + std::to_string(bestShape) + " at " + std::to_string(best), key + " | " + ours);
        }
        Closest closest;
        b2Vec2 p1{float(r[0]), float(r[1])}, p2{float(r[0] + r[2] * length), float(r[1] + r[3] * length)};
        world.RayCast(&closest, p1, p2);
        double theirs = closest.fraction < 0 ? -1 : closest.fraction * length;
        if ((mine < 0) != (theirs < 0) || (mine >= 0 && std::fabs(mine - theirs) > 1e-5 * length)) {
          fail("Box2D finds a hit at " + std::to_string(theirs), key + " | " + ours);
        }
        ++judged[2];
      }
    } else if (f[0] == "cast") {
      OracleShape cast = parse_shape(f[1]);
      auto motion = numbers(f[2]);
      std::vector<b2Vec2> castPoints;
      b2DistanceProxy castProxy = proxyOf(cast, castPoints);
      b2Vec2 step(float(motion[0] * motion[2]), float(motion[1] * motion[2]));
      double earliest = 2, start = 1e300, approach = 0;
      for (size_t i = 0; i < shapes.size(); ++i) {
        std::vector<b2Vec2> points;
        b2ShapeCastInput input;
        input.proxyA = proxyOf(shapes[i], points);
        input.proxyB = castProxy;
        input.transformA = identity;
        input.transformB = identity;
        input.translationB = step;
        b2DistanceInput din;
        din.proxyA = input.proxyA;
        din.proxyB = castProxy;
        din.transformA = identity;
        din.transformB = identity;
        din.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput dout;
        b2Distance(&dout, &cache, &din);
        start = std::min(start, double(dout.distance));
        b2ShapeCastOutput output;
        if (b2ShapeCast(&output, &input) && output.lambda * motion[2] < earliest) {
          earliest = output.lambda * motion[2];
          approach = std::fabs(motion[0] * output.normal.x + motion[1] * output.normal.y);
        }
      }
      if (start < 0.1) continue;
      auto hit = numbers(ours);
      if (hit.empty()) {
        if (earliest <= motion[2]) fail("b2ShapeCast finds a contact at " + std::to_string(earliest), key);
      } else {
        double toi = hit[1];
        std::vector<b2Vec2> points;
        b2DistanceInput din;
        din.proxyA = proxyOf(shapes[int(hit[0])], points);
        din.proxyB = castProxy;
        din.transformA = identity;
        din.transformB.Set(b2Vec2(float(motion[0] * toi), float(motion[1] * toi)), 0);
        din.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput dout;
        b2Distance(&dout, &cache, &din);
        if (dout.distance > kThreshold + 1e-3) fail("the shapes are " + std::to_string(dout.distance) + " apart at the time", key + " | " + ours);
        // No later than Box2D's earliest contact by more than the time the approach along its normal
        // takes to cross the threshold.
        const OracleShape& hitShape = shapes[int(hit[0])];
        double rooted = (cast.circle ? cast.radius : 0) + (hitShape.circle ? hitShape.radius : 0);
        double late = (toi - earliest) * approach;
        if (late > kThreshold + kFastRoot * rooted + 1e-3) {
          fail("b2ShapeCast finds an earlier contact at " + std::to_string(earliest), key + " | " + ours);
        }
      }
      ++judged[3];
    }
  }
  std::printf("judged: %d region queries (%d against Box2D), %d rays, %d casts; %d failures\n", judged[0], judged[1],
              judged[2], judged[3], failures);
  return failures == 0 && judged[2] > 0 && judged[3] > 0 ? 0 : 1;
}
