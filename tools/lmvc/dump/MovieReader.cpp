/*
 * Decodes little-endian numbers, bit fields and the records built from them out of a byte span,
 * between position_ and end_. Whole-byte reads align, so they start at the next full byte after a
 * bit field, while bits keeps the unread part of a byte in bitByte_ and bitCount_ from one call to
 * the next. The record readers are sequences of bits and signedBits calls with an align at both
 * ends.
 */
#include "tools/lmvc/dump/MovieReader.h"

#include "tools/lmvc/format/ComposeError.h"

namespace lmvc {

// An end past the data is cut to its size, so a passing need also keeps reads inside data_. The
// span is only a view: the bytes must outlive the reader and those taken from it.
MovieReader::MovieReader(std::span<const std::uint8_t> data, std::size_t position, std::size_t end)
    : data_(data), position_(position), end_(end < data.size() ? end : data.size()) {}

void MovieReader::need(std::size_t count, const char* what) const {
  // Testing the position first keeps end_ - position_ from wrapping, and comparing against the
  // difference avoids an overflowing position_ + count.
  if (position_ > end_ || count > end_ - position_) {
    throw ComposeError("offset " + std::to_string(position_) + ": " + what + " runs past the end at " +
                       std::to_string(end_));
  }
}

std::uint8_t MovieReader::u8() {
  need(1, "a byte");
  align();
  return data_[position_++];
}

std::uint16_t MovieReader::u16() {
  need(2, "a 16-bit value");
  align();
  const std::uint16_t value = static_cast<std::uint16_t>(data_[position_] | data_[position_ + 1] << 8);
  position_ += 2;
  return value;
}

std::int16_t MovieReader::s16() { return static_cast<std::int16_t>(u16()); }

std::uint32_t MovieReader::u32() {
  need(4, "a 32-bit value");
  align();
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | data_[position_ + i];
  position_ += 4;
  return value;
}

// Seven bits per byte, lowest group first, with the top bit set while more follow: AC 02 gives
// 0x2C + (2 << 7) = 300. A fifth byte ends the value whatever its top bit says.
std::uint32_t MovieReader::encodedU32() {
  std::uint32_t value = 0;
  for (int i = 0; i < 5; ++i) {
    const std::uint8_t byte = u8();
    value |= static_cast<std::uint32_t>(byte & (i == 4 ? 0xFF : 0x7F)) << (7 * i);
    if (i == 4 || (byte & 0x80) == 0) break;
  }
  return value;
}

std::string MovieReader::string() {
  align();
  std::size_t nul = position_;
  while (nul < end_ && data_[nul] != 0) ++nul;
  if (nul >= end_) throw ComposeError("offset " + std::to_string(position_) + ": a text without its NUL");
  std::string text(reinterpret_cast<const char*>(data_.data() + position_), nul - position_);
  position_ = nul + 1;
  return text;
}

std::span<const std::uint8_t> MovieReader::bytes(std::size_t count) {
  need(count, "a byte run");
  align();
  const std::span<const std::uint8_t> run = data_.subspan(position_, count);
  position_ += count;
  return run;
}

MovieReader MovieReader::take(std::size_t count) {
  need(count, "a tag body");
  align();
  // The body keeps the whole data_ and only a nearer end_, so offsets in its errors still count
  // from the start of the movie.
  MovieReader body(data_, position_, position_ + count);
  position_ += count;
  return body;
}

std::uint32_t MovieReader::bits(int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) {
    // A byte is fetched only when a bit of it is needed, so position_ already stands past a partly
    // read byte and a count of 0 consumes nothing. From B4, bits(3) gives 5 and a following
    // bits(5) gives 20.
    if (bitCount_ == 0) {
      need(1, "a bit field");
      bitByte_ = data_[position_++];
      bitCount_ = 8;
    }
    value = value << 1 | ((bitByte_ >> --bitCount_) & 1);
  }
  return value;
}

std::int32_t MovieReader::signedBits(int count) {
  if (count == 0) return 0;
  const std::uint32_t value = bits(count);
  // Sign extension: the four bits 1010 read as 10, their top bit is set, and filling the bits
  // above gives -6. At 32 bits the cast alone does it, and a shift by 32 would be undefined.
  if (count < 32 && (value >> (count - 1)) != 0) return static_cast<std::int32_t>(value | ~((1u << count) - 1));
  return static_cast<std::int32_t>(value);
}

Rect MovieReader::rect() {
  align();
  const int size = static_cast<int>(bits(5));
  Rect rect;
  rect.xMin = signedBits(size);
  rect.xMax = signedBits(size);
  rect.yMin = signedBits(size);
  rect.yMax = signedBits(size);
  align();
  return rect;
}

Matrix MovieReader::matrix() {
  align();
  Matrix m;
  if (bits(1)) {
    const int size = static_cast<int>(bits(5));
    m.scaleX = signedBits(size);
    m.scaleY = signedBits(size);
  }
  if (bits(1)) {
    const int size = static_cast<int>(bits(5));
    m.rotateSkew0 = signedBits(size);
    m.rotateSkew1 = signedBits(size);
  }
  const int size = static_cast<int>(bits(5));
  m.translateX = signedBits(size);
  m.translateY = signedBits(size);
  align();
  return m;
}

ColorTransform MovieReader::colorTransform(bool withAlpha) {
  align();
  ColorTransform t;
  // The add flag comes first in the record, yet the multiply terms precede the add terms.
  t.hasAdd = bits(1);
  t.hasMultiply = bits(1);
  const int size = static_cast<int>(bits(4));
  const int channels = withAlpha ? 4 : 3;
  if (t.hasMultiply) {
    for (int i = 0; i < channels; ++i) t.multiply[i] = signedBits(size);
  }
  if (t.hasAdd) {
    for (int i = 0; i < channels; ++i) t.add[i] = signedBits(size);
  }
  align();
  return t;
}

}  // namespace lmvc
