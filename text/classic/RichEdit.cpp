// The text field engine's storage: lines and characters, interned formats, the insertion path,
// deletion, selection, scrolling and plain-text extraction.
#include "text/classic/RichEdit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "text/classic/InputRestriction.h"
#include "text/classic/TextUnits.h"

namespace lumio::classic {

namespace {

bool isLineEndUnit(uint16_t c) { return c == 13 || c == 10; }

}  // namespace

RichEdit::RichEdit(EmbeddedFontSource* embeddedFonts, DeviceFontProvider* deviceFonts, int32_t version)
    : device_(embeddedFonts, deviceFonts, version), version_(version) {
    // The text has a line even when it is empty. deleteRange keeps the last one too, because
    // insertAtSelection indexes lines_ with whatever lineAndOffset answers.
    lines_.push_back(std::make_unique<ELine>());
    device_.setDeviceScale(deviceScale_);
    updateTextRect();
}

void RichEdit::setFlag(uint32_t flag, bool on) {
    const uint32_t before = flags_;
    flags_ = on ? (flags_ | flag) : (flags_ & ~flag);
    if (before == flags_) return;
    // The embedded-font flag also decides whether layout units are twips or scaled device units,
    // so the device and the text rectangle must be switched before the lines are laid out again.
    if ((flag & (kEmbedFonts | kWordWrap | kPassword)) != 0) {
        device_.setTwipMode(hasFlag(kEmbedFonts));
        updateTextRect();
        relayoutAll();
    }
    autoSizeValid_ = false;
}

void RichEdit::initFromDefinition(const EditTextDefinition& definition, const std::string& fontName,
                                  uint32_t fontStyle) {
    // Only the low 16 bits are taken, and whatever flags stood above them are cleared. A border
    // brings the background flag with it.
    flags_ = definition.flags & 0xFFFF;
    if ((flags_ & kBorder) != 0) flags_ |= kBackground;
    device_.setTwipMode(hasFlag(kEmbedFonts));
    if (hasFlag(kAutoSizeDefinition)) autoSize_ = kAutoSizeLeft;
    // Zero stands for no limit: insertAtSelection cuts typed text only when maxChars_ is above 0.
    maxChars_ = hasFlag(kHasMaxChars) ? definition.maxChars : 0;
    if (hasFlag(kHasLayout)) {
        // An HTML field passes over the definition's alignment but still takes its margins, indent
        // and leading.
        if (!hasFlag(kHtml)) paraFormat_.align = std::clamp(definition.align, 0, 3);
        paraFormat_.leftMargin = definition.leftMargin;
        paraFormat_.rightMargin = definition.rightMargin;
        paraFormat_.indent = definition.indent;
        paraFormat_.leading = definition.leading;
    }
    if (hasFlag(kHasFont) || !definition.fontClass.empty()) {
        charFormat_.setFace(fontName, version_);
        // The size is the negated height: a height of 240 is stored as -240, the same value the
        // default font below gets.
        charFormat_.size = -definition.height;
        // For an HTML field only the double-byte bit is taken from the font's style; bold and
        // italic are masked out.
        charFormat_.styleFlags = fontStyle & (hasFlag(kHtml) ? ECharFormat::kDoubleByte
                                                             : ECharFormat::kDoubleByte | ECharFormat::kBold |
                                                                   ECharFormat::kItalic);
    } else {
        charFormat_.setFace("Times New Roman", version_);
        charFormat_.size = -240;
        charFormat_.styleFlags = 0;
    }
    charFormat_.color = hasFlag(kHasTextColor) ? definition.color : 0xFF000000;
    // These copies are what assignText goes back to from version 9 on, once formatPickedUp_ is
    // set.
    savedCharFormat_ = charFormat_;
    savedParaFormat_ = paraFormat_;
    updateTextRect();
    // The formats have to be in place by now, since inserted text is stored with charFormat_ and
    // paraFormat_ as they stand.
    if (hasFlag(kHasText)) setText(definition.initialText, hasFlag(kHtml));
    relayoutAll();
    updateAutoSizeBounds();
}

// ---- Formats ----------------------------------------------------------------------------------------

bool RichEdit::compactCharFormats() {
    // The formats a styled link will get back count as used.
    std::vector<bool> used(charFormats_.size(), false);
    // Characters hold bare indices into the table, so a format is in use exactly when a stored
    // character, in a line or in the saved anchor style, names it.
    for (const auto& line : lines_) {
        for (const EChar& c : line->chars) used[c.charFormat] = true;
    }
    for (const EChar& c : anchorStyle_.saved) used[c.charFormat] = true;
    std::vector<int32_t> remap;
    charFormats_.compact([&](std::size_t i) { return used[i]; }, remap);
    // False tells internCharFormat that compaction made no room for another format.
    if (charFormats_.size() >= FormatTable<ECharFormat>::kLimit) return false;
    // Every holder of an index that was marked above must be rewritten here as well. A new place
    // that stores format indices has to be added to both passes, or its characters would point at
    // other formats after compaction.
    for (auto& line : lines_) {
        for (EChar& c : line->chars) c.charFormat = static_cast<uint16_t>(remap[c.charFormat]);
    }
    for (EChar& c : anchorStyle_.saved) c.charFormat = static_cast<uint16_t>(remap[c.charFormat]);
    return true;
}

bool RichEdit::compactParaFormats() {
    std::vector<bool> used(paraFormats_.size(), false);
    for (const auto& line : lines_) {
        for (const EChar& c : line->chars) used[c.paraFormat] = true;
    }
    // As with character formats, the saved anchor characters count, since they carry paragraph
    // indices too.
    for (const EChar& c : anchorStyle_.saved) used[c.paraFormat] = true;
    std::vector<int32_t> remap;
    paraFormats_.compact([&](std::size_t i) { return used[i]; }, remap);
    if (paraFormats_.size() >= FormatTable<EParaFormat>::kLimit) return false;
    for (auto& line : lines_) {
        for (EChar& c : line->chars) c.paraFormat = static_cast<uint16_t>(remap[c.paraFormat]);
    }
    for (EChar& c : anchorStyle_.saved) c.paraFormat = static_cast<uint16_t>(remap[c.paraFormat]);
    return true;
}

std::optional<uint16_t> RichEdit::internCharFormat(const ECharFormat& format) {
    std::optional<uint16_t> index = charFormats_.intern(format);
    // Compaction walks the whole text, so it runs only after the table has refused the format, and
    // is followed by a single second try. An empty result means the table is still full, and
    // callers must stop.
    if (!index && compactCharFormats()) index = charFormats_.intern(format);
    if (!index) failure_ = EditFailure::kFormatTableFull;
    return index;
}

std::optional<uint16_t> RichEdit::internParaFormat(const EParaFormat& format) {
    std::optional<uint16_t> index = paraFormats_.intern(format);
    if (!index && compactParaFormats()) index = paraFormats_.intern(format);
    if (!index) failure_ = EditFailure::kFormatTableFull;
    return index;
}

void RichEdit::setTextColor(uint32_t argb) {
    charFormat_.color = argb;
    // Each interned format is recoloured in place, so characters keep their indices and show the
    // new colour; charFormat_ carries it to text inserted later.
    for (std::size_t i = 0; i < charFormats_.size(); ++i) {
        charFormats_.update(i, [argb](ECharFormat& f) { f.color = argb; });
    }
}

bool RichEdit::changeCharFormats(int64_t begin, int64_t end, const std::function<void(ECharFormat&)>& change) {
    begin = std::clamp<int64_t>(begin, 0, textLength_);
    end = std::clamp<int64_t>(end, 0, textLength_);
    int64_t index = 0;
    for (auto& line : lines_) {
        for (EChar& c : line->chars) {
            // The range is half open: begin 2 and end 4 change characters 2 and 3.
            if (index >= begin && index < end) {
                // A copy is changed, not the table entry, which characters outside the range may
                // share. It also stays valid if interning compacts the table.
                ECharFormat format = charFormats_[c.charFormat];
                change(format);
                // The change may touch the face or size, so metrics copied from the old format
                // must not go into the new one.
                format.invalidateMetrics();
                const std::optional<uint16_t> interned = internCharFormat(format);
                if (!interned) return false;
                // Stored at once, so that a compaction set off by a later character finds this
                // format in use.
                c.charFormat = *interned;
            }
            ++index;
        }
    }
    relayoutAll();
    return true;
}

bool RichEdit::changeParaFormats(int64_t begin, int64_t end, const std::function<void(EParaFormat&)>& change) {
    begin = std::clamp<int64_t>(begin, 0, textLength_);
    end = std::clamp<int64_t>(end, 0, textLength_);
    // Whole paragraphs: from the start of the paragraph holding begin to the end of the one
    // holding the last character of the range.
    int64_t index = 0;
    int64_t paragraphStart = 0;
    std::vector<std::pair<int64_t, int64_t>> paragraphs;
    for (const auto& line : lines_) {
        for (const EChar& c : line->chars) {
            ++index;
            // Either line end closes a paragraph and belongs to it: "ab", LF, "cd" gives the
            // ranges 0 to 3 and 3 to 5.
            if (isLineEndUnit(c.code)) {
                paragraphs.emplace_back(paragraphStart, index);
                paragraphStart = index;
            }
        }
    }
    // The last paragraph needs no line end. When the text finishes with one, this range is empty
    // and no character falls into it.
    paragraphs.emplace_back(paragraphStart, textLength_);
    index = 0;
    for (auto& line : lines_) {
        for (EChar& c : line->chars) {
            const auto para = std::find_if(paragraphs.begin(), paragraphs.end(),
                                           [&](const auto& p) { return index >= p.first && index < p.second; });
            // The max lets an empty range touch the paragraph around it: with begin and end both 4
            // in ranges 0 to 3 and 3 to 5, only the second is changed.
            const bool touched = para != paragraphs.end() && para->first <= std::max(begin, end - 1) &&
                                 para->second > begin;
            if (touched) {
                EParaFormat format = paraFormats_[c.paraFormat];
                change(format);
                const std::optional<uint16_t> interned = internParaFormat(format);
                if (!interned) return false;
                c.paraFormat = *interned;
            }
            ++index;
        }
    }
    relayoutAll();
    return true;
}

// ---- Geometry ---------------------------------------------------------------------------------------

void RichEdit::setFrameRect(const SRECT& frame) {
    if (frame == frameRect_) return;
    const bool resized = frame.xmax - frame.xmin != frameRect_.xmax - frameRect_.xmin ||
                         frame.ymax - frame.ymin != frameRect_.ymax - frameRect_.ymin;
    frameRect_ = frame;
    updateTextRect();
    // A frame that only moves keeps its lines. The scrolls are set again in either case, which
    // holds them to the range the new rectangle allows.
    if (resized) relayoutAll();
    setScrollV(scrollV_);
    setScrollH(scrollH_);
}

void RichEdit::setDeviceScale(double scale) {
    if (scale == deviceScale_) return;
    // The horizontal scroll is kept in layout units: it follows the scale, and both scrolls are held to
    // the new layout's range as after a resize.
    const double previous = deviceScale_;
    deviceScale_ = scale;
    device_.setDeviceScale(scale);
    updateTextRect();
    relayoutAll();
    // A scroll of 30 at scale 1 becomes 45 at scale 1.5. With embedded fonts the layout is in
    // twips and does not depend on the scale.
    if (!hasFlag(kEmbedFonts)) scrollH_ = static_cast<int32_t>(std::lround(scrollH_ * scale / previous));
    setScrollV(scrollV_);
    setScrollH(scrollH_);
}

int32_t RichEdit::toLayoutUnits(int32_t twips) const {
    if (twips == 0 || hasFlag(kEmbedFonts)) return twips;
    // At a scale of 0.05, 80 twips give 4 layout units. The result is rounded while toTwips is
    // not, so a round trip need not return the same number.
    return static_cast<int32_t>(std::lround(twips * deviceScale_));
}

double RichEdit::toTwips(double layout) const { return hasFlag(kEmbedFonts) ? layout : layout / deviceScale_; }

void RichEdit::updateTextRect() {
    // The text lies 40 twips inside the frame on each side: a frame from 0 to 2000 leaves 40 to
    // 1960. A frame under 80 twips in either direction leaves the empty rectangle, so maxScrollV,
    // bottomScrollV and maxScrollH ask isEmpty() before they read coordinates.
    SRECT rect{frameRect_.xmin + 40, frameRect_.xmax - 40, frameRect_.ymin + 40, frameRect_.ymax - 40};
    if (rect.xmin > rect.xmax || rect.ymin > rect.ymax) {
        rect = SRECT{0, 0, 0, 0};
        rect.setEmpty();
    } else if (!hasFlag(kEmbedFonts)) {
        rect = SRECT{toLayoutUnits(rect.xmin), toLayoutUnits(rect.xmax), toLayoutUnits(rect.ymin),
                     toLayoutUnits(rect.ymax)};
    }
    textRect_ = rect;
}

void RichEdit::setAutoSize(int32_t mode) {
    if (mode == autoSize_) return;
    autoSize_ = mode;
    autoSizeValid_ = false;
    updateAutoSizeBounds();
}

// ---- Lines and characters ---------------------------------------------------------------------------

void RichEdit::insertLine(int32_t index) {
    index = std::clamp(index, 0, lineCount());
    lines_.insert(lines_.begin() + index, std::make_unique<ELine>());
}

void RichEdit::removeLine(int32_t index) {
    // Characters still in the line are counted off before it goes. deleteRange passes lines that
    // removeChars has already emptied, so nothing is counted twice. The index is not clamped and
    // must name a line.
    textLength_ -= static_cast<int64_t>(lines_[static_cast<std::size_t>(index)]->chars.size());
    lines_.erase(lines_.begin() + index);
}

// Inserts count characters at position, overwriting characters (a surrogate pair as one) when
// overwrite is on and the position holds no line end.
void RichEdit::insertChars(ELine& line, int32_t position, const EChar* chars, int32_t count) {
    if (count <= 0) return;
    auto& stored = line.chars;
    const auto size = static_cast<int32_t>(stored.size());
    position = std::clamp(position, 0, size);
    const int64_t before = size;
    if (overwrite_ && position < size && !isLineEndUnit(stored[static_cast<std::size_t>(position)].code)) {
        // Characters, not units, are overwritten: three new units made of a surrogate pair and a
        // letter replace two stored characters, and a stored pair is never split.
        int32_t newCharacters = count;
        for (int32_t i = 0; i + 1 < count; ++i) {
            if (isHighSurrogate(chars[i].code) && isLowSurrogate(chars[i + 1].code)) {
                --newCharacters;
                ++i;
            }
        }
        int32_t at = position;
        for (int32_t walked = 0; walked < newCharacters && at < size; ++walked) {
            // Overwriting stops before a line end, so longer text pushes it along instead of
            // joining two paragraphs.
            if (isLineEndUnit(stored[static_cast<std::size_t>(at)].code)) break;
            const bool pair = at + 1 < size && isHighSurrogate(stored[static_cast<std::size_t>(at)].code) &&
                              isLowSurrogate(stored[static_cast<std::size_t>(at) + 1].code);
            at += pair ? 2 : 1;
        }
        stored.erase(stored.begin() + position, stored.begin() + at);
    }
    stored.insert(stored.begin() + position, chars, chars + count);
    // The net change is added, because overwriting may have erased some units: three put in over
    // two add one.
    textLength_ += static_cast<int64_t>(stored.size()) - before;
    line.invalidate();
    invalidateMeasures();
}

void RichEdit::removeChars(ELine& line, int32_t position, int32_t count) {
    const auto size = static_cast<int32_t>(line.chars.size());
    // A position outside the line or a count of zero changes nothing, and a count running past the
    // end is cut to the line. deleteRange relies on this for lines without characters.
    if (position < 0 || count <= 0 || position >= size) return;
    count = std::min(count, size - position);
    line.chars.erase(line.chars.begin() + position, line.chars.begin() + position + count);
    textLength_ -= count;
    line.invalidate();
    invalidateMeasures();
}

std::pair<int32_t, int32_t> RichEdit::lineAndOffset(int64_t index) const {
    int64_t start = 0;
    for (int32_t i = 0; i < lineCount(); ++i) {
        const auto count = static_cast<int64_t>(lines_[static_cast<std::size_t>(i)]->chars.size());
        if (index < start + count || i == lineCount() - 1) {
            return {i, static_cast<int32_t>(std::clamp<int64_t>(index - start, 0, count))};
        }
        start += count;
    }
    return {0, 0};
}

int64_t RichEdit::lineOffset(int32_t line) const {
    int64_t start = 0;
    for (int32_t i = 0; i < line && i < lineCount(); ++i) {
        start += static_cast<int64_t>(lines_[static_cast<std::size_t>(i)]->chars.size());
    }
    return start;
}

const EChar* RichEdit::charRecord(int64_t index) const {
    // The end of the text is a valid caret but holds no character, so it is refused before
    // lineAndOffset turns it into an offset one past the last. The pointer leads into the line's
    // own storage and must not be kept over an edit.
    if (index < 0 || index >= textLength_) return nullptr;
    const auto [line, offset] = lineAndOffset(index);
    return &lines_[static_cast<std::size_t>(line)]->chars[static_cast<std::size_t>(offset)];
}

uint16_t RichEdit::charAt(int64_t index) const {
    const EChar* c = charRecord(index);
    return c != nullptr ? c->code : 0;
}

// ---- Editing ----------------------------------------------------------------------------------------

void RichEdit::setRestrict(const std::optional<std::u16string>& restrict) {
    restrict_ = restrict;
    typedRestriction_.reset();
    // No restriction object means that everything passes. Empty text counts as that before version
    // 9; from version 9 it builds an empty map, which lets only line ends through.
    if (restrict_ && !(restrict_->empty() && version_ < 9)) {
        typedRestriction_ = std::make_shared<const InputRestriction>(*restrict_);
    }
}

bool RichEdit::restrictionAllows(std::u16string_view typed) const {
    const InputRestriction* restriction = typedRestriction_.get();
    if (restriction == nullptr) return true;
    // One refused unit refuses the whole text here, whereas filterTyped drops units singly and
    // keeps the rest.
    for (char16_t unit : typed) {
        if (!restriction->allows(unit)) return false;
    }
    return true;
}

std::vector<uint16_t> RichEdit::filterTyped(const uint16_t* units, int32_t count) {
    const bool embedded = hasFlag(kEmbedFonts);
    const InputRestriction* restriction = typed_ ? typedRestriction_.get() : nullptr;
    std::vector<uint16_t> kept;
    kept.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        uint16_t unit = units[i];
        // Line ends are kept without asking for a glyph or consulting the restriction.
        if (isLineEndUnit(unit)) {
            kept.push_back(unit);
            continue;
        }
        // With embedded fonts, a typed letter without a glyph takes its other case if the font has
        // that, and is dropped otherwise. Text set by other means is dropped only before version
        // 6; later it stays in the text without a glyph.
        if (embedded && !device_.hasGlyph(charFormat_, unit)) {
            const uint16_t other = otherCaseLetter(unit);
            if (typed_ && other != unit && device_.hasGlyph(charFormat_, other)) {
                unit = other;
            } else if (typed_ || version_ < 6) {
                continue;
            }
        }
        if (restriction) {
            // contains() is asked rather than allows(), because the stored unit has to be the
            // permitted case: under "A-Z" a typed a is kept as A. The test comes after the glyph
            // step and so sees the case chosen there.
            if (!restriction->contains(unit)) {
                const uint16_t other = otherCaseLetter(unit);
                if (other == unit || !restriction->contains(other)) continue;
                unit = other;
            }
        }
        kept.push_back(unit);
    }
    return kept;
}

