// The step benchmark's scenes in Box2D 2.4.1 and Chipmunk 7.0.3, through the adapters of the step's
// oracle tests, as pyramid_bench.ls builds them with the library: a stack of 10 boxes, a base-20
// pyramid (210 boxes), a rain of 1,000 boxes into a walled pit, a base-40 pyramid (820 boxes);
// sleeping off, 1/60 s with 10 velocity and 10 position iterations, 600 steps each. Prints "<engine> <scene> <steps/s>
// <checksum>", the checksum being the sum of the dynamic bodies' final x and y.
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

template <class Engine> void time(const char* engine, const char* scene, std::vector<int> (*build)(Engine&)) {
  Engine e(oracle::kGravity);
  std::vector<int> bodies = build(e);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; i++) e.step(1.0 / 60, 10, 10);
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  double checksum = 0;
  for (int b : bodies) checksum += e.pose(b).x + e.pose(b).y;
  std::printf("%s %s %.1f %.6f\n", engine, scene, kSteps / took.count(), checksum);
}

template <class Engine> void run(const char* engine) {
  time<Engine>(engine, "stack10", [](Engine& e) { return pile(e, oracle::stack, 10); });
  time<Engine>(engine, "pyramid20", [](Engine& e) { return pile(e, oracle::pyramid, 20); });
  time<Engine>(engine, "rain", [](Engine& e) { return rain(e); });
  time<Engine>(engine, "pyramid40", [](Engine& e) { return pile(e, oracle::pyramid, 40); });
}

}  // namespace

int main() {
  run<oracle::Box2DEngine>("box2d");
  run<oracle::ChipmunkEngine>("chipmunk");
  return 0;
}
