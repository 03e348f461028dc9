// Runs the command given (a program printing geometry_oracle.ls's lines) and judges every query:
// - distances against the closed forms in double precision (centre distances, point-segment
//   distances and, for overlapping polygons, the least translation that parts them) and against
//   Box2D's b2Distance: the signed distance, witnesses on their shapes' boundaries joined by the axis
//   times the distance, and where the closest points are unique, Box2D's witness points. Lengths
//   measured from a circle's centre come from the engine's fast inverse square root: 0.2 % of the
//   length, plus 1e-5 of the size against Box2D (single precision), 1e-9 against the closed forms.
// - sweeps against the pair's true distance along its motion and Box2D's b2TimeOfImpact: at the
//   time found the shapes are within the continuous threshold (0.05); before it (over the whole step
//   when there is none) they never overlap by more than the threshold; a time of impact that Box2D
//   finds is not missed unless the engine saw the witnesses sliding apart; the dynamic sweep rejects
//   only slow pairs.
// - ray hits against the exact circle and segment intersections (1e-12 of the scene's size) and
//   Box2D's RayCast (1e-5): the hit from outside, and entry and exit when hits from inside count.
// Near-boundary cases (a grazing ray, a ray through a vertex or ending at the shape) accept either
// verdict.
#include "OracleLines.h"

#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kThreshold = 0.05;  // the continuous threshold of the engine's sweeps
constexpr double kFastRoot = 0.002;  // the fast inverse square root's share of a length

struct Pose {
  double x = 0, y = 0, angle = 0, vx = 0, vy = 0, w = 0;
  Pose at(double t) const { return {x + vx * t, y + vy * t, angle + w * t, vx, vy, w}; }
};

// A shape placed in the world, in double precision.
struct World {
  bool circle = false;
  double cx = 0, cy = 0, r = 0;
  std::vector<double> x, y;
};

World place(const OracleShape& s, const Pose& p) {
  World w;
  w.circle = s.circle;
  double c = std::cos(p.angle), sn = std::sin(p.angle);
  if (s.circle) {
    w.cx = p.x + c * s.x - sn * s.y;
    w.cy = p.y + sn * s.x + c * s.y;
    w.r = s.radius;
  } else {
    for (size_t i = 0; i < s.px.size(); ++i) {
      w.x.push_back(p.x + c * s.px[i] - sn * s.py[i]);
      w.y.push_back(p.y + sn * s.px[i] + c * s.py[i]);
    }
  }
  return w;
}

double point_segment(double px, double py, double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay;
  double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// The largest separation of the points (x, y) from an edge line of polygon p (its outward side
// positive), over p's edges: the polygon's face separation.
double face_separation(const World& p, const std::vector<double>& x, const std::vector<double>& y) {
  double best = -1e300;
  size_t n = p.x.size();
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    double ex = p.x[j] - p.x[i], ey = p.y[j] - p.y[i], len = std::hypot(ex, ey), nx = ey / len, ny = -ex / len;
    double least = 1e300;
    for (size_t k = 0; k < x.size(); ++k) least = std::fmin(least, nx * (x[k] - p.x[i]) + ny * (y[k] - p.y[i]));
    best = std::fmax(best, least);
  }
  return best;
}

double boundary_distance(const World& p, double px, double py) {
  double best = 1e300;
  for (size_t i = 0; i < p.x.size(); ++i) {
    size_t j = (i + 1) % p.x.size();
    best = std::fmin(best, point_segment(px, py, p.x[i], p.y[i], p.x[j], p.y[j]));
  }
  return best;
}

// The signed distance of two placed shapes: apart, the closest approach; overlapping, minus the
// least translation that parts them. `unique` is cleared when a second, different pair of features
// comes within 1e-3 of the size of the closest (near-parallel edges: the closest points are not
// well defined).
double signed_distance(const World& a, const World& b, double size, bool* unique) {
  if (unique) *unique = true;
  if (a.circle && b.circle) return std::hypot(b.cx - a.cx, b.cy - a.cy) - a.r - b.r;
  if (a.circle != b.circle) {
    const World& c = a.circle ? a : b;
    const World& p = a.circle ? b : a;
    double face = face_separation(p, {c.cx}, {c.cy});
    if (face <= 0) return face - c.r;
    return boundary_distance(p, c.cx, c.cy) - c.r;
  }
  double sep = std::fmax(face_separation(a, b.x, b.y), face_separation(b, a.x, a.y));
  if (sep <= 0) return sep;
  std::vector<double> pairs;
  for (size_t k = 0; k < b.x.size(); ++k) pairs.push_back(boundary_distance(a, b.x[k], b.y[k]));
  for (size_t k = 0; k < a.x.size(); ++k) pairs.push_back(boundary_distance(b, a.x[k], a.y[k]));
  std::sort(pairs.begin(), pairs.end());
  if (unique && pairs.size() > 1 && pairs[1] - pairs[0] < 1e-3 * size) *unique = false;
  return pairs[0];
}

