// The text field engine's editing primitives (deletion, word boundaries, caret moves, typing) and
// its character and line queries.
#include "text/classic/RichEdit.h"

#include <algorithm>
#include <cmath>

#include "text/classic/TextUnits.h"

namespace lumio::classic {

namespace {

// Carriage return and line feed both end a paragraph here. The caret code uses this to keep the
// caret in front of a break, the paragraph queries to find where a paragraph stops.
bool isEditLineEnd(uint16_t c) { return c == 13 || c == 10; }
bool isSpaceOrHyphenUnit(uint16_t c) { return c == ' ' || c == '-'; }

}  // namespace

// An index between the two halves of a surrogate pair goes to the front of the pair: with a pair
// at units 3 and 4, index 4 gives 3. Indexes 0 and textLength_ come back unchanged, so both
// neighbours read by charAt exist.
int64_t RichEdit::snapLeft(int64_t index) const {
    if (index > 0 && index < textLength_ && isLowSurrogate(charAt(index)) && isHighSurrogate(charAt(index - 1))) {
        return index - 1;
    }
    return index;
}

// Takes the same split index to the far side of the pair: with a pair at units 3 and 4, index 4
// gives 5. Moves to the right need this one, since snapLeft would put the caret back where it
// started.
int64_t RichEdit::snapRight(int64_t index) const {
    if (index > 0 && index < textLength_ && isLowSurrogate(charAt(index)) && isHighSurrogate(charAt(index - 1))) {
        return index + 1;
    }
    return index;
}

// selectionEnd_ is the caret and selectionBegin_ the anchor. Extending keeps the anchor and moves
// the caret, so the begin can end up greater than the end; code that needs an ordered range takes
// the minimum and maximum itself.
void RichEdit::placeCaret(int64_t index, bool extend) {
    setSelection(extend ? selectionBegin_ : index, index);
    scrollCaretIntoView();
}

// ---- Deletion ---------------------------------------------------------------------------------------

void RichEdit::deleteSelection() {
    // A selection extended to the left has its caret before its anchor, so the two ends are
    // ordered first.
    const int64_t begin = std::min(selectionBegin_, selectionEnd_);
    const int64_t end = std::max(selectionBegin_, selectionEnd_);
    if (begin == end) return;
    deleteRange(begin, end);
    // Text before begin does not shift in the deletion, so begin is still the right caret position
    // afterwards.
    placeCaret(begin, false);
}

void RichEdit::deleteForward() {
    if (!editable()) return;
    // A selection is removed by itself; the character after it stays.
    if (selectionBegin_ != selectionEnd_) return deleteSelection();
    const int64_t caret = selectionEnd_;
    // A surrogate pair after the caret goes as a whole, two units, so that no lone half remains in
    // the text.
    const int64_t end = isHighSurrogate(charAt(caret)) && isLowSurrogate(charAt(caret + 1)) ? caret + 2 : caret + 1;
    deleteRange(caret, end);
    placeCaret(caret, false);
}

void RichEdit::deleteBackward() {
    if (!editable()) return;
    if (selectionBegin_ != selectionEnd_) return deleteSelection();
    const int64_t caret = selectionEnd_;
    if (caret <= 0) return;
    // Mirrors deleteForward: with the caret at 5 and a pair in units 3 and 4, the deletion starts
    // at 3. The test for caret >= 2 keeps charAt(caret - 2) from reading before the text.
    const int64_t start = caret >= 2 && isLowSurrogate(charAt(caret - 1)) && isHighSurrogate(charAt(caret - 2))
                              ? caret - 2
                              : caret - 1;
    deleteRange(start, caret);
    placeCaret(start, false);
}

void RichEdit::deleteWordBackward() {
    if (!editable()) return;
    // With no selection both ends are the caret, and the word before it goes, together with the
    // spaces or hyphens in between.
    const int64_t start = wordStartBefore(selectionBegin_);
    deleteRange(start, selectionEnd_);
    placeCaret(start, false);
}

void RichEdit::deleteWordForward() {
    if (!editable()) return;
    // The anchor is read before the deletion and reused as the caret, because the text after it
    // closes up to that position.
    const int64_t anchor = selectionBegin_;
    deleteRange(anchor, wordEndAfter(selectionEnd_));
    placeCaret(anchor, false);
}

// Passes back over a run of spaces and hyphens, or over a single boundary unit of another kind,
// and then to the start of the word before. Where isWordBoundary holds for the blanks in "foo
// bar", index 5 steps to 3 and then to 0.
int64_t RichEdit::wordStartBefore(int64_t p) const {
    p = std::clamp<int64_t>(p, 0, textLength_);
    while (p > 0 && isWordBoundary(p - 1)) {
        const bool blank = isSpaceOrHyphenUnit(charAt(p - 1));
        --p;
        // Another kind of boundary, such as a comma where isWordBoundary counts it, is passed once
        // and ends the loop. From the end of "a,," the result is 2, so one comma is taken at a
        // time.
        if (!blank) break;
    }
    return wordStart(p);
}

// Unlike wordStartBefore, this skips just spaces and hyphens; a different boundary unit is left
// for wordEnd, which takes it in.
int64_t RichEdit::wordEndAfter(int64_t p) const {
    p = std::clamp<int64_t>(p, 0, textLength_);
    while (p < textLength_ && isWordBoundary(p) && isSpaceOrHyphenUnit(charAt(p))) ++p;
    return wordEnd(p);
}

// Walks back until the unit before p is a boundary. A p already behind a boundary stays where it
// is, which is why wordStartBefore steps over boundaries first.
int64_t RichEdit::wordStart(int64_t p) const {
    p = std::clamp<int64_t>(p, 0, textLength_);
    while (p > 0 && !isWordBoundary(p - 1)) --p;
    return snapLeft(p);
}

int64_t RichEdit::wordEnd(int64_t p) const {
    p = std::clamp<int64_t>(p, 0, textLength_);
    while (p < textLength_ && !isWordBoundary(p)) ++p;
    // A boundary other than a space or hyphen belongs to the word it ends. If isWordBoundary holds
    // for the comma, "foo, bar" gives 4 from index 0, while "foo bar" gives 3.
    if (p < textLength_ && !isSpaceOrHyphenUnit(charAt(p))) ++p;
    return snapRight(p);
}

// ---- Caret moves ------------------------------------------------------------------------------------

void RichEdit::moveRight(bool byWord, bool extend) {
    if (!selectable()) return;
    int64_t f;
    if (byWord) {
        f = wordEndAfter(selectionEnd_);
        // A word move also passes the white space after the word, so from 0 in "foo bar" the caret
        // lands on 4, before the next word. deleteWordForward uses wordEndAfter alone and leaves
        // that space in the text.
        while (f < textLength_) {
            const uint16_t c = charAt(f);
            if (c != 9 && c != 10 && c != 13 && c != 32) break;
            ++f;
        }
    } else if (selectionBegin_ == selectionEnd_ || extend) {
        // One unit is enough even before a surrogate pair: the index then falls between the halves
        // and snapRight below moves it past the second.
        f = std::min(selectionEnd_ + 1, textLength_);
    } else {
        // Without extending, an existing selection collapses to its right edge and the caret goes
        // no further.
        f = std::max(selectionBegin_, selectionEnd_);
    }
    placeCaret(snapRight(f), extend);
}

void RichEdit::moveLeft(bool byWord, bool extend) {
    if (!selectable()) return;
    int64_t f;
    if (byWord) {
        f = wordStartBefore(selectionEnd_);
    } else if (selectionBegin_ == selectionEnd_ || extend) {
        f = std::max<int64_t>(selectionEnd_ - 1, 0);
    } else {
        // The counterpart of moveRight: a selection collapses to its left edge, whichever end
        // holds the caret.
        f = std::min(selectionBegin_, selectionEnd_);
    }
    placeCaret(snapLeft(f), extend);
}

// Finds the gap between characters closest to x, as an offset from the line's start. A line
// outside the text gives 0.
int32_t RichEdit::nearestOffsetInLine(int32_t line, double x) {
    if (line < 0 || line >= lineCount()) return 0;
    auto count = static_cast<int32_t>(lines_[static_cast<std::size_t>(line)]->chars.size());
    // The units of the line's break are left out, so the result stays in front of the break and
    // the caret stays on this line.
    while (count > 0 && isEditLineEnd(lines_[static_cast<std::size_t>(line)]->chars[static_cast<std::size_t>(count) - 1].code)) {
        --count;
    }
    int32_t i = 0;
    // A line of count characters has count + 1 gaps, hence <=. The loop ends on the first gap to
    // the right of x, or past the last gap.
    while (i <= count && xOfOffset(line, i, false) <= x) {
        if (xOfOffset(line, i, false) == x) return i;
        ++i;
    }
    if (i == 0) return 0;
    if (i > count) return count;
    const double right = xOfOffset(line, i, false);
    const double left = xOfOffset(line, i - 1, false);
    // The width is floored before halving, so the middle can lie slightly right of the true
    // centre. With gaps at 10 and 17 half is 3.5: x = 13 is 4 from the right and takes the left
    // gap, x = 14 takes the right one. A tie goes right.
    const double half = std::floor(right - left) / 2;
    return right - x > half ? i - 1 : i;
}

void RichEdit::moveUp(bool extend) {
    if (!selectable()) return;
    const auto [line, offset] = lineAndOffset(selectionEnd_);
    (void)offset;
    if (line == 0) return;
    // The column comes from caretX_ and not from the current offset, so passing through a short
    // line need not lose it.
    const int32_t target = nearestOffsetInLine(line - 1, caretX_);
    // The flag is raised before placeCaret so that it is already set while the selection changes
    // and the view scrolls.
    keepCaretX_ = true;
    // The x position may fall inside a surrogate pair, so the target is snapped to the pair's
    // front.
    placeCaret(snapLeft(lineOffset(line - 1) + target), extend);
}

void RichEdit::moveDown(bool extend) {
    if (!selectable()) return;
    const auto [line, offset] = lineAndOffset(selectionEnd_);
    (void)offset;
    if (line + 1 >= lineCount()) return;
    const int32_t target = nearestOffsetInLine(line + 1, caretX_);
    keepCaretX_ = true;
    placeCaret(snapLeft(lineOffset(line + 1) + target), extend);
}

void RichEdit::moveToLineStart(bool toDocument, bool extend) {
    if (!selectable()) return;
    placeCaret(toDocument ? 0 : lineOffset(lineAndOffset(selectionEnd_).first), extend);
}

void RichEdit::moveToLineEnd(bool toDocument, bool extend) {
    if (!selectable()) return;
    if (toDocument) return placeCaret(textLength_, extend);
    const int32_t line = lineAndOffset(selectionEnd_).first;
    const ELine& stored = *lines_[static_cast<std::size_t>(line)];
    // The break's units are dropped from the count, because an index behind them would be the
    // start of the next line.
    auto count = static_cast<int64_t>(stored.chars.size());
    while (count > 0 && isEditLineEnd(stored.chars[static_cast<std::size_t>(count) - 1].code)) --count;
    placeCaret(lineOffset(line) + count, extend);
}

void RichEdit::moveToParagraphStart(bool extend) {
    if (!selectable()) return;
    int64_t p = selectionEnd_;
    // Moving back from a paragraph's start goes to the previous paragraph's start.
    if (p > 0 && firstCharInParagraph(p) == p) --p;
    // firstCharInParagraph gives -1 for an index outside the text, which is held to 0 here.
    placeCaret(std::max<int64_t>(0, firstCharInParagraph(p)), extend);
}

void RichEdit::moveToParagraphEnd(bool extend) {
    if (!selectable()) return;
    int64_t p = selectionEnd_;
    while (p < textLength_ && !isEditLineEnd(charAt(p))) ++p;
    // A caret already at a paragraph's end steps over the break and goes to the end of the next
    // paragraph. In "ab\ncd" with a line feed between, 0 goes to 2, and 2 goes to 5.
    if (p == selectionEnd_ && p < textLength_) {
        ++p;
        while (p < textLength_ && !isEditLineEnd(charAt(p))) ++p;
    }
    placeCaret(p, extend);
}

// Keeps the character offset, not the x position, when it changes lines; offset 30 on a line of 12
// units becomes 12. Moves past the last line give the text's end, moves before the first give 0.
int64_t RichEdit::caretLinesAway(int32_t lines) const {
    const auto [line, offset] = lineAndOffset(selectionEnd_);
    const int32_t to = line + lines;
    if (to >= lineCount()) return textLength_;
    if (to < 0) return 0;
    return lineOffset(to) + std::min<int64_t>(offset, static_cast<int64_t>(lines_[static_cast<std::size_t>(to)]->chars.size()));
}

void RichEdit::pageUp(bool extend) {
    if (!selectable()) return;
    // At least one line is moved even when the view shows less than one whole line.
    const int32_t visible = std::max(1, bottomScrollV() - scrollV_);
    const int64_t caret = caretLinesAway(-visible);
    // The view moves by the same number of lines as the caret and is held between 0 and
    // maxScrollV(). placeCaret comes last so that it can correct the scroll if the caret is still
    // out of view.
    scrollV_ = std::max(0, std::min(scrollV_ - visible, maxScrollV()));
    placeCaret(caret, extend);
}

void RichEdit::pageDown(bool extend) {
    if (!selectable()) return;
    const int32_t visible = std::max(1, bottomScrollV() - scrollV_);
    const int64_t caret = caretLinesAway(visible);
    scrollV_ = std::max(0, std::min(scrollV_ + visible, maxScrollV()));
    placeCaret(caret, extend);
}

void RichEdit::selectAll() {
    if (!selectable()) return;
    // Calls setSelection directly instead of placeCaret, so no scroll to the text's end is
    // requested here.
    setSelection(0, textLength_);
}

bool RichEdit::insertTypedChar(uint16_t unit) {
    // A field that cannot be edited reports true although nothing was inserted.
    if (!editable()) return true;
    return insertAtSelection(&unit, 1, true);
}

// ---- Queries ----------------------------------------------------------------------------------------

std::optional<RichEdit::LineMetricsPixels> RichEdit::lineMetricsPixels(int32_t line) {
    if (line < 0 || line >= lineCount()) return std::nullopt;
    const ELine& metrics = lineMetrics(line);
    double end = 0;
    // xOfOffset also fills end with the x where the line stops, from which the width below is
    // derived.
    const double x = xOfOffset(line, 0, false, &end);
    const auto pixels = [this](double layout) { return std::abs(toTwips(layout)) / 20.0; };
    LineMetricsPixels out;
    out.x = pixels(x);
    out.width = pixels(end - x);
    out.ascent = pixels(metrics.ascent);
    out.descent = pixels(metrics.descent);
    out.height = pixels(metrics.height);
    // Above version 9 the leading keeps its sign: -40 twips give -2 pixels, where older content
    // gets 2. The other measures are absolute at every version.
    out.leading = version_ > 9 ? toTwips(metrics.leading) / 20.0 : pixels(metrics.leading);
    return out;
}

// Gives the line at a layout y and that line's top, counting from the first scrolled line at the
// rectangle's top edge. {-1, 0} means there are no lines or no area.
std::pair<int32_t, double> RichEdit::lineAtY(double y) {
    if (lineCount() == 0 || textRect_.isEmpty()) return {-1, 0};
    double top = textRect_.ymin;
    int32_t line = std::max(0, scrollV_);
    for (; line < lineCount() - 1; ++line) {
        const double bottom = top + lineMetrics(line).height;
        if (y < bottom || bottom >= textRect_.ymax) break;
        top = bottom;
    }
    return {std::min(line, lineCount() - 1), top};
}

std::pair<double, double> RichEdit::textPoint(double x, double y) const {
    // The point is shifted by 1 pixel across and 2 down, then rounded to whole twips before
    // conversion: x = 11 and y = 12 both become 200 twips.
    const double px = toLayoutUnits(static_cast<int32_t>(std::lround((x - 1) * 20)));
    const double py = toLayoutUnits(static_cast<int32_t>(std::lround((y - 2) * 20)));
    return {textRect_.xmin + px, textRect_.ymin + py};
}

std::optional<std::pair<double, double>> RichEdit::pointInText(double x, double y) const {
    if (textRect_.isEmpty()) return std::nullopt;
    const auto [X, Y] = textPoint(x, y);
    if (X < textRect_.xmin || X > textRect_.xmax || Y < textRect_.ymin || Y > textRect_.ymax) return std::nullopt;
    return std::pair<double, double>{X, Y};
}

// Counts the gaps at or left of x, from 0 up to the character count plus one. The character under
// x is therefore the result minus one. The line must exist; the callers get it from lineAtY.
int32_t RichEdit::gapsLeftOf(int32_t line, double x) {
    int32_t t = 0;
    const auto count = static_cast<int32_t>(lines_[static_cast<std::size_t>(line)]->chars.size());
    while (t <= count && xOfOffset(line, t, false) <= x) ++t;
    return t;
}

int64_t RichEdit::charIndexAtPoint(double x, double y) {
    const auto point = pointInText(x, y);
    if (!point) return -1;
    const double X = point->first;
    const auto [line, top] = lineAtY(point->second);
    if (line < 0) return -1;
    double end = 0;
    const double start = xOfOffset(line, 0, false, &end);
    // A point beside the line's text hits no character, although it lies within the text
    // rectangle.
    if (X < start || X > end) return -1;
    const int32_t t = gapsLeftOf(line, X);
    // With gaps at 0, 8 and 16 and X at 10, two gaps lie to the left and the character is number 1
    // of the line.
    return lineOffset(line) + (t == 0 ? 0 : t - 1);
}

int64_t RichEdit::charIndexNearestPoint(double x, double y) {
    if (lineCount() == 0 || textRect_.isEmpty()) return 0;
    const auto [X, Y] = textPoint(x, y);
    const auto [line, top] = lineAtY(Y);
    const auto count = static_cast<int64_t>(lines_[static_cast<std::size_t>(line)]->chars.size());
    // Below the last line found, the answer is the position behind that line's characters.
    if (Y >= top + lineMetrics(line).height) return lineOffset(line) + count;
    // Right of the line's end the nearest character is its last one.
    const int64_t u = gapsLeftOf(line, X);
    return lineOffset(line) + std::min(u == 0 ? 0 : u - 1, std::max<int64_t>(0, count - 1));
}

// Splits the half-open range into runs that share both format indexes. Formats are compared by
// index and not by content, so two equal formats stored twice give two runs. An empty range gives
// no runs.
std::vector<std::pair<int64_t, int64_t>> RichEdit::formatRuns(int64_t begin, int64_t end) const {
    std::vector<std::pair<int64_t, int64_t>> runs;
    const EChar* previous = nullptr;
    int64_t index = 0;
    for (const auto& line : lines_) {
        for (const EChar& c : line->chars) {
            if (index >= begin && index < end) {
                if (previous != nullptr && previous->charFormat == c.charFormat &&
                    previous->paraFormat == c.paraFormat) {
                    // previous is set only after a run was added, so back() has an element here.
                    runs.back().second = index + 1;
                } else {
                    runs.emplace_back(index, index + 1);
                }
                previous = &c;
            }
            ++index;
        }
    }
    return runs;
}

// Also reports the character index, -1 when no character is hit. The pointer refers into
// charFormats_ and is null where the character has no link.
const ECharFormat* RichEdit::linkFormatAtPoint(double x, double y, int64_t& index) {
    index = charIndexAtPoint(x, y);
    const EChar* record = index >= 0 ? charRecord(index) : nullptr;
    const ECharFormat* format = record != nullptr ? &charFormats_[record->charFormat] : nullptr;
    return format != nullptr && !format->url.empty() ? format : nullptr;
}

std::string RichEdit::linkAtPoint(double x, double y) {
    int64_t index = 0;
    const ECharFormat* format = linkFormatAtPoint(x, y, index);
    return format != nullptr ? format->url : std::string();
}

int64_t RichEdit::caretIndexNearPoint(int32_t xTwips, int32_t yTwips) {
    if (lineCount() == 0 || textRect_.isEmpty()) return 0;
    // Points outside are pulled to the rectangle's edge first, so a drag beyond the field still
    // gives a caret position. The coordinates are twips and get no pixel shift, unlike those of
    // textPoint.
    const double x = std::clamp<double>(toLayoutUnits(xTwips), textRect_.xmin, textRect_.xmax);
    const double y = std::clamp<double>(toLayoutUnits(yTwips), textRect_.ymin, textRect_.ymax);
    const int32_t line = lineAtY(y).first;
    return lineOffset(line) + nearestOffsetInLine(line, x + scrollH_);
}

int32_t RichEdit::lineIndexAtPoint(double x, double y) {
    const auto point = pointInText(x, y);
    return point ? lineAtY(point->second).first : -1;
}

std::optional<std::array<double, 4>> RichEdit::charBoundaries(int64_t index) {
    if (index < 0 || index >= textLength_ || textRect_.isEmpty()) return std::nullopt;
    const auto [line, offset] = lineAndOffset(index);
    if (line < scrollV_ || line >= bottomScrollV()) return std::nullopt;
    double top = textRect_.ymin;
    for (int32_t i = version_ >= 13 ? scrollV_ : 0; i < line; ++i) top += lineMetrics(i).height;
    const double left = xOfOffset(line, offset, false);
    const double right = xOfOffset(line, offset + 1, false);
    // A character whose edges truncate to the same layout unit, such as 12.2 and 12.9, has no
    // boundaries.
    if (static_cast<int64_t>(left) == static_cast<int64_t>(right)) return std::nullopt;
    const ELine& metrics = lineMetrics(line);
    // Ascent plus descent only; the line's leading is not part of the box, though the height
    // summed above comes from the full line.
    const double bottom = top + metrics.ascent + metrics.descent;
    return std::array<double, 4>{toTwips(left) / 20, toTwips(top) / 20, toTwips(right - left) / 20,
                                 toTwips(bottom - top) / 20};
}

int64_t RichEdit::firstCharInParagraph(int64_t index) const {
    if (index < 0 || index > textLength_) return -1;
    int32_t line = lineAndOffset(index).first;
    // Wrapped lines carry no break at their end, so the walk goes up until the line before ends in
    // one or is empty.
    while (line > 0) {
        const ELine& before = *lines_[static_cast<std::size_t>(line) - 1];
        if (before.chars.empty() || isEditLineEnd(before.chars.back().code)) break;
        --line;
    }
    return lineOffset(line);
}

int64_t RichEdit::paragraphLength(int64_t index) const {
    const int64_t start = firstCharInParagraph(index);
    if (start < 0) return -1;
    int64_t end = start;
    while (end < textLength_ && !isEditLineEnd(charAt(end))) ++end;
    // The break counts toward its paragraph: "ab\ncd" gives 3 for the first paragraph and 2 for
    // the last, which has no break.
    if (end < textLength_) ++end;
    return end - start;
}

}  // namespace lumio::classic
