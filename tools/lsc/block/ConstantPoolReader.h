#pragma once

// Reads the seven constant pools that follow the version word, checking every count
// against the bytes left and every index against its pool.

#include "tools/lsc/block/ByteReader.h"
#include "tools/lsc/block/ConstantPools.h"

namespace lsc::block {

class ConstantPoolReader {
 public:
  explicit ConstantPoolReader(ByteReader& reader) : reader_(reader) {}

  // Throws BlockFormatError.
  [[nodiscard]] ConstantPools read();

 private:
  [[nodiscard]] std::uint32_t readCount(const char* what);
  [[nodiscard]] std::uint32_t readIndex(std::size_t limit, const char* what);
  void readInts(ConstantPools& pools);
  void readUints(ConstantPools& pools);
  void readDoubles(ConstantPools& pools);
  void readStrings(ConstantPools& pools);
  void readNamespaces(ConstantPools& pools);
  void readNamespaceSets(ConstantPools& pools);
  void readMultinames(ConstantPools& pools);
  void checkTypeNames(const ConstantPools& pools, const std::vector<std::size_t>& offsets);

  ByteReader& reader_;
};

}  // namespace lsc::block
