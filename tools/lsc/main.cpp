// The script compiler command.
//
//   lsc -o OUT.abc [-g] [--no-default-blocks] [-L DEP.abc]... [--manifest FILE]
//       [--private-namespace FILE=URI]... [--no-strict] [--max-errors N] FILE.ls...
//   lsc --dump FILE.abc
//
// The sources are compiled against the engine's default blocks (the builtin, lsrun and API blocks)
// as built beside lsc in its build tree, then against every -L block. A default block that is not
// built yet is left out without a word, so lsc works while the build makes them; a -L block that
// cannot be read is an error. --no-default-blocks leaves the defaults out: the builds of the engine
// blocks themselves name exactly what they depend on.
//
// --private-namespace names the private namespace that holds the definitions written outside
// any package in source FILE (given as on the command line, or by its file name); without it
// that namespace is "file" followed by the file's position. The engine's builtin block uses it
// for classes that native code finds by name.
//
// Strict mode is on unless --no-strict is given: expressions are checked against their static
// types (see Compiler::setStrict); a source opts out alone with a leading "// lsc:no-strict" comment.
//
// Errors are printed as "file:line:col: error: [L1101] message" (the id of its row in
// tools/lsc/syntax/CompileMessages.def), each followed by its source line and a caret under the
// column, and make the command exit with
// status 1; at most --max-errors of them (100 by default). A wrong command line prints the usage and
// exits with status 2. The block is written whole or not at all (tools/cli/OutputFile.h). Warnings ("warning: [L1201] ...") are
// printed the same way and do not fail; a leading "// lsc:no-warnings" comment silences a file's.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "tools/cli/OutputFile.h"
#include "tools/cli/ToolCommandLine.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/block/Disassembler.h"
#include "tools/lsc/compiler/ClassOrder.h"
#include "tools/lsc/compiler/Compiler.h"
#include "tools/lsc/compiler/DefaultBlocks.h"
#include "tools/lsc/syntax/CompileMessage.h"

// The default blocks, as paths relative to the folder of the lsc executable separated by ':'; CMake
// sets them for the build tree lsc is built in.
#ifndef LSC_DEFAULT_BLOCKS
#define LSC_DEFAULT_BLOCKS ""
#endif

