#pragma once

// Reads the sections of a block after its constant pools: method descriptions, metadata,
// instances, classes, scripts and method bodies, with their traits.

#include <cstdint>
#include <vector>

#include "tools/lsc/block/Block.h"
#include "tools/lsc/block/ByteReader.h"

namespace lsc::block {

class BlockSectionReader {
 public:
  BlockSectionReader(ByteReader& reader, Block& block) : reader_(reader), block_(block) {}

  // Throws BlockFormatError.
  void read();

 private:
  [[nodiscard]] std::uint32_t readCount(const char* what, std::uint32_t minimum = 0);
  [[nodiscard]] std::uint32_t readIndex(std::size_t limit, const char* what, bool zeroAllowed = true);
  [[nodiscard]] std::uint32_t readTypeName() { return readIndex(block_.pools.multinames.size(), "multiname index"); }
  [[nodiscard]] std::uint32_t readMethodIndex() { return readIndex(block_.methods.size(), "method index"); }
  [[nodiscard]] std::uint32_t readDeclaredName();
  // Defaults of optional parameters always carry a kind byte; slot values only when
  // their index is not 0.
  enum class KindByte : std::uint8_t { Always, UnlessIndexIsZero };
  [[nodiscard]] ConstantValue readValue(KindByte kindByte);

  void readMethods();
  void readMetadata();
  void readInstances(std::uint32_t classCount);
  void readClasses(std::uint32_t classCount);
  void readScripts();
  void readBodies();
  [[nodiscard]] std::vector<Trait> readTraits(std::uint32_t classesDefined);
  [[nodiscard]] Trait readTrait(std::uint32_t classesDefined);

  ByteReader& reader_;
  Block& block_;
  std::vector<bool> methodHasBody_;
  std::uint32_t classCount_ = 0;
};

}  // namespace lsc::block
