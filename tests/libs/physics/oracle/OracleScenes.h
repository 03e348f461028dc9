// The scenes the step is judged on, written once over an engine adapter so that every engine builds
// exactly the same bodies in pixels (1 m = 40 px: Box2D's linear slop of 0.005 m is the 0.2 px of
// the library's). An adapter offers:
//   Engine(double gravityY)                                   y grows downwards, px/s^2
//   int box(bool dynamic, x, y, halfWidth, halfHeight, angle, friction, elasticity)
//   int circle(bool dynamic, x, y, radius, friction, elasticity)
//   void setVelocity(int body, vx, vy)
//   void step(double dt, int velocityIterations, int positionIterations)
//   Pose pose(int body) const                                  x, y, angle, vx, vy, w in px
//   double mass(int body) const, double inertia(int body) const  any consistent units
//   double skin(bool circle) const                             the separation the engine keeps as
//                                                              shape radius against a polygon, px
// Every scene prints lines "<settings> <scene> <statistic> <value>"; compare_scenes.py reads them.
// Sleeping is off in every engine, so that a stack stands by its solver alone.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace oracle {

struct Pose {
  double x, y, angle, vx, vy, w;
};

struct Settings {
  const char* label;
  double dt;
  int velocityIterations;
  int positionIterations;
};

inline const Settings kSettings[] = {{"1/60:10/10", 1.0 / 60, 10, 10}, {"0.04:12/12", 0.04, 12, 12}, {"0.04:2/2", 0.04, 2, 2}};

constexpr double kPixelsPerMetre = 40;
constexpr double kGravity = 400;        // 10 m/s^2
constexpr double kBox = 10;             // half size of the stacked boxes, px (0.5 m boxes)
constexpr double kFriction = 0.5;
constexpr double kGroundHalfHeight = 10;  // the ground's top face is y = 0

inline void line(const Settings& s, const char* scene, const char* statistic, double value) {
  std::printf("%s %s %s %.17g\n", s.label, scene, statistic, value);
}

inline int steps(const Settings& s, double seconds) { return static_cast<int>(std::lround(seconds / s.dt)); }

template <class Engine> int ground(Engine& e, double friction, double elasticity) {
  return e.box(false, 0, kGroundHalfHeight, 4000, kGroundHalfHeight, 0, friction, elasticity);
}

// Free fall without contacts for 60 steps from rest: the velocity and the distance fallen.
template <class Engine> void fall(const Settings& s) {
  Engine e(kGravity);
  int b = e.circle(true, 0, -1e5, 10, 0, 0);
  for (int i = 0; i < 60; i++) e.step(s.dt, s.velocityIterations, s.positionIterations);
  line(s, "fall", "v", e.pose(b).vy);
  line(s, "fall", "dy", e.pose(b).y + 1e5);
}

// A circle dropped 200 px onto the ground, elasticity e on both shapes: the speed just after the first
// impact over the speed just before it.
template <class Engine> void drop(const Settings& s, double elasticity, const char* name) {
  Engine e(kGravity);
  ground(e, 0, elasticity);
  int b = e.circle(true, 0, -210, 10, 0, elasticity);
  double before = 0;
  double after = 0;
  int impact = -1;
  for (int i = 0; i < steps(s, 3); i++) {
    double v = e.pose(b).vy;
    e.step(s.dt, s.velocityIterations, s.positionIterations);
    double now = e.pose(b).vy;
    if (impact < 0 && now < v) {
      impact = i;
      before = v;
    }
    if (impact >= 0 && i - impact < 10) after = std::max(after, -now);
  }
  line(s, name, "rebound", impact < 0 ? -1 : after / before);
}

// A 20 px box on a ramp tilted by `degrees`, friction 0.5: how far it slides along the ramp in 3 s.
template <class Engine> double slide(const Settings& s, double degrees) {
  Engine e(kGravity);
  double a = degrees * M_PI / 180;
  double nx = std::sin(a);
  double ny = -std::cos(a);
  e.box(false, 0, 0, 400, 10, a, kFriction, 0);
  int b = e.box(true, nx * (10 + kBox), ny * (10 + kBox), kBox, kBox, a, kFriction, 0);
  Pose p0 = e.pose(b);
  for (int i = 0; i < steps(s, 3); i++) e.step(s.dt, s.velocityIterations, s.positionIterations);
  Pose p = e.pose(b);
  return (p.x - p0.x) * std::cos(a) + (p.y - p0.y) * std::sin(a);
}

// The smallest tilt at which the box slides more than 2 px, by bisection between 10 and 45 degrees.
template <class Engine> void ramp(const Settings& s) {
  double lo = 10;
  double hi = 45;
  for (int i = 0; i < 12; i++) {
    double mid = (lo + hi) / 2;
    if (std::fabs(slide<Engine>(s, mid)) > 2) hi = mid; else lo = mid;
  }
  line(s, "ramp", "critical_degrees", (lo + hi) / 2);
}

