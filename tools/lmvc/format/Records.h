#pragma once

// The compound records of the movie format as plain values: coordinates in twips, scales and
// rotations in 16.16 fixed point, colours as 0xAARRGGBB.

#include <cstdint>

namespace lmvc {

struct Rect {
  std::int32_t xMin = 0;
  std::int32_t xMax = 0;
  std::int32_t yMin = 0;
  std::int32_t yMax = 0;
  bool operator==(const Rect&) const = default;
};

struct Matrix {
  std::int32_t scaleX = 0x10000;
  std::int32_t scaleY = 0x10000;
  std::int32_t rotateSkew0 = 0;
  std::int32_t rotateSkew1 = 0;
  std::int32_t translateX = 0;
  std::int32_t translateY = 0;
  bool operator==(const Matrix&) const = default;
};

// Multiply terms are 8.8 (256 = 1.0); the has-flags decide which pairs the record carries.
struct ColorTransform {
  bool hasMultiply = false;
  bool hasAdd = false;
  std::int32_t multiply[4] = {256, 256, 256, 256};  // red, green, blue, alpha
  std::int32_t add[4] = {0, 0, 0, 0};
  bool operator==(const ColorTransform&) const = default;
};

}  // namespace lmvc
