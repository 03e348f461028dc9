// Manifest entries of scripts: code blocks compiled from sources (or read from a block file),
// symbol classes, exported names and the names imported from another movie.

#include <string>
#include <utility>

#include "tools/lmvc/compose/CodeTags.h"
#include "tools/lmvc/compose/ScriptBlock.h"
#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/EntryWriters.h"

namespace lmvc {
namespace {

// {"ID": "name", ...} as (id, name) pairs in the file's order.
std::vector<std::pair<std::uint16_t, std::string>> idNames(const JsonValue& value) {
  std::vector<std::pair<std::uint16_t, std::string>> entries;
  for (const auto& [key, name] : value.members()) {
    std::size_t used = 0;
    long id = -1;
    try {
      // `used` must reach the end of the key, so "12a" (2 of 3 characters read) is refused. An
      // empty key makes stol throw and leaves `used` equal to its size; there the -1 still in `id`
      // refuses it.
      id = std::stol(key, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != key.size() || id < 0 || id > 0xFFFF) name.fail("the key is not a character id 0..65535");
    entries.emplace_back(static_cast<std::uint16_t>(id), name.string());
  }
  // The export and import tags write this count in 16 bits; checking here reports the problem at
  // the manifest value.
  if (entries.size() > 0xFFFF) value.fail("more than 65535 entries");
  return entries;
}

}  // namespace

// Gets the block's bytes from a block file or by compiling sources, then appends the code tag and,
// with "document", a symbol class tag after it. The entry's own "stub" and "debug" override the
// context's settings.
void writeCode(const JsonValue& value, EntryContext& context, std::vector<Tag>& out) {
  value.allowKeys({"sources", "deps", "block", "name", "lazy", "stub", "document", "debug"});
  CodeBlockTag code;
  code.lazy = value.booleanOr("lazy", false);
  code.stub = value.booleanOr("stub", context.stubs);
  // Stays empty for a block read from a file, so "document" is refused there.
  std::string documentClass;
  if (const auto block = value.optional("block")) {
    if (value.has("sources")) value.fail("a code entry has \"sources\" or \"block\", not both");
    code.block = context.readFile(*block);
    code.name = value.stringOr("name", context.pathOf(*block).stem().string());
  } else {
    ScriptSources sources;
    for (const JsonValue& source : value["sources"].items()) sources.sources.push_back(context.pathOf(source));
    // The default name below takes the first source, which must therefore exist.
    if (sources.sources.empty()) value["sources"].fail("no sources");
    if (const auto deps = value.optional("deps")) {
      for (const JsonValue& dep : deps->items()) sources.dependencies.push_back(context.pathOf(dep));
    }
    sources.defaultBlocks = context.defaultBlocks;
    sources.debugInfo = value.booleanOr("debug", context.debugInfo);
    ScriptBlock compiled;
    // Compiler errors are reported again through the entry, so that the message is tied to its
    // place in the manifest.
    try {
      compiled = compileScripts(sources);
    } catch (const ComposeError& error) {
      value.fail(error.what());
    }
    code.block = std::move(compiled.bytes);
    documentClass = compiled.documentClass;
    // Without "name" the first source's file name less its extension is used: "src/Main.ls" gives
    // "Main".
    code.name = value.stringOr("name", sources.sources.front().stem().string());
  }
  // The collector is optional and receives the full block, even though the tag is to be a stub.
  if (code.stub && context.stubbedBlocks != nullptr) context.stubbedBlocks->add(code.block);
  out.push_back(codeTag(code));
  if (value.booleanOr("document", false)) {
    if (documentClass.empty()) value.fail("\"document\" needs sources whose main file declares a public class");
    // The document class is bound to id 0.
    out.push_back(symbolClassTag({{0, documentClass}}));
  }
}

void writeSymbols(const JsonValue& value, EntryContext&, std::vector<Tag>& out) {
  out.push_back(symbolClassTag(idNames(value)));
}

void writeExports(const JsonValue& value, EntryContext&, std::vector<Tag>& out) {
  MovieWriter body;
  const auto entries = idNames(value);
  body.u16(static_cast<std::uint32_t>(entries.size()));
  for (const auto& [id, name] : entries) {
    body.u16(id);
    body.string(name);
  }
  out.push_back({static_cast<std::uint16_t>(TagCode::ExportAssets), body.take(), false});
}

void writeImports(const JsonValue& value, EntryContext&, std::vector<Tag>& out) {
  value.allowKeys({"url", "form", "names"});
  const auto form = value.integerOr("form", 2, 1, 2);
  MovieWriter body;
  body.string(value["url"].string());
  // The second form's two bytes after the URL: 1 (load the library) and a reserved 0.
  if (form == 2) {
    body.u8(1);
    body.u8(0);
  }
  const auto entries = idNames(value["names"]);
  body.u16(static_cast<std::uint32_t>(entries.size()));
  for (const auto& [id, name] : entries) {
    body.u16(id);
    body.string(name);
  }
  // `form` picks the tag code as well as the two bytes after the URL, and both choices must agree:
  // form 1 writes neither byte and uses ImportAssets.
  out.push_back({static_cast<std::uint16_t>(form == 2 ? TagCode::ImportAssets2 : TagCode::ImportAssets), body.take(), false});
}

}  // namespace lmvc