// How far a point lies from the boundary of a placed shape.
double off_boundary(const World& s, double x, double y) {
  if (s.circle) return std::fabs(std::hypot(x - s.cx, y - s.cy) - s.r);
  return boundary_distance(s, x, y);
}

// Box2D's proxy of a shape: a circle's centre with its radius, a polygon without skin.
struct Proxy {
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2DistanceProxy proxy;
  explicit Proxy(const OracleShape& s) {
    if (s.circle) {
      circle.m_radius = float(s.radius);
      circle.m_p.Set(float(s.x), float(s.y));
      proxy.Set(&circle, 0);
    } else {
      polygon.Set(s.points.data(), int32(s.points.size()));
      polygon.m_radius = 0;
      proxy.Set(&polygon, 0);
      proxy.m_radius = 0;
    }
  }
  const b2Shape& shape() const { return circle.m_radius > 0 ? static_cast<const b2Shape&>(circle) : polygon; }
};

b2Transform transform(const Pose& p) { return {b2Vec2(float(p.x), float(p.y)), b2Rot(float(p.angle))}; }

b2DistanceOutput box2d_distance(const Proxy& a, const Pose& pa, const Proxy& b, const Pose& pb) {
  b2DistanceInput input;
  input.proxyA = a.proxy;
  input.proxyB = b.proxy;
  input.transformA = transform(pa);
  input.transformB = transform(pb);
  input.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &input);
  return out;
}

std::vector<double> numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> values;
  double v;
  while (in >> v) values.push_back(v);
  return values;
}

Pose pose_of(const std::vector<double>& v) {
  Pose p;
  p.x = v[0], p.y = v[1], p.angle = v[2];
  if (v.size() >= 6) p.vx = v[3], p.vy = v[4], p.w = v[5];
  return p;
}

struct Judge {
  std::map<std::string, long> counts, failed;
  long failures = 0;
  std::string line;
  void fail(const char* what, double got, double want) {
    failed[what]++;
    if (++failures <= 30) std::printf("%s: got %.17g want %.17g in %s", what, got, want, line.c_str());
  }
};

void check_distance(Judge& j, const std::vector<std::string>& f) {
  OracleShape sa = parse_shape(f[1]), sb = parse_shape(f[2]);
  Pose pa = pose_of(numbers(f[3])), pb = pose_of(numbers(f[4]));
  std::vector<double> r = numbers(f[5]);
  double d = r[0], w1x = r[1], w1y = r[2], w2x = r[3], w2y = r[4], ax = r[5], ay = r[6];
  World a = place(sa, pa), b = place(sb, pb);
  double size = std::fmax(sa.size(), sb.size());
  bool unique = true;
  double exact = signed_distance(a, b, size, &unique);
  double radii = (a.circle ? a.r : 0) + (b.circle ? b.r : 0);
  bool fast = a.circle || b.circle;
  double tol = fast ? kFastRoot * (std::fabs(exact) + radii) + 1e-9 * size : 1e-9 * size;
  j.counts[std::string("distance ") + (a.circle ? "c" : "p") + (b.circle ? "c" : "p") + (exact > 0 ? " apart" : " overlapping")]++;
  double scale = size + std::fabs(pa.x) + std::fabs(pa.y) + std::fabs(pb.x) + std::fabs(pb.y);
  if (std::fabs(w2x - w1x - ax * d) + std::fabs(w2y - w1y - ay * d) > 1e-12 * scale) j.fail("w2 = w1 + axis * d", w2x - w1x, ax * d);
  if (std::fabs(std::hypot(ax, ay) - 1) > kFastRoot) j.fail("unit axis", std::hypot(ax, ay), 1);
  if (!a.circle && !b.circle && exact <= 0) {
    // Overlapping polygons: the deeper clipped incident point, never deeper than the least translation.
    if (d < exact - 1e-9 * size || d > 1e-9 * size) j.fail("overlapping polygons' distance", d, exact);
  } else if (std::fabs(d - exact) > tol) {
    j.fail("distance against the closed form", d, exact);
  }
  if (off_boundary(a, w1x, w1y) > tol + 1e-9 * scale) j.fail("w1 off its shape's boundary", off_boundary(a, w1x, w1y), 0);
  if (off_boundary(b, w2x, w2y) > tol + 1e-9 * scale) j.fail("w2 off its shape's boundary", off_boundary(b, w2x, w2y), 0);
  if (exact <= 1e-4 * size) return;
  Proxy xa(sa), xb(sb);
  b2DistanceOutput out = box2d_distance(xa, pa, xb, pb);
  double box = out.distance;
  double boxTol = (fast ? kFastRoot * (exact + radii) : 0) + 1e-5 * size;
  if (std::fabs(d - box) > boxTol) j.fail("distance against Box2D", d, box);
  if (!unique) return;
  j.counts["distance witnesses against Box2D"]++;
  if (std::hypot(w1x - out.pointA.x, w1y - out.pointA.y) > boxTol + kFastRoot * radii) j.fail("w1 against Box2D", w1x, out.pointA.x);
  if (std::hypot(w2x - out.pointB.x, w2y - out.pointB.y) > boxTol + kFastRoot * radii) j.fail("w2 against Box2D", w2x, out.pointB.x);
}

