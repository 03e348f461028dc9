#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "player/view/FocusHost.h"
#include "player/view/KeyInputHost.h"

namespace vexcore {
class EventDispatcherObject;
class String;
}  // namespace vexcore

namespace lumio {

class CorePlayer;
class PlayerMovieContent;
class PlayerVmCore;
class View;

// The key entries and the stage focus of a player's main stage over its movie's display tree and its
// VM: key, focus and text events go to the script objects of the nodes. What belongs to the legacy
// runtime (clip key events, "Key" listeners, key buttons) and to text fields reports that nothing took
// the key until those exist. Attaches itself to the view; made after the view and dropped before it.
class PlayerKeyInput final : public FocusHost, public KeyInputHost {
public:
    // vm: the player's VM core, or null for a movie without scripts (no event then reaches script).
    PlayerKeyInput(CorePlayer& player, PlayerMovieContent& content, PlayerVmCore* vm, View& view);
    ~PlayerKeyInput() override;
    PlayerKeyInput(const PlayerKeyInput&) = delete;
    PlayerKeyInput& operator=(const PlayerKeyInput&) = delete;

    // ---- FocusHost ------------------------------------------------------------------------------------
    SObject* stageRoot() override;
    int32_t contentVersion() override;
    int32_t antialiasScale() override;
    int32_t currentKeyCode() override;
    void setPointerState(int32_t state) override;
    SRECT stageBounds(SObject& node) override;
    bool tabEnabled(SObject& node, bool defaultValue) override;
    bool tabChildren(SObject& node) override;
    bool behavesAsButton(SObject& node) override;
    bool isSelectableTextField(SObject& node) override;
    bool isTextLine(SObject& node) override;
    bool isScriptContent(SObject& node) override;
    bool showsFocusRect(SObject& node, bool defaultSetting) override;
    void keyboardFocusChanged(SObject* oldFocus, SObject* newFocus) override;
    bool dispatchFocusChangeEvent(SObject& receiver, FocusChangeKind kind, SObject& related, int32_t keyCode) override;
    bool trackFocusedButton(SObject& node, bool press, FocusReason reason) override;
    void dispatchKeyboardClick(SObject& node) override;
    void invalidateFocusArea(const SRECT& area) override;
    void notifyLegacyFocusListeners(SObject* focus) override;

    // ---- KeyInputHost -----------------------------------------------------------------------------------
    bool isPaused() override;
    bool isSuspended() override;
    bool quitPending() override;
    LumioKey& keyState() override;
    void setUserInitiated(bool initiated) override;
    int32_t& keyDispatchFlags() override;
    int32_t now() override;
    void setClipboardReadDeadline(int32_t deadline) override;
    bool isEscapeKey(const LumioKey& key) override;
    int32_t clipboardReadWindow() override;
    bool hostConsumesKey(const LumioKey& key) override;
    bool runEntry(const char* span, const std::function<void()>& body) override;
    SObject* takePendingFocusOverride() override;
    void makeContextCurrent() override;
    bool isFullScreen() override;
    void leaveFullScreen() override;
    StageFocus& stageFocus() override;
    SecurityContext* securityContextOf(SObject& textField) override;
    bool dispatchKeyboardEvent(SObject& target, const char* type, bool cancelable, int32_t charCode, int32_t keyCode,
                               int32_t keyLocation) override;
    bool dispatchCommandEvent(SObject& target, const char* type) override;
    bool dispatchTextInput(SObject& target, char16_t character, const LumioKey& key) override;
    bool sendLegacyClipEvent(LegacyKeyClipEvent event) override;
    bool broadcastLegacyKey(const char* message) override;
    bool pressLegacyKeyButton(SObject& node, const LumioKey& key) override;
    TextFieldKeyOutcome typeIntoTextField(SObject& field, LumioKey& key) override;
    void updateBoundVariable(SObject& field) override;
    void dispatchTextChange(SObject& field) override;
    void invalidateTextField(SObject& field) override;
    void revealCaret() override;
    void insertComposedText(SObject& field, const std::u16string& text) override;
    void deliverComposedText(SObject& object, const std::u16string& text, int32_t value) override;

private:
    // The dispatcher of the node's script object, or null (no VM, no script object).
    [[nodiscard]] vexcore::EventDispatcherObject* dispatcherOf(SObject* node) const;
    [[nodiscard]] vexcore::String* internedText(const char* text) const;
    // A public Boolean property of the node's script object, or fallback when it has none.
    [[nodiscard]] bool booleanProperty(SObject& node, const char* name, bool fallback) const;
    // The target's "textInput"; true when a listener cancelled it.
    bool dispatchText(SObject& target, std::u16string_view text, const LumioKey* key);

    CorePlayer& player_;
    PlayerMovieContent& content_;
    PlayerVmCore* vm_;
    View& view_;
};

}  // namespace lumio
