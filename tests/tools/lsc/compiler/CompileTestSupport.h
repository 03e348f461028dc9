#pragma once

// Compiles sources for the tests and gives the parts to look at: the errors, the whole
// disassembly, or the instructions of one method body.

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/lsc/compiler/BlockAccounting.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/block/Disassembler.h"
#include "tools/lsc/compiler/Compiler.h"

namespace lsc::compiler::testing {

struct Compiled {
  std::optional<block::Block> block;
  std::string errors;

  [[nodiscard]] std::string dump() const {
    std::ostringstream out;
    if (block) block::disassemble(*block, out);
    return out.str();
  }

  // The instructions of the body whose heading names `method` (as the dump shows it, e.g.
  // "f" or "demo::Point/length"), without their offsets.
  [[nodiscard]] std::vector<std::string> body(const std::string& method) const {
    std::istringstream lines(dump());
    std::string line;
    std::vector<std::string> result;
    bool inside = false;
    while (std::getline(lines, line)) {
      if (line.find("body of method[") != std::string::npos) {
        inside = line.size() >= method.size() + 1 &&
                 line.compare(line.size() - method.size(), method.size(), method) == 0 &&
                 (line[line.size() - method.size() - 1] == ' ' || line[line.size() - method.size() - 1] == '/');
        continue;
      }
      if (!inside) continue;
      const std::size_t colon = line.find(':');
      const std::size_t first = line.find_first_not_of(' ');
      if (colon == std::string::npos || first == std::string::npos ||
          !std::isdigit(static_cast<unsigned char>(line[first]))) {
        continue;
      }
      result.push_back(line.substr(colon + 1));
    }
    return result;
  }
};

struct Source {
  std::string name;
  std::string text;
};

inline Compiled compileSources(const std::vector<Source>& sources, std::vector<block::Block> dependencies = {},
                               std::vector<std::string> manifest = {}) {
  Compiler compiler;
  for (const Source& source : sources) compiler.addSource(source.name, source.text);
  for (block::Block& dependency : dependencies) compiler.addDependency(std::move(dependency));
  if (!manifest.empty()) compiler.setManifest(std::move(manifest), "test.manifest");
  Compiled result;
  result.block = compiler.compile();
  result.errors = compiler.errors();
  return result;
}

inline Compiled compileSource(const std::string& text) { return compileSources({{"test.ls", text}}); }

// A compiled block that survives writing and reading back, and passes the accounting check.
inline std::string roundTripFailure(const block::Block& block) {
  const block::BlockResult<std::vector<std::uint8_t>> bytes = block::BlockWriter::write(block);
  if (!bytes.ok()) return "write: " + bytes.error().toString();
  const block::BlockResult<block::Block> reread = block::BlockReader::read(bytes.value());
  if (!reread.ok()) return "read: " + reread.error().toString();
  if (!(reread.value() == block)) return "the block read back differs";
  return checkBlockAccounting(reread.value());
}

}  // namespace lsc::compiler::testing