namespace {

constexpr const char* kUsage =
    "usage: lsc -o OUT.abc [-g] [--no-default-blocks] [-L DEP.abc]... [--manifest FILE]\n"
    "           [--private-namespace FILE=URI]... [--no-strict] [--max-errors N] FILE.ls...\n"
    "       (-g writes each statement's file and line into the code;\n"
    "        the builtin, lsrun and API blocks built beside lsc are used as if given with -L,\n"
    "        unless --no-default-blocks is given; -L adds blocks to them;\n"
    "        --private-namespace sets the URI of the namespace of FILE's definitions outside packages;\n"
    "        --no-strict turns off the checks of static types; --max-errors stops after N errors, 100 by default)\n"
    "       lsc --dump FILE.abc\n"
    "       lsc --help | --version\n";

// True when `path` is one of `blocks` (the same file under any name).
bool isOneOf(const std::filesystem::path& path, const std::vector<std::filesystem::path>& blocks) {
  for (const std::filesystem::path& block : blocks) {
    std::error_code error;
    if (std::filesystem::equivalent(path, block, error)) return true;
  }
  return false;
}

std::optional<std::string> readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An error about a whole file, before any compilation: "FILE:1:1: error: [L1404] ...".
void printFileError(const std::string& path, lsc::MessageId id, std::initializer_list<std::string_view> arguments = {}) {
  std::cerr << path << ":1:1: error: [" << lsc::messageCode(id) << "] " << lsc::messageText(id, arguments) << "\n";
}

int dump(const std::string& path) {
  lsc::block::BlockResult<lsc::block::Block> block = lsc::block::BlockReader::readFile(path);
  if (!block.ok()) {
    printFileError(path, lsc::MessageId::UnreadableBlock, {block.error().toString()});
    return 1;
  }
  lsc::block::disassemble(block.value(), std::cout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  lumio::tools::ToolCommandLine commandLine("lsc", kUsage, {"-o", "-L", "--manifest", "--private-namespace", "--dump"});
  if (std::optional<int> status = commandLine.read(argc, argv)) return *status;
  const std::vector<std::string>& args = commandLine.words();
  const auto usageError = [&](const std::string& message) { return commandLine.refuse(message); };
  if (!args.empty() && args[0] == "--dump") {
    if (args.size() != 2) return usageError("--dump takes one block");
    return dump(args[1]);
  }
  std::string output;
  std::vector<std::string> dependencies;
  std::vector<std::string> sources;
  std::optional<std::string> manifest;
  std::vector<std::pair<std::string, std::string>> privateNamespaces;
  bool debugInfo = false;
  bool useDefaultBlocks = true;
  bool strict = true;
  std::size_t maxErrors = lsc::Diagnostics::kDefaultLimit;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue =
        arg == "-o" || arg == "-L" || arg == "--manifest" || arg == "--private-namespace" || arg == "--max-errors";
    if (takesValue && i + 1 >= args.size()) return usageError(arg + " needs a value");
    if (arg == "-o") {
      output = args[++i];
    } else if (arg == "-L") {
      dependencies.push_back(args[++i]);
    } else if (arg == "--manifest") {
      manifest = args[++i];
    } else if (arg == "--private-namespace") {
      const std::string& value = args[++i];
      const std::size_t equals = value.find('=');
      if (equals == std::string::npos || equals == 0) return usageError("--private-namespace needs FILE=URI");
      privateNamespaces.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else if (arg == "--max-errors") {
      const std::string& value = args[++i];
      if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 9 ||
          std::stoul(value) == 0) {
        return usageError("--max-errors needs a positive number");
      }
      maxErrors = std::stoul(value);
    } else if (arg == "--no-strict") {
      strict = false;
    } else if (arg == "-g") {
      debugInfo = true;
    } else if (arg == "--no-default-blocks") {
      useDefaultBlocks = false;
    } else if (!arg.empty() && arg[0] == '-') {
      return usageError("unknown option " + arg);
    } else {
      sources.push_back(arg);
    }
  }
  if (output.empty()) return usageError("no output file (-o)");
  if (sources.empty()) return usageError("no source files");

  lsc::compiler::Compiler compiler;
  compiler.setDebugInfo(debugInfo);
  compiler.setStrict(strict);
  compiler.setMaxErrors(maxErrors);
  for (auto& [source, uri] : privateNamespaces) compiler.setPrivateNamespace(std::move(source), std::move(uri));
  bool unreadable = false;
  for (const std::string& path : sources) {
    std::optional<std::string> text = readText(path);
    if (!text) {
      printFileError(path, lsc::MessageId::UnreadableSource);
      unreadable = true;
      continue;
    }
    compiler.addSource(path, std::move(*text));
  }
  // The defaults first, then the -L blocks; a -L block that is a default is declared once.
  std::vector<std::filesystem::path> defaults;
  if (useDefaultBlocks) defaults = lsc::compiler::defaultBlocks(LSC_DEFAULT_BLOCKS);
  for (const std::filesystem::path& path : defaults) compiler.addDependencyFile(path);
  for (const std::string& path : dependencies) {
    if (!isOneOf(path, defaults)) compiler.addDependencyFile(path);
  }
  if (manifest) {
    std::optional<std::string> text = readText(*manifest);
    if (!text) {
      std::cerr << *manifest << ":1:1: error: cannot read the manifest\n";
      return 1;
    }
    compiler.setManifest(lsc::compiler::parseManifest(*text), *manifest);
  }
  if (unreadable) return 1;
  std::optional<lsc::block::Block> block = compiler.compile();
  // Errors, or the warnings of a program that compiled.
  std::cerr << compiler.report();
  if (!block) return 1;
  lsc::block::BlockResult<std::vector<std::uint8_t>> bytes = lsc::block::BlockWriter::write(*block);
  if (!bytes.ok()) {
    std::cerr << output << ":1:1: error: " << bytes.error().toString() << "\n";
    return 1;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size());
  if (std::optional<std::string> failure = lumio::tools::writeOutputFile(output, text)) {
    std::cerr << output << ":1:1: error: cannot write the block: " << *failure << "\n";
    return 1;
  }
  return 0;
}