bool RichEdit::insertAtSelection(const uint16_t* units, int32_t count, bool typed) {
    // Up to version 7 inserting nothing leaves the selected text alone. Later versions go on,
    // delete the selection and return once kept turns out empty.
    if (count <= 0 && version_ <= 7) return true;
    failure_ = EditFailure::kNone;
    deleteRange(std::min(selectionBegin_, selectionEnd_), std::max(selectionBegin_, selectionEnd_));
    // Both formats are interned before any text is stored, so a full table inserts nothing, though
    // the selection is already gone.
    const std::optional<uint16_t> charIndex = internCharFormat(charFormat_);
    const std::optional<uint16_t> paraIndex = internParaFormat(paraFormat_);
    if (!charIndex || !paraIndex) return false;
    // filterTyped reads typed_, which is set only around this call.
    typed_ = typed;
    std::vector<uint16_t> kept = filterTyped(units, count);
    typed_ = false;
    int64_t caret = std::min(selectionBegin_, selectionEnd_);
    if (typed && maxChars_ > 0) {
        // The room is measured after the selection was deleted: with a limit of 10 and 10
        // characters of which 3 were selected, 3 units may be typed. Text that is not typed
        // ignores the limit.
        const int64_t room = std::max<int64_t>(0, maxChars_ - textLength_);
        if (static_cast<int64_t>(kept.size()) > room) kept.resize(static_cast<std::size_t>(room));
    }
    if (kept.empty()) return true;
    std::vector<EChar> chars(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) chars[i] = EChar{kept[i], *charIndex, *paraIndex};
    auto [lineIndex, offset] = lineAndOffset(caret);
    // The whole run goes into the line that holds the caret, line ends included.
    insertChars(*lines_[static_cast<std::size_t>(lineIndex)], offset, chars.data(),
                static_cast<int32_t>(chars.size()));
    // The images from the insertion on move with their placeholders.
    for (ImageTag& image : images_) {
        if (image.position >= caret) image.position += static_cast<int64_t>(chars.size());
    }
    // So does the composition; text put at its start or its end stays outside it.
    if (composing()) {
        // For a composition from 5 to 8, two units put in at 5 move it to 7 to 10, at 6 stretch it
        // to 5 to 10, and at 8 leave it alone.
        if (compositionBegin_ >= caret) compositionBegin_ += static_cast<int64_t>(chars.size());
        if (compositionEnd_ > caret) compositionEnd_ += static_cast<int64_t>(chars.size());
    }
    caret += static_cast<int64_t>(chars.size());
    autoSizeValid_ = false;
    // During markup import each run only advances the caret, so that the next one follows it; no
    // layout is done here.
    if (htmlImporting_) {
        selectionBegin_ = selectionEnd_ = caret;
        return true;
    }
    // Layout starts one line early, since new text at the start of a line can change where the
    // line before it breaks.
    relayout(std::max(0, lineIndex - 1));
    if (!keepCaretAfterInsert_) setSelection(caret, caret);
    updateAutoSizeBounds();
    return true;
}

