#pragma once

// A growing little-endian byte buffer with the bit writer of the movie format (most significant
// bit first) and its compound records. A value that does not fit its field is refused with a
// ComposeError, never wrapped.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tools/lmvc/format/Records.h"

namespace lmvc {

class MovieWriter {
 public:
  [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  [[nodiscard]] std::vector<std::uint8_t> take() { return std::move(bytes_); }
  [[nodiscard]] std::size_t size() const { return bytes_.size(); }

  void u8(std::uint32_t value);
  void u16(std::uint32_t value);
  void s16(std::int32_t value);
  void u32(std::uint64_t value);
  void bytes(std::span<const std::uint8_t> data);
  // The text and its terminating NUL; a text holding a NUL is refused.
  void string(std::string_view text);
  // Seven bits a byte, least significant group first, bit 7 set on every byte but the last.
  void encodedU32(std::uint64_t value);
  // Overwrites four bytes at `offset` (a length patched after the data is written).
  void patchU32(std::size_t offset, std::uint32_t value);

  // Bit fields: `count` bits of `value`, most significant first; signed values must fit in
  // `count` bits as two's complement, unsigned ones as they are. flushBits pads the last byte.
  void bits(std::uint32_t value, int count);
  void signedBits(std::int32_t value, int count);
  void flushBits();

  // Records, each aligned to a byte at both ends.
  void rect(const Rect& rect);
  void matrix(const Matrix& matrix);
  void colorTransform(const ColorTransform& transform, bool withAlpha);
  void rgb(std::uint32_t argb);
  void rgba(std::uint32_t argb);

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint32_t pending_ = 0;  // bits not yet written, in the low `pendingCount_` bits
  int pendingCount_ = 0;
};

// Bits a signed field needs for `value` (two's complement, sign bit included); 0 for 0.
[[nodiscard]] int signedBitCount(std::int64_t value);
// Bits an unsigned field needs for `value`; 0 for 0.
[[nodiscard]] int unsignedBitCount(std::uint64_t value);

}  // namespace lmvc
