// lsaotc: translates a bytecode block to C++ ahead of time.
//
//   lsaotc --block X.abc --name NAME --out X.cpp [--glue SYMBOL] [--dep D.abc]... [--parts N] [--untyped]
//          [--require-typed] [--closed] [--verbose]
//
// NAME (a C identifier) names the generated descriptor `vexcore::aot::compiledBlock_NAME()`;
// --glue names the block's native glue descriptor function when the block has natives. The block
// is loaded after the builtin block and the --dep blocks, in order, into a core that verifies every
// method; what the verifier proves types the translation (--untyped: every method in the simple
// form). When the block does not load so, the translation is untyped and a line says why; with
// --require-typed that is a failure instead (status 1, nothing written), so that a build notices a
// block whose dependency blocks were not given. --closed says that no block loaded later builds on
// this one (a program's own block): its classes have no subclasses but its own, so a call of a method
// none of them overrides is made directly; the other blocks define a linked entry for each of their
// methods whose body is a function of its own (with a frame, not inlined), which the blocks built on
// them call directly.
// The compiled code of a block D.abc is named from its file: aot_D. --parts N writes the translation as
// N sources that compile apart: X.cpp and X_part1.cpp .. X_part<N-1>.cpp (BlockTranslator.h).
// --verbose lists the methods left to the interpreter. An output is rewritten only when its text
// changes, and whole (through a file renamed into place). A wrong command line prints the usage and
// exits with status 2; a failure to read or write, with status 1.

#include <charconv>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/cli/OutputFile.h"
#include "tools/cli/ToolCommandLine.h"
#include "tools/lsaotc/translator/BlockTranslator.h"
#include "tools/lsaotc/verify/BlockVerification.h"
#include "tools/lsaotc/verify/OverriddenMethods.h"
#include "tools/lsc/block/BlockReader.h"

namespace {

constexpr const char* kUsage =
    "usage: lsaotc --block X.abc --name NAME --out X.cpp [--glue SYMBOL] [--dep D.abc]... [--parts N]\n"
    "              [--untyped] [--require-typed] [--closed] [--verbose]\n"
    "       lsaotc --help | --version\n";

struct Options {
  std::string block;
  std::string name;
  std::string out;
  std::string glue;
  std::vector<std::string> dependencies;
  int parts = 1;
  bool untyped = false;
  bool requireTyped = false;
  bool closed = false;
  bool verbose = false;
};

// Reads the words into options; answers what is wrong with them, or absent.
std::optional<std::string> parseOptions(const std::vector<std::string>& words, Options& options) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& argument = words[i];
    const bool valued = argument == "--block" || argument == "--name" || argument == "--out" || argument == "--glue" ||
                        argument == "--dep" || argument == "--parts";
    if (valued && i + 1 >= words.size()) return argument + " needs a value";
    if (argument == "--block") {
      options.block = words[++i];
    } else if (argument == "--name") {
      options.name = words[++i];
    } else if (argument == "--out") {
      options.out = words[++i];
    } else if (argument == "--glue") {
      options.glue = words[++i];
    } else if (argument == "--dep") {
      options.dependencies.push_back(words[++i]);
    } else if (argument == "--parts") {
      const std::string_view value = words[++i];
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.parts);
      if (error != std::errc() || end != value.data() + value.size() || options.parts < 1) {
        return "--parts needs a whole number of at least 1, not \"" + std::string(value) + "\"";
      }
    } else if (argument == "--untyped") {
      options.untyped = true;
    } else if (argument == "--require-typed") {
      options.requireTyped = true;
    } else if (argument == "--closed") {
      options.closed = true;
    } else if (argument == "--verbose") {
      options.verbose = true;
    } else {
      return (argument.starts_with("-") ? "unknown option " : "unexpected argument ") + argument;
    }
  }
  if (options.untyped && options.requireTyped) return std::string("--untyped and --require-typed contradict each other");
  if (options.block.empty()) return std::string("no block (--block)");
  if (options.name.empty()) return std::string("no name (--name)");
  if (options.out.empty()) return std::string("no output file (--out)");
  return std::nullopt;
}

