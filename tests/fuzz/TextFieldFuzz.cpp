// Fuzz entry for the text field engine: the first byte picks the field's content version and
// flags, the second splits the rest into edit-text definition bytes (the field is made from them)
// and markup, which is imported and exported, re-imported, edited by key commands and laid out.
// Bad input gives the definition's zeros, a cut-off import or an empty field; it never crashes.
#include <cstdint>
#include <string>
#include <string_view>

#include "text/classic/FieldKeyCommands.h"
#include "text/classic/RichEdit.h"

namespace {

using namespace lumio::classic;

// Every unit 100 em units wide, on a 1000-unit em.
class FuzzFieldFont final : public EmbeddedFieldFont {
public:
    [[nodiscard]] uint16_t glyphIndex(uint16_t code) const override { return code == 0x7F ? kNoGlyph : code; }
    [[nodiscard]] int32_t advance(uint16_t glyph) const override { return 100 + (glyph & 7) * 10; }
    [[nodiscard]] int32_t ascent() const override { return 800; }
    [[nodiscard]] int32_t descent() const override { return 200; }
    [[nodiscard]] int32_t emUnits() const override { return 1024; }
    [[nodiscard]] bool smallText() const override { return true; }
    [[nodiscard]] int32_t kerning(uint16_t left, uint16_t right) const override { return (left ^ right) & 3; }
};

class FuzzFieldFonts final : public EmbeddedFontSource {
public:
    const EmbeddedFieldFont* findEmbeddedFont(const std::string&, bool, bool) override { return &font_; }

private:
    FuzzFieldFont font_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int32_t version = 5 + data[0] % 40;
    const size_t split = 2 + std::min<size_t>(data[1], size - 2);
    FuzzFieldFonts fonts;
    RichEdit field(&fonts, nullptr, version);
    const EditTextDefinition definition = parseEditTextDefinition(data + 2, split - 2, (data[0] & 0x80) != 0);
    field.setFrameRect(lumio::SRECT{0, 2000 + data[1] * 20, 0, 1000});
    field.initFromDefinition(definition, "Fuzz", data[0] & 0x43);
    field.setFlag(RichEdit::kEmbedFonts, true);
    field.setFlag(RichEdit::kHtml, true);
    const std::string_view markup(reinterpret_cast<const char*>(data + split), size - split);
    (void)field.setText(markup, true);
    const std::string exported = field.htmlText(0, field.length());
    (void)field.setText(exported, true);
    (void)field.textWidth();
    (void)field.textHeight();
    field.setSelection(field.length() / 2, field.length());
    for (uint16_t key : {kKeyLeft, kKeyBackspace, kKeyRight, kKeyUp, kKeyDown, kKeyPageDown, kKeyForwardDelete}) {
        (void)handleFieldKey(field, 0, key, data[0] & 0x0F);
    }
    (void)handleFieldKey(field, 'x', 0, 0);
    (void)field.placedGlyphs();
    (void)field.plainText(0, field.length());
    return 0;
}
