#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/host/HostTextEditor.h"
#include "shell/ios/TextEditGeometry.h"
#include "text/classic/FieldTextInput.h"

namespace lumio::classic {
class RichEdit;
}

namespace ios {

// What the controller needs of the player while a field is edited natively. The player side runs each
// inside its player entry, and ends the session (TextEditController::endSession) before the field it
// handed over goes away.
class TextEditPlayerSide {
public:
    // Where a field lies on the stage and how the stage maps to the view's points.
    struct FieldPlace {
        lumio::SRECT stageTwips;    // the field's layout bounds on the stage
        FieldFrameScale scale;
        double matrixScaleX = 1;    // the field's own horizontal scale
        double gutterX = 2;         // twice the product of the field's and its ancestors' scales
        double gutterY = 2;
    };

    virtual ~TextEditPlayerSide() = default;
    [[nodiscard]] virtual FieldPlace placeOf(const lumio::classic::RichEdit& field) = 0;
    // The edited field's text changed: its "change" event.
    virtual void fieldTextChanged() = 0;
    // An input method's composition ends with final text: the field's "textInput" event (bubbling,
    // cancelable) with it; true when a listener cancelled it.
    [[nodiscard]] virtual bool textInputCancelled(std::u16string_view text) = 0;
    // The field is to be drawn again (its text changed, or it is shown or hidden under the editor).
    virtual void invalidateField() = 0;
    // The editor's selection moved: the field selects begin..end and shows it (drawn again).
    virtual void showSelection(lumio::classic::RichEdit& field, int64_t begin, int64_t end) = 0;
    // The editor shows the field's text over it from now on, the field's own text hidden meanwhile
    // (null: no longer; the field, when still there, draws its text again).
    virtual void showEditor(const host::HostTextEditor* editor) = 0;
    // Return in a single-line field: key 13 down and up, the next deactivation user-triggered and the
    // keyboard focus cleared.
    virtual void returnPressed() = 0;
    // The application is resigning: edits are refused and nothing is written back.
    [[nodiscard]] virtual bool preventsChange() = 0;
};

// Edits the focused text field through the host's native editor: the field's text, selection, limits,
// font, size, colour and alignment go onto the editor (the single-line one, or the multi-line one for a
// multi-line field), the field stops drawing its text while the editor shows it, each
// accepted edit is written back into the field with one "change" per real change, selections follow
// each other both ways, an input method's marked text shows in the field as its composition until it is
// committed with "textInput", and Return in a single-line field becomes the Enter key. A press on the
// field outside the marked text commits it; one inside moves the editor's caret there.
class TextEditController final : public lumio::classic::FieldTextInput, private host::HostTextEditorDelegate {
public:
    // The layout lays the multi-line editor's text out as it is shown (none: it neither wraps nor scrolls).
    explicit TextEditController(TextEditPlayerSide& player, host::HostTextLayout* layout = nullptr);
    TextEditController(const TextEditController&) = delete;
    TextEditController& operator=(const TextEditController&) = delete;

    // Opens the field in its editor placed over it, ending a session that runs; the editor starts editing.
    void beginSession(lumio::classic::RichEdit& field);
    // Ends the running session (the editor stops editing and hides).
    void endSession();
    // The editor of the running session, or null: where the host's typing goes.
    [[nodiscard]] host::HostTextEditor* activeEditor();
    // The field's selection moved on the player's side: the editor follows.
    void fieldSelectionChanged();
    // The field's frame in view points when its session began (before the editor's own margins).
    [[nodiscard]] const EditorFrame& fieldBounds() const { return fieldBounds_; }

    // FieldTextInput: presses on the field of the running session (nothing while a commit's
    // "textInput" runs).
    void setCompositionSelection(lumio::classic::RichEdit& field, int64_t start, int64_t length) override;
    bool finishComposition(lumio::classic::RichEdit& field) override;

private:
    void editorDidBegin(host::HostTextEditor& editor) override;
    void editorDidEnd(host::HostTextEditor& editor) override;
    bool editorShouldChange(host::HostTextEditor& editor, size_t location, size_t length,
                            std::u16string_view replacement) override;
    void editorDidChange(host::HostTextEditor& editor) override;
    void editorDidChangeSelection(host::HostTextEditor& editor) override;
    void editorShouldReturn(host::HostTextEditor& editor) override;
    // The editor's marked text shows in the field as its composition; the final text of a composition
    // is committed unless its "textInput" is cancelled, which removes the marked text.
    void editorDidMarkText(host::HostTextEditor& editor, std::u16string_view marked, size_t selStart,
                           size_t selEnd) override;
    void editorDidCommitText(host::HostTextEditor& editor, std::u16string_view committed) override;
    // Ends the field's composition with text as typed input; "change" when the field's text is not
    // what it was before the composition.
    void commitInField(lumio::classic::RichEdit& field, std::u16string_view text);
    // The editor shows the field's text and selection again where they came apart.
    void showFieldInEditor(host::HostTextEditor& editor);

    // An edit the editor was allowed to make, kept until it reports it applied.
    struct PendingEdit {
        size_t location = 0;
        size_t length = 0;
        std::u16string replacement;
    };

    // Applies the editor's edit to the same range of the field as typed input, then the editor's selection.
    void writeBack(host::HostTextEditor& editor, PendingEdit edit);

    TextEditPlayerSide& player_;
    host::HostTextEditor singleLine_{false};
    host::HostTextEditor multiLine_{true};
    // The field being edited, null between sessions.
    lumio::classic::RichEdit* field_ = nullptr;
    // Set while the controller itself rewrites the field, so that the field's selection changes are not
    // mirrored back into the editor.
    bool suppressSelectionChange_ = false;
    std::optional<PendingEdit> pendingEdit_;
    // The field's text when its composition began, and the final text whose "textInput" is running.
    std::u16string textBeforeComposition_;
    std::optional<std::u16string> committing_;
    EditorFrame fieldBounds_;
};

}  // namespace ios
