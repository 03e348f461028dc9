#pragma once

// Compiles source files of our script language into one bytecode block: parse, declare
// (sources and -L blocks), resolve and check, generate, assemble. Errors are collected with
// their file, line and column; later phases are skipped once errors make them pointless.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/lsc/block/Block.h"
#include "tools/lsc/syntax/Diagnostics.h"
#include "tools/lsc/syntax/SourceFiles.h"

namespace lsc::compiler {

class Compiler {
 public:
  Compiler() = default;
  Compiler(const Compiler&) = delete;
  Compiler& operator=(const Compiler&) = delete;

  // Sources, in the order their scripts are written; the last one is the block's entry.
  void addSource(std::string name, std::string text);
  // A block whose declarations the sources may use.
  void addDependency(block::Block dependency);
  // Reads a block file; an unreadable or invalid block is an error.
  void addDependencyFile(const std::filesystem::path& path);
  // Qualified class names that come first, in this order (builtin class ids).
  void setManifest(std::vector<std::string> classNames, std::string manifestName);
  // The URI of the private namespace of the definitions outside packages in the source named
  // `sourceName` (as given to addSource, or its last path component); by default "file" and the
  // file's position. The engine's builtin block names classes there.
  void setPrivateNamespace(std::string sourceName, std::string uri);
  // Writes the source file and line of every statement into the code (debugfile, debugline).
  void setDebugInfo(bool enabled) { debugInfo_ = enabled; }
  // Strict mode (the default): the static types of expressions are checked (coercions, members
  // of sealed classes, argument counts, return values, read-only properties). A source whose
  // leading comments hold the directive "lsc:no-strict" is compiled without these checks; one
  // whose leading comments hold "lsc:no-warnings" has its warnings silenced.
  void setStrict(bool enabled) { strict_ = enabled; }
  // Errors reported before the compiler stops (the last one says it stopped).
  void setMaxErrors(std::size_t limit) { diagnostics_.setLimit(limit); }

  // The block, or nothing when there were errors.
  [[nodiscard]] std::optional<block::Block> compile();

  [[nodiscard]] const Diagnostics& diagnostics() const { return diagnostics_; }
  [[nodiscard]] std::string errors() const { return diagnostics_.toString(); }
  // The errors and warnings, each with its source line and a caret under its column.
  [[nodiscard]] std::string report() const { return diagnostics_.toReport(); }
  // Lines of source compiled (for throughput figures).
  [[nodiscard]] std::size_t lineCount() const { return lines_; }

 private:
  SourceFiles files_;
  Diagnostics diagnostics_{files_};
  std::vector<std::uint32_t> sources_;
  std::vector<block::Block> dependencies_;
  std::vector<std::string> manifest_;
  std::vector<std::pair<std::string, std::string>> privateNamespaces_;  // source name, URI
  std::uint32_t manifestFile_ = 0;
  std::size_t lines_ = 0;
  bool debugInfo_ = false;
  bool strict_ = true;
};

}  // namespace lsc::compiler
