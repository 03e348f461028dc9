/*
 * Edits a UTF-16 text kept with an anchor, a caret and a marked range, which are indices into it
 * and must be brought up to date with each edit. Ordinary typing and deletion go through
 * replaceSelection, which asks the delegate first; composed text is written by setMarkedText and
 * commitMarkedText, which only report it. Input that changes something ends in keptInView, which
 * scrolls the caret's line into the frame. What the owner sets takes effect whether or not a
 * session is open.
 */
#include "platform/host/HostTextEditor.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/host/HostClipboard.h"

namespace host {

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The text a single-line editor keeps of what it is given: line breaks left out.
std::u16string editorLine(std::u16string_view text) {
    std::u16string line;
    line.reserve(text.size());
    for (char16_t unit : text) {
        if (unit != u'\n' && unit != u'\r') line.push_back(unit);
    }
    return line;
}

// The line a position lies on: the last that starts at or before it (a position where a wrapped line
// ends begins the next one).
size_t lineOf(const std::vector<HostTextLine>& lines, size_t position) {
    size_t line = 0;
    while (line + 1 < lines.size() && lines[line + 1].start <= position) ++line;
    return line;
}

// How far a multi-line editor's text can scroll down inside a frame of that height.
double scrollRange(const HostTextLines& laid, double frameHeight) {
    // Ten lines of 20 with a margin of 2 make 204, so a frame 100 high scrolls by 104. Shorter
    // content gives 0, which keeps the bounds of the callers' clamps in order.
    const double content = static_cast<double>(laid.lines.size()) * laid.lineHeight + 2 * laid.margin;
    return std::max(0.0, content - frameHeight);
}

}  // namespace

HostTextLines HostTextEditor::lines() const {
    if (!multiline_ || layout_ == nullptr) return {};
    return layout_->layOut(*this);
}

void HostTextEditor::setContentOffset(double x, double y) {
    offsetX_ = x;
    const double range = scrollRange(lines(), frame_.height);  // 0 without multi-line lines
    // Clamped as a scrolled distance, then turned back into an offset. With a top inset of 8 the
    // resting offset is -8, and a y of -20 comes back to it.
    offsetY_ = std::clamp(y + insetTop_, 0.0, range) - insetTop_;
}

void HostTextEditor::scrollSelectionIntoView() {
    const HostTextLines laid = lines();
    if (laid.lines.empty()) return;
    const double top = laid.margin + static_cast<double>(lineOf(laid.lines, caret_)) * laid.lineHeight;
    const double bottom = top + laid.lineHeight;
    double scrolled = scrolledY();
    // The line's bottom comes into view first, then its top, which wins in a frame lower than a line.
    if (bottom + laid.margin > scrolled + frame_.height) scrolled = bottom + laid.margin - frame_.height;
    if (top - laid.margin < scrolled) scrolled = top - laid.margin;
    offsetY_ = std::clamp(scrolled, 0.0, scrollRange(laid, frame_.height)) - insetTop_;
}

bool HostTextEditor::keptInView() {
    goalX_.reset();
    scrollSelectionIntoView();
    return true;
}

void HostTextEditor::setText(std::u16string_view text) {
    text_ = multiline_ ? std::u16string(text) : editorLine(text);
    // Positions past the new end are pulled back to it: a caret at 8 in a text now 5 long goes to
    // 5. A marked range lying wholly past the end collapses and is dropped.
    anchor_ = clamped(anchor_);
    caret_ = clamped(caret_);
    markedStart_ = clamped(markedStart_);
    markedEnd_ = clamped(markedEnd_);
    if (!hasMarkedText()) markedStart_ = markedEnd_ = 0;
}

void HostTextEditor::setSelection(size_t anchor, size_t caret) {
    goalX_.reset();
    anchor_ = clamped(anchor);
    caret_ = clamped(caret);
}

void HostTextEditor::beginEditing() {
    if (editing_) return;
    editing_ = true;
    if (delegate_ != nullptr) delegate_->editorDidBegin(*this);
}

void HostTextEditor::endEditing() {
    if (!editing_) return;
    (void)unmarkText();
    // Cleared only after the composition is committed, so the delegate hears of the final text
    // while the session is still open, before editorDidEnd.
    editing_ = false;
    if (delegate_ != nullptr) delegate_->editorDidEnd(*this);
}

