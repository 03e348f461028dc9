/*
 * Compiles a list of script files into one serialized block and finds the name of its document
 * class. Sources are read whole and handed to the compiler, followed by the default blocks and
 * then the given dependencies. The order of the sources matters: the class search looks only at
 * the block's last script, which is the main file's because that file is added last. Read, compile
 * and write failures surface as ComposeError.
 */
#include "tools/lmvc/compose/ScriptBlock.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/lmvc/format/ComposeError.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/compiler/Compiler.h"

namespace lmvc {
namespace {

// Binary mode hands the compiler the bytes as stored, without newline translation. An empty file
// gives an empty string, not an error.
std::string readSource(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ComposeError(path.string(), "cannot read the file");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first class trait of the entry script in a package namespace, as "pkg.Name" ("Name" in the
// top-level package).
std::string firstPublicClass(const lsc::block::Block& block) {
  if (block.scripts.empty()) return {};
  const lsc::block::ConstantPools& pools = block.pools;
  for (const lsc::block::Trait& trait : block.scripts.back().traits) {
    // Pool indices are checked before use, and a trait whose name cannot be resolved is passed
    // over. Classes outside a package namespace are skipped too, so a private helper declared
    // first does not become the document class.
    if (trait.kind != lsc::block::TraitKind::Class || trait.name >= pools.multinames.size()) continue;
    const lsc::block::Multiname& name = pools.multinames[trait.name];
    if (name.kind != vexcore::ConstantKind::QName || name.ns >= pools.namespaces.size()) continue;
    const lsc::block::NamespaceEntry& ns = pools.namespaces[name.ns];
    if (ns.kind != vexcore::ConstantKind::PackageNamespace) continue;
    const std::string& package = pools.strings.at(ns.name);
    const std::string& local = pools.strings.at(name.name);
    return package.empty() ? local : package + "." + local;
  }
  return {};
}

}  // namespace

ScriptBlock compileScripts(const ScriptSources& input) {
  if (input.sources.empty()) throw ComposeError("no script sources");
  lsc::compiler::Compiler compiler;
  compiler.setDebugInfo(input.debugInfo);
  // Starts at 1 to leave the main file for last: {Main, A, B} is added as A, B, Main.
  for (std::size_t i = 1; i < input.sources.size(); ++i) {
    compiler.addSource(input.sources[i].string(), readSource(input.sources[i]));
  }
  compiler.addSource(input.sources.front().string(), readSource(input.sources.front()));
  for (const std::filesystem::path& path : input.defaultBlocks) compiler.addDependencyFile(path);
  for (const std::filesystem::path& path : input.dependencies) {
    // Tested here so that a wrong path is reported under its own name before compiling starts.
    if (!std::filesystem::is_regular_file(path)) throw ComposeError(path.string(), "cannot read the block");
    compiler.addDependencyFile(path);
  }
  std::optional<lsc::block::Block> block = compiler.compile();
  if (!block) {
    // One message: the first error, with the count of the others.
    const std::string errors = compiler.errors();
    const std::size_t lineEnd = errors.find('\n');
    std::string first = errors.substr(0, lineEnd);
    // Errors are counted by their newlines, less the one that ends the first: "a\nb\nc\n" has
    // three, so the message is "a (and 2 more)". Text without a newline is used whole and counts
    // no others.
    const std::size_t more = static_cast<std::size_t>(std::count(errors.begin(), errors.end(), '\n')) - (lineEnd != std::string::npos);
    if (more > 0) first += " (and " + std::to_string(more) + " more)";
    throw ComposeError(first);
  }
  lsc::block::BlockResult<std::vector<std::uint8_t>> bytes = lsc::block::BlockWriter::write(*block);
  if (!bytes.ok()) throw ComposeError(input.sources.front().string(), bytes.error().toString());
  // The class name is looked up in the block in memory, not in the written bytes, so `block` must
  // still be alive here.
  return {std::move(bytes.value()), firstPublicClass(*block)};
}

}  // namespace lmvc
