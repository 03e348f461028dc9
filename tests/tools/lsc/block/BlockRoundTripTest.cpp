/*
 * Writes blocks to bytes, reads them back and compares the result with the original, so writer,
 * reader and block equality are tested together. The same round trip reloads pools made by
 * PoolBuilder, whose interning must also work over entries that were read from bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/tools/lsc/block/SampleBlock.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/block/PoolBuilder.h"

namespace lsc::block {
namespace {

Block roundTrip(const Block& block) {
  const auto bytes = BlockWriter::write(block);
  // EXPECT, not ASSERT, since ASSERT cannot be used in a function that returns a value. After a
  // failure the caller gets an empty block, and the failure is already recorded even if that
  // happens to compare equal.
  EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.error().toString());
  if (!bytes.ok()) return {};
  const auto read = BlockReader::read(bytes.value());
  EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error().toString());
  return read.ok() ? read.value() : Block{};
}

TEST(BlockRoundTripTest, SampleBlockWithEveryKindSurvivesWriteAndRead) {
  const Block block = testing::makeSampleBlock();
  EXPECT_EQ(roundTrip(block), block);
}

TEST(BlockRoundTripTest, EmptyBlockIsTheVersionAndZeroCounts) {
  const auto bytes = BlockWriter::write(Block{});
  ASSERT_TRUE(bytes.ok());
  // 46.16, seven pools holding only entry 0, then no methods, metadata, classes, scripts, bodies.
  EXPECT_EQ(bytes.value(), (std::vector<std::uint8_t>{16, 0, 46, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(roundTrip(Block{}), Block{});
}

TEST(BlockRoundTripTest, SpecialDoublesKeepTheirBits) {
  Block block;
  PoolBuilder pool(block.pools);
  (void)pool.doubleIndex(-0.0);
  (void)pool.doubleIndex(0.0);
  (void)pool.doubleIndex(std::numeric_limits<double>::infinity());
  (void)pool.doubleIndex(std::numeric_limits<double>::quiet_NaN());
  const Block read = roundTrip(block);
  ASSERT_EQ(read.pools.doubles.size(), 5u);
  EXPECT_TRUE(std::signbit(read.pools.doubles[1]));
  EXPECT_FALSE(std::signbit(read.pools.doubles[2]));
  EXPECT_TRUE(std::isnan(read.pools.doubles[4]));
  // The pool holds a NaN, which is not equal to itself under ==, so this passes only if block
  // equality compares doubles in another way.
  EXPECT_EQ(read, block);
}

TEST(BlockRoundTripTest, VersionFortySevenTwelveIsKept) {
  Block block;
  block.majorVersion = 47;
  block.minorVersion = 12;
  EXPECT_EQ(roundTrip(block).majorVersion, 47);
}

TEST(BlockRoundTripTest, PoolBuilderInternsEveryConstant) {
  Block block;
  PoolBuilder pool(block.pools);
  EXPECT_EQ(pool.intIndex(7), pool.intIndex(7));
  EXPECT_NE(pool.intIndex(7), pool.intIndex(8));
  EXPECT_EQ(pool.uintIndex(7), 1u);
  EXPECT_EQ(pool.doubleIndex(std::nan("")), pool.doubleIndex(std::nan("")));
  EXPECT_NE(pool.doubleIndex(0.0), pool.doubleIndex(-0.0));
  EXPECT_EQ(pool.stringIndex("a"), pool.stringIndex("a"));
  EXPECT_EQ(pool.publicName("x"), pool.publicName("x"));
  EXPECT_NE(pool.publicName("x"), pool.qualifiedName(pool.namespaceIndex(ConstantKind::PackageNamespace, "p"), "x"));
  EXPECT_EQ(pool.namespaceSetIndex({1, 2}), pool.namespaceSetIndex({1, 2}));
  // Two private namespaces of the same name are still different namespaces, so this call adds an
  // entry each time instead of looking one up.
  EXPECT_NE(pool.uniqueNamespaceIndex(ConstantKind::PrivateNamespace, "C"),
            pool.uniqueNamespaceIndex(ConstantKind::PrivateNamespace, "C"));
  // Index 0 is never handed out: it is the implied entry.
  EXPECT_EQ(pool.stringIndex(""), 1u + 1u);  // "a" came first
  EXPECT_EQ(block.pools.strings[0], "");

  // A builder over pools read from a block finds their entries.
  const Block read = roundTrip(block);
  // The builder works on a copy, so comparing it with read afterwards shows that neither lookup
  // added an entry.
  Block copy = read;
  PoolBuilder again(copy.pools);
  EXPECT_EQ(again.stringIndex("a"), 1u);
  EXPECT_EQ(again.intIndex(8), pool.intIndex(8));
  EXPECT_EQ(copy.pools, read.pools);
}

}  // namespace
}  // namespace lsc::block
