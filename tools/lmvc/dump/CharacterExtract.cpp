/*
 * Finds one character in a movie by its id and writes its content to a file named after the id.
 * The movie is decompressed, its header skipped, and the top-level tags walked until one defines
 * the id; the payload is then cut out of that tag's body, and its type decides the extension. Tags
 * inside a sprite are not searched, since a sprite's body is passed over as one tag.
 */
#include "tools/lmvc/dump/CharacterExtract.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tools/cli/OutputFile.h"
#include "tools/lmvc/dump/MovieReader.h"
#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/Compression.h"
#include "tools/lmvc/format/TagCodes.h"

namespace lmvc {
namespace {

// The bytes are a view that owns nothing, so the decompressed movie must outlive the payload until
// the file is written.
struct Payload {
  std::span<const std::uint8_t> bytes;
  std::string extension;
};

std::string imageExtension(std::span<const std::uint8_t> data) {
  if (data.size() >= 4 && data[0] == 0x89 && data[1] == 'P') return "png";
  if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xD8) return "jpg";
  return "image";
}

// The file a definition was made from, after its id.
Payload payloadOf(std::uint16_t code, MovieReader& body) {
  switch (static_cast<TagCode>(code)) {
    case TagCode::DefineBitsJPEG2: {
      const auto data = body.rest();
      return {data, imageExtension(data)};
    }
    case TagCode::DefineBitsJPEG3:
    case TagCode::DefineBitsJPEG4: {
      const bool deblock = code == static_cast<std::uint16_t>(TagCode::DefineBitsJPEG4);
      // This length covers the image data, and what follows it is alpha data, which is left out of
      // the file. In the fourth form the length also counts the two-byte deblocking field: 502
      // there means 500 image bytes.
      std::uint32_t length = body.u32();
      if (deblock) {
        if (length < 2) throw ComposeError("an alpha offset below 2");
        body.u16();
        length -= 2;
      }
      const auto data = body.bytes(length);
      return {data, imageExtension(data)};
    }
    case TagCode::DefineSound: {
      const std::uint8_t format = body.u8();
      body.u32();
      // MP3 sound data starts with a two-byte seek value that is not part of the MP3 stream.
      if ((format >> 4) == 2) body.u16();
      return {body.rest(), (format >> 4) == 2 ? "mp3" : "pcm"};
    }
    case TagCode::DefineBinaryData:
      body.u32();
      return {body.rest(), "bin"};
    case TagCode::DefineFont4: {
      body.u8();
      static_cast<void>(body.string());
      const auto data = body.rest();
      const bool cff = data.size() >= 4 && data[0] == 'O' && data[1] == 'T' && data[2] == 'T' && data[3] == 'O';
      return {data, cff ? "otf" : "ttf"};
    }
    default:
      // An empty extension tells the caller to write the whole tag body instead.
      return {{}, ""};
  }
}

}  // namespace

std::filesystem::path extractCharacter(std::span<const std::uint8_t> file, std::uint16_t id,
                                       const std::filesystem::path& folder) {
  const std::vector<std::uint8_t> movie = decompressMovie(file);
  // The first 8 bytes are the signature, version and length, which are not needed here.
  MovieReader in(movie, 8, movie.size());
  static_cast<void>(in.rect());
  in.bytes(4);  // frame rate and count
  while (!in.atEnd()) {
    const std::uint16_t word = in.u16();
    std::uint32_t length = word & 0x3F;
    if (length == 0x3F) length = in.u32();
    MovieReader body = in.take(length);
    const std::uint16_t code = word >> 6;
    if (!definesCharacter(code) || body.remaining() < 2) continue;
    // Reading the id moves `body` forward, so this copy keeps the start and a .tag file includes
    // the id.
    const MovieReader whole = body;
    if (body.u16() != id) continue;
    Payload payload = payloadOf(code, body);
    if (payload.extension.empty()) {
      MovieReader all = whole;
      payload = {all.rest(), "tag"};
    }
    const std::filesystem::path path = folder / (std::to_string(id) + "." + payload.extension);
    const std::string_view bytes(reinterpret_cast<const char*>(payload.bytes.data()), payload.bytes.size());
    if (auto failure = lumio::tools::writeOutputFile(path, bytes)) throw ComposeError(path.string(), *failure);
    return path;
  }
  throw ComposeError("the movie defines no character " + std::to_string(id));
}

}  // namespace lmvc
