/*
 * Formats decoded records as compact text, printing the stored integers without converting them to
 * fractions or pixels. Each function is independent and keeps no state.
 */
#include "tools/lmvc/dump/RecordText.h"

#include <cstdio>

namespace lmvc {

std::string rectText(const Rect& r) {
  return "[" + std::to_string(r.xMin) + "," + std::to_string(r.xMax) + "," + std::to_string(r.yMin) + "," +
         std::to_string(r.yMax) + "]";
}

std::string matrixText(const Matrix& m) {
  return "matrix(" + std::to_string(m.scaleX) + "," + std::to_string(m.scaleY) + "," + std::to_string(m.rotateSkew0) +
         "," + std::to_string(m.rotateSkew1) + "," + std::to_string(m.translateX) + "," +
         std::to_string(m.translateY) + ")";
}

// Absent groups are left out, so a transform with neither prints "cxform()". The fourth term is
// printed even when the record was read without alpha, and then shows what the structure already
// held.
std::string colorTransformText(const ColorTransform& t) {
  std::string text = "cxform(";
  if (t.hasMultiply) {
    text += "*" + std::to_string(t.multiply[0]) + "," + std::to_string(t.multiply[1]) + "," +
            std::to_string(t.multiply[2]) + "," + std::to_string(t.multiply[3]);
  }
  if (t.hasAdd) {
    text += std::string(t.hasMultiply ? " " : "") + "+" + std::to_string(t.add[0]) + "," + std::to_string(t.add[1]) +
            "," + std::to_string(t.add[2]) + "," + std::to_string(t.add[3]);
  }
  return text + ")";
}

std::string colorText(std::uint32_t argb) {
  char text[16];
  // The alpha moves from the top byte to the end: 0x80FF0000 prints as "#FF000080".
  std::snprintf(text, sizeof text, "#%06X%02X", argb & 0xFFFFFF, argb >> 24);
  return text;
}

std::string hexText(std::span<const std::uint8_t> bytes, std::size_t limit) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    text += pair;
  }
  // The count is the full size, not the part left out: 70 bytes at a limit of 64 end in "...(70
  // bytes)".
  if (bytes.size() > limit) text += "...(" + std::to_string(bytes.size()) + " bytes)";
  return text;
}

}  // namespace lmvc
