/*
 * Collects sources, dependency blocks and settings, then turns them into one block in a single run
 * of phases. The phases of compile share the symbol table, the source units and the diagnostics:
 * each phase fills in what the next one reads, so their order matters. Errors do not stop a phase;
 * they are tested at a few points between phases, and any error means that no block is returned.
 * Everything must be added before compile, which moves the dependency blocks out of the object.
 */
#include "tools/lsc/compiler/Compiler.h"

#include <algorithm>
#include <deque>
#include <set>
#include <string_view>

#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/block/CodeEmitterError.h"
#include "tools/lsc/compiler/ClassChecker.h"
#include "tools/lsc/compiler/ClassConstants.h"
#include "tools/lsc/compiler/ClassGenerator.h"
#include "tools/lsc/compiler/ClassOrder.h"
#include "tools/lsc/compiler/DeclarationCollector.h"
#include "tools/lsc/compiler/DependencyLoader.h"
#include "tools/lsc/compiler/GenerationContext.h"
#include "tools/lsc/compiler/ScriptGenerator.h"
#include "tools/lsc/compiler/TypeResolver.h"
#include "tools/lsc/syntax/Parser.h"
#include "tools/lsc/syntax/SyntaxTree.h"

namespace lsc::compiler {
namespace {

// Whether the comments before a source's first line of code hold `directive` ("lsc:no-strict").
bool hasLeadingDirective(std::string_view text, std::string_view directive) {
  bool inBlockComment = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    // A line inside an open block comment counts as a comment whatever it starts with, so a
    // directive may stand on any line of a leading block comment.
    const bool comment = inBlockComment || line.starts_with("//") || line.starts_with("/*");
    if (!comment) return false;
    if (line.find(directive) != std::string_view::npos) return true;
    if (line.starts_with("/*")) inBlockComment = true;
    // Tested after the opening, so a comment that opens and closes on one line does not swallow
    // the lines below it.
    if (inBlockComment && line.find("*/") != std::string_view::npos) inBlockComment = false;
  }
  return false;
}

}  // namespace

void Compiler::addSource(std::string name, std::string text) {
  // Counted before the text is moved away. The added one is for the last line, which may have no
  // newline: "a\nb" counts as 2.
  lines_ += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  sources_.push_back(files_.add(std::move(name), std::move(text)));
}

void Compiler::addDependency(block::Block dependency) { dependencies_.push_back(std::move(dependency)); }

void Compiler::addDependencyFile(const std::filesystem::path& path) {
  block::BlockResult<block::Block> result = block::BlockReader::readFile(path);
  if (!result.ok()) {
    // The path is entered as an empty source, so that the error has a file to point at.
    const std::uint32_t file = files_.add(path.string(), "");
    diagnostics_.report({file, 1, 1}, MessageId::UnreadableBlock, {result.error().toString()});
    return;
  }
  dependencies_.push_back(std::move(result).value());
}

void Compiler::setPrivateNamespace(std::string sourceName, std::string uri) {
  privateNamespaces_.emplace_back(std::move(sourceName), std::move(uri));
}

void Compiler::setManifest(std::vector<std::string> classNames, std::string manifestName) {
  manifest_ = std::move(classNames);
  manifestFile_ = files_.add(std::move(manifestName), "");
}

