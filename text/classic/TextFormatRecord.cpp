// Text format records to and from a field's character and paragraph formats.
#include "text/classic/TextFormatRecord.h"

#include <algorithm>
#include <cmath>

#include "api_constants.h"
#include "text/classic/RichEdit.h"

namespace lumio::classic {

// The index of a name is the stored align value, and it is copied to and from the paragraph format
// unchanged, so the order is fixed: left 0, right 1, center 2, justify 3.
const std::array<const char*, 4> TextFormatRecord::kAlignNames = {
    vexcore::api_constants::TextFormatAlign::LEFT, vexcore::api_constants::TextFormatAlign::RIGHT,
    vexcore::api_constants::TextFormatAlign::CENTER, vexcore::api_constants::TextFormatAlign::JUSTIFY};
// "none" is a display of our own that the script class does not name.
const std::array<const char*, 3> TextFormatRecord::kDisplayNames = {
    vexcore::api_constants::TextFormatDisplay::BLOCK, vexcore::api_constants::TextFormatDisplay::INLINE, "none"};

namespace {

// Turns twips into points and marks every character and paragraph property present, so the result
// describes one character completely. The display is not part of a field's formats and is left
// alone.
TextFormatRecord recordOfFormats(const ECharFormat& c, const EParaFormat& p) {
    TextFormatRecord r;
    r.font = c.font.face();
    r.size = c.pointHeight() / 20;
    // The top byte is dropped here; applyToCharFormat sets it to 0xFF when a colour goes back.
    r.color = c.color & 0xFFFFFF;
    r.bold = (c.styleFlags & ECharFormat::kBold) != 0;
    r.italic = (c.styleFlags & ECharFormat::kItalic) != 0;
    r.underline = (c.styleFlags & ECharFormat::kUnderline) != 0;
    r.url = c.url;
    r.target = c.target;
    r.kerning = (c.styleFlags & ECharFormat::kKerning) != 0;
    // Divided as a double, so fractions of a point survive: 30 twips give 1.5.
    r.letterSpacing = c.letterSpacing / 20.0;
    r.align = p.align;
    r.leftMargin = p.leftMargin / 20;
    r.rightMargin = p.rightMargin / 20;
    r.indent = p.indent / 20;
    r.blockIndent = p.blockIndent / 20;
    r.leading = p.leading / 20;
    // Tab stops are carried over unscaled in both directions, unlike the margins.
    r.tabStops = p.tabStops;
    r.bullet = p.bullet;
    r.present = TextFormatRecord::kCharacterBits | TextFormatRecord::kParagraphBits;
    return r;
}

// Clears the presence of every property of `bits` whose value differs between a and b.
void mergeTextFormat(TextFormatRecord& into, const TextFormatRecord& other, uint32_t bits) {
    // Only presence bits are cleared; the values stay those of the first character. A cleared bit
    // never returns, so bold, plain, bold ends without kBold although the last character matches
    // the first.
    const auto differ = [&](uint32_t bit, bool different) {
        if ((bits & bit) != 0 && different) into.present &= ~bit;
    };
    differ(TextFormatRecord::kFont, into.font != other.font);
    differ(TextFormatRecord::kSize, into.size != other.size);
    differ(TextFormatRecord::kColor, into.color != other.color);
    differ(TextFormatRecord::kBold, into.bold != other.bold);
    differ(TextFormatRecord::kItalic, into.italic != other.italic);
    differ(TextFormatRecord::kUnderline, into.underline != other.underline);
    differ(TextFormatRecord::kUrl, into.url != other.url);
    differ(TextFormatRecord::kTarget, into.target != other.target);
    differ(TextFormatRecord::kKerning, into.kerning != other.kerning);
    differ(TextFormatRecord::kLetterSpacing, into.letterSpacing != other.letterSpacing);
    differ(TextFormatRecord::kAlign, into.align != other.align);
    differ(TextFormatRecord::kLeftMargin, into.leftMargin != other.leftMargin);
    differ(TextFormatRecord::kRightMargin, into.rightMargin != other.rightMargin);
    differ(TextFormatRecord::kIndent, into.indent != other.indent);
    differ(TextFormatRecord::kBlockIndent, into.blockIndent != other.blockIndent);
    differ(TextFormatRecord::kLeading, into.leading != other.leading);
    differ(TextFormatRecord::kTabStops, into.tabStops != other.tabStops);
    differ(TextFormatRecord::kBullet, into.bullet != other.bullet);
}

// Multiplies in 64 bits before clamping: 200,000,000 points would be 4,000,000,000 twips and
// become 2,147,483,647 instead of wrapping.
int32_t saturatedPointTwips(int64_t points) {
    return static_cast<int32_t>(std::clamp<int64_t>(points * 20, INT32_MIN, INT32_MAX));
}

}  // namespace

void TextFormatRecord::setFontName(std::string_view name) {
    font.assign(name);
    present |= kFont;
}

// The comparison is exact, including case. An unknown name returns false and leaves both the
// alignment and its presence as they were.
bool TextFormatRecord::setAlignByName(std::string_view name) {
    for (std::size_t i = 0; i < kAlignNames.size(); ++i) {
        if (name != kAlignNames[i]) continue;
        align = static_cast<int32_t>(i);
        present |= kAlign;
        return true;
    }
    return false;
}

TextFormatRecord TextFormatRecord::fromDefault(RichEdit& field) {
    return recordOfFormats(field.charFormat(), field.paraFormat());
}

// Gives the properties shared by all characters of the range; those that vary lose their presence
// bit, so applying the record again leaves them alone. Both ends are clamped to the text, and an
// empty or reversed range returns a record as constructed.
TextFormatRecord TextFormatRecord::fromRange(RichEdit& field, int64_t begin, int64_t end) {
    begin = std::clamp<int64_t>(begin, 0, field.length());
    end = std::clamp<int64_t>(end, 0, field.length());
    TextFormatRecord out;
    bool first = true;
    // -1 is no format index, so the first character is not skipped as a repeat.
    int32_t lastChar = -1;
    int32_t lastPara = -1;
    for (int64_t i = begin; i < end; ++i) {
        const EChar* c = field.charRecord(i);
        if (c == nullptr) break;
        // Characters in a run share their format indices, so a record is built only where an index
        // changes.
        if (c->charFormat == lastChar && c->paraFormat == lastPara) continue;
        const TextFormatRecord here =
            recordOfFormats(field.charFormats()[c->charFormat], field.paraFormats()[c->paraFormat]);
        if (first) {
            out = here;
            first = false;
        } else {
            // A group whose index equals the previous character's has already been compared, so
            // only the changed group is checked.
            mergeTextFormat(out, here, (c->charFormat != lastChar ? kCharacterBits : 0) |
                                           (c->paraFormat != lastPara ? kParagraphBits : 0));
        }
        lastChar = c->charFormat;
        lastPara = c->paraFormat;
    }
    return out;
}

// Writes only the properties that are present; the others keep the value the format had.
void TextFormatRecord::applyToCharFormat(ECharFormat& format, int32_t version) const {
    const auto style = [&](uint32_t bit, bool on, uint32_t flag) {
        if (has(bit)) format.styleFlags = on ? (format.styleFlags | flag) : (format.styleFlags & ~flag);
    };
    if (has(kFont)) format.setFace(font, version);
    // The format stores this size as negative twips, so 12 points become -240. Clamping to 0 first
    // turns negative sizes into 0 and keeps the negation from overflowing.
    if (has(kSize)) format.size = -std::clamp(saturatedPointTwips(size), 0, INT32_MAX);
    if (has(kColor)) format.color = 0xFF000000u | (color & 0xFFFFFF);
    style(kBold, bold, ECharFormat::kBold);
    style(kItalic, italic, ECharFormat::kItalic);
    style(kUnderline, underline, ECharFormat::kUnderline);
    style(kKerning, kerning, ECharFormat::kKerning);
    if (has(kUrl)) format.setURL(url, version > 7);
    if (has(kTarget)) format.setTarget(target);
    // NaN or infinity leaves the old spacing. The 2e9 limits lie inside the int32_t range, which
    // keeps the cast defined; 1.5 points become 30.
    if (has(kLetterSpacing) && std::isfinite(letterSpacing)) {
        format.letterSpacing = static_cast<int32_t>(std::clamp(std::round(letterSpacing * 20), -2e9, 2e9));
    }
    // Runs on every call, whichever properties were present.
    format.invalidateMetrics();
}

void TextFormatRecord::applyToParaFormat(EParaFormat& format) const {
    if (has(kAlign)) format.align = align;
    if (has(kLeftMargin)) format.leftMargin = saturatedPointTwips(leftMargin);
    if (has(kRightMargin)) format.rightMargin = saturatedPointTwips(rightMargin);
    if (has(kIndent)) format.indent = saturatedPointTwips(indent);
    if (has(kBlockIndent)) format.blockIndent = saturatedPointTwips(blockIndent);
    if (has(kLeading)) format.leading = saturatedPointTwips(leading);
    if (has(kTabStops)) format.tabStops = tabStops;
    if (has(kBullet)) format.bullet = bullet;
}

// Changes the field's default formats in place through the references it hands out, without
// calling the range functions that applyToRange uses, then lays the text out again.
void TextFormatRecord::applyAsDefault(RichEdit& field) const {
    applyToCharFormat(field.charFormat(), field.contentVersion());
    applyToParaFormat(field.paraFormat());
    field.relayoutAll();
}

// A group with no property present is skipped. Character formats go first, and false from either
// step returns before the bounds are updated; character changes made by then are not undone here.
bool TextFormatRecord::applyToRange(RichEdit& field, int64_t begin, int64_t end) const {
    if ((present & kCharacterBits) != 0 &&
        !field.changeCharFormats(begin, end, [this, &field](ECharFormat& f) { applyToCharFormat(f, field.contentVersion()); })) {
        return false;
    }
    if ((present & kParagraphBits) != 0 &&
        !field.changeParaFormats(begin, end, [this](EParaFormat& f) { applyToParaFormat(f); })) {
        return false;
    }
    field.updateAutoSizeBounds();
    return true;
}

}  // namespace lumio::classic