// The file of part `part` (1 and up) of the translation written to out: X.cpp's X_part<part>.cpp.
std::string partPath(const std::string& out, int part) {
  const std::string_view suffix = ".cpp";
  const std::string stem = out.ends_with(suffix) ? out.substr(0, out.size() - suffix.size()) : out;
  return stem + "_part" + std::to_string(part) + ".cpp";
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  lumio::tools::ToolCommandLine commandLine("lsaotc", kUsage, {"--block", "--name", "--out", "--glue", "--dep", "--parts"});
  if (std::optional<int> status = commandLine.read(argc, argv)) return *status;
  Options options;
  if (std::optional<std::string> wrong = parseOptions(commandLine.words(), options)) return commandLine.refuse(*wrong);
  std::vector<std::uint8_t> bytes;
  if (!readFile(options.block, bytes)) {
    std::fprintf(stderr, "lsaotc: cannot read %s\n", options.block.c_str());
    return 1;
  }
  std::vector<std::vector<std::uint8_t>> dependencies(options.dependencies.size());
  for (std::size_t i = 0; i < dependencies.size(); ++i) {
    if (!readFile(options.dependencies[i], dependencies[i])) {
      std::fprintf(stderr, "lsaotc: cannot read %s\n", options.dependencies[i].c_str());
      return 1;
    }
  }
  lsc::block::BlockResult<lsc::block::Block> block = lsc::block::BlockReader::read(bytes);
  if (!block.ok()) {
    std::fprintf(stderr, "lsaotc: %s: %s\n", options.block.c_str(), block.error().toString().c_str());
    return 1;
  }
  std::optional<lsaotc::VerifiedBlock> types;
  lsaotc::VerifiedDependencies dependencyTypes;
  if (!options.untyped) {
    std::string failure;
    types = lsaotc::verifyBlockTypes(bytes, dependencies, failure, &dependencyTypes);
    if (!types && options.requireTyped) {
      std::fprintf(stderr, "lsaotc: %s: cannot be translated typed: %s\n", options.name.c_str(), failure.c_str());
      return 1;
    }
    if (!types) std::fprintf(stderr, "lsaotc: %s: translated untyped: %s\n", options.name.c_str(), failure.c_str());
    if (types && options.closed) lsaotc::bindCallsOfClosedHierarchy(*types);
  }
  // The dependencies as the translation copies their small methods (those the verifier recorded).
  std::vector<lsc::block::Block> dependencyBlocks;
  std::vector<lsaotc::DependencyBlock> copiedDependencies;
  if (types) {
    for (const std::vector<std::uint8_t>& dependency : dependencies) {
      lsc::block::BlockResult<lsc::block::Block> read = lsc::block::BlockReader::read(dependency);
      if (!read.ok()) break;
      dependencyBlocks.push_back(std::move(read).value());
    }
    if (dependencyBlocks.size() == dependencies.size() && dependencyTypes.size() == dependencies.size()) {
      for (std::size_t i = 0; i < dependencies.size(); ++i) {
        copiedDependencies.push_back(
            {&dependencyBlocks[i], &dependencies[i], &dependencyTypes[i], lsaotc::isEngineApiBlock(dependencies[i]),
             std::filesystem::path(options.dependencies[i]).stem().string()});
      }
    }
  }
  const lsaotc::BlockTranslation translation = lsaotc::translateBlock(
      block.value(), bytes, {options.name, options.glue, types ? &*types : nullptr, options.parts, copiedDependencies, !options.closed});
  if (options.verbose) {
    std::fprintf(stderr, "lsaotc: %s: %d methods compiled (%d typed), %zu left to the interpreter\n",
                 options.name.c_str(), translation.compiledMethods, translation.typedMethods, translation.skipped.size());
    for (const std::string& line : translation.skipped) std::fprintf(stderr, "  %s\n", line.c_str());
  }
  std::vector<std::pair<std::string, const std::string*>> outputs = {{options.out, &translation.source}};
  for (std::size_t i = 0; i < translation.partSources.size(); ++i) {
    outputs.emplace_back(partPath(options.out, static_cast<int>(i) + 1), &translation.partSources[i]);
  }
  for (const auto& [path, text] : outputs) {
    if (std::optional<std::string> failure = lumio::tools::writeOutputFileIfChanged(path, *text)) {
      std::fprintf(stderr, "lsaotc: %s: %s\n", path.c_str(), failure->c_str());
      return 1;
    }
  }
  return 0;
}