std::optional<block::Block> Compiler::compile() {
  // The files that opt out of strict mode or of warnings.
  std::set<std::uint32_t> relaxedFiles;
  for (std::uint32_t file : sources_) {
    if (hasLeadingDirective(files_.text(file), "lsc:no-strict")) relaxedFiles.insert(file);
    if (hasLeadingDirective(files_.text(file), "lsc:no-warnings")) diagnostics_.silenceWarnings(file);
  }

  // Parse every file; later phases still run on what parsed, to report more at once.
  SyntaxTree tree;
  // A deque does not move its elements when it grows at the end, so references to units stay
  // valid.
  std::deque<SourceUnit> units;
  for (std::uint32_t file : sources_) {
    Parser parser(tree, files_, file, diagnostics_);
    SourceUnit& unit = units.emplace_back();
    unit.fileId = file;
    unit.program = parser.parseProgram();
  }
  if (diagnostics_.limitReached()) return std::nullopt;
  for (const auto& [sourceName, uri] : privateNamespaces_) {
    bool matched = false;
    for (SourceUnit& unit : units) {
      const std::string name(files_.name(unit.fileId));
      // The given name may be the whole source name or its last path component, so one entry can
      // match several units. When two entries match the same unit, the later one wins.
      if (name != sourceName && std::filesystem::path(name).filename() != sourceName) continue;
      unit.privateNamespace = uri;
      matched = true;
    }
    if (!matched) {
      diagnostics_.report({files_.add(sourceName, ""), 1, 1}, MessageId::PrivateNamespaceSourceMissing, {sourceName});
    }
  }

  // Declarations of the -L blocks, then of the sources.
  SymbolTable symbols;
  DependencyLoader loader(symbols);
  for (block::Block& dependency : dependencies_) loader.declare(std::move(dependency));
  dependencies_.clear();
  loader.complete();
  DeclarationCollector collector(symbols, diagnostics_);
  // The index i becomes the unit's script index and has to equal its position in result.scripts,
  // which is filled in the same order below. All files are declared before any members, because a
  // member may name a namespace that another file defines.
  for (std::size_t i = 0; i < units.size(); ++i) collector.declareFile(units[i], static_cast<std::uint32_t>(i));
  for (SourceUnit& unit : units) collector.declareMembers(unit);

  // Resolution and checks.
  TypeResolver types(symbols, diagnostics_);
  for (SourceUnit& unit : units) types.resolveUnit(unit);
  std::vector<ClassSymbol*> classes;
  for (SourceUnit& unit : units) classes.insert(classes.end(), unit.classes.begin(), unit.classes.end());
  ClassChecker checker(diagnostics_);
  for (ClassSymbol* symbol : classes) checker.checkCycles(symbol);
  for (ClassSymbol* symbol : classes) checker.checkClass(symbol);
  // Ordering runs before the error test, so manifest mistakes are reported together with those of
  // the checks. It must therefore cope with classes that failed them.
  const std::vector<ClassSymbol*> order =
      orderClasses(classes, manifest_, diagnostics_, SourceLocation{manifestFile_, 1, 1});
  if (diagnostics_.hasErrors()) return std::nullopt;

  // Code generation.
  block::Block result;
  PoolNames names(result.pools);
  GenerationContext shared{result, names, symbols, types, diagnostics_, debugInfo_ ? &files_ : nullptr, strict_,
                           std::move(relaxedFiles)};
  const ClassConstants classConstants(units);
  shared.classConstants = &classConstants;
  // Every class gets its index, and both lists their full size, before any code is generated:
  // generate fills the entry at classIndex, and code may refer to a class that comes later in the
  // order.
  for (std::size_t i = 0; i < order.size(); ++i) order[i]->classIndex = static_cast<std::uint32_t>(i);
  result.instances.resize(order.size());
  result.classes.resize(order.size());
  try {
    ClassGenerator classGenerator(shared);
    for (ClassSymbol* symbol : order) classGenerator.generate(symbol);
    ScriptGenerator scriptGenerator(shared);
    for (SourceUnit& unit : units) result.scripts.push_back(scriptGenerator.generate(unit));
  } catch (const block::CodeEmitterError& failure) {
    // A fault of the compiler, never of the program: reported, not crashed on.
    diagnostics_.report(SourceLocation{sources_.empty() ? 0 : sources_.back(), 1, 1}, MessageId::InternalError, {failure.what()});
  }
  // Generation can report errors of its own, so the earlier test is not enough.
  if (diagnostics_.hasErrors()) return std::nullopt;
  // The bytes are dropped. Writing them here only proves that the block can be written, so that a
  // failure is reported as a diagnostic of this compilation.
  const block::BlockResult<std::vector<std::uint8_t>> bytes = block::BlockWriter::write(result);
  if (!bytes.ok()) {
    diagnostics_.report(SourceLocation{sources_.empty() ? 0 : sources_.back(), 1, 1}, MessageId::UnwritableBlock, {bytes.error().toString()});
    return std::nullopt;
  }
  return result;
}

}  // namespace lsc::compiler
