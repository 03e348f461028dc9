// The twin of step_bench.ls in Box2D: the same stack of 10 boxes and pyramid of 210 boxes (base 20)
// at 40 px a metre, gravity 600 px/s², 1/60 s with 10 velocity and 10 position iterations, friction 1
// and density 1, sleep off; 60 steps before the clock starts, then 600 timed. Prints per scene its
// name, the steps a second and the sum of the boxes' final heights in pixels.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr float kPixelsPerMetre = 40.0f;

b2Body* addBox(b2World& world, b2BodyType type, float x, float y, float width, float height) {
  b2BodyDef definition;
  definition.type = type;
  definition.allowSleep = false;
  definition.position.Set(x / kPixelsPerMetre, y / kPixelsPerMetre);
  b2Body* body = world.CreateBody(&definition);
  b2PolygonShape shape;
  shape.SetAsBox(width / 2 / kPixelsPerMetre, height / 2 / kPixelsPerMetre);
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = 1.0f;
  fixture.friction = 1.0f;
  body->CreateFixture(&fixture);
  return body;
}

void run(const char* name, const std::vector<int>& rows) {
  b2World world(b2Vec2(0.0f, 600.0f / kPixelsPerMetre));
  addBox(world, b2_staticBody, 0, 400, 2000, 20);
  std::vector<b2Body*> boxes;
  for (size_t row = 0; row < rows.size(); row++) {
    int count = rows[row];
    for (int k = 0; k < count; k++) {
      boxes.push_back(addBox(world, b2_dynamicBody, (k - (count - 1) / 2.0f) * 42, 370 - 40.0f * row, 40, 40));
    }
  }
  for (int i = 0; i < 60; i++) world.Step(1.0f / 60, 10, 10);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 600; i++) world.Step(1.0f / 60, 10, 10);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  double sum = 0;
  for (b2Body* b : boxes) sum += b->GetPosition().y * kPixelsPerMetre;
  std::printf("%s %ld %.1f\n", name, std::lround(600 * 1000 / std::max(ms, 1.0)), sum);
}

}  // namespace

int main() {
  run("stack10", std::vector<int>(10, 1));
  std::vector<int> pyramid;
  for (int n = 20; n > 0; n--) pyramid.push_back(n);
  run("pyramid20", pyramid);
  return 0;
}
