// The text-settings record of a text or edit-text character (CSMTextSettings): which renderer
// draws it, how its glyphs are fitted to the pixel grid, and the thickness and sharpness of its
// anti-aliasing.

#include <bit>

#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/EntryWriters.h"

namespace lmvc {
namespace {

// The index of `name` among `names`, or a failure naming them.
std::uint32_t settingIndex(const JsonValue& value, std::initializer_list<const char*> names) {
  const std::string name = value.string();
  std::uint32_t index = 0;
  std::string known;
  for (const char* candidate : names) {
    if (name == candidate) return index;
    known += (index++ ? ", \"" : "\"") + std::string(candidate) + "\"";
  }
  value.fail("one of " + known);
}

}  // namespace

void writeTextSettings(const JsonValue& text, std::uint16_t textId, std::vector<Tag>& out) {
  const std::optional<JsonValue> settings = text.optional("settings");
  if (!settings) return;
  settings->allowKeys({"renderer", "gridFit", "thickness", "sharpness"});
  const std::uint32_t renderer = settings->has("renderer") ? settingIndex((*settings)["renderer"], {"normal", "advanced"}) : 1;
  const std::uint32_t gridFit =
      settings->has("gridFit") ? settingIndex((*settings)["gridFit"], {"none", "pixel", "subpixel"}) : 1;
  auto number = [&settings](const char* key) {
    return settings->has(key) ? static_cast<float>((*settings)[key].number()) : 0.0f;
  };
  MovieWriter body;
  body.u16(textId);
  body.u8(renderer << 6 | gridFit << 3);
  body.u32(std::bit_cast<std::uint32_t>(number("thickness")));
  body.u32(std::bit_cast<std::uint32_t>(number("sharpness")));
  body.u8(0);
  out.push_back({static_cast<std::uint16_t>(TagCode::CSMTextSettings), body.take(), false});
}

}  // namespace lmvc
