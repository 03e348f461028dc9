#include "shell/ios/TextEditController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/geom/SaturatingConversion.h"
#include "text/classic/FieldDevice.h"
#include "text/classic/RichEdit.h"

namespace ios {

using lumio::classic::RichEdit;

namespace {

// The editor shows the field's current format: the face named for the field's content version (the
// older name below version 6) with the bold and italic bits, its size made points (kept whole, rounded
// half up, saturating) and its colour, with the field's alignment.
host::HostTextEditor::Style editorStyle(RichEdit& field, const FieldFrameScale& scale) {
    using Style = host::HostTextEditor::Style;
    const lumio::classic::ECharFormat& format = field.charFormat();
    const lumio::classic::DeviceFontRequest request = field.device().deviceRequest(format);
    Style style;
    style.fontName = format.font.nameFor(field.contentVersion());
    style.bold = (format.styleFlags & lumio::classic::ECharFormat::kBold) != 0;
    style.italic = (format.styleFlags & lumio::classic::ECharFormat::kItalic) != 0;
    const double pixels = scale.fullScreenFactor ? request.size * std::trunc(*scale.fullScreenFactor)
                                                 : request.size / scale.screenScale;
    style.pointSize = lumio::saturatingTruncate(pixels * scale.scaleY + 0.5);
    style.argb = format.color;
    const int32_t align = field.paraFormat().align;
    style.alignment = align == lumio::classic::EParaFormat::kCenter  ? host::HostTextEditor::Alignment::kCenter
                      : align == lumio::classic::EParaFormat::kRight ? host::HostTextEditor::Alignment::kRight
                                                                      : host::HostTextEditor::Alignment::kLeft;
    return style;
}

}  // namespace

TextEditController::TextEditController(TextEditPlayerSide& player, host::HostTextLayout* layout) : player_(player) {
    singleLine_.setDelegate(this);
    multiLine_.setDelegate(this);
    multiLine_.setLayout(layout);
}

host::HostTextEditor* TextEditController::activeEditor() {
    if (singleLine_.editing()) return &singleLine_;
    if (multiLine_.editing()) return &multiLine_;
    return nullptr;
}

void TextEditController::beginSession(RichEdit& field) {
    endSession();
    host::HostTextEditor& editor = field.hasFlag(RichEdit::kMultiline) ? multiLine_ : singleLine_;
    field_ = &field;
    // The editor shows the field's text with "\n" between lines, its selection and its kind of entry.
    editor.setText(field.plainText(0, field.length(), u'\n'));
    editor.setSelection(static_cast<size_t>(std::max<int64_t>(field.selectionBegin(), 0)),
                        static_cast<size_t>(std::max<int64_t>(field.selectionEnd(), 0)));
    editor.setSecure(field.hasFlag(RichEdit::kPassword));
    const TextEditPlayerSide::FieldPlace place = player_.placeOf(field);
    editor.setStyle(editorStyle(field, place.scale));
    fieldBounds_ = fieldFrame(place.stageTwips, place.scale);
    const EditorPlacementInput placement{.frame = fieldBounds_,
                                         .multiline = editor.multiline(),
                                         .leftMarginTwips = field.paraFormat().leftMargin * place.matrixScaleX,
                                         .gutterX = place.gutterX,
                                         .gutterY = place.gutterY,
                                         .screenScale = place.scale.screenScale,
                                         .scaleX = place.scale.scaleX,
                                         .alignment = editor.style().alignment};
    editor.setFrame(placeEditor(placement));
    if (editor.multiline()) {
        // The content rests at its margins, scrolled down by the field's lines above its first
        // visible one, then as far as the selection needs.
        editor.setWordWrap(field.hasFlag(RichEdit::kWordWrap));
        const EditorMargins margins = multiLineMargins(placement);
        editor.setContentInset(-margins.top, -margins.left);
        editor.setContentOffset(margins.left, margins.top + editor.lines().lineHeight * field.scrollV());
        editor.scrollSelectionIntoView();
    }
    editor.beginEditing();
}

void TextEditController::endSession() {
    if (host::HostTextEditor* editor = activeEditor()) editor->endEditing();
}

void TextEditController::editorDidBegin(host::HostTextEditor& editor) {
    if (field_ != nullptr) player_.showEditor(&editor);
}

void TextEditController::editorDidEnd(host::HostTextEditor& editor) {
    if (field_ != nullptr && field_->composing()) {
        // The session ends while the field composes (a "textInput" listener ended it): the field takes
        // the final text being committed, else keeps the marked text, and the composition ends.
        const auto [begin, end] = field_->compositionRange();
        commitInField(*field_, committing_ ? *committing_ : field_->plainText(begin, end, u'\n'));
    }
    if (field_ != nullptr && editor.multiline()) {
        // The field keeps scrolled as far as the editor was from its content's resting offset (its
        // margins), in the lines its scroll was handed in with.
        if (const std::optional<int32_t> line =
                fieldScrollFor(editor.scrolledY(), editor.lines().lineHeight, field_->maxScrollV())) {
            field_->setScrollV(*line);
        }
    }
    if (field_ != nullptr) player_.showEditor(nullptr);
    field_ = nullptr;
    committing_.reset();
}

bool TextEditController::editorShouldChange(host::HostTextEditor& editor, size_t location, size_t length,
                                            std::u16string_view replacement) {
    if (field_ == nullptr || player_.preventsChange()) return false;
    // The limit counts UTF-16 units of the text the edit would leave.
    const size_t after = editor.text().size() - length + replacement.size();
    const int32_t maxChars = field_->maxChars();
    if (maxChars > 0 && after > static_cast<size_t>(maxChars)) return false;
    if (!field_->restrictionAllows(replacement)) return false;
    pendingEdit_ = PendingEdit{location, length, std::u16string(replacement)};
    return true;
}

void TextEditController::editorDidChange(host::HostTextEditor& editor) {
    if (!pendingEdit_) return;
    PendingEdit edit = std::move(*pendingEdit_);
    pendingEdit_.reset();
    writeBack(editor, std::move(edit));
}

void TextEditController::writeBack(host::HostTextEditor& editor, PendingEdit edit) {
    if (field_ == nullptr || player_.preventsChange()) return;
    RichEdit& field = *field_;
    // A single-line editor leaves out the line breaks a field's text may hold; its positions then are
    // not the field's, and its whole text replaces the field's.
    if (editor.text().size() - edit.replacement.size() + edit.length != static_cast<size_t>(field.length())) {
        edit = PendingEdit{0, static_cast<size_t>(field.length()), editor.text()};
    }
    const auto begin = static_cast<int64_t>(edit.location);
    const auto end = static_cast<int64_t>(edit.location + edit.length);
    const std::u16string replaced = field.plainText(begin, end, u'\n');
    const int64_t lengthBefore = field.length();
    suppressSelectionChange_ = true;
    field.setSelection(begin, end);
    (void)field.insertAtSelection(reinterpret_cast<const uint16_t*>(edit.replacement.data()),
                                  static_cast<int32_t>(edit.replacement.size()), true);
    suppressSelectionChange_ = false;
    player_.invalidateField();
    // The field may keep less or other than was typed (a letter turned to the case its restriction
    // allows): the editor then shows what the field holds.
    const int64_t keptLength = field.length() - (lengthBefore - static_cast<int64_t>(edit.length));
    const std::u16string kept = field.plainText(begin, begin + keptLength, u'\n');
    if (kept != edit.replacement) editor.setText(field.plainText(0, field.length(), u'\n'));
    if (kept != replaced) player_.fieldTextChanged();
    // The change event may have ended the session or taken the field away.
    if (field_ != &field) return;
    // The caret follows the editor's as any move of the editor's selection does.
    player_.showSelection(field, static_cast<int64_t>(editor.selectionStart()), static_cast<int64_t>(editor.selectionEnd()));
    field.scrollCaretIntoView();
}

void TextEditController::editorDidMarkText(host::HostTextEditor& editor, std::u16string_view marked, size_t selStart,
                                           size_t selEnd) {
    if (field_ == nullptr || player_.preventsChange()) return;
    if (!field_->composing()) textBeforeComposition_ = field_->plainText(0, field_->length(), u'\n');
    suppressSelectionChange_ = true;
    field_->setComposition(marked, static_cast<int64_t>(selStart), static_cast<int64_t>(selEnd));
    suppressSelectionChange_ = false;
    player_.invalidateField();
    showFieldInEditor(editor);
}

void TextEditController::editorDidCommitText(host::HostTextEditor& editor, std::u16string_view committed) {
    if (field_ == nullptr || player_.preventsChange()) return;
    RichEdit& field = *field_;
    if (field.composing()) {
        committing_ = std::u16string(committed);
        const bool cancelled = player_.textInputCancelled(*committing_);
        // The listener may have ended the session (which committed the text) or taken the field away.
        if (field_ != &field) return;
        const std::u16string text = std::move(*committing_);
        committing_.reset();
        commitInField(field, cancelled ? std::u16string_view() : std::u16string_view(text));
        if (field_ != &field) return;
    }
    showFieldInEditor(editor);
    field.scrollCaretIntoView();
}

void TextEditController::commitInField(RichEdit& field, std::u16string_view text) {
    suppressSelectionChange_ = true;
    field.commitComposition(text);
    suppressSelectionChange_ = false;
    player_.invalidateField();
    // "change" only when the text differs from what it was before the marked text came.
    if (field.plainText(0, field.length(), u'\n') != textBeforeComposition_) player_.fieldTextChanged();
}

void TextEditController::showFieldInEditor(host::HostTextEditor& editor) {
    if (field_ == nullptr) return;
    const std::u16string text = field_->plainText(0, field_->length(), u'\n');
    if (text != editor.text()) editor.setText(text);
    editor.setSelection(static_cast<size_t>(std::max<int64_t>(field_->selectionBegin(), 0)),
                        static_cast<size_t>(std::max<int64_t>(field_->selectionEnd(), 0)));
}

void TextEditController::editorDidChangeSelection(host::HostTextEditor& editor) {
    if (field_ == nullptr) return;
    const auto start = static_cast<int64_t>(editor.selectionStart());
    const auto end = static_cast<int64_t>(editor.selectionEnd());
    const int64_t fieldStart = std::min(field_->selectionBegin(), field_->selectionEnd());
    const int64_t fieldEnd = std::max(field_->selectionBegin(), field_->selectionEnd());
    if (fieldStart == start && fieldEnd == end) return;
    suppressSelectionChange_ = true;
    player_.showSelection(*field_, start, end);
    suppressSelectionChange_ = false;
}

void TextEditController::fieldSelectionChanged() {
    host::HostTextEditor* editor = activeEditor();
    if (editor == nullptr || field_ == nullptr || suppressSelectionChange_) return;
    const auto length = static_cast<int64_t>(editor->text().size());
    editor->setSelection(static_cast<size_t>(std::clamp<int64_t>(field_->selectionBegin(), 0, length)),
                         static_cast<size_t>(std::clamp<int64_t>(field_->selectionEnd(), 0, length)));
    editor->scrollSelectionIntoView();
}

void TextEditController::setCompositionSelection(RichEdit& field, int64_t start, int64_t length) {
    host::HostTextEditor* editor = activeEditor();
    if (editor == nullptr || &field != field_ || committing_ || !editor->hasMarkedText()) return;
    const auto textLength = static_cast<int64_t>(editor->text().size());
    const int64_t begin = std::clamp<int64_t>(start, 0, textLength);
    editor->setSelection(static_cast<size_t>(begin), static_cast<size_t>(std::clamp<int64_t>(begin + length, begin, textLength)));
}

bool TextEditController::finishComposition(RichEdit& field) {
    host::HostTextEditor* editor = activeEditor();
    if (editor == nullptr || &field != field_ || committing_ || !editor->hasMarkedText()) return false;
    (void)editor->unmarkText();
    return true;
}

void TextEditController::editorShouldReturn(host::HostTextEditor& editor) {
    // The player's Enter key can clear the focus and so end the session itself.
    if (field_ != nullptr) player_.returnPressed();
    editor.endEditing();
}

}  // namespace ios
