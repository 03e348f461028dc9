#include "tools/lsc/block/ByteWriter.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace lsc::block {

void ByteWriter::u16(std::uint16_t value) {
  bytes_.push_back(static_cast<std::uint8_t>(value));
  bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::u30(std::uint32_t value) {
  if (value >= kU30Limit) throw std::out_of_range("u30 value " + std::to_string(value) + " is 2^30 or more");
  u32(value);
}

void ByteWriter::u32(std::uint32_t value) {
  // Seven bits per byte, low group first, bit 7 set on every byte but the last.
  while (value >= 0x80) {
    bytes_.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(value));
}

void ByteWriter::s24(std::int32_t value) {
  const std::size_t at = bytes_.size();
  bytes_.resize(at + 3);
  patchS24(at, value);
}

void ByteWriter::patchS24(std::size_t at, std::int32_t value) {
  if (value < kS24Min || value > kS24Max) {
    throw std::out_of_range("s24 value " + std::to_string(value) + " does not fit 24 bits");
  }
  if (at + 3 > bytes_.size()) throw std::out_of_range("s24 patch past the end of the buffer");
  const auto bits = static_cast<std::uint32_t>(value);
  bytes_[at] = static_cast<std::uint8_t>(bits);
  bytes_[at + 1] = static_cast<std::uint8_t>(bits >> 8);
  bytes_[at + 2] = static_cast<std::uint8_t>(bits >> 16);
}

void ByteWriter::d64(double value) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) {
    bytes_.push_back(static_cast<std::uint8_t>(bits));
    bits >>= 8;
  }
}

void ByteWriter::string(std::string_view text) {
  u30(static_cast<std::uint32_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

std::size_t ByteWriter::variableLengthSize(std::uint32_t value) {
  std::size_t size = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++size;
  }
  return size;
}

}  // namespace lsc::block
