/*
 * Builds a movie from a manifest file: it refuses a manifest that embeds itself, parses the JSON,
 * fills the header and then appends the tags. Their order is fixed: file attributes, background,
 * timeline, end tag. The header comes first because its frame rate paces the stream sounds of the
 * timeline. Errors from helpers that know no location are raised again at the manifest value
 * concerned.
 */
#include "tools/lmvc/manifest/ManifestMovie.h"

#include <fstream>

#include "tools/lmvc/compose/HeaderValues.h"
#include "tools/lmvc/compose/SourceMovie.h"
#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/EntryContext.h"
#include "tools/lmvc/manifest/EntryWriters.h"

namespace lmvc {
namespace {

// The named bits of the file attributes.
struct AttributeBit {
  const char* key;
  std::uint32_t bit;
};
// The name lookup walks this table, so a new row is enough to make a name accepted.
constexpr AttributeBit kAttributeBits[] = {
    {"useNetwork", 0x01}, {"scriptVersion3", kScriptVersion3Attribute}, {"hasMetadata", 0x10},
    {"useGpu", 0x20},     {"useDirectBlit", 0x40},
};

// "attributes": false (no tag), a number (the word), or an object of named bits; by default the
// script-version-3 bit alone.
std::optional<std::uint32_t> attributesOf(const JsonValue& manifest) {
  const auto value = manifest.optional("attributes");
  if (!value) return kScriptVersion3Attribute;
  // Only false has a meaning as a boolean: it yields no value, and the caller then writes no tag.
  if (value->raw().is_boolean()) {
    if (value->boolean()) value->fail("expected false, a number or an object of attribute bits");
    return std::nullopt;
  }
  if (value->isNumber()) return static_cast<std::uint32_t>(value->integer(0, 0xFFFFFFFF));
  // An object replaces the default instead of adding to it: {"useNetwork": true} gives 0x01 alone,
  // and an empty object gives 0.
  std::uint32_t word = 0;
  for (const auto& [key, flag] : value->members()) {
    bool known = false;
    for (const AttributeBit& bit : kAttributeBits) {
      if (key == bit.key) {
        known = true;
        // A false flag leaves the bit clear, but its name must still be known.
        if (flag.boolean()) word |= bit.bit;
      }
    }
    if (!known) flag.fail("unknown file attribute \"" + key + "\"");
  }
  return word;
}

MovieHeader headerOf(const JsonValue& manifest) {
  MovieHeader header;
  // An absent key keeps the value the header was constructed with; the optional fields below are
  // likewise left alone.
  header.version = static_cast<std::uint8_t>(manifest.integerOr("version", header.version, 1, 255));
  if (const auto size = manifest.optional("size")) {
    const auto sides = size->items();
    if (sides.size() != 2) size->fail("expected [width, height] in pixels");
    try {
      header.frame = frameOfSize(sides[0].integer(0, INT32_MAX), sides[1].integer(0, INT32_MAX));
    } catch (const ComposeError& error) {
      size->fail(error.what());
    }
  }
  if (const auto fps = manifest.optional("fps")) {
    try {
      header.frameRate = frameRateField(fps->number());
    } catch (const ComposeError& error) {
      if (error.located()) throw;
      fps->fail(error.what());
    }
  }
  if (manifest.has("frameCount")) header.frameCount = static_cast<std::uint16_t>(manifest["frameCount"].integer(0, 0xFFFF));
  if (manifest.has("declaredLength")) {
    header.declaredLength = static_cast<std::uint32_t>(manifest["declaredLength"].integer(0, 0xFFFFFFFF));
  }
  if (manifest.has("truncate")) header.truncateTo = static_cast<std::uint32_t>(manifest["truncate"].integer(0, 0xFFFFFFFF));
  return header;
}

}  // namespace

ManifestMovie composeManifestMovie(const ManifestContext& context,
                                   const std::vector<std::filesystem::path>& embeddingChain) {
  const std::string file = context.manifest.string();
  std::vector<std::filesystem::path> chain = embeddingChain;
  std::error_code ignored;
  // The canonical form lets two spellings of one path, such as "a/../m.json" and "m.json", compare
  // equal. The error-code overload keeps a file system failure from throwing here.
  chain.push_back(std::filesystem::weakly_canonical(context.manifest, ignored));
  // The last element is this manifest, so the loop stops before it; with the chain a, b, a the
  // first element matches. This runs before the file is read, which ends a cycle of embedded
  // manifests.
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    if (chain[i] == chain.back()) throw ComposeError(file, "the manifest embeds itself");
  }
  std::ifstream in(context.manifest);
  if (!in) throw ComposeError(file, "cannot read the manifest");
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& error) {
    throw ComposeError(file, std::string("not JSON: ") + error.what());
  }
  // The wrapper points into the local JSON document, which therefore has to stay alive and
  // unchanged until the tags are written. The empty path makes errors at the root name just the
  // file.
  const JsonValue manifest(json, file, "");
  manifest.allowKeys({"version", "size", "fps", "background", "compress", "attributes", "frameCount",
                      "declaredLength", "truncate", "end", "frames", "stream"});
  ManifestMovie result;
  result.movie.header = headerOf(manifest);
  if (const auto compress = manifest.optional("compress")) {
    try {
      result.compression = compressionOf(compress->string());
    } catch (const ComposeError& error) {
      if (error.located()) throw;
      compress->fail(error.what());
    }
  }
  std::vector<Tag>& tags = result.movie.tags;
  if (const auto attributes = attributesOf(manifest)) {
    MovieWriter body;
    body.u32(*attributes);
    tags.push_back({static_cast<std::uint16_t>(TagCode::FileAttributes), body.take(), false});
  }
  // The values are matched to the context's fields by position, so a change to the order there
  // must be repeated here; the empty braces start the set of defined ids. The frame rate field
  // counts 256ths of a frame: 6144 / 256 = 24 per second.
  EntryContext entries{context.manifest.parent_path(), context.defaultBlocks, context.stubs,
                       result.movie.header.frameRate / 256.0, {}, std::move(chain), context.debugInfo,
                       context.stubbedBlocks};
  if (const auto background = manifest.optional("background")) writeBackground(*background, entries, tags);
  // The manifest itself is the owner of the main timeline, so its own "frames" and "stream" are
  // read.
  writeTimeline(manifest, entries, tags);
  // The end tag is left out only for an explicit "end": false.
  if (manifest.booleanOr("end", true)) tags.push_back({static_cast<std::uint16_t>(TagCode::End), {}, false});
  return result;
}

}  // namespace lmvc
