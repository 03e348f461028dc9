// Box2D's mass data of the bodies check_bodies.py sends, one a line on standard input: shapes
// separated by ";", each "c DENSITY R X Y" for a circle or "p DENSITY X0 Y0 X1 Y1 ..." for a convex
// polygon of 3 to 8 vertices. Each body is dynamic, at the origin, its fixtures added in line order
// and its mass data reset; prints "mass cx cy I" per line, I about the body's origin.
#include <box2d/box2d.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main() {
  b2World world(b2Vec2(0.0f, 0.0f));
  std::string line;
  while (std::getline(std::cin, line)) {
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&definition);
    std::istringstream shapes(line);
    std::string text;
    while (std::getline(shapes, text, ';')) {
      std::istringstream in(text);
      char kind = 0;
      float density = 0;
      in >> kind >> density;
      b2FixtureDef fixture;
      fixture.density = density;
      b2CircleShape circle;
      b2PolygonShape polygon;
      if (kind == 'c') {
        float r, x, y;
        in >> r >> x >> y;
        circle.m_radius = r;
        circle.m_p.Set(x, y);
        fixture.shape = &circle;
      } else {
        std::vector<b2Vec2> points;
        float x, y;
        while (in >> x >> y) points.emplace_back(x, y);
        polygon.Set(points.data(), static_cast<int32>(points.size()));
        fixture.shape = &polygon;
      }
      body->CreateFixture(&fixture);
    }
    body->ResetMassData();
    b2Vec2 centre = body->GetLocalCenter();
    std::printf("%.9g %.9g %.9g %.9g\n", body->GetMass(), centre.x, centre.y, body->GetInertia());
    world.DestroyBody(body);
  }
  return 0;
}
