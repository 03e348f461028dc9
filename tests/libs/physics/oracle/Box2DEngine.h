// OracleScenes.h's engine adapter over Box2D 2.4.1, in metres (1 m = 40 px), sleeping off. Every
// shape of a pair carries the same friction and restitution, so Box2D's mixing (the square root of
// the product, the larger) gives the pair the library's mixed values.
#pragma once

#include "OracleScenes.h"

#include <box2d/box2d.h>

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

  b2World world_;
  std::vector<b2Body*> bodies_;
};

}  // namespace oracle
