// The binary-data entry: a character holding bytes from a file, hex digits or a text.

#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/EntryWriters.h"

namespace lmvc {

void writeBinary(const JsonValue& value, EntryContext& context, std::vector<Tag>& out) {
  value.allowKeys({"id", "file", "text"});
  MovieWriter body;
  body.u16(context.defineId(value));
  body.u32(0);  // reserved
  if (value.has("file") == value.has("text")) value.fail("a binary entry has \"file\" or \"text\"");
  if (const auto file = value.optional("file")) {
    body.bytes(context.readFile(*file));
  } else {
    const std::string text = value["text"].string();
    body.bytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  out.push_back({static_cast<std::uint16_t>(TagCode::DefineBinaryData), body.take(), false});
}

}  // namespace lmvc