// A box and a circle resting on the ground after 2 s: the gap between their cores and the ground,
// less the skin the engine keeps (negative: penetration).
template <class Engine> void rest(const Settings& s) {
  Engine e(kGravity);
  ground(e, kFriction, 0);
  int b = e.box(true, -100, -kBox, kBox, kBox, 0, kFriction, 0);
  int c = e.circle(true, 100, -kBox, kBox, kFriction, 0);
  for (int i = 0; i < steps(s, 2); i++) e.step(s.dt, s.velocityIterations, s.positionIterations);
  line(s, "rest", "box_gap", -e.pose(b).y - kBox - e.skin(false));
  line(s, "rest", "circle_gap", -e.pose(c).y - kBox - e.skin(true));
}

// A pile's boxes: rows of boxes from the ground up, a row's boxes 0.5 px apart sideways and centred on
// the row below, stacked `skin` apart so that every engine starts at its resting distance.
using Layout = std::vector<Pose> (*)(int size, double skin);

inline std::vector<Pose> stack(int count, double skin) {
  std::vector<Pose> ret;
  for (int i = 0; i < count; i++) ret.push_back({0, -kBox - skin - (2 * kBox + skin) * i, 0, 0, 0, 0});
  return ret;
}

inline std::vector<Pose> pyramid(int base, double skin) {
  std::vector<Pose> ret;
  double pitch = 2 * kBox + 0.5;
  for (int row = 0; row < base; row++) {
    int n = base - row;
    for (int i = 0; i < n; i++) {
      ret.push_back({(i - (n - 1) / 2.0) * pitch, -kBox - skin - (2 * kBox + skin) * row, 0, 0, 0, 0});
    }
  }
  return ret;
}

// The pile runs 10 s: the top box's drift from where it started, and whether the pile stands (the
// top box within half a box of its start).
template <class Engine> void pile(const Settings& s, const char* name, Layout layout, int size) {
  Engine e(kGravity);
  ground(e, kFriction, 0);
  int top = -1;
  double topY = 0;
  for (const Pose& p : layout(size, e.skin(false))) {
    int b = e.box(true, p.x, p.y, kBox, kBox, 0, kFriction, 0);
    if (top < 0 || p.y < topY) {
      top = b;
      topY = p.y;
    }
  }
  Pose p0 = e.pose(top);
  for (int i = 0; i < steps(s, 10); i++) e.step(s.dt, s.velocityIterations, s.positionIterations);
  Pose p = e.pose(top);
  double drift = std::hypot(p.x - p0.x, p.y - p0.y);
  line(s, name, "top_drift", drift);
  line(s, name, "stands", drift < kBox ? 1 : 0);
}

// 100 frictionless circles of elasticity 1 in a walled 400 x 400 px box without gravity, seeded
// velocities up to 200 px/s, 5 s: the largest kinetic energy over the run and the last one, each over
// the first.
template <class Engine> void gas(const Settings& s) {
  Engine e(0);
  e.box(false, 0, -210, 220, 10, 0, 0, 1);
  e.box(false, 0, 210, 220, 10, 0, 0, 1);
  e.box(false, -210, 0, 10, 220, 0, 0, 1);
  e.box(false, 210, 0, 10, 220, 0, 0, 1);
  std::vector<int> balls;
  std::uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0;
  };
  for (int i = 0; i < 100; i++) {
    int b = e.circle(true, -162 + 36 * (i % 10), -162 + 36 * (i / 10), 5, 0, 1);
    // Drawn one after the other: the order in which a call's arguments are evaluated is unspecified.
    double vx = 400 * next() - 200;
    double vy = 400 * next() - 200;
    e.setVelocity(b, vx, vy);
    balls.push_back(b);
  }
  auto energy = [&]() {
    double k = 0;
    for (int b : balls) {
      Pose p = e.pose(b);
      k += 0.5 * e.mass(b) * (p.vx * p.vx + p.vy * p.vy) + 0.5 * e.inertia(b) * p.w * p.w;
    }
    return k;
  };
  double k0 = energy();
  double most = k0;
  for (int i = 0; i < steps(s, 5); i++) {
    e.step(s.dt, s.velocityIterations, s.positionIterations);
    most = std::max(most, energy());
  }
  line(s, "gas", "ke_max_ratio", most / k0);
  line(s, "gas", "ke_end_ratio", energy() / k0);
}

template <class Engine> void run() {
  for (const Settings& s : kSettings) {
    fall<Engine>(s);
    drop<Engine>(s, 0, "drop_e0");
    drop<Engine>(s, 0.5, "drop_e0.5");
    drop<Engine>(s, 1, "drop_e1");
    ramp<Engine>(s);
    rest<Engine>(s);
    pile<Engine>(s, "stack10", stack, 10);
    pile<Engine>(s, "stack20", stack, 20);
    pile<Engine>(s, "pyramid20", pyramid, 20);
    pile<Engine>(s, "pyramid40", pyramid, 40);
    gas<Engine>(s);
  }
}

}  // namespace oracle
