// The text field engine's side of an input method's composition: marked text shown in the field
// as it is composed, then committed as typed text.
#include "text/classic/RichEdit.h"

#include <algorithm>

namespace lumio::classic {

namespace {

// Replaces the selection with text; empty text removes the selection at every content version.
void replaceSelected(RichEdit& field, std::u16string_view text, bool typed) {
    if (text.empty()) {
        field.deleteRange(std::min(field.selectionBegin(), field.selectionEnd()),
                          std::max(field.selectionBegin(), field.selectionEnd()));
        return;
    }
    (void)field.insertAtSelection(reinterpret_cast<const uint16_t*>(text.data()), static_cast<int32_t>(text.size()), typed);
}

}  // namespace

void RichEdit::keepCompositionOverDeletion(int64_t begin, int64_t end) {
    if (!composing()) return;
    // Positions after the deletion move back; those inside it go to its start.
    const auto moved = [&](int64_t index) { return index >= end ? index - (end - begin) : std::min(index, begin); };
    compositionBegin_ = moved(compositionBegin_);
    compositionEnd_ = moved(compositionEnd_);
    if (!composing()) compositionBegin_ = compositionEnd_ = 0;
}

void RichEdit::selectComposition() {
    if (composing()) setSelection(compositionBegin_, compositionEnd_);
}

void RichEdit::setComposition(std::u16string_view text, int64_t selStart, int64_t selEnd) {
    // Empty marked text with no composition running (an input method resetting) changes nothing.
    if (!editable() || (!composing() && text.empty())) return;
    selectComposition();
    const int64_t insertion = std::min(selectionBegin_, selectionEnd_);
    replaceSelected(*this, text, false);
    // The marked text is what the insertion put in: from where it began to where it left the caret.
    compositionBegin_ = std::min(insertion, selectionEnd_);
    compositionEnd_ = selectionEnd_;
    const int64_t length = compositionEnd_ - compositionBegin_;
    setSelection(compositionBegin_ + std::clamp<int64_t>(selStart, 0, length),
                 compositionBegin_ + std::clamp<int64_t>(selEnd, 0, length));
}

void RichEdit::commitComposition(std::u16string_view text) {
    selectComposition();
    replaceSelected(*this, text, true);
    compositionBegin_ = compositionEnd_ = 0;
}

}  // namespace lumio::classic