bool HostTextEditor::replaceSelection(std::u16string_view replacement) {
    const size_t location = selectionStart();
    const size_t length = selectionEnd() - location;
    // Backspace at the start of the text ends here, without the delegate being asked.
    if (length == 0 && replacement.empty()) return false;
    if (delegate_ != nullptr && !delegate_->editorShouldChange(*this, location, length, replacement)) return false;
    text_.replace(location, length, replacement);
    anchor_ = caret_ = location + replacement.size();
    // Done before the delegate is told, so that it finds a marked range that fits the new text.
    keepMarkedRange(location, length, replacement.size());
    if (delegate_ != nullptr) delegate_->editorDidChange(*this);
    return keptInView();
}

void HostTextEditor::keepMarkedRange(size_t location, size_t length, size_t inserted) {
    // A position before the edit stays, one after it moves with the text, one inside it goes to its
    // start; text inserted right at the marked range's start or end is left outside it.
    const auto moved = [&](size_t index, bool start) {
        // For a marked range [4, 7): 2 units inserted at 4 make it [6, 9), units inserted at 7
        // leave it alone, and deleting [2, 5) leaves [2, 4).
        if (index < location || (!start && index == location)) return index;
        return index >= location + length ? index - length + inserted : location;
    };
    markedStart_ = moved(markedStart_, true);
    markedEnd_ = moved(markedEnd_, false);
    if (!hasMarkedText()) markedStart_ = markedEnd_ = 0;
}

bool HostTextEditor::insertText(std::u16string_view typed) {
    if (!editing_) return false;
    // During a composition editorShouldChange is not asked, and empty text removes what was
    // marked.
    if (hasMarkedText()) return commitMarkedText(multiline_ ? std::u16string(typed) : editorLine(typed));
    return multiline_ ? replaceSelection(typed) : replaceSelection(editorLine(typed));
}

bool HostTextEditor::setMarkedText(std::u16string_view marked, size_t selStart, size_t selEnd) {
    if (!editing_) return false;
    const std::u16string text = multiline_ ? std::u16string(marked) : editorLine(marked);
    // The first call of a composition takes the selection's place, later ones the previous marked
    // text: "ka" after "k" replaces the "k" instead of following it.
    const size_t location = hasMarkedText() ? markedStart_ : selectionStart();
    const size_t length = hasMarkedText() ? markedEnd_ - markedStart_ : selectionEnd() - location;
    // Empty marked text with nothing marked (an input method resetting) leaves the text alone.
    if (!hasMarkedText() && text.empty()) return false;
    text_.replace(location, length, text);
    markedStart_ = location;
    markedEnd_ = location + text.size();
    // Both count from the start of the marked text. For 3 units, (2, 1) becomes [2, 2) and (5, 9)
    // becomes [3, 3).
    const size_t start = std::min(selStart, text.size());
    const size_t end = std::min(std::max(selEnd, start), text.size());
    anchor_ = location + start;
    caret_ = location + end;
    if (delegate_ != nullptr) delegate_->editorDidMarkText(*this, text, start, end);
    if (text.empty()) markedStart_ = markedEnd_ = 0;
    return keptInView();
}

bool HostTextEditor::unmarkText() {
    if (!hasMarkedText()) return false;
    // Hands over a copy, since commitMarkedText rewrites text_ before it has finished with its
    // argument. The text reads as before, but a selection inside it collapses to its end.
    return commitMarkedText(std::u16string(text_.substr(markedStart_, markedEnd_ - markedStart_)));
}

bool HostTextEditor::commitMarkedText(std::u16string_view text) {
    text_.replace(markedStart_, markedEnd_ - markedStart_, text);
    // Needs markedStart_, so it comes before the range is zeroed.
    anchor_ = caret_ = markedStart_ + text.size();
    markedStart_ = markedEnd_ = 0;
    if (delegate_ != nullptr) delegate_->editorDidCommitText(*this, text);
    return keptInView();
}

bool HostTextEditor::deleteBackward() {
    if (!editing_) return false;
    // With nothing selected, the selection is stretched over the character to delete, so
    // replaceSelection serves both cases.
    if (anchor_ == caret_ && caret_ > 0) {
        // The character before the caret: both halves of a surrogate pair.
        anchor_ = caret_ - 1;
        // With a pair at 1 and 2 and the caret at 3, the anchor goes to 2, then to 1.
        if (anchor_ > 0 && isLowSurrogate(text_[anchor_]) && isHighSurrogate(text_[anchor_ - 1])) --anchor_;
    }
    return replaceSelection(u"");
}

