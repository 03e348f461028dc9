// Box2D's mass data of the shapes check_shapes.py sends, one a line on standard input:
// "c r x y" for a circle, "p x0 y0 x1 y1 ..." for a convex polygon of 3 to 8 vertices. Prints
// "mass cx cy I" per line, I about the shape's centroid (Box2D's is about the origin), at density 1.
#include <box2d/box2d.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    char kind = 0;
    in >> kind;
    b2MassData mass;
    if (kind == 'c') {
      float r, x, y;
      in >> r >> x >> y;
      b2CircleShape circle;
      circle.m_radius = r;
      circle.m_p.Set(x, y);
      circle.ComputeMass(&mass, 1.0f);
    } else {
      std::vector<b2Vec2> points;
      float x, y;
      while (in >> x >> y) points.emplace_back(x, y);
      b2PolygonShape polygon;
      polygon.Set(points.data(), static_cast<int32>(points.size()));
      polygon.ComputeMass(&mass, 1.0f);
    }
    double about_centroid = double(mass.I) - double(mass.mass) * double(b2Dot(mass.center, mass.center));
    std::printf("%.9g %.9g %.9g %.9g\n", mass.mass, mass.center.x, mass.center.y, about_centroid);
  }
  return 0;
}
