#pragma once

// Text forms of records in dumps: "[xmin,xmax,ymin,ymax]", "matrix(sx,sy,r0,r1,tx,ty)",
// "cxform(*r,g,b,a +r,g,b,a)", "#RRGGBBAA", hex runs.

#include <cstdint>
#include <span>
#include <string>

#include "tools/lmvc/format/Records.h"

namespace lmvc {

[[nodiscard]] std::string rectText(const Rect& rect);
[[nodiscard]] std::string matrixText(const Matrix& matrix);
[[nodiscard]] std::string colorTransformText(const ColorTransform& transform);
[[nodiscard]] std::string colorText(std::uint32_t argb);
// Up to `limit` bytes in hex, then "...(N bytes)" when longer.
[[nodiscard]] std::string hexText(std::span<const std::uint8_t> bytes, std::size_t limit = 64);

}  // namespace lmvc