bool RichEdit::insertUtf8(std::string_view utf8, bool typed) {
    const std::u16string units = utf8ToUtf16(utf8);
    return insertAtSelection(reinterpret_cast<const uint16_t*>(units.data()), static_cast<int32_t>(units.size()),
                             typed);
}

bool RichEdit::replaceSelection(std::u16string_view text) {
    return insertAtSelection(reinterpret_cast<const uint16_t*>(text.data()), static_cast<int32_t>(text.size()),
                             false);
}

bool RichEdit::replaceRange(int64_t begin, int64_t end, std::u16string_view text) {
    const int64_t keptBegin = selectionBegin();
    const int64_t keptEnd = selectionEnd();
    setSelection(begin, end);
    const bool replaced = replaceSelection(text);
    // The earlier selection comes back by index, smaller end first, and setSelection clamps it if
    // the text became shorter.
    setSelection(std::min(keptBegin, keptEnd), std::max(keptBegin, keptEnd));
    return replaced;
}

void RichEdit::deleteRange(int64_t begin, int64_t end) {
    begin = std::clamp<int64_t>(begin, 0, textLength_);
    end = std::clamp<int64_t>(end, 0, textLength_);
    if (begin >= end) return;
    // The images are looked up while their positions still match the text, and detached only after
    // the text has been laid out again.
    const std::vector<ImageTag> taken = images_.empty() ? std::vector<ImageTag>{} : takeImagesInRange(begin, end);
    auto [firstLine, firstOffset] = lineAndOffset(begin);
    int64_t remaining = end - begin;
    int32_t lineIndex = firstLine;
    int32_t offset = firstOffset;
    while (remaining > 0 && lineIndex < lineCount()) {
        ELine& line = *lines_[static_cast<std::size_t>(lineIndex)];
        const int32_t take = static_cast<int32_t>(
            std::min<int64_t>(remaining, static_cast<int64_t>(line.chars.size()) - offset));
        removeChars(line, offset, take);
        remaining -= take;
        // Removing a line moves the next one into this index, so the index advances only when the
        // line stays. The last remaining line is kept even when empty.
        if (line.chars.empty() && lineCount() > 1) {
            removeLine(lineIndex);
        } else {
            ++lineIndex;
        }
        // Only the first line can begin in the middle; those after it lose characters from their
        // start.
        offset = 0;
    }
    selectionBegin_ = selectionEnd_ = begin;
    keepCompositionOverDeletion(begin, end);
    autoSizeValid_ = false;
    relayout(std::max(0, firstLine - 1));
    detachImages(taken);
}

