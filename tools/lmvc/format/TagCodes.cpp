/*
 * Answers questions about tag codes and names by linear search of one constant table, filled from
 * the tag catalogue. A lookup that finds nothing is no error and gives "Unknown", no value or
 * false.
 */
#include "tools/lmvc/format/TagCodes.h"

#include <array>

namespace lmvc {
namespace {

struct TagInfo {
  std::uint16_t code;
  std::string_view name;
  bool defines;
};

// The catalogue's `step` column is dropped here.
constexpr std::array kTags = {
#define MOVIE_TAG(code, name, step, defines) TagInfo{code, #name, defines != 0},
#include "base/format/TagCatalogue.def"
#undef MOVIE_TAG
};

}  // namespace

std::string_view tagName(std::uint16_t code) {
  for (const TagInfo& tag : kTags) {
    if (tag.code == code) return tag.name;
  }
  return "Unknown";
}

std::optional<std::uint16_t> tagCodeOf(std::string_view name) {
  for (const TagInfo& tag : kTags) {
    if (tag.name == name) return tag.code;
  }
  return std::nullopt;
}

bool definesCharacter(std::uint16_t code) {
  for (const TagInfo& tag : kTags) {
    if (tag.code == code) return tag.defines;
  }
  return false;
}

}  // namespace lmvc
