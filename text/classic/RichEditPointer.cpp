// Selection by the pointer: a press places the caret or selects a word or paragraph, moves while
// pressed drag the selection, the release ends the drag.
#include "text/classic/RichEdit.h"

#include <algorithm>
#include <cstdlib>

#include "text/classic/FieldTextInput.h"

namespace lumio::classic {

void RichEdit::selectByMode(int32_t mode, int64_t a, int64_t b) {
    if (mode == 2) {
        a = firstCharInParagraph(a);
        const int64_t last = firstCharInParagraph(b);
        b = last < 0 ? b : last + paragraphLength(b);
    } else if (mode == 1) {
        a = wordStart(a);
        b = wordEnd(b);
    }
    setSelection(a, b);
    // Word and paragraph selections scroll their caret into view; a character drag does not.
    if (mode != 0) scrollCaretIntoView();
}

void RichEdit::pressPointer(int32_t xTwips, int32_t yTwips, int32_t clickCount, FieldTextInput* input) {
    PointerDrag& drag = pointerDrag_;
    drag.down = true;
    drag.pressInSelection = false;
    drag.pressX = xTwips;
    drag.pressY = yTwips;
    drag.pointerX = drag.scrollX = toLayoutUnits(xTwips);
    drag.pointerY = drag.scrollY = toLayoutUnits(yTwips);
    if (!selectable()) return;
    int64_t d = snapRight(caretIndexNearPoint(xTwips, yTwips));
    int64_t low = std::min(selectionBegin_, selectionEnd_);
    int64_t high = std::max(selectionBegin_, selectionEnd_);
    const bool inSelection = low != high && d > low && d < high;
    // A single press while the platform's input composes: outside the marked text it is committed
    // first (its "textInput" runs script, which may change the text: the press then finds its place in
    // the text that is left); inside, the input's caret follows the one the press places.
    bool inComposition = false;
    if (clickCount < 2 && !inSelection && input != nullptr && editable() && composing()) {
        inComposition = d >= compositionBegin_ && d <= compositionEnd_;
        if (!inComposition) {
            input->finishComposition(*this);
            d = snapRight(caretIndexNearPoint(xTwips, yTwips));
            low = std::min(selectionBegin_, selectionEnd_);
            high = std::max(selectionBegin_, selectionEnd_);
        }
    }
    if (clickCount == 2 && low != high) {
        // A double click inside a selection keeps it and drags it on.
        drag.selecting = true;
        return;
    }
    // A drag from here extends the selection from the press point.
    drag.anchor = d;
    if (clickCount >= 3) {
        selectByMode(2, d, d);
        drag.selecting = selectionBegin_ != selectionEnd_;
        drag.mode = 2;
    } else if (clickCount == 2) {
        drag.selecting = false;
        if (hasFlag(kPassword)) {
            selectAll();
        } else {
            selectByMode(1, d, d);
        }
        drag.mode = 1;
    } else if (low != high && d > low && d < high) {
        drag.pressInSelection = true;
    } else {
        drag.selecting = false;
        drag.mode = 0;
        setSelection(d, d);
        if (inComposition) input->setCompositionSelection(*this, d, 0);
    }
}

void RichEdit::movePointer(int32_t xTwips, int32_t yTwips) {
    PointerDrag& drag = pointerDrag_;
    if (!drag.down) return;
    drag.pointerX = toLayoutUnits(xTwips);
    drag.pointerY = toLayoutUnits(yTwips);
    if (!selectable()) return;
    drag.selecting = true;
    const int64_t i = snapRight(caretIndexNearPoint(xTwips, yTwips));
    selectByMode(drag.mode, std::min(drag.anchor, i), std::max(drag.anchor, i));
}

std::optional<FieldLink> RichEdit::releasePointer(int32_t xTwips, int32_t yTwips) {
    PointerDrag& drag = pointerDrag_;
    if (!drag.down) return std::nullopt;
    // A click on a link activates it; a release further away goes on as a plain release.
    constexpr int32_t kClickSlopTwips = 4 * 20;
    if (hasFlag(kHtml) && std::abs(xTwips - drag.pressX) <= kClickSlopTwips &&
        std::abs(yTwips - drag.pressY) <= kClickSlopTwips) {
        int64_t under = 0;
        if (const ECharFormat* format = linkFormatAtPoint(xTwips / 20.0, yTwips / 20.0, under)) {
            drag = PointerDrag{};
            return FieldLink{format->url, format->target};
        }
    }
    // A click inside the selection, without a drag, collapses it where the pointer went up.
    if (drag.pressInSelection && !drag.selecting && selectionBegin_ != selectionEnd_) {
        const int64_t d = snapRight(caretIndexNearPoint(xTwips, yTwips));
        setSelection(d, d);
    }
    drag = PointerDrag{};
    return std::nullopt;
}

bool RichEdit::autoScrollStep(int32_t nowMs) {
    PointerDrag& drag = pointerDrag_;
    if (!selectable() || !drag.down || !drag.selecting) return false;
    const int32_t x = drag.pointerX;
    const int32_t y = drag.pointerY;
    if (x >= textRect_.xmin && x <= textRect_.xmax && y >= textRect_.ymin && y <= textRect_.ymax) return false;
    constexpr int32_t kStepMs = 100;
    if (drag.lastAutoScrollMs && nowMs - *drag.lastAutoScrollMs < kStepMs) return false;
    drag.lastAutoScrollMs = nowMs;
    bool redraw = false;
    if (y < textRect_.ymin && selectionEnd_ > 0 && scrollV_ > 0) {
        --scrollV_;
        redraw = true;
    } else if (y > textRect_.ymax && selectionEnd_ < textLength_ && scrollV_ < maxScrollV()) {
        ++scrollV_;
        redraw = true;
    }
    if (hasFlag(kWordWrap) || lineCount() == 0) return redraw;
    const auto [line, offset] = lineAndOffset(selectionEnd_);
    const auto count = static_cast<int32_t>(lines_[static_cast<std::size_t>(line)]->chars.size());
    double end = 0;
    const double start = xOfOffset(line, 0, false, &end);
    const int32_t step = horizontalScrollStep();
    if (x > textRect_.xmax && offset < count) {
        scrollH_ = std::min(scrollH_ + step, std::max(0, static_cast<int32_t>(end - start) - step));
        redraw = true;
    } else if (x < textRect_.xmin && offset > 0) {
        scrollH_ = std::max(0, scrollH_ - step);
        redraw = true;
    }
    return redraw;
}

bool RichEdit::dragScroll(int32_t xTwips, int32_t yTwips) {
    PointerDrag& drag = pointerDrag_;
    if (!drag.down) return false;
    const int32_t x = toLayoutUnits(xTwips);
    const int32_t y = toLayoutUnits(yTwips);
    const int32_t h = lineCount() > 0 ? lineMetrics(0).height : 0;
    int32_t direction = 0;
    if (y > drag.scrollY + h) {
        drag.scrollY = y;
        direction = -1;
    } else if (y < drag.scrollY - h) {
        drag.scrollY = y;
        direction = 1;
    }
    const int32_t target = std::max(0, std::min(scrollV_ + direction, maxScrollV()));
    if (target != scrollV_) {
        const int32_t lines = target - scrollV_;
        scrollV_ = target;
        if (selectable()) {
            const int64_t caret = caretLinesAway(lines);
            setSelection(caret, caret);
        }
        return true;
    }
    if (hasFlag(kWordWrap) && !hasFlag(kScrollHSet)) return false;
    constexpr int32_t kSideSlop = 5;
    constexpr int32_t kSideStep = 16;
    const int32_t before = scrollH_;
    if (x < drag.scrollX - kSideSlop) {
        drag.scrollX = x;
        scrollH_ += kSideStep;
    } else if (x > drag.scrollX + kSideSlop) {
        drag.scrollX = x;
        scrollH_ -= kSideStep;
    }
    scrollH_ = std::clamp(scrollH_, 0, std::max(0, maxScrollH()));
    return scrollH_ != before;
}

}  // namespace lumio::classic