// ---- Selection and scrolling ------------------------------------------------------------------------

void RichEdit::setSelection(int64_t begin, int64_t end) {
    // The ends keep the order they were given in, so begin may lie after end, and selectionEnd_ is
    // the caret. Code that needs a range takes the min and max.
    selectionBegin_ = std::clamp<int64_t>(begin, 0, textLength_);
    selectionEnd_ = std::clamp<int64_t>(end, 0, textLength_);
    // The caret's x is remembered for vertical moves, which keep it over a run of moves.
    if (!keepCaretX_) {
        const auto [line, offset] = lineAndOffset(selectionEnd_);
        caretX_ = xOfOffset(line, offset, false);
    }
    // The flag holds for one call only, so each vertical move has to set it again.
    keepCaretX_ = false;
}

void RichEdit::showSelection(int64_t begin, int64_t end, int32_t mode) {
    setSelection(begin, end);
    selectionDisplay_ = std::clamp(mode, kSelectionFocused, kSelectionHidden);
}

void RichEdit::setScrollV(int32_t line) {
    scrollV_ = line == 0 ? 0 : std::max(0, std::min(line, maxScrollV()));
    if (!images_.empty()) positionImages();
}

int32_t RichEdit::maxScrollV() {
    if (lineCount() < 2) return 0;
    int32_t count = lineCount();
    // An empty last line counts only where a caret could go there, so a read-only field does not
    // scroll to it.
    if (hasFlag(kReadOnly) && lines_.back()->chars.empty()) --count;
    if (count < 1) return 0;
    const int32_t available = textRect_.isEmpty() ? 0 : textRect_.ymax - textRect_.ymin;
    // From version 8 each line needs its leading too, except the last, whose leading is taken off
    // in advance.
    int32_t accumulated = version_ >= 8 && count >= 2 ? -std::max(0, lineMetrics(count - 1).leading) : 0;
    int32_t first = count;
    for (int32_t i = count - 1; i >= 0; --i) {
        const ELine& line = lineMetrics(i);
        const int32_t need = accumulated + line.ascent + line.descent + (version_ > 7 ? std::max(0, line.leading) : 0);
        if (need > available) break;
        accumulated += line.height;
        first = i;
    }
    // If even the last line is too tall, first is still count, and the min brings it back to a
    // line that exists.
    return std::min(first, lineCount() - 1);
}

