/*
 * Walks the style arrays and bit-packed records of a shape and writes each item as soon as it is
 * decoded, so text written before a ComposeError stays in the stream. dumpShapeWithStyles reads
 * the styles, then the two index widths, then hands over to dumpShapeRecords, which calls
 * dumpStyles again when a record brings new styles. The reader's position is the shared state, so
 * fields must be read in exactly the order they are stored.
 */
#include "tools/lmvc/dump/ShapeDump.h"

#include "tools/lmvc/dump/RecordText.h"
#include "tools/lmvc/format/ComposeError.h"

namespace lmvc {
namespace {

// Each byte is read in its own statement because the operands of | have no fixed evaluation order.
std::uint32_t readColor(MovieReader& in, ShapeForm form) {
  const std::uint32_t red = in.u8();
  const std::uint32_t green = in.u8();
  const std::uint32_t blue = in.u8();
  const std::uint32_t alpha = form.version >= 3 ? in.u8() : 0xFF;
  return alpha << 24 | red << 16 | green << 8 | blue;
}

// With escapes, FF 2C 01 means 300 styles; without them, FF is simply 255 and the next byte
// belongs to the first style.
std::size_t styleCount(MovieReader& in, bool escapes) {
  std::size_t count = in.u8();
  if (count == 0xFF && escapes) count = in.u16();
  return count;
}

void dumpFillStyle(MovieReader& in, ShapeForm form, std::ostream& out) {
  const std::uint8_t type = in.u8();
  if (type == 0x00) {
    out << "solid " << colorText(readColor(in, form));
  } else if (type == 0x10 || type == 0x12 || type == 0x13) {
    out << (type == 0x10 ? "linear " : type == 0x12 ? "radial " : "focal ") << matrixText(in.matrix());
    // One byte packs spread, interpolation and the stop count: 0x42 is spread 1, interpolation 0
    // and 2 stops.
    const std::uint8_t header = in.u8();
    out << " spread=" << (header >> 6) << " interpolation=" << ((header >> 4) & 3) << " stops=";
    for (int i = 0; i < (header & 0x0F); ++i) {
      const int ratio = in.u8();
      out << (i ? "," : "") << ratio << ":" << colorText(readColor(in, form));
    }
    if (type == 0x13) out << " focal=" << in.s16();
  } else if (type >= 0x40 && type <= 0x43) {
    const std::uint16_t id = in.u16();
    // The type is widened to int because a uint8_t would print as a character. std::hex stays set
    // on the stream, so std::dec must follow.
    out << "bitmap type=0x" << std::hex << int{type} << std::dec << " id=" << id << " " << matrixText(in.matrix());
  } else {
    // The size of an unknown style cannot be told, so nothing after it could be decoded. The type
    // byte is already consumed, hence the offset less one.
    throw ComposeError("offset " + std::to_string(in.position() - 1) + ": unknown fill style type " +
                       std::to_string(type));
  }
}

void dumpLineStyle(MovieReader& in, ShapeForm form, std::ostream& out) {
  out << "width=" << in.u16();
  if (form.version < 4) {
    out << " " << colorText(readColor(in, form));
    return;
  }
  const std::uint16_t flags = in.u16();
  out << " flags=0x" << std::hex << flags << std::dec;
  // The miter limit is stored only for join value 2, and bit 0x08 replaces the colour with a whole
  // fill style. Flags of 0x28 therefore bring both.
  if (((flags >> 4) & 3) == 2) out << " miter=" << in.u16();
  if (flags & 0x08) {
    out << " fill ";
    dumpFillStyle(in, form, out);
  } else {
    out << " " << colorText(readColor(in, form));
  }
}

}  // namespace

void dumpStyles(MovieReader& in, ShapeForm form, std::ostream& out) {
  const std::size_t fills = styleCount(in, form.version >= 2);
  for (std::size_t i = 1; i <= fills; ++i) {
    out << "\n    fill " << i << ": ";
    dumpFillStyle(in, form, out);
  }
  const std::size_t lines = styleCount(in, form.version >= 2);
  for (std::size_t i = 1; i <= lines; ++i) {
    out << "\n    line " << i << ": ";
    dumpLineStyle(in, form, out);
  }
}

void dumpShapeRecords(MovieReader& in, ShapeForm form, int fillBits, int lineBits, std::ostream& out) {
  out << "\n    records:";
  for (;;) {
    if (in.bits(1) == 1) {
      if (in.bits(1) == 1) {
        // Edge widths are stored less two, so the four bits cover 2 to 17.
        const int size = static_cast<int>(in.bits(4)) + 2;
        std::int32_t dx = 0;
        std::int32_t dy = 0;
        // A set bit means both deltas are stored. Otherwise one more bit picks the vertical (1) or
        // horizontal (0) delta, and the other stays 0.
        if (in.bits(1) == 1) {
          dx = in.signedBits(size);
          dy = in.signedBits(size);
        } else if (in.bits(1) == 1) {
          dy = in.signedBits(size);
        } else {
          dx = in.signedBits(size);
        }
        out << " L" << dx << "," << dy;
      } else {
        const int size = static_cast<int>(in.bits(4)) + 2;
        const std::int32_t cx = in.signedBits(size);
        const std::int32_t cy = in.signedBits(size);
        const std::int32_t ax = in.signedBits(size);
        const std::int32_t ay = in.signedBits(size);
        out << " Q" << cx << "," << cy << "," << ax << "," << ay;
      }
      continue;
    }
    const std::uint32_t flags = in.bits(5);
    // A zero type bit with five zero flags ends the shape, so a style change must set at least one
    // flag.
    if (flags == 0) break;
    if (flags & 0x01) {
      const int size = static_cast<int>(in.bits(5));
      const std::int32_t x = in.signedBits(size);
      const std::int32_t y = in.signedBits(size);
      out << " M" << x << "," << y;
    }
    // The fields follow from the lowest flag to the highest. An index width of 0 reads no bits and
    // prints index 0.
    if (flags & 0x02) out << " fill0=" << in.bits(fillBits);
    if (flags & 0x04) out << " fill1=" << in.bits(fillBits);
    if (flags & 0x08) out << " line=" << in.bits(lineBits);
    if (flags & 0x10) {
      if (form.version < 2) throw ComposeError("offset " + std::to_string(in.position()) + ": new styles in a first-form shape");
      // Style arrays start on a whole byte. The new widths replace the old ones, as later indices
      // are stored with them.
      in.align();
      dumpStyles(in, form, out);
      fillBits = static_cast<int>(in.bits(4));
      lineBits = static_cast<int>(in.bits(4));
      out << "\n    records:";
    }
  }
  out << " end";
  in.align();
}

void dumpShapeWithStyles(MovieReader& in, ShapeForm form, std::ostream& out) {
  dumpStyles(in, form, out);
  const int fillBits = static_cast<int>(in.bits(4));
  const int lineBits = static_cast<int>(in.bits(4));
  dumpShapeRecords(in, form, fillBits, lineBits, out);
}

}  // namespace lmvc
