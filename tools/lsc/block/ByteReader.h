#pragma once

// Reads the encodings of the block format from a byte span. Every read checks the bytes
// left first; a failed read throws BlockFormatError naming the reason and the offset where
// the field starts, so no read can run past the end.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tools/lsc/block/BlockError.h"

namespace lsc::block {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  [[nodiscard]] std::size_t position() const { return position_; }
  [[nodiscard]] std::size_t size() const { return bytes_.size(); }
  [[nodiscard]] std::size_t remaining() const { return bytes_.size() - position_; }

  [[nodiscard]] std::uint8_t u8();
  [[nodiscard]] std::uint16_t u16();
  // A variable-length integer below 2^30.
  [[nodiscard]] std::uint32_t u30();
  // A variable-length integer taken as 32 unsigned or signed bits.
  [[nodiscard]] std::uint32_t u32();
  [[nodiscard]] std::int32_t s32() { return static_cast<std::int32_t>(u32()); }
  [[nodiscard]] std::int32_t s24();
  [[nodiscard]] double d64();
  // The next count bytes.
  [[nodiscard]] std::span<const std::uint8_t> bytes(std::size_t count);

  [[noreturn]] void fail(BlockErrorReason reason, std::size_t offset, std::string detail) const;

 private:
  void require(std::size_t count, std::string_view what) const;

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace lsc::block
