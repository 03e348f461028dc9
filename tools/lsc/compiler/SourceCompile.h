#pragma once

// Compiling one source against one dependency block, both in memory, to the bytes of a block: what
// in-process users (tests that run a short script against the builtin block) need, behind a header
// that does not pull in the compiler's own headers.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lsc::compiler {

// The outcome of each step, so that a caller can report the one that failed.
struct SourceBlockBytes {
  bool dependencyRead = false;      // the dependency block's bytes parsed
  bool compiled = false;            // the source compiled without errors
  bool written = false;             // the compiled block was written
  std::string errors;               // the compiler's errors when the source did not compile
  std::vector<std::uint8_t> bytes;  // the written block; empty unless written
};

// Compiles `text`, named `sourceName`, against the block in `dependency` and writes the block with no
// instruction check (a dependency that does not parse is left out, so the source compiles alone).
[[nodiscard]] SourceBlockBytes compileSourceToBlockBytes(std::span<const std::uint8_t> dependency,
                                                         std::string sourceName, std::string text);

}  // namespace lsc::compiler
