#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/host/RunLoop.h"
#include "shell/ios/FieldEditorOverlay.h"
#include "shell/ios/StagePanning.h"
#include "shell/ios/TextEditController.h"

namespace lumio {
class CorePlayer;
class RootedWeakRef;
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
// edits it, an input method's marked text (the compose line) shows in the field until typed text commits
// it, and Return in a single-line field is the Enter key and gives the focus up. There is no
// soft keyboard here: a simulated one of the device profile's keyboard height covers the bottom of the
// view, appearing and going away as a device's does, a quarter second after it was asked for on the
// host clock. While it shows, the stage's keyboard rectangle is its area and the stage view is moved up
// so that the edited field stays above it (unless the application's soft-keyboard behaviour is "none").
class StageTextEditing final : private TextEditPlayerSide {
public:
    // Without a loop (no host clock) the keyboard appears and goes away at once.
    StageTextEditing(lumio::CorePlayer& player, lumio::PlayerStage& stage, host::RunLoop* loop);
    ~StageTextEditing() override;
    StageTextEditing(const StageTextEditing&) = delete;
    StageTextEditing& operator=(const StageTextEditing&) = delete;

    static constexpr uint64_t kKeyboardAnimationNanos = 250'000'000;

    // Shows the editor over the focused editable field, or ends the session (show false); true unless
    // the view is full screen without interaction.
    bool showSoftKeyboard(bool show);
    // Whether a session runs over a field that still holds the focus; one whose field gave the focus up
    // ends here.
    [[nodiscard]] bool editing();
    // Before each frame: a session whose field gave the focus up (to a script, or by leaving the
    // stage) ends, and the field shows its own text again.
    void frameStarting();

    // The host's input while a session runs; each answers false when no session runs (the input then
    // goes to the player as before).
    bool typeText(std::string_view utf8);
    bool select(size_t anchor, size_t caret);
    // An input method's marked text with the selection [start, end) inside it (empty text ends the
    // composition); the next typed text commits it.
    bool compose(std::string_view utf8, size_t start, size_t end);
    // A key down: characters type (unless typedAsText: the window's text input brings them), backspace,
    // the arrows and enter edit, cut, copy and paste go through the host clipboard; key ups are taken too.
    bool deliverKey(int32_t code, bool special, bool down, bool typedAsText);

    // The host editor while a session runs, for the presses on its field; null otherwise.
    [[nodiscard]] lumio::classic::FieldTextInput* textInput() { return editing() ? &controller_ : nullptr; }

    [[nodiscard]] bool keyboardActive() const { return keyboardActive_; }
    // The area the simulated keyboard covers once it shows.
    [[nodiscard]] std::array<int32_t, 4> shownKeyboardArea() const {
        return keyboardArea(true, keyboardPixels(viewHeight()));
    }
    // Whether a point of the view (pixels) falls on the keyboard while it shows; only its height counts.
    [[nodiscard]] bool isTouchPointInsideSoftKeyboardViewArea(double y) const;
    // How far the stage view is moved up (pixels): a point of the window lies this much lower on it.
    [[nodiscard]] double panOffset() const { return panning_.offset(); }

private:
    FieldPlace placeOf(const lumio::classic::RichEdit& field) override;
    void fieldTextChanged() override;
    void invalidateField() override;
    void showSelection(lumio::classic::RichEdit& field, int64_t begin, int64_t end) override;
    void showEditor(const host::HostTextEditor* editor) override;
    void returnPressed() override;
    [[nodiscard]] bool textInputCancelled(std::u16string_view text) override;
    [[nodiscard]] bool preventsChange() override { return false; }

    // The focus's node when it is an editable text field, else null.
    [[nodiscard]] lumio::SObject* focusedEditableField() const;
    // Whether the field of the session still holds the focus (nothing is ended or told).
    [[nodiscard]] bool holdsFocus() const;
    // The edited field's dispatcher; null when the field no longer holds the focus (the session ends
    // then, before anything touches the field).
    [[nodiscard]] vexcore::EventDispatcherObject* editedField();
    // A soft-keyboard event on the edited field; answers whether a listener prevented it.
    bool dispatchKeyboardEvent(const char* type, bool cancelable, const char* trigger);
    // The stage's soft-keyboard rectangle: the simulated keyboard's area while shown, else empty.
    void setKeyboardArea(bool shown);
    // The area {x, y, width, height} (view pixels) a shown keyboard of that height covers; all zero
    // while none shows.
    [[nodiscard]] std::array<int32_t, 4> keyboardArea(bool shown, int32_t height) const;
    // Runs editor input inside the player's entry, then Enter when Return asked for it.
    bool runInput(const std::function<bool(host::HostTextEditor&)>& input);

    // The simulated keyboard: asked to come or go, it reports having shown or hidden on the host clock.
    void keyboardWillShow();
    void keyboardWillHide();
    void keyboardDidShow();
    void keyboardDidHide();
    void afterKeyboardAnimation(void (StageTextEditing::*report)());
    // The keyboard's height (pixels) inside a view `within` pixels high.
    [[nodiscard]] int32_t keyboardPixels(int32_t within) const;
    [[nodiscard]] int32_t viewHeight() const;
    // Keeps the edited field above the keyboard, or returns the stage to its place without one.
    void scrollEditTextIntoView();
    // Content from version 16 on is told of every hide of the keyboard, not only those with a field
    // focused when it started.
    [[nodiscard]] bool deactivatesOnEveryHide() const;
    // The deactivation a hidden keyboard brings, on the focused object or else the object the keyboard
    // last came up for.
    void dispatchDeactivation();

    lumio::CorePlayer& player_;
    lumio::PlayerStage& stage_;
    // The editor's text over the field while a session shows it; it leaves the player's overlays when
    // it goes.
    FieldEditorOverlay overlay_;
    TextEditController controller_;
    // The node of the field being edited, compared with the focus before each use.
    lumio::SObject* fieldNode_ = nullptr;
    // The field whose text the editor shows in its place, while it does.
    std::unique_ptr<lumio::RootedWeakRef> shownField_;
    bool returnPending_ = false;

    host::RunLoop* loop_;
    StagePanning panning_;
    host::RunLoop::TimerId keyboardTimer_ = 0;
    bool keyboardActive_ = false;
    double keyboardHeight_ = 0;          // pixels; 0 while hidden
    bool shouldReportHide_ = false;      // a field was focused when the keyboard started hiding
    const bool panningEnabled_;          // the application's soft-keyboard behaviour is not "none"
    bool hidingPanningEnabled_ = true;   // off while a session is being opened
    bool userTriggered_ = false;         // the next deactivation is the user's (Return)
};

}  // namespace ios
