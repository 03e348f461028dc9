// OracleScenes.h's engine adapter over Box2D 2.4.1, in metres (1 m = 40 px), sleeping off. Every
// shape of a pair carries the same friction and restitution, so Box2D's mixing (the square root of
// the product, the larger) gives the pair the library's mixed values.
#pragma once

#include "OracleScenes.h"

#include <box2d/box2d.h>

#include <unordered_map>

namespace oracle {

class Box2DEngine {
 public:
  explicit Box2DEngine(double gravityY) : world_(b2Vec2(0, static_cast<float>(gravityY / kPixelsPerMetre))) {
    world_.SetAllowSleeping(false);
  }

  int box(bool dynamic, double x, double y, double hw, double hh, double angle, double friction, double elasticity) {
    b2PolygonShape shape;
    shape.SetAsBox(metres(hw), metres(hh));
    return add(dynamic, x, y, angle, shape, friction, elasticity);
  }

  int circle(bool dynamic, double x, double y, double r, double friction, double elasticity) {
    b2CircleShape shape;
    shape.m_radius = metres(r);
    return add(dynamic, x, y, 0, shape, friction, elasticity);
  }

  void setVelocity(int b, double vx, double vy) { bodies_[b]->SetLinearVelocity(b2Vec2(metres(vx), metres(vy))); }

  void step(double dt, int velocityIterations, int positionIterations) {
    world_.Step(static_cast<float>(dt), velocityIterations, positionIterations);
  }

  Pose pose(int b) const {
    const b2Body* body = bodies_[b];
    b2Vec2 p = body->GetPosition();
    b2Vec2 v = body->GetLinearVelocity();
    return {p.x * kPixelsPerMetre, p.y * kPixelsPerMetre, body->GetAngle(), v.x * kPixelsPerMetre,
            v.y * kPixelsPerMetre, body->GetAngularVelocity()};
  }

  // Counting for CountScenes.h: Box2D's contact listener hears every fixture pair's touch begin and
  // end, and its solved impulses after each step.
  void countContacts() { world_.SetContactListener(&counter_); }
  long begins() const { return counter_.begins; }
  long ends() const { return counter_.ends; }
  // In the adapter's mass unit times px/s.
  double impulseOn(int b) const { return counter_.impulse(bodies_[b]) * kPixelsPerMetre; }

  void removeAll() {
    for (b2Body* body : bodies_) world_.DestroyBody(body);
    bodies_.clear();
  }

  double mass(int b) const { return bodies_[b]->GetMass(); }
  double inertia(int b) const { return bodies_[b]->GetInertia() * kPixelsPerMetre * kPixelsPerMetre; }

  // Polygons carry a radius of two slops; against the ground's, a box keeps both, a circle one.
  double skin(bool circle) const { return (circle ? 1 : 2) * b2_polygonRadius * kPixelsPerMetre; }

 private:
  static float metres(double px) { return static_cast<float>(px / kPixelsPerMetre); }

  int add(bool dynamic, double x, double y, double angle, const b2Shape& shape, double friction, double elasticity) {
    b2BodyDef def;
    def.type = dynamic ? b2_dynamicBody : b2_staticBody;
    def.position.Set(metres(x), metres(y));
    def.angle = static_cast<float>(angle);
    b2Body* body = world_.CreateBody(&def);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    fixture.friction = static_cast<float>(friction);
    fixture.restitution = static_cast<float>(elasticity);
    body->CreateFixture(&fixture);
    bodies_.push_back(body);
    return static_cast<int>(bodies_.size()) - 1;
  }

  // The y impulses summed per body, from PostSolve's normal and tangent impulses of each point.
  struct Counter : b2ContactListener {
    long begins = 0;
    long ends = 0;
    std::unordered_map<const b2Body*, double> impulses;

    void BeginContact(b2Contact*) override { begins++; }
    void EndContact(b2Contact*) override { ends++; }

    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
      b2WorldManifold world;
      contact->GetWorldManifold(&world);
      b2Vec2 n = world.normal;
      double y = 0;
      for (int i = 0; i < impulse->count; i++) y += impulse->normalImpulses[i] * n.y + impulse->tangentImpulses[i] * -n.x;
      // The normal points from fixture A to B: B takes +y, A -y.
      impulses[contact->GetFixtureB()->GetBody()] += y;
      impulses[contact->GetFixtureA()->GetBody()] -= y;
    }

    double impulse(const b2Body* body) const {
      auto found = impulses.find(body);
      return found == impulses.end() ? 0 : found->second;
    }
  };

  b2World world_;
  std::vector<b2Body*> bodies_;
  Counter counter_;
};

}  // namespace oracle
