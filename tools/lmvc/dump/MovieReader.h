#pragma once

// lmvc's own bounded reader of movie bytes (the dumper's; it shares nothing with the engine's):
// every read checks the bytes left before its end and throws a ComposeError naming the offset.
// Bit fields are read most significant bit first and end with `align`.

#include <cstdint>
#include <span>
#include <string>

#include "tools/lmvc/format/Records.h"

namespace lmvc {

class MovieReader {
 public:
  MovieReader(std::span<const std::uint8_t> data, std::size_t position, std::size_t end);

  [[nodiscard]] std::size_t position() const { return position_; }
  [[nodiscard]] std::size_t end() const { return end_; }
  [[nodiscard]] std::size_t remaining() const { return end_ - position_; }
  [[nodiscard]] bool atEnd() const { return position_ >= end_; }

  std::uint8_t u8();
  std::uint16_t u16();
  std::int16_t s16();
  std::uint32_t u32();
  std::uint32_t encodedU32();
  std::string string();
  std::span<const std::uint8_t> bytes(std::size_t count);
  std::span<const std::uint8_t> rest() { return bytes(remaining()); }
  // A reader over the next `count` bytes; this one moves past them.
  MovieReader take(std::size_t count);

  std::uint32_t bits(int count);
  std::int32_t signedBits(int count);
  // Drops the bits left of the current byte.
  void align() { bitCount_ = 0; }

  Rect rect();
  Matrix matrix();
  ColorTransform colorTransform(bool withAlpha);

 private:
  void need(std::size_t count, const char* what) const;

  std::span<const std::uint8_t> data_;
  std::size_t position_;
  std::size_t end_;
  std::uint8_t bitByte_ = 0;
  int bitCount_ = 0;  // bits of bitByte_ not yet read
};

}  // namespace lmvc
