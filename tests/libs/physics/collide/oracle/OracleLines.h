// The shapes and fields of the lines the collision oracle programs print (SeededShapes.ls): a shape
// is "c R X Y" for a circle centred at (X, Y) of its body or "p X0 Y0 X1 Y1 ..." for a convex
// polygon, counter-clockwise; the fields of a line are separated by '|'.
#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

struct OracleShape {
  bool circle = false;
  double radius = 0, x = 0, y = 0;
  std::vector<b2Vec2> points;      // for Box2D, in single precision
  std::vector<double> px, py;      // the same vertices in double precision
  // A circle's radius, a polygon's farthest vertex from its body's origin.
  double size() const {
    if (circle) return radius;
    double r = 0;
    for (size_t i = 0; i < px.size(); ++i) r = std::fmax(r, std::hypot(px[i], py[i]));
    return r;
  }
};

inline OracleShape parse_shape(const std::string& text) {
  std::istringstream in(text);
  char kind = 0;
  in >> kind;
  OracleShape s;
  s.circle = kind == 'c';
  if (s.circle) {
    in >> s.radius >> s.x >> s.y;
  } else {
    double x, y;
    while (in >> x >> y) {
      s.points.emplace_back(float(x), float(y));
      s.px.push_back(x);
      s.py.push_back(y);
    }
  }
  return s;
}

inline std::vector<std::string> split_fields(const std::string& line) {
  std::vector<std::string> parts;
  std::istringstream in(line);
  std::string part;
  while (std::getline(in, part, '|')) parts.push_back(part);
  return parts;
}
