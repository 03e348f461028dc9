#pragma once

// Script sources to one bytecode block with lsc's compiler, against the engine's default blocks
// and the given dependency blocks. The first source is the movie's main file: it is compiled last,
// so its script is the block's entry, and its first public class is the movie's document class.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lmvc {

struct ScriptSources {
  std::vector<std::filesystem::path> sources;       // main file first
  std::vector<std::filesystem::path> dependencies;  // -L blocks
  std::vector<std::filesystem::path> defaultBlocks;  // the engine's blocks
  bool debugInfo = false;                            // source file and line records, as lsc -g writes
};

struct ScriptBlock {
  std::vector<std::uint8_t> bytes;
  // "pkg.Name" of the first public class of the main file; empty when it declares none.
  std::string documentClass;
};

// Compiler errors become one ComposeError holding the compiler's messages ("file:line:col: ...").
[[nodiscard]] ScriptBlock compileScripts(const ScriptSources& sources);

}  // namespace lmvc
