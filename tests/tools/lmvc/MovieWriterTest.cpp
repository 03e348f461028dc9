// The field and record writers against byte examples of the movie format, and lmvc's reader on
// what they write.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/lmvc/dump/MovieReader.h"
#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/Movie.h"
#include "tools/lmvc/format/MovieWriter.h"

namespace lmvc {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MovieWriter, EncodedU32ExamplesAndRoundTrip) {
  struct Case {
    std::uint32_t value;
    Bytes bytes;
  };
  const Case cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x80, 0x01}},                          // two groups: 0 then 1
      {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},  // the fifth byte holds the top four bits
  };
  for (const Case& c : cases) {
    MovieWriter out;
    out.encodedU32(c.value);
    EXPECT_EQ(out.bytes(), c.bytes) << c.value;
    MovieReader in(out.bytes(), 0, out.size());
    EXPECT_EQ(in.encodedU32(), c.value);
    EXPECT_TRUE(in.atEnd());
  }
  MovieWriter out;
  EXPECT_THROW(out.encodedU32(0x100000000), ComposeError);
}

TEST(MovieWriter, RectangleForms) {
  struct Case {
    Rect rect;
    Bytes bytes;
  };
  const Case cases[] = {
      // The empty rectangle: a size of 0 in five bits, nothing else.
      {{0, 0, 0, 0}, {0x00}},
      // 1x1 pixel in 15-bit fields: 01111, 0, 20, 0, 20, padded.
      {{0, 20, 0, 20}, {0x78, 0x00, 0x00, 0x02, 0x80, 0x00, 0x00, 0x0A, 0x00}},
  };
  for (const Case& c : cases) {
    MovieWriter out;
    out.rect(c.rect);
    EXPECT_EQ(out.bytes(), c.bytes);
    MovieReader in(out.bytes(), 0, out.size());
    EXPECT_EQ(in.rect(), c.rect);
    EXPECT_TRUE(in.atEnd());
  }
}

TEST(MovieWriter, TagHeaders) {
  struct Case {
    Tag tag;
    Bytes bytes;
  };
  const Case cases[] = {
      {{1, {}, false}, {0x40, 0x00}},                          // ShowFrame: code 1, length 0
      {{0, {}, false}, {0x00, 0x00}},                          // End
      {{69, {8, 0, 0, 0}, true}, {0x7F, 0x11, 4, 0, 0, 0, 8, 0, 0, 0}},  // long form on request
      {{9, {1, 2, 3}, false}, {0x43, 0x02, 1, 2, 3}},          // 9 << 6 | 3
  };
  for (const Case& c : cases) {
    Bytes out;
    writeTag(out, c.tag);
    EXPECT_EQ(out, c.bytes);
  }
  // 63 bytes no longer fit the short form's six bits.
  Bytes out;
  writeTag(out, {2, Bytes(63, 0), false});
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 6), (Bytes{0xBF, 0x00, 63, 0, 0, 0}));
  EXPECT_THROW(writeTag(out, {1024, {}, false}), ComposeError);
}

TEST(MovieWriter, RefusesValuesBeyondTheirFields) {
  MovieWriter out;
  EXPECT_THROW(out.u8(256), ComposeError);
  EXPECT_THROW(out.u16(0x10000), ComposeError);
  EXPECT_THROW(out.s16(0x8000), ComposeError);
  EXPECT_THROW(out.signedBits(16, 5), ComposeError);  // 16 needs six signed bits
  EXPECT_THROW(out.string(std::string_view("a\0b", 3)), ComposeError);
  EXPECT_THROW(out.rect({0, 0x40000000, 0, 0}), ComposeError);
  ColorTransform wide;
  wide.hasAdd = true;
  wide.add[0] = 0x4000;
  EXPECT_THROW(out.colorTransform(wide, true), ComposeError);
  ColorTransform alphaOnly;
  alphaOnly.hasMultiply = true;
  alphaOnly.multiply[3] = 128;
  EXPECT_THROW(out.colorTransform(alphaOnly, false), ComposeError);  // the first place form has no alpha
  EXPECT_NO_THROW(out.colorTransform(alphaOnly, true));
}

TEST(MovieWriter, SignedBitsReadBack) {
  // getSignedBits(5) of 0b10000 is -16, of 0b01111 is 15.
  for (const std::int32_t value : {-16, 15, 0, -1}) {
    MovieWriter out;
    out.signedBits(value, 5);
    out.flushBits();
    MovieReader in(out.bytes(), 0, out.size());
    EXPECT_EQ(in.signedBits(5), value);
  }
}

TEST(MovieWriter, RecordsRoundTrip) {
  const Matrix matrices[] = {
      {},                                           // translate only, 0 bits: one byte
      {0x20000, 0x8000, 0, 0, -400, 20},            // scale
      {0x10000, 0x10000, -0x4000, 0x4000, 1, -1},   // rotate
  };
  for (const Matrix& m : matrices) {
    MovieWriter out;
    out.matrix(m);
    MovieReader in(out.bytes(), 0, out.size());
    EXPECT_EQ(in.matrix(), m);
    EXPECT_TRUE(in.atEnd());
  }
  MovieWriter identity;
  identity.matrix({});
  EXPECT_EQ(identity.bytes(), Bytes{0x00});
  ColorTransform t;
  t.hasMultiply = true;
  t.hasAdd = true;
  t.multiply[2] = 128;
  t.add[0] = -255;
  for (const bool alpha : {false, true}) {
    MovieWriter out;
    out.colorTransform(t, alpha);
    MovieReader in(out.bytes(), 0, out.size());
    EXPECT_EQ(in.colorTransform(alpha), t);
  }
}

TEST(MovieReader, RefusesReadsPastTheEnd) {
  const Bytes bytes = {0x80, 0x80};  // an EncodedU32 whose continuation runs off the end
  MovieReader in(bytes, 0, bytes.size());
  EXPECT_THROW(static_cast<void>(in.encodedU32()), ComposeError);
  const Bytes unterminated = {'a', 'b'};  // a string without its terminating zero
  MovieReader text(unterminated, 0, unterminated.size());
  EXPECT_THROW(static_cast<void>(text.string()), ComposeError);
}

}  // namespace
}  // namespace lmvc
