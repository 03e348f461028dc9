#pragma once

// Reads a bytecode block into the plain-data model with the checks the VM's parser makes
// on the format: every count against the bytes left, every index against its pool or
// table, every kind byte, the type-name rules and the declared-name rule. The first
// failure is returned with its reason and the offset of the field that failed.

#include <cstdint>
#include <filesystem>
#include <span>

#include "tools/lsc/block/Block.h"
#include "tools/lsc/block/BlockResult.h"

namespace lsc::block {

class BlockReader {
 public:
  [[nodiscard]] static BlockResult<Block> read(std::span<const std::uint8_t> bytes);
  // Reads a whole file (the declarations of a block a compilation depends on).
  [[nodiscard]] static BlockResult<Block> readFile(const std::filesystem::path& path);
};

}  // namespace lsc::block