int32_t RichEdit::bottomScrollV() {
    const int32_t available = textRect_.isEmpty() ? 0 : textRect_.ymax - textRect_.ymin;
    int32_t used = 0;
    int32_t visible = 0;
    for (int32_t i = scrollV_; i < lineCount(); ++i) {
        const ELine& line = lineMetrics(i);
        // The first line shown counts however tall it is. The result is the index after the last
        // visible line: scrolled to 2 with three lines fitting, it is 5.
        if (visible > 0 && used + line.ascent + line.descent > available) break;
        used += line.height;
        ++visible;
    }
    return scrollV_ + std::max(1, visible);
}

int32_t RichEdit::maxScrollH() {
    if (hasFlag(kWordWrap)) return 0;
    const int32_t xmin = textRect_.isEmpty() ? 0 : textRect_.xmin;
    const int32_t xmax = textRect_.isEmpty() ? 0 : textRect_.xmax;
    double widest = 0;
    for (int32_t i = 0; i < lineCount(); ++i) {
        double end = 0;
        (void)xOfOffset(i, 0, false, &end);
        widest = std::max(widest, end - xmin);
    }
    // An editable field may scroll 80 twips past its widest line, which leaves room after the
    // text.
    if (editable()) widest += toLayoutUnits(80);
    // widest was measured from xmin, so xmin is added back: a read-only line ending at 150 in a
    // rectangle from 2 to 98 gives 52.
    return std::max(0, static_cast<int32_t>(xmin + widest) - xmax);
}

