// Another engine's resting heights of the scenes of resting_heights.ls, at 40 px a metre (so its linear
// slop of 0.005 m is our 0.2 px): a floor box 800 x 20 px whose top is at y = 390 (y grows downwards,
// gravity 600 px/s²), a 40 px box dropped from 50 px above it, and a stack of 10 such boxes resting on
// it from the start, friction 1, no restitution. For each step size and iteration count of the scenes
// it prints "dt VELOCITY POSITION", then "dropped Y" and "stack Y0 ... Y9", the box centres in pixels
// after 10 s.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr float kPixelsPerMetre = 40.0f;

b2Body* addBox(b2World& world, b2BodyType type, float x, float y, float width, float height) {
  b2BodyDef definition;
  definition.type = type;
  definition.position.Set(x / kPixelsPerMetre, y / kPixelsPerMetre);
  b2Body* body = world.CreateBody(&definition);
  b2PolygonShape shape;
  shape.SetAsBox(width / 2 / kPixelsPerMetre, height / 2 / kPixelsPerMetre);
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = 1.0f;
  fixture.friction = 1.0f;
  fixture.restitution = 0.0f;
  body->CreateFixture(&fixture);
  return body;
}

void run(float dt, int velocityIterations, int positionIterations) {
  std::printf("dt %.3f %d %d\n", dt, velocityIterations, positionIterations);
  int steps = static_cast<int>(std::lround(10.0 / dt));
  {
    b2World world(b2Vec2(0.0f, 600.0f / kPixelsPerMetre));
    addBox(world, b2_staticBody, 0, 400, 800, 20);
    b2Body* dropped = addBox(world, b2_dynamicBody, 0, 320, 40, 40);
    for (int i = 0; i < steps; i++) world.Step(dt, velocityIterations, positionIterations);
    std::printf("dropped %.4f\n", dropped->GetPosition().y * kPixelsPerMetre);
  }
  {
    b2World world(b2Vec2(0.0f, 600.0f / kPixelsPerMetre));
    addBox(world, b2_staticBody, 0, 400, 800, 20);
    b2Body* stack[10];
    for (int k = 0; k < 10; k++) stack[k] = addBox(world, b2_dynamicBody, 0, 370 - 40 * k, 40, 40);
    for (int i = 0; i < steps; i++) world.Step(dt, velocityIterations, positionIterations);
    std::printf("stack");
    for (b2Body* box : stack) std::printf(" %.4f", box->GetPosition().y * kPixelsPerMetre);
    std::printf("\n");
  }
}

}  // namespace

int main() {
  run(1.0f / 60.0f, 10, 10);
  run(0.04f, 12, 12);
  run(0.04f, 2, 2);
  return 0;
}
