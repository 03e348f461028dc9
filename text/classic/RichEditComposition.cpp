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

void RichEdit::selectComposition() {
    if (composing()) setSelection(compositionBegin_, compositionEnd_);
}

void RichEdit::setComposition(std::u16string_view text, int64_t selStart, int64_t selEnd) {
    if (!editable()) return;
    selectComposition();
    replaceSelected(*this, text, false);
    // The marked text ends where the insertion left the caret.
    compositionEnd_ = selectionEnd_;
    compositionBegin_ = std::max<int64_t>(0, compositionEnd_ - static_cast<int64_t>(text.size()));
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
