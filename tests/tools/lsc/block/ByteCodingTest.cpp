/*
 * Checks the byte-level coding beneath the block format: what ByteWriter writes must come back
 * through ByteReader with the same value and leave nothing over. A u30 out of range throws on both
 * sides, std::out_of_range from the writer and BlockFormatError with an offset from the reader.
 * The conversion of numbers to text is tested here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "tools/lsc/block/BlockFormatError.h"
#include "tools/lsc/block/ByteReader.h"
#include "tools/lsc/block/ByteWriter.h"
#include "tools/lsc/block/NumberText.h"

namespace lsc::block {
namespace {

std::vector<std::uint8_t> encodeU32(std::uint32_t value) {
  ByteWriter writer;
  writer.u32(value);
  return writer.take();
}

TEST(ByteCodingTest, VariableLengthIntegers) {
  EXPECT_EQ(encodeU32(0), (std::vector<std::uint8_t>{0x00}));
  EXPECT_EQ(encodeU32(127), (std::vector<std::uint8_t>{0x7F}));
  EXPECT_EQ(encodeU32(128), (std::vector<std::uint8_t>{0x80, 0x01}));
  // Five groups of seven bits make 35, so the last byte carries just the top four bits, 0x0F.
  EXPECT_EQ(encodeU32(0xFFFFFFFF), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));

  const std::vector<std::uint8_t> bytes = {0x80, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
  ByteReader reader(bytes);
  EXPECT_EQ(reader.u30(), 128u);
  EXPECT_EQ(reader.u32(), 0xFFFFFFFFu);
  EXPECT_EQ(reader.remaining(), 0u);
}

TEST(ByteCodingTest, U30RefusesBits30And31) {
  ByteWriter writer;
  EXPECT_THROW(writer.u30(1u << 30), std::out_of_range);
  // This is the first value read back below, so the refused call above must not have left bytes in
  // the writer.
  writer.u30((1u << 30) - 1);
  ByteReader fits(writer.bytes());
  EXPECT_EQ(fits.u30(), (1u << 30) - 1);

  const std::vector<std::uint8_t> bit30 = {0x80, 0x80, 0x80, 0x80, 0x04};
  ByteReader reader(bit30);
  try {
    (void)reader.u30();
    FAIL() << "bit 30 accepted";
  } catch (const BlockFormatError& error) {
    EXPECT_EQ(error.error().reason, BlockErrorReason::U30OutOfRange);
    EXPECT_EQ(error.error().offset, 0u);
  }
}

TEST(ByteCodingTest, S24AndD64) {
  ByteWriter writer;
  writer.s24(-4);
  writer.s24(kS24Max);
  writer.d64(-0.0);
  EXPECT_THROW(writer.s24(kS24Max + 1), std::out_of_range);
  ByteReader reader(writer.bytes());
  EXPECT_EQ(reader.s24(), -4);
  EXPECT_EQ(reader.s24(), kS24Max);
  const double negativeZero = reader.d64();
  EXPECT_EQ(negativeZero, 0.0);
  // -0.0 == 0.0 is true, so the sign needs a check of its own.
  EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(ByteCodingTest, NumberTextFollowsTheLanguagesConversion) {
  EXPECT_EQ(numberText(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(numberText(-0.0), "0");
  EXPECT_EQ(numberText(-std::numeric_limits<double>::infinity()), "-Infinity");
  EXPECT_EQ(numberText(3.5), "3.5");
  EXPECT_EQ(numberText(100), "100");
  EXPECT_EQ(numberText(0.1), "0.1");
  // Exponents are used below 1e-6 and from 1e21 up. Between them the digits are written out,
  // padded with zeros where the shortest form has fewer.
  EXPECT_EQ(numberText(0.000001), "0.000001");
  EXPECT_EQ(numberText(1e-7), "1e-7");
  EXPECT_EQ(numberText(1e21), "1e+21");
  EXPECT_EQ(numberText(123456789012345680000.0), "123456789012345680000");
  EXPECT_EQ(numberText(1.5e300), "1.5e+300");
}

}  // namespace
}  // namespace lsc::block