// The radius about the body's origin of the disc the sweeps follow a shape's turn with.
double sweep_coefficient(const OracleShape& s) { return s.circle ? std::hypot(s.x, s.y) : s.size(); }

void check_sweep(Judge& j, const std::vector<std::string>& f, bool dynamic) {
  OracleShape sa = parse_shape(f[1]), sb = parse_shape(f[2]);
  Pose pa = pose_of(numbers(f[3])), pb = pose_of(numbers(f[4]));
  std::vector<double> r = numbers(f[5]);
  double toi = r[0];
  bool failed = r[1] != 0, slipped = r[2] != 0;
  if (!dynamic) pb.vx = pb.vy = pb.w = 0;
  double size = std::fmax(sa.size(), sb.size());
  const char* kind = dynamic ? "dynamic" : "static";
  auto distance_at = [&](double t) { return signed_distance(place(sa, pa.at(t)), place(sb, pb.at(t)), size, nullptr); };
  bool fast = sa.circle || sb.circle;
  double tol = (fast ? 0.01 * size : 0) + 1e-9 * size;
  if (failed) {
    j.counts[std::string(kind) + " sweeps given up"]++;
    if (dynamic && toi == -1) {
      double speed = std::hypot(pb.vx - pa.vx, pb.vy - pa.vy);
      double bias = sweep_coefficient(sa) * std::fabs(pa.w) + sweep_coefficient(sb) * std::fabs(pb.w);
      if (speed >= 17 || bias >= 0.6) j.fail("early reject of a fast pair", speed, bias);
    }
    return;
  }
  j.counts[std::string(kind) + (toi >= 0 ? " sweeps with an impact" : " sweeps without")]++;
  if (toi >= 0 && distance_at(toi) >= kThreshold + tol) j.fail("distance at the time of impact", distance_at(toi), kThreshold);
  // Never deeper than the threshold before the answer.
  double end = toi >= 0 ? toi : 1;
  for (int k = 0; k <= 256; ++k) {
    double t = end * k / 256;
    double dt = distance_at(t);
    if (dt < -kThreshold - tol) {
      j.fail("overlap deeper than the threshold before the time of impact", dt, t);
      break;
    }
  }
  Proxy xa(sa), xb(sb);
  b2TOIInput input;
  input.proxyA = xa.proxy;
  input.proxyB = xb.proxy;
  auto sweep_of = [](const Pose& p) {
    b2Sweep s;
    s.localCenter.SetZero();
    s.c0.Set(float(p.x), float(p.y));
    s.c.Set(float(p.x + p.vx), float(p.y + p.vy));
    s.a0 = float(p.angle);
    s.a = float(p.angle + p.w);
    s.alpha0 = 0;
    return s;
  };
  input.sweepA = sweep_of(pa);
  input.sweepB = sweep_of(pb);
  input.tMax = 1;
  b2TOIOutput out;
  b2TimeOfImpact(&out, &input);
  if (out.state != b2TOIOutput::e_touching) return;
  j.counts[std::string(kind) + " sweeps Box2D finds touching"]++;
  if (toi < 0 && !slipped) j.fail("an impact Box2D finds missed", toi, out.t);
  // Box2D's touch lies 3 linear slops inside its target radius.
  if (toi >= 0 && distance_at(toi) - distance_at(out.t) > kThreshold + 3 * b2_linearSlop + tol)
    j.fail("distance at the time of impact against Box2D's", distance_at(toi), distance_at(out.t));
}

