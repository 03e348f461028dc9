// The twin of callbacks_bench.ls in Box2D: the same pyramid of 210 boxes (base 20) and rain of 500
// circles into an open box at 40 px a metre, gravity 600 px/s², 1/60 s with 10 velocity and 10
// position iterations, friction 1 and density 1, sleep off; 300 timed steps without a listener, then
// 300 with a contact listener counting BeginContact and EndContact calls, and the touching contacts
// after each step as the ongoing count. Prints per scene its name, the steps a second without and
// with the listener, and the BEGIN, ONGOING and END counts.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr float kPixelsPerMetre = 40.0f;

void addBody(b2World& world, b2BodyType type, float x, float y, const b2Shape& shape) {
  b2BodyDef definition;
  definition.type = type;
  definition.allowSleep = false;
  definition.position.Set(x / kPixelsPerMetre, y / kPixelsPerMetre);
  b2Body* body = world.CreateBody(&definition);
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = 1.0f;
  fixture.friction = 1.0f;
  body->CreateFixture(&fixture);
}

void addBox(b2World& world, b2BodyType type, float x, float y, float width, float height) {
  b2PolygonShape shape;
  shape.SetAsBox(width / 2 / kPixelsPerMetre, height / 2 / kPixelsPerMetre);
  addBody(world, type, x, y, shape);
}

void pyramid(b2World& world) {
  addBox(world, b2_staticBody, 0, 400, 2000, 20);
  for (int row = 0; row < 20; row++) {
    int count = 20 - row;
    for (int k = 0; k < count; k++) addBox(world, b2_dynamicBody, (k - (count - 1) / 2.0f) * 42, 370 - 40.0f * row, 40, 40);
  }
}

void rain(b2World& world) {
  addBox(world, b2_staticBody, 0, 400, 420, 20);
  addBox(world, b2_staticBody, -210, 200, 20, 420);
  addBox(world, b2_staticBody, 210, 200, 20, 420);
  b2CircleShape circle;
  circle.m_radius = 6 / kPixelsPerMetre;
  for (int i = 0; i < 500; i++) {
    addBody(world, b2_dynamicBody, -180 + (i % 25) * 15 + ((i / 25) % 2) * 5, -400 + (i / 25) * 15, circle);
  }
}

struct Counter : b2ContactListener {
  long begins = 0;
  long ends = 0;
  void BeginContact(b2Contact*) override { begins++; }
  void EndContact(b2Contact*) override { ends++; }
};

long timed(const std::function<void(b2World&)>& build, Counter* counter, long* ongoing) {
  b2World world(b2Vec2(0.0f, 600.0f / kPixelsPerMetre));
  build(world);
  if (counter != nullptr) world.SetContactListener(counter);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 300; i++) {
    world.Step(1.0f / 60, 10, 10);
    if (counter == nullptr) continue;
    for (b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext()) {
      if (c->IsTouching()) (*ongoing)++;
    }
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return std::lround(300 * 1000 / std::max(ms, 1.0));
}

void run(const char* name, const std::function<void(b2World&)>& build) {
  long ongoing = 0;
  long bare = timed(build, nullptr, nullptr);
  Counter counter;
  long heard = timed(build, &counter, &ongoing);
  std::printf("%s %ld %ld %ld %ld %ld\n", name, bare, heard, counter.begins, ongoing, counter.ends);
}

}  // namespace

int main() {
  run("pyramid20", pyramid);
  run("rain500", rain);
  return 0;
}
