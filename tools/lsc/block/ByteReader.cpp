#include "tools/lsc/block/ByteReader.h"

#include <bit>

#include "tools/lsc/block/BlockFormatError.h"
#include "tools/lsc/block/ByteWriter.h"
#include "vm/format/VarInt.h"

namespace lsc::block {

void ByteReader::fail(BlockErrorReason reason, std::size_t offset, std::string detail) const {
  throw BlockFormatError(BlockError{reason, offset, std::move(detail)});
}

void ByteReader::require(std::size_t count, std::string_view what) const {
  if (count > remaining()) {
    fail(BlockErrorReason::UnexpectedEnd, position_,
         std::string(what) + " needs " + std::to_string(count) + " bytes, " + std::to_string(remaining()) + " left");
  }
}

std::uint8_t ByteReader::u8() {
  require(1, "byte");
  return bytes_[position_++];
}

std::uint16_t ByteReader::u16() {
  require(2, "u16");
  const auto value = static_cast<std::uint16_t>(bytes_[position_] | bytes_[position_ + 1] << 8);
  position_ += 2;
  return value;
}

std::uint32_t ByteReader::u32() {
  const std::size_t start = position_;
  // The fifth byte must be the last.
  const vexcore::VarIntRead read = vexcore::readVarInt(bytes_.data() + start, bytes_.data() + bytes_.size());
  switch (read.status) {
    case vexcore::VarIntStatus::kTruncated:
      fail(BlockErrorReason::UnexpectedEnd, start, "variable-length integer cut off by the end of the block");
    case vexcore::VarIntStatus::kUnterminated:
      fail(BlockErrorReason::U30TooLong, start, "the fifth byte has its continuation bit set");
    case vexcore::VarIntStatus::kOk:
      break;
  }
  position_ += read.length;
  return read.u32();
}

std::uint32_t ByteReader::u30() {
  const std::size_t start = position_;
  const std::uint32_t value = u32();
  if (value >= kU30Limit) fail(BlockErrorReason::U30OutOfRange, start, "value " + std::to_string(value));
  return value;
}

std::int32_t ByteReader::s24() {
  require(3, "s24");
  const std::uint32_t bits = bytes_[position_] | bytes_[position_ + 1] << 8 | bytes_[position_ + 2] << 16;
  position_ += 3;
  // Sign-extend from bit 23.
  return static_cast<std::int32_t>(bits << 8) >> 8;
}

double ByteReader::d64() {
  require(8, "d64");
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes_[position_ + i];
  position_ += 8;
  return std::bit_cast<double>(bits);
}

std::span<const std::uint8_t> ByteReader::bytes(std::size_t count) {
  require(count, "field");
  const auto span = bytes_.subspan(position_, count);
  position_ += count;
  return span;
}

}  // namespace lsc::block
