#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace lumio {

class SObject;
class SecurityContext;
class StageFocus;
struct LumioKey;

// The legacy clip events keys raise on every timeline (a key press goes to a key button alone, with its key).
enum class LegacyKeyClipEvent : int32_t { KeyDown = 64, KeyUp = 128 };

// What a text field did with a key handed to it.
struct TextFieldKeyOutcome {
    bool taken = false;
    bool textChanged = false;
};

// What the view's key entries need of the player, the stage, the event model, text fields and the
// legacy runtime. The view implements it; tests use a recording double. Dispatch calls answer
// whether content prevented the event's default (or, for legacy calls, whether anything ran).
class KeyInputHost {
public:
    virtual ~KeyInputHost() = default;

    // ---- The player -------------------------------------------------------------------------------
    [[nodiscard]] virtual bool isPaused() = 0;
    [[nodiscard]] virtual bool isSuspended() = 0;
    // The player's exit check (a quit is pending).
    [[nodiscard]] virtual bool quitPending() = 0;
    [[nodiscard]] virtual int32_t contentVersion() = 0;
    // The player's record of the key being delivered.
    [[nodiscard]] virtual LumioKey& keyState() = 0;
    virtual void setUserInitiated(bool initiated) = 0;
    // Bit 0: a legacy key-down broadcast runs; bit 1: script code assigned the focus during it.
    [[nodiscard]] virtual int32_t& keyDispatchFlags() = 0;
    // The clock (ms) and the paste window: reading the clipboard is allowed until the deadline.
    [[nodiscard]] virtual int32_t now() = 0;
    virtual void setClipboardReadDeadline(int32_t deadline) = 0;
    // The host's hooks: the escape key, and whether the host consumed a key itself.
    [[nodiscard]] virtual bool isEscapeKey(const LumioKey& key) = 0;
    [[nodiscard]] virtual int32_t clipboardReadWindow() = 0;
    [[nodiscard]] virtual bool hostConsumesKey(const LumioKey& key) = 0;
    // Runs body inside the player's entry sequence with a telemetry span; false when refused.
    virtual bool runEntry(const char* span, const std::function<void()>& body) = 0;
    // Takes (and clears) the object script asked to receive the next command keys, if any.
    virtual SObject* takePendingFocusOverride() = 0;

    // ---- The view and the stage -------------------------------------------------------------------
    virtual void makeContextCurrent() = 0;
    [[nodiscard]] virtual bool isFullScreen() = 0;
    virtual void leaveFullScreen() = 0;
    [[nodiscard]] virtual StageFocus& stageFocus() = 0;
    [[nodiscard]] virtual SObject* stageRoot() = 0;
    // The security context of the movie that owns the text field, or null.
    [[nodiscard]] virtual SecurityContext* securityContextOf(SObject& textField) = 0;

    // ---- Events -------------------------------------------------------------------------------------
    virtual bool dispatchKeyboardEvent(SObject& target, const char* type, bool cancelable, int32_t charCode,
                                       int32_t keyCode, int32_t keyLocation) = 0;
    // A plain bubbling, cancelable event ("clear", "cut", "copy", "paste", "selectAll").
    virtual bool dispatchCommandEvent(SObject& target, const char* type) = 0;
    // A bubbling, cancelable "textInput" with the one character and a copy of the key.
    virtual bool dispatchTextInput(SObject& target, char16_t character, const LumioKey& key) = 0;

    // ---- Legacy runtime ---------------------------------------------------------------------------
    // Sends a clip event to every timeline (running queued actions when any ran).
    virtual bool sendLegacyClipEvent(LegacyKeyClipEvent event) = 0;
    // Broadcasts "Key" listeners' message ("onKeyDown", "onKeyUp").
    virtual bool broadcastLegacyKey(const char* message) = 0;
    // A key press for a legacy key button (a sprite in button mode or a button with a key condition);
    // true when it ran actions.
    virtual bool pressLegacyKeyButton(SObject& node, const LumioKey& key) = 0;

    // ---- Text fields ------------------------------------------------------------------------------
    virtual TextFieldKeyOutcome typeIntoTextField(SObject& field, LumioKey& key) = 0;
    // Sets the legacy variable the field is bound to and calls its "_changed" method.
    virtual void updateBoundVariable(SObject& field) = 0;
    // The field's "change" event (and the legacy changed notification where its kind asks for it).
    virtual void dispatchTextChange(SObject& field) = 0;
    virtual void invalidateTextField(SObject& field) = 0;
    // Scrolls the caret of the focused field into view above the soft keyboard.
    virtual void revealCaret() = 0;
    // A committed IME composition: inserted into the focused field, or handed with the commit value
    // to the focused object's text input.
    virtual void insertComposedText(SObject& field, const std::u16string& text) = 0;
    virtual void deliverComposedText(SObject& object, const std::u16string& text, int32_t value) = 0;
};

}  // namespace lumio
