/*
 * Turns a Movie into the bytes of an uncompressed file. serialize writes the header fields through
 * a MovieWriter, takes its bytes, appends the tags with writeTag and only then patches in the
 * length, which is unknown until all tags are written.
 */
#include "tools/lmvc/format/Movie.h"

#include <cstddef>
#include <limits>
#include <string>

#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"

namespace lmvc {
namespace {

// A short header holds lengths up to 62; 63 announces the long form.
constexpr std::size_t kLongLengthMark = 0x3F;

}  // namespace

void writeTag(std::vector<std::uint8_t>& out, const Tag& tag) {
  // The code shares 16 bits with a 6-bit length, which leaves it ten bits.
  if (tag.code > kMaxTagCode) throw ComposeError("tag code " + std::to_string(tag.code) + " is above 1023");
  const std::size_t length = tag.body.size();
  if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw ComposeError("a tag body of " + std::to_string(length) + " bytes exceeds the longest tag");
  }
  MovieWriter header;
  if (tag.longHeader || length >= kLongLengthMark) {
    header.u16(static_cast<std::uint32_t>(tag.code) << 6 | kLongLengthMark);
    header.u32(length);
  } else {
    // Code 9 with a 3-byte body gives 9 << 6 | 3 = 0x0243, stored as 43 02.
    header.u16(static_cast<std::uint32_t>(tag.code) << 6 | static_cast<std::uint32_t>(length));
  }
  out.insert(out.end(), header.bytes().begin(), header.bytes().end());
  out.insert(out.end(), tag.body.begin(), tag.body.end());
}

std::vector<std::uint8_t> serialize(const Movie& movie) {
  const MovieHeader& header = movie.header;
  MovieWriter out;
  out.bytes(std::vector<std::uint8_t>{'F', 'W', 'S'});
  out.u8(header.version);
  out.u32(0);  // length, patched below
  out.rect(header.frame);
  out.u16(header.frameRate);
  std::size_t frames = 0;
  for (const Tag& tag : movie.tags) frames += tag.code == static_cast<std::uint16_t>(TagCode::ShowFrame);
  // The limit applies only to a counted value; an explicit frameCount is written whatever the tags
  // hold.
  if (!header.frameCount && frames > 0xFFFF) throw ComposeError("the movie has more than 65535 frames");
  out.u16(header.frameCount.value_or(static_cast<std::uint16_t>(frames)));
  std::vector<std::uint8_t> bytes = out.take();
  for (const Tag& tag : movie.tags) writeTag(bytes, tag);
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) throw ComposeError("the movie exceeds 4 GB");
  const std::uint32_t length = header.declaredLength.value_or(static_cast<std::uint32_t>(bytes.size()));
  // The length field follows three signature bytes and the version, hence offset 4.
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
  // Cutting comes after the patch, so the length field still describes the uncut movie. A
  // truncateTo beyond the end does not pad.
  if (header.truncateTo && *header.truncateTo < bytes.size()) bytes.resize(*header.truncateTo);
  return bytes;
}

}  // namespace lmvc
