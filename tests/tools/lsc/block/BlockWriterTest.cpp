/*
 * Checks what BlockWriter refuses to write and which reason it gives, from opcodes it will not
 * emit to models that have no encoding. The blocks are kept minimal, so that the reason can be
 * traced to the one thing set up in them. The writer also reads its output back, which catches
 * what encoding alone lets through.
 */
#include <gtest/gtest.h>

#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/block/PoolBuilder.h"

namespace lsc::block {
namespace {

// A block with one method whose body holds the given code.
Block blockWithCode(std::vector<std::uint8_t> code) {
  Block block;
  block.methods.resize(1);
  MethodBody body;
  body.maxStack = 1;
  body.localCount = 1;
  body.code = std::move(code);
  block.bodies.push_back(body);
  return block;
}

TEST(BlockWriterTest, RefusesInstructionsWeNeverEmit) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> code;
  };
  // In the first three the operands are complete and 0x47, returnvoid, ends the code, which leaves
  // the opcode as the cause.
  const Case cases[] = {
      {"callmethod", {0x43, 0x01, 0x00, 0x47}},
      {"internal findpropglobal", {0x5C, 0x01, 0x47}},
      {"disabled pushfloat", {0x22, 0x01, 0x47}},
      {"unassigned 0xFF", {0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = BlockWriter::write(blockWithCode(c.code));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().reason, BlockErrorReason::ForbiddenInstruction) << result.error().toString();
  }
  // Tests of the VM may still write any bytes on purpose.
  EXPECT_TRUE(BlockWriter::write(blockWithCode({0x43, 0x01, 0x00, 0x47}), InstructionCheck::None).ok());
}

TEST(BlockWriterTest, RefusesCodeCutOffInAnInstruction) {
  const auto result = BlockWriter::write(blockWithCode({0x47, 0x10, 0x00}));  // jump without its s24
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().reason, BlockErrorReason::InvalidModel);
}

TEST(BlockWriterTest, RefusesModelsItCannotEncode) {
  Block typeName;
  typeName.pools.multinames.push_back({ConstantKind::TypeName, 0, 0, 0, 0, {}});
  EXPECT_EQ(BlockWriter::write(typeName).error().reason, BlockErrorReason::BadTypeName);

  Block defaults;
  defaults.methods.push_back({});
  // One default value for a method with no parameters.
  defaults.methods[0].optionalValues.push_back({});
  EXPECT_EQ(BlockWriter::write(defaults).error().reason, BlockErrorReason::BadOptionCount);

  Block hugeIndex;
  hugeIndex.methods.push_back({});
  // 2^30 is the first value a u30 cannot hold, so this fails in encoding, whatever the pools
  // contain.
  hugeIndex.methods[0].name = 1u << 30;
  EXPECT_EQ(BlockWriter::write(hugeIndex).error().reason, BlockErrorReason::InvalidModel);

  Block version;
  version.minorVersion = 15;
  EXPECT_EQ(BlockWriter::write(version).error().reason, BlockErrorReason::UnsupportedVersion);

  Block unmatched;
  unmatched.classes.push_back({});
  EXPECT_EQ(BlockWriter::write(unmatched).error().reason, BlockErrorReason::InvalidModel);
}

TEST(BlockWriterTest, ADanglingIndexIsCaughtByReadingBack) {
  Block block;
  PoolBuilder pool(block.pools);
  block.methods.push_back({});
  // 5 fits a u30 and can be encoded; it is the read-back that finds the multiname pool has no such
  // entry.
  block.methods[0].returnType = 5;  // no such multiname
  const auto result = BlockWriter::write(block);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().reason, BlockErrorReason::IndexOutOfRange);
}

}  // namespace
}  // namespace lsc::block
