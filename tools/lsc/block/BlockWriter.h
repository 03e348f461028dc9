#pragma once

// Writes a block model as bytes, in the layout the VM parses (version 46.16 unless the
// model says 47.12). The model is checked while it is written: u30 fields below 2^30,
// known kinds, one parameter per type application, no more defaults than parameters, and
// (unless told otherwise) only instructions we emit: never an internal, disabled or
// unassigned opcode, nor callmethod. The bytes are then read back with the reader's
// checks, so a written block always parses.

#include <cstdint>
#include <vector>

#include "tools/lsc/block/Block.h"
#include "tools/lsc/block/BlockResult.h"
#include "tools/lsc/block/ByteWriter.h"

namespace lsc::block {

enum class InstructionCheck : std::uint8_t {
  EmittableOnly,  // the compiler's blocks
  None,           // VM tests that need any bytes in a body
};

class BlockWriter {
 public:
  [[nodiscard]] static BlockResult<std::vector<std::uint8_t>> write(
      const Block& block, InstructionCheck check = InstructionCheck::EmittableOnly);

 private:
  explicit BlockWriter(InstructionCheck check) : check_(check) {}

  [[noreturn]] void fail(BlockErrorReason reason, std::string detail) const;
  void u30(std::uint64_t value, const char* what);
  void count(std::size_t value, const char* what) { u30(value, what); }
  void kind(ConstantKind kind) { out_.u8(static_cast<std::uint8_t>(kind)); }
  enum class KindByte : std::uint8_t { Always, UnlessIndexIsZero };
  void value(const ConstantValue& value, KindByte kindByte);

  void writeBlock(const Block& block);
  void writePools(const ConstantPools& pools);
  void writeMultiname(const Multiname& name);
  void writeMethod(const MethodSignature& method);
  void writeMetadata(const MetadataEntry& entry);
  void writeInstance(const InstanceInfo& instance);
  void writeBody(const MethodBody& body);
  void writeTraits(const std::vector<Trait>& traits);
  void checkCode(const MethodBody& body) const;

  InstructionCheck check_;
  ByteWriter out_;
};

}  // namespace lsc::block
