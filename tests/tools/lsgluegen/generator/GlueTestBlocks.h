#pragma once

// Blocks for the generator tests: compiled in the test from source text, or the sample block the
// build compiles from tests/tools/lsgluegen/GlueSample.ls.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/compiler/Compiler.h"

namespace lsgluegen::testing {

// The block of one source file; fails the test when it does not compile.
inline std::optional<lsc::block::Block> compileBlock(const std::string& source) {
  lsc::compiler::Compiler compiler;
  compiler.addSource("test.ls", source);
  std::optional<lsc::block::Block> block = compiler.compile();
  EXPECT_TRUE(block.has_value()) << compiler.errors();
  return block;
}

inline std::vector<std::uint8_t> blockBytes(const lsc::block::Block& block) {
  lsc::block::BlockResult<std::vector<std::uint8_t>> bytes = lsc::block::BlockWriter::write(block);
  EXPECT_TRUE(bytes.ok());
  return bytes.ok() ? std::move(bytes).value() : std::vector<std::uint8_t>();
}

inline std::vector<std::uint8_t> readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline lsc::block::Block readBlock(const std::string& path) {
  lsc::block::BlockResult<lsc::block::Block> block = lsc::block::BlockReader::readFile(path);
  EXPECT_TRUE(block.ok()) << path;
  return block.ok() ? std::move(block).value() : lsc::block::Block();
}

}  // namespace lsgluegen::testing