struct Hit {
  double t = 0, nx = 0, ny = 0;
  bool inner = false;
};

// The exact hits of a ray with a placed shape in double precision: from outside only (`inner` false),
// or every crossing, entry and exit. `near` is raised when the answer sits on a boundary of the
// verdict (a grazing ray, a crossing at a vertex or at the ray's end).
std::vector<Hit> exact_hits(const World& s, double ox, double oy, double dx, double dy, double maxdist, bool inner,
                            double scale, bool* near) {
  std::vector<Hit> hits;
  double eps = 1e-9 * scale;
  auto ending = [&](double t) { if (std::fabs(t - maxdist) < eps || std::fabs(t) < eps) *near = true; };
  if (s.circle) {
    double wx = ox - s.cx, wy = oy - s.cy;
    double b = wx * dx + wy * dy, c = wx * wx + wy * wy - s.r * s.r, disc = b * b - c;
    if (disc < 0) {
      if (disc > -eps * s.r) *near = true;
      return hits;
    }
    if (disc < eps * s.r) *near = true;
    double q = std::sqrt(disc), t1 = -b - q, t2 = -b + q;
    auto add = [&](double t, bool in) {
      ending(t);
      if (t <= 0 || t > maxdist) return;
      double nx = ox + t * dx - s.cx, ny = oy + t * dy - s.cy, k = (in ? -1 : 1) / std::hypot(nx, ny);
      hits.push_back({t, nx * k, ny * k, in});
    };
    if (t1 > 0) add(t1, false);
    if (inner) add(t2, true);
    return hits;
  }
  size_t n = s.x.size();
  std::vector<Hit> crossings;
  bool inside = true;
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    double ex = s.x[j] - s.x[i], ey = s.y[j] - s.y[i], len = std::hypot(ex, ey), nx = ey / len, ny = -ex / len;
    if (nx * (ox - s.x[i]) + ny * (oy - s.y[i]) > 0) inside = false;
    double den = dx * ey - dy * ex;
    if (den == 0) continue;
    double wx = s.x[i] - ox, wy = s.y[i] - oy;
    double t = (ey * wx - ex * wy) / den, along = (dy * wx - dx * wy) / den;
    if (std::fabs(along) < 1e-9 || std::fabs(along - 1) < 1e-9) *near = true;
    if (along < 0 || along > 1) continue;
    ending(t);
    if (t <= 0 || t > maxdist) continue;
    bool leaving = nx * dx + ny * dy > 0;
    crossings.push_back({t, leaving ? -nx : nx, leaving ? -ny : ny, leaving});
  }
  std::sort(crossings.begin(), crossings.end(), [](const Hit& p, const Hit& q) { return p.t < q.t; });
  if (!inner) {
    if (!inside && !crossings.empty() && !crossings.front().inner) hits.push_back(crossings.front());
    return hits;
  }
  if (!crossings.empty()) hits.push_back(crossings.front());
  if (crossings.size() > 1) hits.push_back(crossings.back());
  return hits;
}

void compare_hit(Judge& j, const char* what, const Hit& got, const Hit& want, double tol) {
  if (std::fabs(got.t - want.t) > tol) j.fail(what, got.t, want.t);
  if (std::fabs(got.nx - want.nx) + std::fabs(got.ny - want.ny) > 1e-12 * 1e3) j.fail("normal of the hit", got.nx, want.nx);
  if (got.inner != want.inner) j.fail("inner flag of the hit", got.inner, want.inner);
}

