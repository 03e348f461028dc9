// The step benchmark's scenes in Box2D 2.4.1 and Chipmunk 7.0.3, through the adapters of the step's
// oracle tests, as pyramid_bench.ls builds them with the library: a stack of 10 boxes, a base-20
// pyramid (210 boxes), a rain of 1,000 boxes into a walled pit, a base-40 pyramid (820 boxes), each
// at 1/60 s with 10 velocity and 10 position iterations; a hero ball running into 43 blocks in a pit
// at 0.04 s with 12/12; 70 bodies drifting without gravity at 0.04 s with 2/2. Sleeping off, 600
// steps each. Prints "<engine> <scene> <steps/s> <checksum>", the checksum being the sum of the
// dynamic bodies' final x and y.
#include "tests/libs/physics/oracle/Box2DEngine.h"
#include "tests/libs/physics/oracle/ChipmunkEngine.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSteps = 600;

// The boxes of a pile (oracle::stack or oracle::pyramid) on the ground.
template <class Engine> std::vector<int> pile(Engine& e, oracle::Layout layout, int size) {
  oracle::ground(e, oracle::kFriction, 0);
  std::vector<int> ret;
  for (const oracle::Pose& p : layout(size, e.skin(false))) {
    ret.push_back(e.box(true, p.x, p.y, oracle::kBox, oracle::kBox, 0, oracle::kFriction, 0));
  }
  return ret;
}

// A pit 800 px wide between walls 1,000 px high; 25 columns of 40 boxes of 10 px a side, 24 px apart,
// each row shifted by 6 px from the one below, dropping from 300 px above the floor.
template <class Engine> std::vector<int> rain(Engine& e) {
  oracle::ground(e, oracle::kFriction, 0);
  e.box(false, -410, -500, 10, 500, 0, oracle::kFriction, 0);
  e.box(false, 410, -500, 10, 500, 0, oracle::kFriction, 0);
  std::vector<int> ret;
  for (int row = 0; row < 40; row++) {
    for (int column = 0; column < 25; column++) {
      ret.push_back(e.box(true, -288 + 24 * column + 6 * (row % 2), -300 - 24 * row, 5, 5, 0, oracle::kFriction, 0));
    }
  }
  return ret;
}

// A pit 420 px wide between walls 300 px high; 43 blocks of 30 x 20 px in rows of 9, 8, ... 3 and a
// last one on top, 2 px apart sideways; a hero ball of radius 12 running in from the left at 300 px/s.
template <class Engine> std::vector<int> pit(Engine& e) {
  oracle::ground(e, oracle::kFriction, 0);
  e.box(false, -220, -150, 10, 150, 0, oracle::kFriction, 0);
  e.box(false, 220, -150, 10, 150, 0, oracle::kFriction, 0);
  std::vector<int> ret;
  for (int row = 0; row < 8; row++) {
    int n = row < 7 ? 9 - row : 1;
    for (int i = 0; i < n; i++) ret.push_back(e.box(true, 60 + (i - (n - 1) / 2.0) * 32, -10 - 20 * row, 15, 10, 0, oracle::kFriction, 0));
  }
  int hero = e.circle(true, -180, -12, 12, oracle::kFriction, 0);
  e.setVelocity(hero, 300, 0);
  ret.push_back(hero);
  return ret;
}

// A walled room of 600 x 400 px without gravity; 7 rows of 10 bodies 50 px apart, balls of radius 8
// and boxes of 16 px in turn, elasticity 0.5, friction 0.3, each moving at up to 100 px/s along both
// axes by its index.
template <class Engine> std::vector<int> drift(Engine& e) {
  e.box(false, 0, -210, 310, 10, 0, 0.3, 0.5);
  e.box(false, 0, 210, 310, 10, 0, 0.3, 0.5);
  e.box(false, -310, 0, 10, 220, 0, 0.3, 0.5);
  e.box(false, 310, 0, 10, 220, 0, 0.3, 0.5);
  std::vector<int> ret;
  for (int i = 0; i < 70; i++) {
    double x = -225 + 50 * (i % 10);
    double y = -150 + 50 * (i / 10);
    int b = i % 2 == 0 ? e.circle(true, x, y, 8, 0.3, 0.5) : e.box(true, x, y, 8, 8, 0, 0.3, 0.5);
    e.setVelocity(b, (37 * i) % 201 - 100, (53 * i) % 201 - 100);
    ret.push_back(b);
  }
  return ret;
}

template <class Engine>
void time(const char* engine, const char* scene, std::vector<int> (*build)(Engine&), double gravity, double dt,
          int iterations) {
  Engine e(gravity);
  std::vector<int> bodies = build(e);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; i++) e.step(dt, iterations, iterations);
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  double checksum = 0;
  for (int b : bodies) checksum += e.pose(b).x + e.pose(b).y;
  std::printf("%s %s %.1f %.6f\n", engine, scene, kSteps / took.count(), checksum);
}

template <class Engine> void run(const char* engine) {
  const double g = oracle::kGravity;
  time<Engine>(engine, "stack10", [](Engine& e) { return pile(e, oracle::stack, 10); }, g, 1.0 / 60, 10);
  time<Engine>(engine, "pyramid20", [](Engine& e) { return pile(e, oracle::pyramid, 20); }, g, 1.0 / 60, 10);
  time<Engine>(engine, "rain", [](Engine& e) { return rain(e); }, g, 1.0 / 60, 10);
  time<Engine>(engine, "pyramid40", [](Engine& e) { return pile(e, oracle::pyramid, 40); }, g, 1.0 / 60, 10);
  time<Engine>(engine, "pit", [](Engine& e) { return pit(e); }, g, 0.04, 12);
  time<Engine>(engine, "drift", [](Engine& e) { return drift(e); }, 0, 0.04, 2);
}

}  // namespace

int main() {
  run<oracle::Box2DEngine>("box2d");
  run<oracle::ChipmunkEngine>("chipmunk");
  return 0;
}