void RichEdit::setScrollH(int32_t value) { scrollH_ = std::clamp(value, 0, std::max(0, maxScrollH())); }

void RichEdit::scrollCaretIntoView() {
    const auto [line, offset] = lineAndOffset(selectionEnd_);
    (void)offset;
    if (line < scrollV_) {
        scrollV_ = line;
    } else if (line >= bottomScrollV()) {
        // A caret below the view brings its line to the top, or as near to it as maxScrollV
        // allows.
        scrollV_ = std::max(0, std::min(line, maxScrollV()));
    }
}

bool RichEdit::takeScrollChange() {
    // The limits are compared along with the positions, so text that grows without scrolling is
    // reported too. Each change is reported once, because the call stores what it saw.
    const std::array<int32_t, 4> now{scrollV_, maxScrollV(), scrollH_, maxScrollH()};
    if (now == lastScroll_) return false;
    lastScroll_ = now;
    return true;
}

int32_t RichEdit::horizontalScrollStep() const {
    return std::max(16, (textRect_.xmax - textRect_.xmin) / 4);
}

// ---- Text extraction --------------------------------------------------------------------------------

std::u16string RichEdit::textUtf16(int64_t begin, int64_t end) const {
    std::u16string out;
    int64_t index = 0;
    for (const auto& line : lines_) {
        for (const EChar& c : line->chars) {
            // CR is left out but still counted in index, so begin and end stay positions in the
            // stored text and the result may be shorter than the range.
            if (index >= begin && index < end && c.code != 13) out.push_back(static_cast<char16_t>(c.code));
            ++index;
        }
    }
    return out;
}

