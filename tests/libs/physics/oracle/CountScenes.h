// The scenes the interaction events are counted on, over an engine adapter of OracleScenes.h that can
// also count: `countContacts()` starts counting the begin and end of every touching pair of shapes
// (`begins()`, `ends()`), `removeAll()` takes every body out (ending what still touches), and
// `impulseOn(int body)` is the y component of the impulse the body took from its contacts over the
// steps since counting began, in the adapter's mass unit times px/s. Steps of 1/60 s at 10/10 under
// 400 px/s^2, friction 0.5, no bounce: a rain of 500 circles of radius 6 from a staggered grid into an
// open box 400 px wide (180 steps, after which they rest), and a pour of 200 boxes of 10 px from a
// grid onto a ramp tilted 30 degrees that runs down onto a floor (200 steps). Each prints "<scene>
// <statistic> <value>" lines: the begins and ends counted up to the last step, the touching pairs
// left then, the ends once every body is removed, and for the rain the impulse the box (floor and
// walls) took over the weight of the circles times the run, near 1 as the circles start and end at
// rest.
#pragma once

#include "OracleScenes.h"

namespace oracle {

constexpr int kRainSteps = 180;
constexpr int kPourSteps = 200;

inline void countLine(const char* scene, const char* statistic, double value) {
  std::printf("%s %s %.17g\n", scene, statistic, value);
}

template <class Engine> void finish(Engine& e, const char* scene) {
  countLine(scene, "begin", e.begins());
  countLine(scene, "end", e.ends());
  countLine(scene, "touching", e.begins() - e.ends());
  e.removeAll();
  countLine(scene, "end_after_removal", e.ends());
}

template <class Engine> void rain() {
  Engine e(kGravity);
  int container[] = {e.box(false, 0, 400, 210, 10, 0, kFriction, 0), e.box(false, -210, 200, 10, 210, 0, kFriction, 0),
                     e.box(false, 210, 200, 10, 210, 0, kFriction, 0)};
  double mass = 0;
  for (int i = 0; i < 500; i++) {
    int b = e.circle(true, -180 + (i % 25) * 15 + ((i / 25) % 2) * 5, -200 + (i / 25) * 15, 6, kFriction, 0);
    mass += e.mass(b);
  }
  e.countContacts();
  for (int i = 0; i < kRainSteps; i++) e.step(1.0 / 60, 10, 10);
  double impulse = 0;
  for (int b : container) impulse += e.impulseOn(b);
  countLine("rain500", "box_impulse_over_weight", impulse / (mass * kGravity * kRainSteps / 60));
  finish(e, "rain500");
}

template <class Engine> void pour() {
  Engine e(kGravity);
  double a = 30 * M_PI / 180;
  e.box(false, 0, 0, 300, 10, a, kFriction, 0);
  e.box(false, 400, 200, 600, 10, 0, kFriction, 0);
  for (int i = 0; i < 200; i++) e.box(true, -250 + (i % 10) * 12, -480 + (i / 10) * 12, 5, 5, 0, kFriction, 0);
  e.countContacts();
  for (int i = 0; i < kPourSteps; i++) e.step(1.0 / 60, 10, 10);
  finish(e, "ramp200");
}

template <class Engine> void runCounts() {
  rain<Engine>();
  pour<Engine>();
}

}  // namespace oracle
