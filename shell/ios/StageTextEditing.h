#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "shell/ios/TextEditController.h"

namespace lumio {
class CorePlayer;
class PlayerStage;
class SObject;
}  // namespace lumio

namespace vexcore {
class EventDispatcherObject;
}

namespace ios {

// Native text editing on the player's main stage. The view's soft-keyboard request (a release on the
// focused field) opens the focused editable field in the host editor, with the soft-keyboard events a
// device's keyboard brings; the host's typing (the input script's text, select and key lines) then
// edits it, and Return in a single-line field is the Enter key and gives the focus up. There is no
// soft keyboard here: its show and hide are reported at once, and while it shows, the stage's keyboard
// rectangle is an area of the device profile's keyboard height at the bottom of the view.
class StageTextEditing final : private TextEditPlayerSide {
public:
    StageTextEditing(lumio::CorePlayer& player, lumio::PlayerStage& stage);
    StageTextEditing(const StageTextEditing&) = delete;
    StageTextEditing& operator=(const StageTextEditing&) = delete;

    // Shows the editor over the focused editable field, or ends the session (show false); true unless
    // the view is full screen without interaction.
    bool showSoftKeyboard(bool show);
    // Whether a session runs over a field that still holds the focus; one whose field gave the focus up
    // ends here.
    [[nodiscard]] bool editing();

    // The host's input while a session runs; each answers false when no session runs (the input then
    // goes to the player as before).
    bool typeText(std::string_view utf8);
    bool select(size_t anchor, size_t caret);
    // A key down: characters type (unless typedAsText: the window's text input brings them), backspace,
    // left, right and enter edit; key ups are taken too.
    bool deliverKey(int32_t code, bool special, bool down, bool typedAsText);

private:
    FieldPlace placeOf(const lumio::classic::RichEdit& field) override;
    void fieldTextChanged() override;
    void invalidateField() override;
    void returnPressed() override;
    [[nodiscard]] bool preventsChange() override { return false; }

    // The focus's node when it is an editable text field, else null.
    [[nodiscard]] lumio::SObject* focusedEditableField() const;
    // The edited field's dispatcher; null when the field no longer holds the focus (the session ends
    // then, before anything touches the field).
    [[nodiscard]] vexcore::EventDispatcherObject* editedField();
    // A soft-keyboard event on the edited field; answers whether a listener prevented it.
    bool dispatchKeyboardEvent(const char* type, bool cancelable, const char* trigger);
    // The stage's soft-keyboard rectangle: the simulated keyboard's area while shown, else empty.
    void setKeyboardArea(bool shown);
    // Runs editor input inside the player's entry, then Enter when Return asked for it.
    bool runInput(const std::function<bool(host::HostTextEditor&)>& input);

    lumio::CorePlayer& player_;
    lumio::PlayerStage& stage_;
    TextEditController controller_;
    // The node of the field being edited, compared with the focus before each use.
    lumio::SObject* fieldNode_ = nullptr;
    bool returnPending_ = false;
};

}  // namespace ios
