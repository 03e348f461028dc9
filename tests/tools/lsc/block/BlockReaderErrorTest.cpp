/*
 * Feeds damaged blocks to BlockReader and checks that they are refused or, where a changed byte
 * still leaves a readable block, that it can be disassembled. Hand-made blocks grow from shared
 * prefixes, each builder function extending the one before, and a case appends its own bytes. The
 * table of cases pins both reason and offset, while the later tests cut or alter whole blocks.
 * Offsets are counted from the start of the block, so lengthening a prefix shifts the expected
 * offset of the cases built on it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/lsc/block/SampleBlock.h"
#include "tools/lsc/block/BlockBuilder.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/block/Disassembler.h"

namespace lsc::block {
namespace {

// The start of a block: version 46.16 and the int, uint and double pools empty (4 + 3 bytes).
BlockBuilder header() {
  BlockBuilder b;
  b.version(46, 16).u30(0).u30(0).u30(0);
  return b;
}

// header and the strings "" "a" (3 bytes from offset 7); the namespace pool starts at 10.
BlockBuilder withStrings() {
  BlockBuilder b = header();
  // The count is one more than the number of strings stored, since entry 0 is implied: 2 means
  // that "a" alone follows, at index 1.
  b.u30(2).string("a");
  return b;
}

// withStrings, one namespace (10: count, kind, name), no sets (13) and one qualified name
// (14: count, kind, namespace, name); the method section starts at 18.
BlockBuilder withNames() {
  BlockBuilder b = withStrings();
  b.u30(2).u8(22).u30(1);                // 10: package namespace "a"
  b.u30(0);                              // 13: no sets
  b.u30(2).u8(7).u30(1).u30(1);          // 14: a::a
  return b;
}

struct Case {
  const char* name;
  std::vector<std::uint8_t> bytes;
  BlockErrorReason reason;
  std::size_t offset;
};

std::vector<Case> cases() {
  std::vector<Case> list;
  const auto add = [&](const char* name, const BlockBuilder& b, BlockErrorReason reason, std::size_t offset) {
    list.push_back({name, b.build(), reason, offset});
  };
  add("three bytes", BlockBuilder().bytes({16, 0, 46}), BlockErrorReason::UnexpectedEnd, 2);
  add("version 46.15", BlockBuilder().version(46, 15).u30(0), BlockErrorReason::UnsupportedVersion, 0);
  add("compiled-block stub word", BlockBuilder().u16(0).u16(0), BlockErrorReason::UnsupportedVersion, 0);
  add("truncated u30 count", BlockBuilder().version(46, 16).u8(0x80), BlockErrorReason::UnexpectedEnd, 4);
  add("u30 over 5 bytes", BlockBuilder().version(46, 16).bytes({0x81, 0x80, 0x80, 0x80, 0x80, 0x00}),
      BlockErrorReason::U30TooLong, 4);
  // The fifth byte carries bits 28 and up, so 0x04 sets bit 30, one past what a u30 may hold. The
  // case above fails differently: its fifth byte still has the continuation bit 0x80 set.
  add("u30 with bit 30", BlockBuilder().version(46, 16).bytes({0x80, 0x80, 0x80, 0x80, 0x04}),
      BlockErrorReason::U30OutOfRange, 4);
  add("int count beyond the bytes", BlockBuilder().version(46, 16).u30(9).u30(0), BlockErrorReason::CountTooLarge, 4);
  add("truncated double", BlockBuilder().version(46, 16).u30(0).u30(0).u30(2).bytes({0, 0, 0, 0}),
      BlockErrorReason::UnexpectedEnd, 7);
  add("string past end", BlockBuilder(header()).u30(2).u30(5).bytes({'a', 'b'}), BlockErrorReason::StringPastEnd, 8);
  // Both bytes are present, yet the string is refused: the sections after it still need bytes, so
  // a string cannot end on the block's last byte. The error points at the length, at 8.
  add("string ending on the last byte", BlockBuilder(header()).u30(2).u30(2).bytes({'a', 'b'}),
      BlockErrorReason::StringPastEnd, 8);
  {
    BlockBuilder b = withStrings();
    b.u30(2).u8(7).u30(1).u30(0).u30(0);  // 10: count, 11: kind 7 is a name, not a namespace
    add("namespace kind 7", b, BlockErrorReason::UnknownNamespaceKind, 11);
  }
  {
    BlockBuilder b = withStrings();
    b.u30(2).u8(22).u30(2).u30(0).u30(0);
    add("namespace name index past the string pool", b, BlockErrorReason::IndexOutOfRange, 12);
  }
  {
    BlockBuilder b = withStrings();
    b.u30(2).u8(22).u30(1).u30(2).u30(1).u30(0).u30(0);
    add("namespace set member 0", b, BlockErrorReason::IndexOutOfRange, 15);
  }
  {
    BlockBuilder b = withStrings();
    b.u30(0).u30(0).u30(2).u8(2).u30(0);  // 10: no namespaces, 11: no sets, 12: count, 13: kind
    add("multiname kind 2", b, BlockErrorReason::UnknownMultinameKind, 13);
  }
  {
    BlockBuilder b = withStrings();
    b.u30(0).u30(0).u30(2).u8(9).u30(1).u30(0).u30(0);
    add("multiname with namespace set 0", b, BlockErrorReason::IndexOutOfRange, 15);
  }
  {
    BlockBuilder typeName = withStrings();
    typeName.u30(2).u8(22).u30(1).u30(0);
    // Entry 1 takes 15 to 17. Entry 2 has its kind at 18, its base at 19 and its parameter count
    // at 20, where 2 is refused.
    typeName.u30(3).u8(7).u30(1).u30(1).u8(29).u30(1).u30(2).u30(1).u30(1).u30(0);
    add("type name with two parameters", typeName, BlockErrorReason::BadTypeName, 20);
  }
  {
    BlockBuilder b = withStrings();
    b.u30(2).u8(22).u30(1).u30(0);
    b.u30(3).u8(29).u30(2).u30(1).u30(1);  // 14: count, 15: typename base 2, param itself
    b.u8(7).u30(1).u30(1);                  // 20: a::a
    b.u30(0).u30(0).u30(0).u30(0).u30(0);
    add("type name applied to itself", b, BlockErrorReason::BadTypeName, 15);
  }
  {
    BlockBuilder b = withNames();
    // Flag 0x08, at 23, announces optional values, so their count follows at 24. A count of 0
    // contradicts the flag.
    b.u30(1).u30(1).u30(0).u30(0).u30(0).u8(0x08).u30(0).u30(0).u30(0).u30(0).u30(0);
    add("optional count 0", b, BlockErrorReason::BadOptionCount, 24);
  }
  {
    BlockBuilder b = withNames();
    b.u30(1).u30(0).u30(2).u30(0).u8(0);  // 18: method returning multiname 2 of 2
    b.u30(0).u30(0).u30(0).u30(0);
    add("return type past the multiname pool", b, BlockErrorReason::IndexOutOfRange, 20);
  }
  {
    BlockBuilder b = withNames();
    b.u30(1).u30(0).u30(0).u30(0).u8(0);  // 18: one method
    b.u30(0);                             // 23: no metadata
    b.u30(1).u30(1).u30(0).u8(0).u30(0).u30(0);  // 24: class a::a, iinit 0
    b.u30(1).u30(1).u8(5).u30(0).u30(0);  // 30: one trait of kind 5
    b.u30(0).u30(0).u30(0).u30(0);
    add("function trait", b, BlockErrorReason::UnknownTraitKind, 32);
  }
  {
    BlockBuilder b = withNames();
    b.u30(1).u30(0).u30(0).u30(0).u8(0).u30(0);
    b.u30(1).u30(1).u30(0).u8(0).u30(0).u30(0);
    b.u30(1).u30(1).u8(9).u30(0).u30(0);  // trait kind 9
    b.u30(0).u30(0).u30(0).u30(0);
    add("unknown trait kind", b, BlockErrorReason::UnknownTraitKind, 32);
  }
  {
    BlockBuilder b = withNames();
    b.u30(1).u30(0).u30(0).u30(0).u8(0).u30(0);
    b.u30(1).u30(1).u30(0).u8(0).u30(0).u30(0);
    b.u30(1).u30(1).u8(1).u30(0).u30(3);  // method trait naming method 3 of 1
    b.u30(0).u30(0).u30(0).u30(0);
    add("method index past the methods", b, BlockErrorReason::IndexOutOfRange, 34);
  }
  {
    BlockBuilder b = withNames();
    b.u30(1).u30(0).u30(0).u30(0).u8(0).u30(0);
    b.u30(1).u30(1).u30(0).u8(0).u30(0).u30(0);
    // Index 0 is in range, but an instance's traits are read before the class entry of the same
    // index, so a class cannot be a trait of its own instance.
    b.u30(1).u30(1).u8(4).u30(0).u30(0);  // class trait in the instance's own traits
    b.u30(0).u30(0).u30(0).u30(0);
    add("class trait before the class entry", b, BlockErrorReason::ClassBeforeDefinition, 34);
  }
  {
    BlockBuilder b = withNames();
    b.u30(1).u30(0).u30(0).u30(0).u8(0).u30(0);
    b.u30(1).u30(0).u30(0).u8(0).u30(0).u30(0);  // class named by multiname 0
    add("class without a name", b, BlockErrorReason::IndexOutOfRange, 25);
  }
  {
    BlockBuilder b = withNames();
    b.u30(1).u30(0).u30(0).u30(0).u8(0).u30(0).u30(0).u30(0);  // no classes or scripts
    // Three code bytes are promised at 32 and all three are there, but the handler and trait
    // counts that must follow are not, so code cannot end the block either.
    b.u30(1).u30(0).u30(1).u30(1).u30(0).u30(1).u30(3).bytes({0x47, 0, 0});  // code past end
    add("code past end", b, BlockErrorReason::CodePastEnd, 32);
  }
  {
    BlockBuilder b = withNames();
    b.u30(1).u30(0).u30(0).u30(0).u8(0).u30(0).u30(0).u30(0);
    b.u30(2);
    // Each body takes nine bytes: the first fills 27 to 35, so the second starts at 36, naming
    // method 0 again.
    for (int i = 0; i < 2; ++i) b.u30(0).u30(1).u30(1).u30(0).u30(1).u30(1).u8(0x47).u30(0).u30(0);
    add("two bodies for one method", b, BlockErrorReason::DuplicateBody, 36);
  }
  return list;
}

TEST(BlockReaderErrorTest, MalformedBlocksAreRefusedWithReasonAndOffset) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const auto result = BlockReader::read(c.bytes);
    // Has to come before error() is read. An ASSERT leaves the whole test, so one accepted block
    // keeps the cases after it from running.
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().reason, c.reason) << result.error().toString();
    EXPECT_EQ(result.error().offset, c.offset) << result.error().toString();
  }
}

TEST(BlockReaderErrorTest, EveryTruncationOfAValidBlockIsRefused) {
  BlockBuilder b = withNames();
  b.u30(1).u30(0).u30(0).u30(0).u8(0).u30(0).u30(0).u30(0);
  b.u30(1).u30(0).u30(1).u30(1).u30(0).u30(1).u30(1).u8(0x47).u30(0).u30(0);
  const std::vector<std::uint8_t> whole = b.build();
  ASSERT_TRUE(BlockReader::read(whole).ok());
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // A new vector for each length, so a read past the cut leaves the buffer instead of finding
    // the rest of the block. The whole block is 36 bytes and ends with the body's trait count, so
    // even the longest cut lacks a required field.
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(BlockReader::read(cut).ok()) << "accepted " << size << " bytes";
  }
}

TEST(BlockReaderErrorTest, EveryOneByteChangeIsReadOrRefusedAndWhatReadsPrints) {
  const auto written = BlockWriter::write(testing::makeSampleBlock());
  ASSERT_TRUE(written.ok());
  for (std::size_t at = 0; at < written.value().size(); ++at) {
    // 0x7F is the largest one-byte number, while 0xFF sets the continuation bit and so draws the
    // following byte into a variable-length number.
    for (const std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
      std::vector<std::uint8_t> bytes = written.value();
      bytes[at] = value;
      const auto read = BlockReader::read(bytes);
      // Refusal is a valid outcome here. What the reader accepts must be consistent enough for
      // disassemble to print it.
      if (!read.ok()) continue;
      std::ostringstream dump;
      disassemble(read.value(), dump);
      EXPECT_FALSE(dump.str().empty());
    }
  }
}

TEST(BlockReaderErrorTest, MissingFileIsUnreadable) {
  const auto result = BlockReader::readFile("/nonexistent/dependency.abc");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().reason, BlockErrorReason::Unreadable);
}

}  // namespace
}  // namespace lsc::block
