// Selection by the pointer: a press places the caret or selects a word or paragraph, moves while
// pressed drag the selection, the release ends the drag.
#include "text/classic/RichEdit.h"

#include <algorithm>
#include <cstdlib>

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

void RichEdit::pressPointer(int32_t xTwips, int32_t yTwips, int32_t clickCount) {
    PointerDrag& drag = pointerDrag_;
    drag.down = true;
    drag.pressInSelection = false;
    drag.pressX = xTwips;
    drag.pressY = yTwips;
    if (!selectable()) return;
    const int64_t d = snapRight(caretIndexNearPoint(xTwips, yTwips));
    const int64_t low = std::min(selectionBegin_, selectionEnd_);
    const int64_t high = std::max(selectionBegin_, selectionEnd_);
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
    }
}

void RichEdit::movePointer(int32_t xTwips, int32_t yTwips) {
    PointerDrag& drag = pointerDrag_;
    if (!selectable() || !drag.down) return;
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

}  // namespace lumio::classic
