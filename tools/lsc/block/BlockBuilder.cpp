/*
 * Appends encoded fields to one growing byte vector and returns the builder from each write, so
 * calls chain in the order of the bytes. Variable-length integers and doubles are encoded by a
 * temporary ByteWriter and then copied over.
 */
#include "tools/lsc/block/BlockBuilder.h"

#include "tools/lsc/block/ByteWriter.h"

namespace lsc::block {

// The minor word comes first in the bytes: version(46, 16) appends 10 00 2E 00.
BlockBuilder& BlockBuilder::version(std::uint16_t major, std::uint16_t minor) { return u16(minor).u16(major); }

BlockBuilder& BlockBuilder::u8(std::uint8_t value) {
  bytes_.push_back(value);
  return *this;
}

BlockBuilder& BlockBuilder::u16(std::uint16_t value) {
  bytes_.push_back(static_cast<std::uint8_t>(value));
  bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
  return *this;
}

BlockBuilder& BlockBuilder::u30(std::uint32_t value) {
  ByteWriter writer;
  writer.u32(value);
  return bytes(writer.bytes());
}

// Going through unsigned keeps the two's-complement bits for the shifts: -2 gives FE FF FF.
BlockBuilder& BlockBuilder::s24(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  return u8(static_cast<std::uint8_t>(bits)).u8(static_cast<std::uint8_t>(bits >> 8)).u8(static_cast<std::uint8_t>(bits >> 16));
}

BlockBuilder& BlockBuilder::d64(double value) {
  ByteWriter writer;
  writer.d64(value);
  return bytes(writer.bytes());
}

BlockBuilder& BlockBuilder::string(std::string_view text) {
  u30(static_cast<std::uint32_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  return *this;
}

BlockBuilder& BlockBuilder::bytes(std::initializer_list<std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

BlockBuilder& BlockBuilder::bytes(const std::vector<std::uint8_t>& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

// The length is encoded only here because its own size depends on its value. The insertion shifts
// all bytes after the mark, so nested lengths must be closed innermost first; a mark taken inside
// a length that is already closed would point too early.
BlockBuilder& BlockBuilder::endLength(LengthMark mark) {
  ByteWriter length;
  length.u32(static_cast<std::uint32_t>(bytes_.size() - mark.at_));
  bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(mark.at_), length.bytes().begin(), length.bytes().end());
  return *this;
}

}  // namespace lsc::block
