// The binary-data entry: a character holding bytes from a file, a text, or another movie composed from
// its own manifest (with this one's script settings, so that its code tags are stubs when these are).

#include "tools/lmvc/format/Compression.h"
#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/EntryWriters.h"
#include "tools/lmvc/manifest/ManifestMovie.h"

namespace lmvc {

void writeBinary(const JsonValue& value, EntryContext& context, std::vector<Tag>& out) {
  value.allowKeys({"id", "file", "text", "movie"});
  MovieWriter body;
  body.u16(context.defineId(value));
  body.u32(0);  // reserved
  const int sources = int(value.has("file")) + int(value.has("text")) + int(value.has("movie"));
  if (sources != 1) value.fail("a binary entry has one of \"file\", \"text\" or \"movie\"");
  if (const auto file = value.optional("file")) {
    body.bytes(context.readFile(*file));
  } else if (const auto movie = value.optional("movie")) {
    const ManifestContext embedded{context.pathOf(*movie), context.defaultBlocks, context.stubs, context.debugInfo,
                                   context.stubbedBlocks};
    const ManifestMovie composed = composeManifestMovie(embedded, context.manifestChain);
    body.bytes(compressMovie(serialize(composed.movie), composed.compression.value_or(Compression::None)));
  } else {
    const std::string text = value["text"].string();
    body.bytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  out.push_back({static_cast<std::uint16_t>(TagCode::DefineBinaryData), body.take(), false});
}

}  // namespace lmvc
