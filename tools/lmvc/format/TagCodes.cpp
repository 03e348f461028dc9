#include "tools/lmvc/format/TagCodes.h"

#include <array>
#include <utility>

namespace lmvc {
namespace {

constexpr std::array kTags = {
#define LUMIO_TAG(code, name) std::pair<std::uint16_t, std::string_view>{code, #name},
#include "tools/lmvc/format/TagCodes.def"
#undef LUMIO_TAG
};

}  // namespace

std::string_view tagName(std::uint16_t code) {
  for (const auto& [tagCode, name] : kTags) {
    if (tagCode == code) return name;
  }
  return "Unknown";
}

std::optional<std::uint16_t> tagCodeOf(std::string_view name) {
  for (const auto& [tagCode, tagName] : kTags) {
    if (tagName == name) return tagCode;
  }
  return std::nullopt;
}

}  // namespace lmvc