bool HostTextEditor::moveCaret(int direction, bool extend) {
    if (!editing_ || direction == 0) return false;
    size_t caret = caret_;
    // Collapsing takes the place of a step: over [2, 5), left gives 2 and right gives 5, wherever
    // the caret was.
    if (!extend && anchor_ != caret_) {
        caret = direction < 0 ? selectionStart() : selectionEnd();
    } else if (direction < 0 && caret > 0) {
        --caret;
        if (caret > 0 && isLowSurrogate(text_[caret]) && isHighSurrogate(text_[caret - 1])) --caret;
    } else if (direction > 0 && caret < text_.size()) {
        ++caret;
        if (caret < text_.size() && isLowSurrogate(text_[caret]) && isHighSurrogate(text_[caret - 1])) ++caret;
    }
    return reportSelection(extend ? anchor_ : caret, caret);
}

bool HostTextEditor::moveCaretVertically(int direction, bool extend) {
    if (!editing_ || direction == 0) return false;
    const HostTextLines laid = lines();
    if (laid.lines.empty()) return false;
    const size_t from = lineOf(laid.lines, caret_);
    const HostTextLine& here = laid.lines[from];
    // Successive moves keep to the place across the first of them started from.
    const double x = goalX_.value_or(here.stops[std::min(caret_ - here.start, here.stops.size() - 1)]);
    // Stays 0 when moving up from the first line, the one case neither branch takes.
    size_t caret = 0;
    if (direction > 0 && from + 1 == laid.lines.size()) {
        caret = text_.size();
    } else if (direction > 0 || from > 0) {
        const size_t to = direction < 0 ? from - 1 : from + 1;
        const HostTextLine& line = laid.lines[to];
        // The end of a wrapped line is where the next one starts: the caret stays on the line before it.
        const bool wrapped = to + 1 < laid.lines.size() && laid.lines[to + 1].start == line.end;
        // For a line [0, 5) followed by one starting at 5, last is 4, because lineOf counts
        // position 5 to the next line. An empty line takes no 1 off, as the unsigned result would
        // wrap around.
        const size_t last = line.end - line.start - (wrapped && line.end > line.start ? 1 : 0);
        size_t nearest = 0;
        for (size_t i = 1; i <= last && i < line.stops.size(); ++i) {
            // The strict comparison keeps the earlier of two equally near positions.
            if (std::fabs(line.stops[i] - x) < std::fabs(line.stops[nearest] - x)) nearest = i;
        }
        caret = line.start + nearest;
        // Never inside a surrogate pair.
        if (caret > 0 && caret < text_.size() && isLowSurrogate(text_[caret]) && isHighSurrogate(text_[caret - 1])) {
            ++caret;
        }
    }
    const bool moved = reportSelection(extend ? anchor_ : caret, caret);
    // Set after reportSelection, whose keptInView forgets it.
    goalX_ = x;
    return moved;
}

bool HostTextEditor::select(size_t anchor, size_t caret) {
    if (!editing_) return false;
    return reportSelection(clamped(anchor), clamped(caret));
}

bool HostTextEditor::reportSelection(size_t anchor, size_t caret) {
    // A selection already in place is neither reported nor scrolled to, and goalX_ is kept.
    if (anchor == anchor_ && caret == caret_) return false;
    anchor_ = anchor;
    caret_ = caret;
    if (delegate_ != nullptr) delegate_->editorDidChangeSelection(*this);
    return keptInView();
}

void HostTextEditor::pressReturn() {
    if (!editing_) return;
    if (multiline_) {
        (void)replaceSelection(u"\n");
    } else if (delegate_ != nullptr) {
        delegate_->editorShouldReturn(*this);
    }
}

bool HostTextEditor::copy() {
    if (!editing_ || secure_ || anchor_ == caret_) return false;
    setHostClipboardUnits(std::u16string_view(text_).substr(selectionStart(), selectionEnd() - selectionStart()));
    return true;
}

// Nothing is deleted unless copy succeeded. The deletion still asks the delegate, so a refused cut
// leaves the text in the editor and on the clipboard.
bool HostTextEditor::cut() { return copy() && replaceSelection(u""); }

bool HostTextEditor::paste() {
    if (!editing_) return false;
    const std::optional<std::u16string> text = hostClipboardUnits();
    // Going through insertText drops line breaks in a single-line editor and lets the pasted text
    // end a running composition.
    return text && !text->empty() && insertText(*text);
}

}  // namespace host
