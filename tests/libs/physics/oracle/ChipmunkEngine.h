// OracleScenes.h's engine adapter over Chipmunk 7.0.3, in metres (1 m = 40 px) with the collision
// slop at 0.005 m, sleeping off (its default). Chipmunk multiplies the two shapes' friction and
// elasticity, so each shape carries the square root of the library's mixed value. It takes one
// iteration count: the velocity iterations.
#pragma once

#include "OracleScenes.h"

#include <chipmunk/chipmunk.h>

namespace oracle {

class ChipmunkEngine {
 public:
  explicit ChipmunkEngine(double gravityY) : space_(cpSpaceNew()) {
    cpSpaceSetGravity(space_, cpv(0, gravityY / kPixelsPerMetre));
    cpSpaceSetCollisionSlop(space_, 0.005);
  }

  ChipmunkEngine(const ChipmunkEngine&) = delete;
  ChipmunkEngine& operator=(const ChipmunkEngine&) = delete;

  ~ChipmunkEngine() {
    for (cpShape* s : shapes_) {
      cpSpaceRemoveShape(space_, s);
      cpShapeFree(s);
    }
    for (cpBody* b : bodies_) {
      if (cpBodyGetType(b) == CP_BODY_TYPE_DYNAMIC) cpSpaceRemoveBody(space_, b);
      cpBodyFree(b);
    }
    cpSpaceFree(space_);
  }

  int box(bool dynamic, double x, double y, double hw, double hh, double angle, double friction, double elasticity) {
    double w = 2 * hw / kPixelsPerMetre;
    double h = 2 * hh / kPixelsPerMetre;
    double m = w * h;
    cpBody* body = make(dynamic, m, cpMomentForBox(m, w, h), x, y, angle);
    return add(cpBoxShapeNew(body, w, h, 0), friction, elasticity);
  }

  int circle(bool dynamic, double x, double y, double r, double friction, double elasticity) {
    double radius = r / kPixelsPerMetre;
    double m = M_PI * radius * radius;
    cpBody* body = make(dynamic, m, cpMomentForCircle(m, 0, radius, cpvzero), x, y, 0);
    return add(cpCircleShapeNew(body, radius, cpvzero), friction, elasticity);
  }

  void setVelocity(int b, double vx, double vy) {
    cpBodySetVelocity(bodies_[b], cpv(vx / kPixelsPerMetre, vy / kPixelsPerMetre));
  }

  void step(double dt, int velocityIterations, int) {
    cpSpaceSetIterations(space_, velocityIterations);
    cpSpaceStep(space_, dt);
  }

  Pose pose(int b) const {
    cpVect p = cpBodyGetPosition(bodies_[b]);
    cpVect v = cpBodyGetVelocity(bodies_[b]);
    return {p.x * kPixelsPerMetre, p.y * kPixelsPerMetre, cpBodyGetAngle(bodies_[b]), v.x * kPixelsPerMetre,
            v.y * kPixelsPerMetre, cpBodyGetAngularVelocity(bodies_[b])};
  }

  // Counting for CountScenes.h: the default collision handler's begin and separate hear every
  // touching pair of shapes; removing a shape separates what it touches. Impulses are not summed.
  void countContacts() {
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space_);
    handler->beginFunc = [](cpArbiter*, cpSpace*, cpDataPointer data) -> cpBool {
      static_cast<ChipmunkEngine*>(data)->begins_++;
      return cpTrue;
    };
    handler->separateFunc = [](cpArbiter*, cpSpace*, cpDataPointer data) { static_cast<ChipmunkEngine*>(data)->ends_++; };
    handler->userData = this;
  }
  long begins() const { return begins_; }
  long ends() const { return ends_; }
  double impulseOn(int) const { return 0; }

  void removeAll() {
    for (cpShape* s : shapes_) {
      cpSpaceRemoveShape(space_, s);
      cpShapeFree(s);
    }
    shapes_.clear();
  }

  double mass(int b) const { return cpBodyGetMass(bodies_[b]); }
  double inertia(int b) const { return cpBodyGetMoment(bodies_[b]) * kPixelsPerMetre * kPixelsPerMetre; }
  double skin(bool) const { return 0; }

 private:
  cpBody* make(bool dynamic, double m, double moment, double x, double y, double angle) {
    cpBody* body = dynamic ? cpSpaceAddBody(space_, cpBodyNew(m, moment)) : cpBodyNewStatic();
    cpBodySetPosition(body, cpv(x / kPixelsPerMetre, y / kPixelsPerMetre));
    cpBodySetAngle(body, angle);
    bodies_.push_back(body);
    return body;
  }

  int add(cpShape* shape, double friction, double elasticity) {
    cpShapeSetFriction(shape, std::sqrt(friction));
    cpShapeSetElasticity(shape, std::sqrt(elasticity));
    cpSpaceAddShape(space_, shape);
    shapes_.push_back(shape);
    return static_cast<int>(bodies_.size()) - 1;
  }

  cpSpace* space_;
  std::vector<cpBody*> bodies_;
  std::vector<cpShape*> shapes_;
  long begins_ = 0;
  long ends_ = 0;
};

}  // namespace oracle
