// The twin of queries_bench.ls over Box2D: the same 5,000 seeded shapes (the same generator and
// order of draws), in metres at 40 px a metre, as proxies of a b2DynamicTree for the box queries
// (b2DynamicTree::Query, whose proxies hold the shapes' boxes widened by 0.1 m) and as static
// fixtures of a b2World for the ray casts (b2World::RayCast keeping the nearest hit); then the same
// rain of 1,000 boxes stepped 60 times at 1/60 s with 10 velocity and 10 position iterations.
// A box query does per candidate what the script's query does: it reads the candidate's shape and
// that shape's own box (Box2D's proxies hold widened boxes), and lists the shapes whose boxes meet the
// query's box in an output emptied after each query. Prints "NAME MS COUNT" per kernel, as the script
// program does.
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/physics/SeededUniform.h"

namespace {

constexpr double kPixelsPerMetre = 40;
constexpr int kFrames = 3;
constexpr int kQueries = 10000;

float metres(double px) {
  return float(px / kPixelsPerMetre);
}

double elapsedMs(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// What a proxy of the box queries' tree stands for: a shape and its own box.
struct Candidate {
  b2AABB box;
  b2Fixture* fixture;
};

struct Collector {
  const b2DynamicTree* tree = nullptr;
  b2AABB query;
  std::vector<b2Fixture*> output;
  bool QueryCallback(int32 proxy) {
    const Candidate* c = static_cast<const Candidate*>(tree->GetUserData(proxy));
    if (b2TestOverlap(c->box, query)) output.push_back(c->fixture);
    return true;
  }
};

struct Nearest : b2RayCastCallback {
  bool hit = false;
  float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float fraction) override {
    hit = true;
    return fraction;
  }
};

}  // namespace

int main() {
  SeededUniform random;
  b2DynamicTree tree;
  b2World world(b2Vec2(0, 0));
  std::vector<std::unique_ptr<Candidate>> candidates;
  for (int i = 0; i < 5000; ++i) {
    double x = 2000 * random.uniform();
    double y = 2000 * random.uniform();
    b2BodyDef def;
    def.position.Set(metres(x), metres(y));
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    b2PolygonShape box;
    b2Shape* shape;
    if (random.uniform() < 0.5) {
      circle.m_radius = metres(2 + 10 * random.uniform());
      shape = &circle;
    } else {
      double w = 4 + 20 * random.uniform();
      double h = 4 + 20 * random.uniform();
      box.SetAsBox(metres(w / 2), metres(h / 2));
      shape = &box;
    }
    b2Fixture* fixture = body->CreateFixture(shape, 0);
    b2AABB bounds;
    shape->ComputeAABB(&bounds, body->GetTransform(), 0);
    // A polygon's box includes Box2D's skin around it; the shape's own box is without it.
    if (shape == &box) {
      bounds.lowerBound += b2Vec2(box.m_radius, box.m_radius);
      bounds.upperBound -= b2Vec2(box.m_radius, box.m_radius);
    }
    candidates.push_back(std::make_unique<Candidate>(Candidate{bounds, fixture}));
    tree.CreateProxy(bounds, candidates.back().get());
  }

  random.seed = 7;
  Collector collector;
  collector.tree = &tree;
  int found = 0;
  auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < kFrames; ++f) {
    for (int q = 0; q < kQueries; ++q) {
      double x = 1960 * random.uniform();
      double y = 1960 * random.uniform();
      collector.query.lowerBound.Set(metres(x), metres(y));
      collector.query.upperBound.Set(metres(x + 40), metres(y + 40));
      tree.Query(&collector, collector.query);
      found += int(collector.output.size());
      collector.output.clear();
    }
  }
  std::printf("box2d_boxes %.0f %d\n", elapsedMs(start), found);

  random.seed = 11;
  int hits = 0;
  start = std::chrono::steady_clock::now();
  for (int f = 0; f < kFrames; ++f) {
    for (int q = 0; q < kQueries; ++q) {
      double ox = 2000 * random.uniform();
      double oy = 2000 * random.uniform();
      double a = 2 * M_PI * random.uniform();
      Nearest nearest;
      world.RayCast(&nearest, b2Vec2(metres(ox), metres(oy)), b2Vec2(metres(ox + 200 * std::cos(a)), metres(oy + 200 * std::sin(a))));
      if (nearest.hit) ++hits;
    }
  }
  std::printf("box2d_rays %.0f %d\n", elapsedMs(start), hits);

  b2World rain(b2Vec2(0, metres(600)));
  b2BodyDef floorDef;
  b2Body* floor = rain.CreateBody(&floorDef);
  b2PolygonShape floorBox;
  floorBox.SetAsBox(metres(550), metres(10), b2Vec2(metres(500), metres(410)), 0);
  floor->CreateFixture(&floorBox, 0);
  for (int i = 0; i < 1000; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(metres(5 + (i % 100) * 10 + (i / 100 % 2) * 3), metres(290 + (i / 100) * 10));
    b2Body* body = rain.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(metres(3), metres(3));
    body->CreateFixture(&box, 1);
  }
  start = std::chrono::steady_clock::now();
  for (int s = 0; s < 60; ++s) rain.Step(1.0f / 60, 10, 10);
  int asleep = 0;
  for (b2Body* b = rain.GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_dynamicBody && !b->IsAwake()) ++asleep;
  }
  std::printf("box2d_rain %.0f %d\n", elapsedMs(start), asleep);
  return 0;
}
