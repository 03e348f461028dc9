/*
 * Builds movie bytes in memory, refusing values that do not fit their field instead of cutting
 * them. Whole bytes go straight to bytes_, while bits collects single bits in pending_ and moves
 * them over when eight are there. The whole-byte methods do not look at pending bits, so flushBits
 * must come between a bit field and the next byte. The record methods first find the smallest
 * width that holds their values, write that width, then the values, and flush at the end.
 */
#include "tools/lmvc/format/MovieWriter.h"

#include <algorithm>
#include <bit>
#include <string>

#include "tools/lmvc/format/ComposeError.h"

namespace lmvc {
namespace {

void requireRange(std::int64_t value, std::int64_t low, std::int64_t high, const char* field) {
  if (value < low || value > high) {
    throw ComposeError(std::string(field) + " value " + std::to_string(value) + " is outside " +
                       std::to_string(low) + ".." + std::to_string(high));
  }
}

// The widest signed bit field a record's 5-bit size field can announce.
constexpr int kMaxFieldBits = 31;

// Records write rectangles with at least this many bits per field, as the player's own generated
// movies do; the empty rectangle alone takes the one-byte form with a size of 0.
constexpr int kMinRectBits = 15;

}  // namespace

int signedBitCount(std::int64_t value) {
  if (value == 0) return 0;
  // The complement folds negatives onto the range of the positives, and the extra bit is the sign:
  // 5 needs 4 bits, -8 also needs 4 and -1 needs 1. Zero needs none, which lets all-zero records
  // use a width of 0.
  const std::uint64_t magnitude = value < 0 ? static_cast<std::uint64_t>(~value) : static_cast<std::uint64_t>(value);
  return static_cast<int>(std::bit_width(magnitude)) + 1;
}

int unsignedBitCount(std::uint64_t value) { return static_cast<int>(std::bit_width(value)); }

void MovieWriter::u8(std::uint32_t value) {
  requireRange(value, 0, 0xFF, "byte");
  bytes_.push_back(static_cast<std::uint8_t>(value));
}

void MovieWriter::u16(std::uint32_t value) {
  requireRange(value, 0, 0xFFFF, "16-bit");
  bytes_.push_back(static_cast<std::uint8_t>(value));
  bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void MovieWriter::s16(std::int32_t value) {
  requireRange(value, -0x8000, 0x7FFF, "signed 16-bit");
  // After the range check the cast gives the two's complement form: -2 becomes 0xFFFE, stored as
  // FE FF.
  u16(static_cast<std::uint16_t>(value));
}

void MovieWriter::u32(std::uint64_t value) {
  // Clamping to one above the maximum keeps the cast to a signed type from turning huge values
  // negative. Larger values are therefore reported as 4294967296.
  requireRange(static_cast<std::int64_t>(std::min<std::uint64_t>(value, 0x100000000)), 0, 0xFFFFFFFF, "32-bit");
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void MovieWriter::bytes(std::span<const std::uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }

void MovieWriter::string(std::string_view text) {
  // The text is stored up to its NUL, so one inside would end it early for a reader.
  if (text.find('\0') != std::string_view::npos) throw ComposeError("a text holds a NUL character");
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  bytes_.push_back(0);
}

void MovieWriter::encodedU32(std::uint64_t value) {
  requireRange(static_cast<std::int64_t>(std::min<std::uint64_t>(value, 0x100000000)), 0, 0xFFFFFFFF, "encoded 32-bit");
  // The loop body runs at least once, so 0 still writes one byte. For 300 the groups are 0x2C and
  // 2, written as AC 02.
  do {
    const std::uint8_t group = value & 0x7F;
    value >>= 7;
    bytes_.push_back(value != 0 ? group | 0x80 : group);
  } while (value != 0);
}

void MovieWriter::patchU32(std::size_t offset, std::uint32_t value) {
  // Overwrites four bytes already written, and at throws std::out_of_range where the offset
  // reaches past them.
  for (int i = 0; i < 4; ++i) bytes_.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void MovieWriter::bits(std::uint32_t value, int count) {
  // The check is skipped at 32 bits, where every value fits and the shift would be undefined.
  if (count < 32 && (value >> count) != 0) {
    throw ComposeError("value " + std::to_string(value) + " does not fit " + std::to_string(count) + " bits");
  }
  for (int i = count - 1; i >= 0; --i) {
    pending_ = (pending_ << 1) | ((value >> i) & 1);
    if (++pendingCount_ == 8) {
      bytes_.push_back(static_cast<std::uint8_t>(pending_));
      pending_ = 0;
      pendingCount_ = 0;
    }
  }
}

void MovieWriter::signedBits(std::int32_t value, int count) {
  if (signedBitCount(value) > count) {
    throw ComposeError("value " + std::to_string(value) + " does not fit " + std::to_string(count) + " signed bits");
  }
  if (count == 0) return;
  // Without the mask the copies of the sign above the field would fail the check in bits. For -6
  // in 4 bits it leaves 1010, which MovieReader::signedBits turns back into -6.
  const std::uint32_t mask = count == 32 ? 0xFFFFFFFFu : (1u << count) - 1;
  bits(static_cast<std::uint32_t>(value) & mask, count);
}

void MovieWriter::flushBits() {
  // Fills the open byte with zero bits, which makes bits store it. On a byte boundary nothing is
  // written.
  if (pendingCount_ > 0) bits(0, 8 - pendingCount_);
}

void MovieWriter::rect(const Rect& rect) {
  // All four fields share one width. For 0, 11000, 0, 8000 it is 15, so the record takes 5 + 60
  // bits, padded to 9 bytes.
  int size = std::max({signedBitCount(rect.xMin), signedBitCount(rect.xMax), signedBitCount(rect.yMin),
                       signedBitCount(rect.yMax)});
  if (size > kMaxFieldBits) throw ComposeError("a rectangle coordinate does not fit 31 bits");
  if (size > 0) size = std::max(size, kMinRectBits);
  bits(static_cast<std::uint32_t>(size), 5);
  for (const std::int32_t value : {rect.xMin, rect.xMax, rect.yMin, rect.yMax}) signedBits(value, size);
  flushBits();
}

void MovieWriter::matrix(const Matrix& m) {
  const auto pairSize = [](std::int32_t a, std::int32_t b) {
    const int size = std::max(signedBitCount(a), signedBitCount(b));
    if (size > kMaxFieldBits) throw ComposeError("a matrix value does not fit 31 bits");
    return size;
  };
  // 0x10000 is 1.0 in 16.16 fixed point, so an unscaled matrix spends a single bit here. If only
  // one axis is scaled, both values are written.
  const bool hasScale = m.scaleX != 0x10000 || m.scaleY != 0x10000;
  bits(hasScale, 1);
  if (hasScale) {
    const int size = pairSize(m.scaleX, m.scaleY);
    bits(static_cast<std::uint32_t>(size), 5);
    signedBits(m.scaleX, size);
    signedBits(m.scaleY, size);
  }
  const bool hasRotate = m.rotateSkew0 != 0 || m.rotateSkew1 != 0;
  bits(hasRotate, 1);
  if (hasRotate) {
    const int size = pairSize(m.rotateSkew0, m.rotateSkew1);
    bits(static_cast<std::uint32_t>(size), 5);
    signedBits(m.rotateSkew0, size);
    signedBits(m.rotateSkew1, size);
  }
  // The translation has no flag of its own: its width is always written, and is 0 when both values
  // are 0.
  const int size = pairSize(m.translateX, m.translateY);
  bits(static_cast<std::uint32_t>(size), 5);
  signedBits(m.translateX, size);
  signedBits(m.translateY, size);
  flushBits();
}

void MovieWriter::colorTransform(const ColorTransform& t, bool withAlpha) {
  // Alpha terms that would change something are refused rather than dropped; 256 (1.0 in 8.8) and
  // 0 change nothing.
  if (!withAlpha && ((t.hasMultiply && t.multiply[3] != 256) || (t.hasAdd && t.add[3] != 0))) {
    throw ComposeError("this colour transform has no alpha terms");
  }
  const int channels = withAlpha ? 4 : 3;
  int size = 0;
  for (int i = 0; i < channels; ++i) {
    // One width serves both groups, so the largest term sets it for all. A multiply term of 256
    // already needs 10 bits.
    if (t.hasMultiply) size = std::max(size, signedBitCount(t.multiply[i]));
    if (t.hasAdd) size = std::max(size, signedBitCount(t.add[i]));
  }
  // The width itself has only four bits, hence the limit of 15.
  if (size > 15) throw ComposeError("a colour transform term does not fit 15 bits");
  bits(t.hasAdd, 1);
  bits(t.hasMultiply, 1);
  bits(static_cast<std::uint32_t>(size), 4);
  if (t.hasMultiply) {
    for (int i = 0; i < channels; ++i) signedBits(t.multiply[i], size);
  }
  if (t.hasAdd) {
    for (int i = 0; i < channels; ++i) signedBits(t.add[i], size);
  }
  flushBits();
}

void MovieWriter::rgb(std::uint32_t argb) {
  u8((argb >> 16) & 0xFF);
  u8((argb >> 8) & 0xFF);
  u8(argb & 0xFF);
}

void MovieWriter::rgba(std::uint32_t argb) {
  rgb(argb);
  // The alpha is the top byte of the value but the last one stored: 0x80FF0000 becomes FF 00 00
  // 80.
  u8(argb >> 24);
}

}  // namespace lmvc
