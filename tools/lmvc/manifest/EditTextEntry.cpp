// Edit-text entries: DefineEditText characters with their bounds, flags, font, colour, layout,
// variable name and initial text.

#include <array>
#include <string_view>

#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/EntryWriters.h"
#include "tools/lmvc/manifest/RecordValues.h"

namespace lmvc {
namespace {

// The bit sits in a 16-bit word that is written as two bytes, so a switch from 0x0100 up lands in
// the second one: useOutlines (0x0100) becomes 0x01 there.
struct EditTextSwitch {
  std::string_view key;
  std::uint32_t bit;  // in the flag word, first byte low
};

// The boolean switches of the flag word; the fields' presence sets the others.
constexpr std::array kEditTextSwitches = {
    EditTextSwitch{"wordWrap", 0x0040},  EditTextSwitch{"multiline", 0x0020}, EditTextSwitch{"password", 0x0010},
    EditTextSwitch{"readOnly", 0x0008},  EditTextSwitch{"useOutlines", 0x0100}, EditTextSwitch{"html", 0x0200},
    EditTextSwitch{"wasStatic", 0x0400}, EditTextSwitch{"border", 0x0800},    EditTextSwitch{"noSelect", 0x1000},
    EditTextSwitch{"autoSize", 0x4000},
};

// Each of these bits announces a field after the flag word, so it must be set exactly when
// writeEditText writes that field; otherwise a reader takes the bytes that follow for the wrong
// field.
constexpr std::uint32_t kHasFont = 0x0001;
constexpr std::uint32_t kHasMaxLength = 0x0002;
constexpr std::uint32_t kHasTextColor = 0x0004;
constexpr std::uint32_t kHasText = 0x0080;
constexpr std::uint32_t kHasLayout = 0x2000;
constexpr std::uint32_t kHasFontClass = 0x8000;

}  // namespace

void writeEditText(const JsonValue& value, EntryContext& context, std::vector<Tag>& out) {
  value.allowKeys({"id", "bounds", "text", "font", "fontClass", "size", "color", "maxLength", "variable", "layout",
                   "wordWrap", "multiline", "password", "readOnly", "useOutlines", "html", "wasStatic", "border",
                   "noSelect", "autoSize", "settings"});
  MovieWriter body;
  const std::uint16_t id = context.defineId(value);
  body.u16(id);
  body.rect(rectOf(value["bounds"]));
  std::uint32_t flags = 0;
  // An absent switch leaves its bit clear; one that is present but not true or false is an error.
  for (const EditTextSwitch& s : kEditTextSwitches) {
    if (value.booleanOr(s.key, false)) flags |= s.bit;
  }
  if (value.has("font")) flags |= kHasFont;
  if (value.has("fontClass")) flags |= kHasFontClass;
  // Comparing against both bits catches only the pair; one of them alone, or neither, passes.
  if ((flags & (kHasFont | kHasFontClass)) == (kHasFont | kHasFontClass)) value.fail("a field names a font by id or by class, not both");
  if ((flags & (kHasFont | kHasFontClass)) != 0 && !value.has("size")) value.fail("a field with a font needs \"size\"");
  if (value.has("color")) flags |= kHasTextColor;
  if (value.has("maxLength")) flags |= kHasMaxLength;
  if (value.has("layout")) flags |= kHasLayout;
  if (value.has("text")) flags |= kHasText;
  // Low byte first: wordWrap with a font gives 0x0041, written as 0x41 then 0x00. The word must be
  // complete here, because the steps below only test it.
  body.u8(flags & 0xFF);
  body.u8(flags >> 8);
  if (flags & kHasFont) body.u16(static_cast<std::uint32_t>(value["font"].integer(1, 0xFFFF)));
  if (flags & kHasFontClass) body.string(value["fontClass"].string());
  // The height in twips, from pixels.
  if (flags & (kHasFont | kHasFontClass)) body.u16(static_cast<std::uint32_t>(value["size"].integer(0, 3276) * 20));
  if (flags & kHasTextColor) body.rgba(colorOf(value["color"]));
  if (flags & kHasMaxLength) body.u16(static_cast<std::uint32_t>(value["maxLength"].integer(0, 0xFFFF)));
  if (flags & kHasLayout) {
    const JsonValue layout = value["layout"];
    layout.allowKeys({"align", "leftMargin", "rightMargin", "indent", "leading"});
    static constexpr std::array<std::string_view, 4> kAligns = {"left", "right", "center", "justify"};
    const std::string align = layout.stringOr("align", "left");
    // The index found is the value written: left 0, right 1, center 2, justify 3.
    std::uint32_t alignIndex = 0;
    while (alignIndex < kAligns.size() && kAligns[alignIndex] != align) ++alignIndex;
    // Reached only when "align" is present, since the default "left" is in the list, so looking
    // the key up here finds it.
    if (alignIndex == kAligns.size()) layout["align"].fail("align is left, right, center or justify");
    body.u8(alignIndex);
    // Margins, indent and leading in pixels, written in twips.
    body.u16(static_cast<std::uint32_t>(layout.integerOr("leftMargin", 0, 0, 3276) * 20));
    // 3276 is the largest whole pixel count that fits: 3276 x 20 = 65520, while 3277 x 20 = 65540
    // exceeds 16 bits.
    body.u16(static_cast<std::uint32_t>(layout.integerOr("rightMargin", 0, 0, 3276) * 20));
    body.u16(static_cast<std::uint32_t>(layout.integerOr("indent", 0, 0, 3276) * 20));
    // Leading may be negative, so its limit is that of a signed field: 1638 x 20 = 32760.
    body.s16(static_cast<std::int32_t>(layout.integerOr("leading", 0, -1638, 1638) * 20));
  }
  // No flag announces the variable name, so its string is written even when empty.
  body.string(value.stringOr("variable", ""));
  if (flags & kHasText) body.string(value["text"].string());
  out.push_back({static_cast<std::uint16_t>(TagCode::DefineEditText), body.take(), false});
  writeTextSettings(value, id, out);
}

}  // namespace lmvc
