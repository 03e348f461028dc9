#pragma once

// Appends the encodings of the block format to a byte buffer: bytes, u16, variable-length
// integers (u30, u32, s32), s24 and d64, all little-endian.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "vm/format/VarInt.h"

namespace lsc::block {

using vexcore::kU30Limit;  // u30 values lie below this
inline constexpr std::int32_t kS24Min = -(1 << 23);
inline constexpr std::int32_t kS24Max = (1 << 23) - 1;

class ByteWriter {
 public:
  void u8(std::uint8_t value) { bytes_.push_back(value); }
  void u16(std::uint16_t value);
  // Throws std::out_of_range for values of 2^30 or more.
  void u30(std::uint32_t value);
  void u32(std::uint32_t value);
  void s32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
  // Throws std::out_of_range outside [kS24Min, kS24Max].
  void s24(std::int32_t value);
  void d64(double value);
  // A u30 byte length followed by the bytes.
  void string(std::string_view text);
  void raw(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

  // Overwrites three bytes written earlier by s24.
  void patchS24(std::size_t at, std::int32_t value);

  [[nodiscard]] std::size_t size() const { return bytes_.size(); }
  [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  [[nodiscard]] std::vector<std::uint8_t> take() { return std::move(bytes_); }

  // Bytes the variable-length encoding of value takes (1 to 5).
  [[nodiscard]] static std::size_t variableLengthSize(std::uint32_t value);

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace lsc::block
