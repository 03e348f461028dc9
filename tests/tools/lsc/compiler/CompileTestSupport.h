#pragma once

// Compiles sources for the tests and gives the parts to look at: the errors, the whole
// disassembly, or the instructions of one method body. Programs are compiled as lsc compiles them
// for lsrun: against the runner's declaration of `trace` (but without the builtin block's).

#include <gtest/gtest.h>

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

// The block of a runner's declarations: `trace`, as lsrun's block declares it.
inline const block::Block& runnerBlock() {
  static const block::Block runner = [] {
    Compiler compiler;
    compiler.addSource("runner.ls", "package { public native function trace(...rest):void; }\n");
    std::optional<block::Block> compiled = compiler.compile();
    EXPECT_TRUE(compiled.has_value()) << compiler.errors();
    return compiled ? std::move(*compiled) : block::Block{};
  }();
  return runner;
}

// The sources compiled against the given blocks, then the runner's.
inline Compiled compileSources(const std::vector<Source>& sources, std::vector<block::Block> dependencies = {},
                               std::vector<std::string> manifest = {}) {
  Compiler compiler;
  for (const Source& source : sources) compiler.addSource(source.name, source.text);
  for (block::Block& dependency : dependencies) compiler.addDependency(std::move(dependency));
  compiler.addDependency(runnerBlock());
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

// A row of a table of programs that must compile.
struct Program {
  const char* name;
  const char* source;
};

// The source compiles into a block that reads back equal and balances on every path.
inline void expectCompilesAndBalances(const std::string& source) {
  const Compiled compiled = compileSource(source);
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  EXPECT_EQ(roundTripFailure(*compiled.block), "") << compiled.dump();
}

// A row of a table of expressions: the instructions one expression compiles to.
struct ExpressionCase {
  const char* name;
  const char* expression;
  std::vector<std::string> code;
};

// Compiles `prelude` and a script function `f(parameters)` that returns the row's expression,
// then checks the instructions between the prologue and the return, and the round trip.
inline void expectExpressionCode(const std::string& prelude, const std::string& parameters,
                                 const ExpressionCase& row) {
  const Compiled compiled =
      compileSource(prelude + "function f(" + parameters + "):* { return " + row.expression + "; }\n");
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  std::vector<std::string> code = compiled.body("file0::f");
  ASSERT_GE(code.size(), 3u);
  // Without the prologue (getlocal0, pushscope) and the final returnvalue.
  code = std::vector<std::string>(code.begin() + 2, code.end() - 1);
  EXPECT_EQ(code, row.code);
  EXPECT_EQ(roundTripFailure(*compiled.block), "");
}

}  // namespace lsc::compiler::testing