void check_ray(Judge& j, const std::vector<std::string>& f) {
  OracleShape s = parse_shape(f[1]);
  Pose p = pose_of(numbers(f[2]));
  std::vector<double> ray = numbers(f[3]);
  double ox = ray[0], oy = ray[1], len = std::hypot(ray[2], ray[3]), dx = ray[2] / len, dy = ray[3] / len, maxdist = ray[4];
  World w = place(s, p);
  double scale = s.size() + std::hypot(ox - p.x, oy - p.y) + std::fabs(p.x) + std::fabs(p.y);
  double tol = 1e-12 * scale;
  bool near = false;
  std::vector<Hit> outside = exact_hits(w, ox, oy, dx, dy, maxdist, false, scale, &near);
  std::vector<Hit> all = exact_hits(w, ox, oy, dx, dy, maxdist, true, scale, &near);
  std::vector<double> single = f[4].find('-') != std::string::npos && numbers(f[4]).empty() ? std::vector<double>() : numbers(f[4]);
  std::vector<double> listed = numbers(f[5]);
  const char* kind = s.circle ? "ray circle" : "ray polygon";
  j.counts[std::string(kind) + (single.empty() ? " misses" : " hits")]++;
  if (near) {
    j.counts[std::string(kind) + " on a boundary of the verdict"]++;
    return;
  }
  if (single.empty() != outside.empty()) {
    j.fail("hit from outside against the exact one", !single.empty(), !outside.empty());
  } else if (!single.empty()) {
    compare_hit(j, "distance of the hit from outside", {single[0], single[1], single[2], single[3] != 0}, outside[0], tol);
  }
  if (size_t(listed[0]) != all.size()) {
    j.fail("hits with those from inside, count", listed[0], double(all.size()));
  } else {
    for (size_t k = 0; k < all.size(); ++k) {
      Hit got{listed[1 + 4 * k], listed[2 + 4 * k], listed[3 + 4 * k], listed[4 + 4 * k] != 0};
      compare_hit(j, "distance of a hit with those from inside", got, all[k], tol);
    }
  }
  // Box2D reports the hit from outside along the segment to a finite end.
  double reach = std::fmin(maxdist, 1e3);
  Proxy x(s);
  b2RayCastInput input;
  input.p1.Set(float(ox), float(oy));
  input.p2.Set(float(ox + dx * reach), float(oy + dy * reach));
  input.maxFraction = 1;
  b2RayCastOutput out;
  bool boxHit = x.shape().RayCast(&out, input, transform(p), 0);
  if (boxHit != !single.empty()) {
    // Within Box2D's single precision of a boundary: leave it.
    if (!single.empty() && std::fabs(single[0] - reach) < 1e-5 * scale) return;
    j.fail("hit from outside against Box2D", !single.empty(), boxHit);
  } else if (boxHit) {
    if (std::fabs(single[0] - out.fraction * reach) > 1e-5 * scale + 1e-6 * reach) j.fail("distance against Box2D", single[0], out.fraction * reach);
    if (std::fabs(single[1] - out.normal.x) + std::fabs(single[2] - out.normal.y) > 1e-4) j.fail("normal against Box2D", single[1], out.normal.x);
  }
}

}  // namespace

// check_geometry PROGRAM [ARGUMENTS]: runs the program and judges the lines it prints.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: check_geometry PROGRAM [ARGUMENTS]\n");
    return 2;
  }
  std::string command;
  for (int i = 1; i < argc; ++i) command += std::string(i > 1 ? " '" : "'") + argv[i] + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return 2;
  Judge j;
  char buffer[8192];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    j.line = buffer;
    std::vector<std::string> f = split_fields(j.line);
    std::string kind = f.empty() ? "" : numbers(f[0]).empty() ? f[0].substr(0, f[0].find(' ')) : "";
    if (kind == "distance" && f.size() == 6) {
      check_distance(j, f);
    } else if ((kind == "static" || kind == "dynamic") && f.size() == 6) {
      check_sweep(j, f, kind == "dynamic");
    } else if (kind == "ray" && f.size() == 6) {
      check_ray(j, f);
    } else {
      j.fail("unexpected line", 0, 0);
    }
  }
  int status = pclose(pipe);
  for (const auto& [name, count] : j.counts) std::printf("%s: %ld\n", name.c_str(), count);
  if (status != 0) std::printf("the program ended with status %d\n", status);
  for (const auto& [what, count] : j.failed) std::printf("failed, %s: %ld\n", what.c_str(), count);
  if (j.failures) std::printf("%ld failures\n", j.failures);
  return j.failures == 0 && status == 0 && !j.counts.empty() ? 0 : 1;
}
