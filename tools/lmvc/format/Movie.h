#pragma once

// A movie as lmvc composes it: header fields and a list of tags, written to the bytes of an
// uncompressed movie ("FWS") by `serialize`. Overrides exist to write damaged movies on purpose.

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/lmvc/format/Records.h"

namespace lmvc {

struct Tag {
  std::uint16_t code = 0;
  std::vector<std::uint8_t> body;
  // The six-byte header even for a body shorter than 63 bytes (some readers take the start of a
  // tag from its long form).
  bool longHeader = false;
};

struct MovieHeader {
  std::uint8_t version = 10;
  Rect frame{0, 550 * 20, 0, 400 * 20};
  std::uint16_t frameRate = 24 << 8;  // 8.8 fixed point
  // Written as is when set; otherwise the count of ShowFrame tags at the top level.
  std::optional<std::uint16_t> frameCount;
  // Written in place of the real length when set.
  std::optional<std::uint32_t> declaredLength;
  // The output is cut to this many bytes when set.
  std::optional<std::uint32_t> truncateTo;
};

struct Movie {
  MovieHeader header;
  std::vector<Tag> tags;
};

// The header of a tag with its body length; short unless `longHeader` or the body needs 63 bytes
// or more. A body beyond the signed 32-bit length is refused.
void writeTag(std::vector<std::uint8_t>& out, const Tag& tag);

// The uncompressed movie: "FWS", version, length, frame rectangle, rate, count, tags.
[[nodiscard]] std::vector<std::uint8_t> serialize(const Movie& movie);

}  // namespace lmvc