std::u16string RichEdit::plainText(int64_t begin, int64_t end, char16_t separator) const {
    std::u16string units;
    int64_t index = 0;
    for (const auto& line : lines_) {
        for (const EChar& c : line->chars) {
            if (index >= begin && index < end && c.code != 13) {
                // LF becomes the separator and CR is dropped, so a stored CR LF pair yields one
                // separator and not two.
                units.push_back(c.code == 10 ? separator : static_cast<char16_t>(c.code));
            }
            ++index;
        }
    }
    return units;
}

std::string RichEdit::sourceText() {
    if (styleSheet_ != nullptr && styledSource_) return *styledSource_;
    // Plain text is given with CR as its line end, the same form assignText compares against.
    return hasFlag(kHtml) ? htmlText(0, textLength_) : utf16ToUtf8(plainText(0, textLength_, u'\r'));
}

// ---- Assignment -------------------------------------------------------------------------------------

bool RichEdit::setText(std::string_view utf8, bool html) { return assignText(utf8, html, false); }

bool RichEdit::assignText(std::string_view utf8, bool html, bool force) {
    // Text through a style sheet is always read as markup.
    const bool plain = styleSheet_ == nullptr && (!html || !hasFlag(kHtml));
    // Markup assigned while an import is running is refused, which keeps the import from being
    // entered again.
    if (html && hasFlag(kHtml) && htmlImporting_) return false;
    if (html) {
        if (formatPickedUp_ && version_ >= 9) {
            charFormat_ = savedCharFormat_;
            paraFormat_ = savedParaFormat_;
            formatPickedUp_ = false;
        } else {
            // Only the link is dropped from the current format, so that the new text does not
            // become part of an old one.
            charFormat_.url.clear();
        }
    }
    // Assigning what the field already holds changes nothing and returns false. The first
    // assignment and a forced one skip the comparison.
    if (!textNeverSet_ && !force) {
        if (plain) {
            std::string given(utf8);
            // Line ends are brought to CR before comparing, so "a", LF, "b" equals a stored text
            // that plainText gives back as "a", CR, "b".
            std::replace(given.begin(), given.end(), '\n', '\r');
            if (given == utf16ToUtf8(plainText(0, textLength_, u'\r'))) return false;
        } else if (utf8 == sourceText()) {
            return false;
        }
    }
    textNeverSet_ = false;
    if (styleSheet_ != nullptr) {
        // Replaced only after the comparison above, which reads the former source through
        // sourceText().
        styledSource_ = std::string(utf8);
    } else {
        styledSource_.reset();
    }
    resetAnchorStyle();
    // New text ends a composition that ran over the old.
    compositionBegin_ = compositionEnd_ = 0;
    charFormats_.cutToFirst();
    const int64_t keptBegin = selectionBegin_;
    const int64_t keptEnd = selectionEnd_;
    if (textLength_ > 0) {
        setSelection(0, textLength_);
        deleteRange(0, textLength_);
    }
    setSelection(0, 0);
    // insertAtSelection would otherwise move the selection to the end of the new text; the earlier
    // one is put back below, clamped to the new length.
    keepCaretAfterInsert_ = true;
    if (plain) {
        std::string text(utf8);
        // Lines are stored with LF, since text extraction drops CR and would lose the line ends.
        std::replace(text.begin(), text.end(), '\r', '\n');
        insertUtf8(text, false);
    } else {
        importHtml(utf8);
    }
    // The scroll positions outlive the assignment and are only held to the range of the new text.
    setScrollV(scrollV_);
    setScrollH(scrollH_);
    setSelection(keptBegin, keptEnd);
    keepCaretAfterInsert_ = false;
    updateAutoSizeBounds();
    return true;
}

}  // namespace lumio::classic
