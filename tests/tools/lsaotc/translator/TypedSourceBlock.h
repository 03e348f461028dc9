#pragma once

// A script source compiled to a block, with what the verifier proves of it: the input of the
// translator's tests that look at its typed output. A step that fails is a test failure, and leaves
// the block (and the types) empty.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/lsaotc/verify/BlockVerification.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/compiler/Compiler.h"

namespace lsaotc {

struct TypedBlock {
  std::vector<std::uint8_t> bytes;
  std::optional<lsc::block::Block> block;
  std::optional<VerifiedBlock> types;
};

inline TypedBlock typedSourceBlock(const std::string& fileName, const std::string& source) {
  TypedBlock out;
  lsc::compiler::Compiler compiler;
  compiler.addSource(fileName, source);
  const std::optional<lsc::block::Block> compiled = compiler.compile();
  EXPECT_TRUE(compiled.has_value()) << compiler.errors();
  if (!compiled) return out;
  lsc::block::BlockResult<std::vector<std::uint8_t>> written = lsc::block::BlockWriter::write(*compiled);
  EXPECT_TRUE(written.ok());
  if (!written.ok()) return out;
  out.bytes = std::move(written).value();
  std::string failure;
  out.types = verifyBlockTypes(out.bytes, {}, failure);
  EXPECT_TRUE(out.types.has_value()) << failure;
  lsc::block::BlockResult<lsc::block::Block> block = lsc::block::BlockReader::read(out.bytes);
  EXPECT_TRUE(block.ok());
  if (block.ok()) out.block = std::move(block).value();
  return out;
}

// The C++ name of the function of the block's method named `name` (m<index>).
inline std::string functionOfMethod(const lsc::block::Block& block, const std::string& name) {
  for (std::size_t i = 0; i < block.methods.size(); ++i) {
    if (block.pools.strings.at(block.methods[i].name) == name) return "m" + std::to_string(i);
  }
  ADD_FAILURE() << "no method " << name;
  return "?";
}

inline bool containsText(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The definition of the function named `function` in the translation's code (its body's line
// "... function_unobserved(" up to its closing brace), or of its only body; empty when there is none.
inline std::string definitionOf(const std::string& code, const std::string& function) {
  std::size_t at = code.find(" " + function + "_unobserved(");
  while (at != std::string::npos && code.compare(code.find('\n', at) - 1, 1, "{") != 0) {
    at = code.find(" " + function + "_unobserved(", at + 1);
  }
  if (at == std::string::npos) return std::string();
  return code.substr(at, code.find("\n}\n", at) - at);
}

}  // namespace lsaotc
